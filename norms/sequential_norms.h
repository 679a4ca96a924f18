#pragma once
// The five dialogs that norm every occasion of the shown individual on the one or two occasions before it.
// They are one design; the table below holds everything in which they differ.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/types.h"
#include "norms/norm_dialogs.h"
#include "norms/window_registry.h"
#include "platform/grid.h"
#include "records/current_occasions.h"

namespace platform {
class Dialogs;
}

namespace norms {

struct Workspace;

// The SD scores a slot of a window of rows receives, and must find present.
enum SlotScore : std::uint8_t { ScoreHeight = 1, ScoreWeight = 2 };

struct SequentialNormDef {
    WindowId Window;
    const char* FormName;
    const char* Caption;
    int MenuIndex;
    engine::NormKind Kind;
    std::array<const char*, 4> Headers; // nullptr past the last column
    std::int16_t LastCol;
    std::array<int, 2> ShownColumns; // the OccasionColumn of grid columns 2 and 3; -1 none
    // Layout, twips.
    int Width, Height, NoteLeft, GridLeft, GridWidth, ButtonLeft;
    int WindowRows;                    // rows per request, the response last
    std::array<std::uint8_t, 3> Slots; // SlotScore bits per slot
    WindowId Results;
};

inline constexpr int SequentialNormCount = 5;
extern const std::array<SequentialNormDef, SequentialNormCount> SequentialNorms;
const SequentialNormDef* FindSequentialNorm(WindowId window);

inline constexpr const char* NotEnoughDataMessage = "Not enough data, please try again!";
inline constexpr const char* MissingScoresMessage = "There may exit missing values. Please try again.";
inline constexpr const char* DeleteOccasionsNote = "You may delete occations not required.";

// The working copy from the shown individual, and the grid's texts (header row, labels, the shown values
// with "##0.00#"); the current cell ends on row 1, column 1. Returns the rows in use.
std::int16_t LoadWorkGrid(const SequentialNormDef& def, Workspace& ws, platform::Grid& grid);

// Removes grid row `row` (1 = working row 0) of the rows in use and closes the gap, grid texts moving as
// they stand. The caller lowers its count and puts the current cell back.
void DeleteWorkRow(std::int16_t row, std::span<std::string> labels, records::OccasionValues& values,
                   std::int16_t rowCount, std::int16_t lastCol, platform::Grid& grid);

// Run: one request per window of consecutive rows of the working copy. `basis` is what the copy was taken
// from.
void RunSequentialNorm(const SequentialNormDef& def, Workspace& ws, std::int16_t workRowCount,
                       const IndividualBasis& basis, NormRunHost& host, platform::Dialogs& dialogs);

} // namespace norms
