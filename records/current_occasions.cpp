#include "records/current_occasions.h"

#include "engine/types.h"

namespace records {

CurrentOccasionTable::CurrentOccasionTable() {
    Reset();
}

void CurrentOccasionTable::Reset() {
    for (int i = 0; i < CurrentOccasionCapacity; ++i) {
        CurrentOccasions[i].fill(engine::MissingValue);
        CurrentDates[i] = "-9";
        CurrentLabels[i] = std::string(1, ' ').append(std::to_string(i + 1));
    }
    CurrentOccasionCount = 0;
    IndividualShown = false;
    Unshown.clear();
}

} // namespace records
