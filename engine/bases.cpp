#include "engine/bases.h"

namespace engine {

namespace {

// Cubes and squares are formed in double precision and rounded once to single precision.
float Cube(float x) {
    return static_cast<float>(static_cast<double>(x) * x * x);
}
float Square(float x) {
    return static_cast<float>(static_cast<double>(x) * x);
}

} // namespace

void SplineBasis(float t, float* phi, std::int16_t c, std::int16_t s) {
    const float u = static_cast<float>(static_cast<double>(t) - c);
    phi[1] = 1.0f;
    phi[2] = u;
    phi[3] = Square(u);
    phi[4] = Cube(u);
    // The infant term acts below 1 year, the adolescent term above the knot; both are 0 at their edge.
    const float w = static_cast<float>(1.0 - t);
    phi[5] = w > 0.0f ? Cube(w) : 0.0f;
    const float x = static_cast<float>(static_cast<double>(t) - s);
    phi[6] = x > 0.0f ? Cube(x) : 0.0f;
}

void QuadBasis(float t, float* psi, std::int16_t c) {
    const float v = static_cast<float>(static_cast<double>(t) - c);
    psi[1] = 1.0f;
    psi[2] = v;
    psi[3] = Square(v);
}

} // namespace engine
