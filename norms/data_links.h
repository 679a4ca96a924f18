#pragma once
// What the raw-data window shares with the windows that plug into it: the measurement picked for a selection
// dialog, the commit of an edit still open in the window, and the one route by which its edits redraw the
// data charts.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/types.h"
#include "norms/chart_windows.h"

namespace norms {

struct Workspace;

enum PickType : std::int16_t { PickNone = 0, PickHeight = 2, PickWeight = 3 };

// The height or weight last clicked in the raw-data grid while a selection dialog is open.
struct PickedMeasurement {
    std::string PickWeightText;               // the weight cell's text without "*"; "" unless a weight
    float PickWeightZ = engine::MissingValue; // Z(weight) of the picked row
    std::string PickHeightText;               // the height cell's text without "*"; "" unless a height
    float PickHeightZ = engine::MissingValue; // Z(height) of the picked row
    std::string PickAgeText;                  // the row's age, "##0.00#"; "" when nothing is picked
    std::string PickLabel;                    // the occasion number " 1" to " 50"; "" when nothing is picked
    std::int16_t PickKind = PickNone;

    void Reset() { *this = PickedMeasurement{}; }
};

// The raw-data window's remembered cells and guards. They outlive the window: loading it again does not
// reset them.
struct DataFormState {
    std::int16_t SavedRow = 0;
    std::int16_t SavedCol = 0;
    std::int16_t PressedRow = 0;  // grid row of the last press, 0 for the header row
    bool SettingValueBox = false; // true while the window itself writes the value box
    std::int16_t ValueBoxRow = 0;
    std::int16_t ValueBoxCol = 0;
    std::int16_t EditRow = 0;
    std::int16_t EditCol = 0;
};

// Commits an edit still open in the raw-data window's cell editor or value box, so that it lands in the
// occasion where it was typed. Every menu command, every other window's button and every window's closing
// calls this before it acts; with no raw-data window, or nothing open in it, it does nothing.
void CommitRawDataEdit(Workspace& ws);

} // namespace norms
