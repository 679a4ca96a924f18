#pragma once
// The program-wide state, one plain struct per owner, gathered in one aggregate. The main window owns the
// Workspace and hands windows a reference; a test builds a fresh one. No globals.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/centile_curves.h"
#include "engine/norm_request.h"
#include "engine/reference.h"
#include "engine/types.h"
#include "norms/centile_settings.h"
#include "norms/chart_state.h"
#include "norms/data_links.h"
#include "norms/norm_chart_hooks.h"
#include "norms/norm_work_table.h"
#include "norms/result_table.h"
#include "norms/window_registry.h"
#include "platform/uniform.h"
#include "records/current_occasions.h"
#include "records/database.h"
#include "records/file_state.h"
#include "records/labels.h"

namespace norms {

struct Workspace {
    // State flags of the open database.
    std::int16_t DataChanged = 0;
    std::int16_t DatabaseChanged = 0;
    std::string DatabaseName;
    std::int16_t WindowFontSize = 8;

    // What the shown individual's entry held when it was shown, so that dropping its edits restores it.
    struct ShownEntry {
        int Individual = -1;
        std::string Gender;
        std::string BirthDate;
    } Shown;

    records::LabelSet StandardLabels;

    engine::ReferenceTables Reference;
    records::CurrentOccasionTable Current;
    records::Database Database;
    records::FileState Files;
    CentileSettings Centiles;
    float GraphAgeFrom = 0.0f;
    float GraphAgeTo = 20.0f;

    engine::Gender CurrentGender = engine::GenderNone;
    engine::NormKind ActiveNormKind = engine::NormKindNone;

    ResultTable HeightResults;
    ResultTable WeightResults;
    ResultTable WhResults;
    engine::CurveTable HeightCentileCurves;
    engine::CurveTable WeightCentileCurves;
    NormWorkTable Work;
    WindowRegistry Windows;
    ChartCascades Cascades;
    DataChartSet DataCharts;
    NormChartSet NormCharts;
    engine::CurveTable PlotTable;
    // The routes from the results windows and the norm dialogs to their charts (see norm_chart_hooks.h),
    // and the grid of each open results window.
    NormChartHooks ResultCharts;
    ResultGridSet ResultGrids;
    engine::NormRequest Request;
    engine::NormResult Result;
    engine::NormFlags Flags;
    // The one uniform generator; every simulation reseeds it.
    platform::Uniform Random;

    // The folder of the reference files; "" is the program's own folder.
    std::string ProgramFolder;
    // The sex whose reference tables were last read in full (0: none), so that a refused file never leaves
    // the scores of one sex computed against the other's reference.
    engine::Gender ReferenceGender = engine::GenderNone;

    // 0 while the raw-data grid's column 1 shows ages, 1 while it shows dates of measurement.
    std::int16_t DateColumnMode = 0;
    // 1 while a selection norm dialog is open; a raw-data grid click then publishes Pick.
    std::int16_t SelectDialogOpen = 0;
    PickedMeasurement Pick;
    DataFormState DataForm;
    // Set by the raw-data window while it is loaded; call it through CommitRawDataEdit.
    std::function<void()> CommitOpenEdit;
    // Set by the main window: shows the individuals dialog modally (the raw-data window's ID button).
    std::function<void()> ShowIndividualsDialog;
};

} // namespace norms
