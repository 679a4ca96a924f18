#pragma once
// The three dialogs in which the user places a response and one to three predictors picked in the raw-data
// grid, and runs one request. They are one design; the table below holds everything in which they differ.
#include <array>
#include <cstdint>

#include "engine/types.h"
#include "norms/data_links.h"
#include "norms/norm_dialogs.h"
#include "norms/window_registry.h"
#include "platform/grid.h"

namespace platform {
class Dialogs;
}

namespace norms {

struct Workspace;
struct NormWorkTable;

struct SelectionNormDef {
    WindowId Window;
    const char* FormName;
    const char* Caption;
    int MenuIndex;
    engine::NormKind Kind;
    bool WeightOnHeight; // frmSelectWh: predictors of both kinds, a weight response
    const char* NoteFirst;
    const char* NoteSecond;
    const char* Measure;   // the header of the measurement column of the response grid
    PickType ResponsePick; // the pick the response (and, but in frmSelectWh, the predictors) take
    int ZColumn;           // the SD-score column of the response
    WindowId Results;
    const char* MissingResponseMessage;
    const char* MissingPredictorsMessage;
    const char* OrderMessage;
    // Layout, twips.
    int Width, NoteWidth, PredictorCols, PredictorWidth, ButtonWidth;
    std::array<int, 4> ButtonLefts; // Delete All, Delete Cell, Run, Close
};

inline constexpr int SelectionNormCount = 3;
extern const std::array<SelectionNormDef, SelectionNormCount> SelectionNorms;
const SelectionNormDef* FindSelectionNorm(WindowId window);

// Slot 3 is the response, slots 0 to 2 the predictors in grid rows 1 to 3.
inline constexpr int ResponseSlot = 3;

inline constexpr const char* DeleteCellMessage =
    "Please click on the measurement you want to delete and then click on the 'Delete Cell' button.";
inline constexpr const char* PredictorIsResponseMessage =
    "One predictor is the same as the response. Please try again!";
inline constexpr const char* SamePredictorsMessage = "Two predictors are the same. Please try again!";
inline constexpr const char* MissingPickedMessage = "Please do not select missing value(s).";

// Which grid had the focus last: 0 none yet, 1 the response grid, 2 the predictor grid.
enum LastFocused : std::int16_t { FocusNone = 0, FocusResponse = 1, FocusPredictors = 2 };

// The measurements placed in a slot, as bits.
enum PlacedMeasure : std::uint8_t { PlacedHeight = 1, PlacedWeight = 2 };

// What one open dialog keeps besides its grids.
struct SelectionState {
    std::int16_t LastFocusedGrid = FocusNone;
    IndividualBasis Basis; // taken when the first slot is placed
    // Per slot, what was placed in it: a measurement placed with a missing SD score leaves the same -9 in
    // the slot as one never placed. Read only for a slot with a label.
    std::array<std::uint8_t, 4> Placed{};
};

// Initgrd's texts: headers, empty slots 0 to 3, the response grid's current cell (1, 1).
void InitSelectionGrids(const SelectionNormDef& def, NormWorkTable& work, platform::Grid& resp,
                        platform::Grid& pred);

// A click on the response grid, and on the predictor grid: places the pick into its slot, with the age stored
// for its occasion. A pick whose occasion no longer holds that measurement in the shown individual (another
// individual shown, rows sorted or deleted, the measurement or its SD score changed since the click) is
// dropped and places nothing; a click on a cell that does not take the pick leaves it armed.
void PlaceResponse(const SelectionNormDef& def, Workspace& ws, SelectionState& state, platform::Grid& resp);
void PlacePredictor(const SelectionNormDef& def, Workspace& ws, SelectionState& state, platform::Grid& pred);

void DeleteSelectionCell(const SelectionNormDef& def, NormWorkTable& work, SelectionState& state,
                         platform::Grid& resp, platform::Grid& pred, platform::Dialogs& dialogs);
void DeleteAllSelections(const SelectionNormDef& def, NormWorkTable& work, platform::Grid& resp,
                         platform::Grid& pred);
// Empties slots 0 to 3.
void ClearSelectionSlots(NormWorkTable& work);

// Run: a measurement placed with a missing value first, then the checks in order, the request in order of
// occasion with the response last, then the check of the occasions and the norm into the results window.
void RunSelectionNorm(const SelectionNormDef& def, Workspace& ws, const SelectionState& state,
                      platform::Grid& pred, NormRunHost& host, platform::Dialogs& dialogs);

} // namespace norms
