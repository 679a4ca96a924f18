#pragma once
// The norm dialogs' working copy of the current individual's occasions.
#include <array>
#include <string>

#include "engine/types.h"
#include "records/current_occasions.h"

namespace norms {

struct NormWorkTable {
    NormWorkTable() { Clear(); }
    // Every value -9, every label "".
    void Clear() {
        for (auto& r : WorkOccasions)
            r.fill(engine::MissingValue);
        WorkLabels.fill(std::string());
    }

    records::OccasionValues WorkOccasions;                                // by OccasionColumn, -9 missing
    std::array<std::string, records::CurrentOccasionCapacity> WorkLabels; // "" empty
};

} // namespace norms
