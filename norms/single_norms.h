#pragma once
// Single-measurement norms in the raw-data window: the reference of the shown individual's sex, and the SD
// score and percentile of each height and weight, written to the current-occasion table and the score cells
// of the raw-data grid. Grid rows 1 to 50 are table rows 0 to 49; a measurement in grid column m (2 height,
// 3 weight) has its SD score in column m + 2 and its percentile in m + 4.
#include <cstdint>
#include <string>

#include "platform/dialogs.h"
#include "platform/grid.h"

namespace norms {

struct Workspace;

// The gender label's caption for a sex (" Male", " Female"), "" for none.
std::string GenderCaption(std::int16_t gender);

// Applies CurrentGender: sets genderLabel, reads the sex's two reference files, rebuilds the centile-curve
// tables and scores every occasion, then gives one message when any score is extreme. A file that is
// refused has its reader's message and leaves the scores as they were. Nothing at all for no sex.
void LoadReference(Workspace& ws, platform::Grid& grid, std::string& genderLabel, platform::Dialogs& dialogs);

// The SD score and percentile of the measurement in grid (row, m), with a message for an extreme score.
void RecalcCellNorm(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs, std::int16_t row,
                    std::int16_t m, std::int16_t scoreCol);
// The same, counting an extreme score instead of telling.
void RecalcCellNormCount(Workspace& ws, platform::Grid& grid, std::int16_t row, std::int16_t m,
                         std::int16_t scoreCol, std::int16_t& counter);

// Column 1: the height, then the weight of the row; 2: the height; 3: the weight; others nothing.
void RecalcRowNorms(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs, std::int16_t row,
                    std::int16_t col);
void RecalcCurrentRowNorms(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs);

// v as "##0.00", with "*" when the current cell's text ends with one.
std::string FormatCellKeepMark(const platform::Grid& grid, float v);

} // namespace norms
