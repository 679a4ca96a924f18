/*
 * Drives five dialogs from one table: the shown individual's occasions are copied into the working
 * table and its grid, rows can be deleted there, and a run slides a window of consecutive working
 * rows over what is left. The grid and the working table must stay in step, with working row r
 * shown in grid row r + 1. The run reads the working table and not the grid, and takes the number
 * of valid rows as an argument. Requests go through the one request in the workspace, and a run
 * ends at the first window that fails.
 */
#include "norms/sequential_norms.h"

#include <algorithm>

#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "records/grid_routines.h"

namespace norms {

namespace {

using engine::MissingValue;
using records::ColZHeight;
using records::ColZWeight;

// Entry k of a definition's Slots names the SD scores that row k of a window must have and passes
// on. {W, H | W, 0} asks for the weight score of the earlier row and both scores of the later one.
constexpr std::uint8_t H = ScoreHeight;
constexpr std::uint8_t W = ScoreWeight;

// Moves the grid's current cell and leaves it on the written one.
void WriteCell(platform::Grid& grid, int row, int col, const std::string& text) {
    records::SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    grid.SetText(text);
}

std::string ReadCell(platform::Grid& grid, int row, int col) {
    records::SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    return grid.Text();
}

// The labels may be fewer than the value rows; a row beyond them has only its values blanked.
void BlankWorkRow(std::span<std::string> labels, records::OccasionValues& values, int r) {
    if (static_cast<std::size_t>(r) < labels.size())
        labels[static_cast<std::size_t>(r)].clear();
    values[static_cast<std::size_t>(r)].fill(MissingValue);
}

} // namespace

// clang-format off
const std::array<SequentialNormDef, SequentialNormCount> SequentialNorms = {{
    {NormHt1Window, "frmNormHt1", "Every height on previous height measurement", 3, engine::NormKindHeight,
     {"Occ.", "Age", "Height", nullptr}, 2, {records::ColHeight, -1},
     5640, 4200, 360, 360, 2655, 3600, 2, {H, H, 0}, HeightResultsWindow},
    {NormHt2Window, "frmNormHt2", "Every height on previous two height measurements", 4, engine::NormKindHeight,
     {"Occ.", "Age", "Height", nullptr}, 2, {records::ColHeight, -1},
     5640, 4200, 360, 360, 2655, 3600, 3, {H, H, H}, HeightResultsWindow},
    {NormWt1Window, "frmNormWt1", "Every weight on previous weight measurement", 5, engine::NormKindWeight,
     {"Occ.", "Age", "Weight", nullptr}, 2, {records::ColWeight, -1},
     5640, 4200, 360, 360, 2655, 3600, 2, {W, W, 0}, WeightResultsWindow},
    {NormWt2Window, "frmNormWt2", "Every weight on previous two weight measurements", 6, engine::NormKindWeight,
     {"Occ.", "Age", "Weight", nullptr}, 2, {records::ColWeight, -1},
     5640, 4200, 360, 360, 2655, 3600, 3, {W, W, W}, WeightResultsWindow},
    // The current weight given the previous weight and the current height: the previous height is neither
    // required nor passed.
    {NormWhWindow, "frmNormWh", "Every weight on current height and previous weight", 7,
     engine::NormKindWeightOnHeight, {"Occ.", "Age", "Height", "Weight"}, 3,
     {records::ColHeight, records::ColWeight},
     5700, 4200, 240, 240, 3495, 4080, 2, {W, H | W, 0}, WhResultsWindow},
}};
// clang-format on

const SequentialNormDef* FindSequentialNorm(WindowId window) {
    // The pointer refers to the table itself and is not owned by the caller; a window outside the
    // table gives nullptr.
    for (const auto& d : SequentialNorms)
        if (d.Window == window)
            return &d;
    return nullptr;
}

// Returns the number of rows loaded. Working rows from that number on are not written here, so the
// caller must pass the count on to deletion and run.
std::int16_t LoadWorkGrid(const SequentialNormDef& def, Workspace& ws, platform::Grid& grid) {
    grid.SetCols(static_cast<std::int16_t>(def.LastCol + 1));
    grid.SetRows(records::CurrentOccasionCapacity + 1);
    for (int c = 0; c <= def.LastCol; ++c)
        WriteCell(grid, 0, c, def.Headers[static_cast<std::size_t>(c)]);
    // A count outside 0 to the capacity is cut to it, which keeps the indexes below within the
    // arrays.
    const int n = std::clamp<int>(ws.Current.CurrentOccasionCount, 0, records::CurrentOccasionCapacity);
    for (int r = 0; r < n; ++r) {
        ws.Work.WorkLabels[static_cast<std::size_t>(r)] =
            ws.Current.CurrentLabels[static_cast<std::size_t>(r)];
        WriteCell(grid, r + 1, 0, ws.Work.WorkLabels[static_cast<std::size_t>(r)]);
    }
    for (int r = 0; r < n; ++r)
        ws.Work.WorkOccasions[static_cast<std::size_t>(r)] =
            ws.Current.CurrentOccasions[static_cast<std::size_t>(r)];
    for (int r = 0; r < n; ++r) {
        const auto& occ = ws.Current.CurrentOccasions[static_cast<std::size_t>(r)];
        // With LastCol 2 the loop ends at shown[1], so the -1 standing second in ShownColumns is
        // never used as an index.
        const int shown[] = {records::ColAge, def.ShownColumns[0], def.ShownColumns[1]};
        for (int c = 1; c <= def.LastCol; ++c) {
            const float v = occ[static_cast<std::size_t>(shown[c - 1])];
            // A missing value shows as an empty cell, while the working copy keeps MissingValue
            // for the run to test.
            WriteCell(grid, r + 1, c, v == MissingValue ? std::string() : text::Format(v, "##0.00#"));
        }
    }
    records::SetGridCell(grid, 1, 1);
    return static_cast<std::int16_t>(n);
}

// Row counts from 1, as in the grid. With 4 rows and row 2 deleted, values 2 and 3 move to 1 and
// 2, grid rows 3 and 4 move to 2 and 3, and the last row is blanked. The count comes by value, so
// lowering it is left to the caller.
void DeleteWorkRow(std::int16_t row, std::span<std::string> labels, records::OccasionValues& values,
                   std::int16_t rowCount, std::int16_t lastCol, platform::Grid& grid) {
    const int n = std::min<int>(rowCount, records::CurrentOccasionCapacity);
    if (n <= 0 || row < 1 || row > n)
        return;
    for (int r = row - 1; r <= n - 2; ++r) {
        values[static_cast<std::size_t>(r)] = values[static_cast<std::size_t>(r + 1)];
        if (static_cast<std::size_t>(r + 1) < labels.size())
            labels[static_cast<std::size_t>(r)] = labels[static_cast<std::size_t>(r + 1)];
        // The read is finished before the write moves the current cell back up a row.
        for (int c = 0; c <= lastCol; ++c)
            WriteCell(grid, r + 1, c, ReadCell(grid, r + 2, c));
    }
    // After the shift the last row is still there twice; when the last row itself is deleted, the
    // loop does nothing and this step alone removes it.
    BlankWorkRow(labels, values, n - 1);
    for (int c = 0; c <= lastCol; ++c)
        WriteCell(grid, n, c, std::string());
}

void RunSequentialNorm(const SequentialNormDef& def, Workspace& ws, std::int16_t workRowCount,
                       const IndividualBasis& basis, NormRunHost& host, platform::Dialogs& dialogs) {
    const int w = def.WindowRows;
    if (workRowCount < w) {
        dialogs.Warn(NotEnoughDataMessage);
        return;
    }
    // Clearing once is enough, because every window of a run fills the same slots and scores.
    ws.Request.Clear();
    ResultsRun run(ws, host, def.Results);
    platform::Grid& resultsGrid = run.Grid();
    {
        RunHourglass hourglass(host);
        const int last = std::min<int>(workRowCount, records::CurrentOccasionCapacity) - 1;
        // Here i is the last row of the window. With 5 rows and a window of 3, it runs from 2 to 4
        // and gives three requests: rows 0 to 2, 1 to 3 and 2 to 4.
        for (int i = w - 1; i <= last; ++i) {
            bool missing = false;
            for (int k = 0; k < w; ++k) {
                const auto& row = ws.Work.WorkOccasions[static_cast<std::size_t>(i - w + 1 + k)];
                const std::uint8_t scores = def.Slots[static_cast<std::size_t>(k)];
                missing = missing || ((scores & H) && row[ColZHeight] == MissingValue) ||
                          ((scores & W) && row[ColZWeight] == MissingValue);
            }
            // A missing score ends the run instead of skipping the window, so later windows are
            // not tried even if complete.
            if (missing) {
                dialogs.Warn(MissingScoresMessage);
                break;
            }
            for (int k = 0; k < w; ++k) {
                const int j = i - w + 1 + k;
                const auto& row = ws.Work.WorkOccasions[static_cast<std::size_t>(j)];
                auto& slot = ws.Request.NormSelection[static_cast<std::size_t>(k)];
                const std::uint8_t scores = def.Slots[static_cast<std::size_t>(k)];
                slot[engine::SelAge] = row[records::ColAge];
                // A score the definition does not ask for is not passed: in frmNormWh the height
                // score of slot 0 stays as Clear left it.
                if (scores & H)
                    slot[engine::SelZHeight] = row[ColZHeight];
                if (scores & W)
                    slot[engine::SelZWeight] = row[ColZWeight];
                ws.Request.NormSelectionLabels[static_cast<std::size_t>(k)] =
                    ws.Work.WorkLabels[static_cast<std::size_t>(j)];
            }
            ws.Request.NormSelectionCount = static_cast<std::int16_t>(w);
            // Checked where a request is about to reach the engine, so that a working copy emptied by the
            // raw-data window's Delete All still ends with the missing-values message.
            if (!basis.Matches(ws)) {
                dialogs.Warn(DataChangedSinceTakenMessage);
                break;
            }
            if (!CheckAndRun(ws, def.Kind, def.Results, resultsGrid, dialogs))
                break;
        }
        // Reached after a break too, so the charts also take in rows added before the run stopped.
        ws.ResultCharts.RefreshAll(def.Results);
    }
}

} // namespace norms
