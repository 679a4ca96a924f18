#include "records/current_occasions.h"

#include "engine/types.h"

namespace records {

// Appended rather than " " + text: GCC 12 warns falsely (-Wrestrict) on that operator+ when it is inlined.
std::string OccasionLabel(int n) {
    return std::string(1, ' ').append(std::to_string(n));
}

CurrentOccasionTable::CurrentOccasionTable() {
    Reset();
}

void CurrentOccasionTable::Reset() {
    for (int i = 0; i < CurrentOccasionCapacity; ++i) {
        CurrentOccasions[i].fill(engine::MissingValue);
        CurrentDates[i] = "-9";
        CurrentLabels[i] = OccasionLabel(i + 1);
    }
    CurrentOccasionCount = 0;
    IndividualShown = false;
    Unshown.clear();
}

} // namespace records
