#pragma once
// The program-wide state, one plain struct per owner, gathered in one aggregate. The main window owns the
// Workspace and hands windows a reference; a test builds a fresh one. No globals.
#include <cstdint>
#include <string>

#include "engine/norm_request.h"
#include "engine/types.h"
#include "engine/reference.h"
#include "records/current_occasions.h"
#include "records/labels.h"
#include "norms/centile_settings.h"

namespace norms {

struct Workspace {
    // State flags of the open database.
    std::int16_t DataChanged = 0;
    std::int16_t DatabaseChanged = 0;
    std::string DatabaseName;
    std::int16_t WindowFontSize = 8;

    records::LabelSet StandardLabels;

    engine::ReferenceTables Reference;
    records::CurrentOccasionTable Current;
    CentileSettings Centiles;
    float GraphAgeFrom = 0.0f;
    float GraphAgeTo = 20.0f;

    engine::Gender CurrentGender = engine::GenderNone;
    engine::NormKind ActiveNormKind = engine::NormKindNone;
    engine::NormRequest Request;
    engine::NormResult Result;
    engine::NormFlags Flags;
};

} // namespace norms
