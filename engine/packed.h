#pragma once
// Packed symmetric matrices: the upper triangle column by column in an array indexed from 1, element (i, j)
// with i <= j at j(j - 1)/2 + i. Element 0 of the array is not used.

namespace engine {

constexpr int PackedIndex(int i, int j) {
    return i <= j ? j * (j - 1) / 2 + i : i * (i - 1) / 2 + j;
}
constexpr int PackedSize(int n) {
    return n * (n + 1) / 2;
}

static_assert(PackedIndex(1, 1) == 1 && PackedIndex(1, 2) == 2 && PackedIndex(2, 2) == 3);
static_assert(PackedSize(6) == 21 && PackedSize(12) == 78 && PackedSize(3) == 6);

} // namespace engine
