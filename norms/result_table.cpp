/*
 * Writes norm results into a results table and its grid together, one row per request, and redraws
 * a grid from its table. The two row writers first turn z scores into percentiles in the caller's
 * result, then write the label, the ages and the scores; one serves up to three scores, the other
 * a single score with separate age groups for weight and height. Grid column 0 holds the label and
 * row 0 the headers, so each value stands one row and one column further on in the grid than in
 * the table.
 */
#include "norms/result_table.h"

#include <algorithm>

#include "engine/reference.h"
#include "engine/types.h"
#include "platform/text.h"
#include "records/grid_routines.h"

namespace norms {

namespace {

using engine::MissingValue;

bool EndsInMark(const std::string& s) {
    return !s.empty() && s.back() == '*';
}

// Missing values appear as blank cells, so the number that stands for them never reaches the user.
std::string Shown(float value) {
    return value == MissingValue ? std::string() : text::Format(value, ResultPattern);
}

void WriteCell(platform::Grid& grid, int row, int col, const std::string& text) {
    records::SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    grid.SetText(text);
}

// Which of the grid's columns have a header ending in the plot mark, read once before a row is written.
std::array<bool, ResultColumns + 1> MarkedColumns(platform::Grid& grid, int firstCol) {
    // Indexed by grid column; entries below firstCol stay false. The reading moves the grid's
    // current cell, which the writers set anew for each value.
    std::array<bool, ResultColumns + 1> marked{};
    for (int c = firstCol; c <= ResultColumns; ++c) {
        records::SetGridCell(grid, 0, static_cast<std::int16_t>(c));
        marked[static_cast<std::size_t>(c)] = EndsInMark(grid.Text());
    }
    return marked;
}

// A value written by a row writer: into the table, and into the grid with the column's mark.
void WriteValue(platform::Grid& grid, ResultValueTable& values, int row, int valueColumn, float value,
                bool marked) {
    // The mark belongs to the grid text only; the table keeps the plain number.
    WriteCell(grid, row, valueColumn + 1, text::Format(value, ResultPattern) + (marked ? "*" : ""));
    values[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(valueColumn)] = value;
}

// The selection slots a writer may read: the request's count, never beyond its slots.
int SlotCount(const engine::NormRequest& request) {
    return std::clamp<int>(request.NormSelectionCount, 0, engine::NormSlots);
}

void WriteFinalLabel(std::int16_t row, const engine::NormRequest& request, int count,
                     ResultLabelArray& resultLabels, platform::Grid& grid) {
    // The row is named after the last selected occasion: with a count of 3 that is label slot 2.
    // Without a selection the label is empty.
    const std::string label =
        count > 0 ? request.NormSelectionLabels[static_cast<std::size_t>(count - 1)] : std::string();
    WriteCell(grid, row, 0, label);
    resultLabels[static_cast<std::size_t>(row - 1)] = label;
}

bool RowWithinTable(std::int16_t row) {
    return row >= 1 && row <= ResultCapacity;
}

} // namespace

// Empties values and labels only; ResetWorkspace sets the row count to 0 separately.
void ResultTable::Clear() {
    for (auto& r : ResultValues)
        r.fill(MissingValue);
    ResultLabels.fill(std::string());
}

void AddResultRow(std::int16_t row, const engine::NormRequest& request, ResultLabelArray& resultLabels,
                  ResultValueTable& resultValues, platform::Grid& grid, engine::NormResult& result) {
    auto& z = result.NormZ;
    auto& p = result.NormP;
    // All three percentiles start as missing, so none is left over from an earlier result when its
    // score is missing.
    p[1] = p[2] = p[3] = MissingValue;
    const int count = SlotCount(request);
    // Za and its percentile exist only for requests of three or more occasions.
    const int scores = count == 2 ? 2 : 3;
    for (int i = 1; i <= scores; ++i)
        if (z[static_cast<std::size_t>(i)] != MissingValue)
            p[static_cast<std::size_t>(i)] = engine::ZToPercentile(z[static_cast<std::size_t>(i)]);
    // The percentiles are already in the result by now, so a row outside the table loses only its
    // display and storage.
    if (!RowWithinTable(row))
        return;
    const auto marked = MarkedColumns(grid, ResZc + 1);
    WriteFinalLabel(row, request, count, resultLabels, grid);
    for (int a = 1; a <= count; ++a) {
        // Ages are written in reverse order of selection: with a count of 3, slots 2, 1 and 0 go
        // to table columns 0, 1 and 2.
        const float age = request.NormSelection[static_cast<std::size_t>(count - a)][engine::SelAge];
        if (age != MissingValue)
            WriteValue(grid, resultValues, row, a - 1, age, false);
    }
    for (int i = 1; i <= scores; ++i) {
        if (z[static_cast<std::size_t>(i)] == MissingValue)
            continue;
        // Each score and its percentile take two neighbouring columns: i = 1 gives table columns 4
        // and 5, i = 3 gives 8 and 9. The marks are looked up one higher, by grid column.
        const int zColumn = 2 * i + 2;
        WriteValue(grid, resultValues, row, zColumn, z[static_cast<std::size_t>(i)],
                   marked[static_cast<std::size_t>(zColumn + 1)]);
        WriteValue(grid, resultValues, row, zColumn + 1, p[static_cast<std::size_t>(i)],
                   marked[static_cast<std::size_t>(zColumn + 2)]);
    }
    grid.SetCol(1);
}

// Only the first score is used here. The ages are written for the weight-on-height norm alone; for
// other kinds the row gets its label and score.
void AddResultRowWh(std::int16_t row, const engine::NormRequest& request, engine::NormKind activeNormKind,
                    ResultLabelArray& resultLabels, ResultValueTable& resultValues, platform::Grid& grid,
                    engine::NormResult& result) {
    auto& z = result.NormZ;
    auto& p = result.NormP;
    p[1] = p[2] = p[3] = MissingValue;
    if (z[1] != MissingValue)
        p[1] = engine::ZToPercentile(z[1]);
    if (!RowWithinTable(row))
        return;
    const auto marked = MarkedColumns(grid, WhZc + 1);
    const int count = SlotCount(request);
    WriteFinalLabel(row, request, count, resultLabels, grid);
    if (activeNormKind == engine::NormKindWeightOnHeight) {
        // An occasion with both its height and its weight in the request shows its age in both groups.
        for (int group : {WhWeightAge0, WhHeightAge0}) {
            // An age enters a group only if that occasion has the group's own score. A skipped
            // occasion leaves its column untouched, and the others do not move up.
            const int scoreColumn = group == WhWeightAge0 ? engine::SelZWeight : engine::SelZHeight;
            for (int a = 1; a <= count; ++a) {
                const auto& slot = request.NormSelection[static_cast<std::size_t>(count - a)];
                // An age of -9 shows as an empty cell, like every missing value of the table.
                if (slot[static_cast<std::size_t>(scoreColumn)] != MissingValue &&
                    slot[engine::SelAge] != MissingValue)
                    WriteValue(grid, resultValues, row, group + a - 1, slot[engine::SelAge], false);
            }
        }
    }
    if (z[1] != MissingValue) {
        WriteValue(grid, resultValues, row, WhZc, z[1], marked[WhZc + 1]);
        WriteValue(grid, resultValues, row, WhPctZc, p[1], marked[WhPctZc + 1]);
    }
    grid.SetCol(1);
}

void FillResultGrid(std::int16_t rowCount, ResultLabelArray& resultLabels, ResultValueTable& resultValues,
                    platform::Grid& grid) {
    // A count of 0 also empties the table, so the one row still written below comes out blank.
    if (rowCount == 0) {
        for (auto& r : resultValues)
            r.fill(MissingValue);
        resultLabels.fill(std::string());
    }
    // Runs one row past the count: with a count of 3, grid rows 1 to 4 are written, the fourth
    // from the next table row. The limit keeps the index inside the table when it is full.
    const int last = std::min<int>(rowCount, ResultCapacity - 1);
    for (int r = 0; r <= last; ++r) {
        WriteCell(grid, r + 1, 0, resultLabels[static_cast<std::size_t>(r)]);
        for (int c = 1; c <= ResultColumns; ++c)
            WriteCell(grid, r + 1, c,
                      Shown(resultValues[static_cast<std::size_t>(r)][static_cast<std::size_t>(c - 1)]));
    }
}

} // namespace norms
