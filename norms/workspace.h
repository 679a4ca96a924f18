#pragma once
// The program-wide state, one plain struct per owner, gathered in one aggregate. The main window owns the
// Workspace and hands windows a reference; a test builds a fresh one. No globals.
#include <cstdint>
#include <string>

#include "engine/types.h"
#include "records/labels.h"

namespace norms {

struct Workspace {
    // State flags of the open database.
    std::int16_t DataChanged = 0;
    std::int16_t DatabaseChanged = 0;
    std::string DatabaseName;
    std::int16_t WindowFontSize = 8;

    records::LabelSet StandardLabels;

    engine::Gender CurrentGender = engine::GenderNone;
    engine::NormKind ActiveNormKind = engine::NormKindNone;
};

} // namespace norms
