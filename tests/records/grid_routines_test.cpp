#include "records/grid_routines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/types.h"
#include "platform/memory_grid.h"
#include "records/current_occasions.h"

namespace {

using engine::MissingValue;
using platform::MemoryGrid;
using records::ClearTableRows;
using records::DeleteTableRow;
using records::SortTableByAge;

// Text of the parts in order (concatenating onto a literal draws a false -Wrestrict from GCC 12).
template <typename... Parts> std::string Cat(const Parts&... parts) {
    std::string s;
    (s += ... += parts);
    return s;
}

// ---- key moves, current cell, selection, fonts ------------------------------------------------------------

struct KeyMoveCase {
    std::int16_t row, col, key, wantRow, wantCol;
};

TEST(GridKeyMove, MovesWithinTheDataCellsOnly) {
    // A grid of rows 0 to 4 and columns 0 to 3: data cells are rows 1 to 4, columns 1 to 3.
    const KeyMoveCase cases[] = {
        {2, 2, 13, 3, 2}, {4, 2, 13, 4, 2}, // Enter, and Enter on the last row stays
        {2, 2, 40, 3, 2}, {4, 3, 40, 4, 3}, // Down
        {2, 2, 38, 1, 2}, {1, 2, 38, 1, 2}, // Up never reaches the header row
        {2, 2, 37, 2, 1}, {2, 1, 37, 2, 1}, // Left never reaches the header column
        {2, 2, 39, 2, 3}, {2, 3, 39, 2, 3}, // Right stops at the last column
        {2, 2, 9, 2, 2},  {2, 2, 36, 2, 2}, {2, 2, 41, 2, 2}, {2, 2, 0, 2, 2}, {2, 2, 34, 2, 2},
    };
    for (const auto& c : cases) {
        MemoryGrid grid(5, 4);
        records::SetGridCell(grid, c.row, c.col);
        records::GridKeyMove(grid, c.key);
        EXPECT_EQ(grid.Row(), c.wantRow) << "key " << c.key << " from " << c.row << "," << c.col;
        EXPECT_EQ(grid.Col(), c.wantCol) << "key " << c.key << " from " << c.row << "," << c.col;
    }
}

// Records the order in which the current row and column are set.
class OrderGrid : public MemoryGrid {
public:
    using MemoryGrid::MemoryGrid;
    void SetRow(std::int16_t row) override {
        log += Cat("R", std::to_string(row));
        MemoryGrid::SetRow(row);
    }
    void SetCol(std::int16_t col) override {
        log += Cat("C", std::to_string(col));
        MemoryGrid::SetCol(col);
    }
    std::string log;
};

TEST(CurrentCell, SetGridCellSetsTheRowFirstAndSelectCurrentCellSelectsIt) {
    OrderGrid grid(6, 5);
    records::SetGridCell(grid, 4, 3);
    EXPECT_EQ(grid.log, "R4C3");
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Col(), 3);
    records::SelectCurrentCell(grid);
    EXPECT_EQ(grid.SelStartRow(), 4);
    EXPECT_EQ(grid.SelEndRow(), 4);
    EXPECT_EQ(grid.SelStartCol(), 3);
    EXPECT_EQ(grid.SelEndCol(), 3);
}

class FakeLabel : public platform::FontHolder {
public:
    std::string FontName() const override { return m_name; }
    float FontSize() const override { return m_size; }
    void SetFontName(const std::string& name) override { m_name = name; }
    void SetFontSize(float points) override { m_size = points; }

private:
    std::string m_name = "Arial";
    float m_size = 12.0f;
};

TEST(CopyFormFont, CopiesNameAndSizeToAnyControlWithAFont) {
    FakeLabel form;
    form.SetFontName("DejaVu Sans");
    form.SetFontSize(8.0f);
    MemoryGrid grid;
    FakeLabel label;
    records::CopyFormFont(grid, form);
    records::CopyFormFont(label, form);
    EXPECT_EQ(grid.FontName(), "DejaVu Sans");
    EXPECT_EQ(grid.FontSize(), 8.0f);
    EXPECT_EQ(label.FontName(), "DejaVu Sans");
    EXPECT_EQ(label.FontSize(), 8.0f);
}

// ---- tables behind grids ----------------------------------------------------------------------------------

// A results-layout table of five rows (ten value columns) with its grid of 6 rows by 11 columns, and the
// raw-data table of fifty rows with its grid of 51 by 8. Row k of the source data is recognisable in every
// place it lives: value (k, j) = 100 k + j (value 0, the key, is given), grid text "k.j" with a mark on
// column 5, label "L k", date "0k/02/2001".
struct ResultsFixture {
    std::array<std::array<float, 10>, 5> values;
    std::array<std::string, 5> labels;
    MemoryGrid grid{6, 11};

    static constexpr int lastColumn = 9;

    ResultsFixture() {
        for (auto& r : values)
            r.fill(MissingValue);
    }
    void Fill(const std::vector<float>& keys) {
        for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
            labels[k] = Cat("L", std::to_string(k));
            grid.SetCell(k + 1, 0, labels[k]);
            for (int j = 0; j <= lastColumn; ++j) {
                values[k][j] = j == 0 ? keys[k] : static_cast<float>(100 * k + j);
                grid.SetCell(k + 1, j + 1, Text(k, j));
            }
        }
    }
    void Delete(std::int16_t row, std::int16_t n) { DeleteTableRow(row, labels, values, n, 9, grid); }
    void Sort(std::int16_t n) { SortTableByAge(labels, values, n, 9, grid); }
    static std::string Text(int k, int j) {
        return Cat(std::to_string(k), ".", std::to_string(j), j == 4 ? "*" : "");
    }

    // Table row i holds source row k (or is empty for k = -1), everywhere.
    void ExpectRow(int i, int k, const std::vector<float>& keys) const {
        SCOPED_TRACE(Cat("table row ", std::to_string(i)));
        EXPECT_EQ(labels[i], k < 0 ? "" : Cat("L", std::to_string(k)));
        EXPECT_EQ(grid.Cell(i + 1, 0), k < 0 ? "" : Cat("L", std::to_string(k)));
        for (int j = 0; j <= lastColumn; ++j) {
            const float want = k < 0 ? MissingValue : j == 0 ? keys[k] : static_cast<float>(100 * k + j);
            EXPECT_EQ(values[i][j], want) << "column " << j;
            EXPECT_EQ(grid.Cell(i + 1, j + 1), k < 0 ? "" : Text(k, j)) << "column " << j;
        }
    }
};

struct RawFixture {
    records::CurrentOccasionTable table;
    MemoryGrid grid{51, 8};

    static constexpr int lastColumn = 6;

    RawFixture() {
        for (int i = 0; i < 50; ++i)
            grid.SetCell(i + 1, 0, table.CurrentLabels[i]);
    }
    void Fill(const std::vector<float>& keys) {
        for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
            table.CurrentDates[k] = Cat("0", std::to_string(k + 1), "/02/2001");
            for (int j = 0; j <= lastColumn; ++j) {
                table.CurrentOccasions[k][j] = j == 0 ? keys[k] : static_cast<float>(100 * k + j);
                grid.SetCell(k + 1, j + 1, ResultsFixture::Text(k, j));
            }
        }
    }
    void Delete(std::int16_t row, std::int16_t n) {
        DeleteTableRow(row, table.CurrentLabels, table.CurrentOccasions, n, 6, grid, table.CurrentDates);
    }
    void Sort(std::int16_t n) {
        SortTableByAge(table.CurrentLabels, table.CurrentOccasions, n, 6, grid, table.CurrentDates);
    }
    // The occasion numbers stay where they are; everything else of source row k is in table row i.
    void ExpectRow(int i, int k, const std::vector<float>& keys) const {
        SCOPED_TRACE(Cat("table row ", std::to_string(i)));
        const std::string number = Cat(" ", std::to_string(i + 1));
        EXPECT_EQ(table.CurrentLabels[i], number);
        EXPECT_EQ(grid.Cell(i + 1, 0), number);
        EXPECT_EQ(table.CurrentDates[i], k < 0 ? "-9" : Cat("0", std::to_string(k + 1), "/02/2001"));
        for (int j = 0; j <= lastColumn; ++j) {
            const float want = k < 0 ? MissingValue : j == 0 ? keys[k] : static_cast<float>(100 * k + j);
            EXPECT_EQ(table.CurrentOccasions[i][j], want) << "column " << j;
            EXPECT_EQ(grid.Cell(i + 1, j + 1), k < 0 ? "" : ResultsFixture::Text(k, j)) << "column " << j;
        }
    }
};

struct DeleteCase {
    int rowCount;
    std::int16_t row;
    std::vector<int> want; // source row in each of the first rowCount table rows, -1 empty
};

const DeleteCase kDeleteCases[] = {
    {0, 1, {}},         // nothing in use: nothing changes
    {1, 1, {-1}},       // the only row
    {3, 1, {1, 2, -1}}, // the first row: the others move up with their texts and marks
    {3, 2, {0, 2, -1}}, // a middle row
    {3, 3, {0, 1, -1}}, // the last row in use
    {3, 4, {0, 1, 2}},  // below the rows in use: nothing changes
};

template <typename Fixture> void RunDeleteCases() {
    const std::vector<float> keys = {4.5f, 1.25f, 7.0f};
    for (const auto& c : kDeleteCases) {
        SCOPED_TRACE(Cat("delete grid row ", std::to_string(c.row), " of ", std::to_string(c.rowCount)));
        Fixture f;
        const std::vector<float> used(keys.begin(), keys.begin() + c.rowCount);
        f.Fill(used);
        records::SetGridCell(f.grid, 2, 3);
        f.Delete(c.row, static_cast<std::int16_t>(c.rowCount));
        for (int i = 0; i < c.rowCount; ++i)
            f.ExpectRow(i, c.want[i], keys);
        f.ExpectRow(c.rowCount, -1, keys); // the first unused row stays empty
        EXPECT_EQ(f.grid.Row(), 2);
        EXPECT_EQ(f.grid.Col(), 3);
    }
}

TEST(DeleteTableRow, ResultsLayoutMovesLabelsWithTheirRows) {
    RunDeleteCases<ResultsFixture>();
}

TEST(DeleteTableRow, RawDataLayoutKeepsOccasionNumbersAndMovesDates) {
    RunDeleteCases<RawFixture>();
}

struct SortCase {
    std::vector<float> keys;
    std::vector<int> want; // source row in each table row after the sort
};

const SortCase kSortCases[] = {
    {{}, {}},
    {{5.0f}, {0}},
    {{3.0f, 2.0f, 3.0f, 1.0f}, {3, 1, 2, 0}}, // the two rows of key 3 end in reverse order
    {{5.0f, MissingValue, 2.0f}, {1, 2, 0}},  // a missing age sorts first
    {{0.5f, 0.25f, MissingValue, 0.25f, MissingValue}, {2, 4, 3, 1, 0}},
};

template <typename Fixture> void RunSortCases() {
    for (const auto& c : kSortCases) {
        SCOPED_TRACE(Cat("sort of ", std::to_string(c.keys.size()), " rows"));
        Fixture f;
        f.Fill(c.keys);
        records::SetGridCell(f.grid, 5, 2);
        const auto n = static_cast<std::int16_t>(c.keys.size());
        f.Sort(n);
        for (int i = 0; i < n; ++i)
            f.ExpectRow(i, c.want[i], c.keys);
        EXPECT_EQ(f.grid.Row(), 5);
        EXPECT_EQ(f.grid.Col(), 2);
    }
}

TEST(SortTableByAge, ResultsLayoutExchangeSort) {
    RunSortCases<ResultsFixture>();
}

TEST(SortTableByAge, RawDataLayoutKeepsOccasionNumbersAndMovesDates) {
    RunSortCases<RawFixture>();
}

TEST(SortTableByAge, LeavesRowsBelowTheCountAlone) {
    ResultsFixture f;
    const std::vector<float> keys = {5.0f, 1.0f};
    f.Fill(keys);
    SortTableByAge(f.labels, f.values, 1, 9, f.grid);
    f.ExpectRow(0, 0, keys);
    f.ExpectRow(1, 1, keys);
}

TEST(ClearTableRows, RawDataLayoutKeepsTheOccasionNumbers) {
    RawFixture f;
    const std::vector<float> keys = {1.0f, 2.0f, 3.0f};
    f.Fill(keys);
    records::SetGridCell(f.grid, 3, 4);
    ClearTableRows(f.table.CurrentLabels, f.table.CurrentOccasions, 49, 6, f.grid);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(f.grid.Cell(i + 1, 0), Cat(" ", std::to_string(i + 1)));
        EXPECT_EQ(f.table.CurrentLabels[i], Cat(" ", std::to_string(i + 1)));
        for (int j = 0; j <= 6; ++j) {
            EXPECT_EQ(f.table.CurrentOccasions[i][j], MissingValue);
            EXPECT_EQ(f.grid.Cell(i + 1, j + 1), "");
        }
    }
    EXPECT_EQ(f.grid.Row(), 3);
    EXPECT_EQ(f.grid.Col(), 4);
}

TEST(ClearTableRows, ResultsLayoutClearsLabelsUpToTheLastRowOnly) {
    ResultsFixture f;
    const std::vector<float> keys = {1.0f, 2.0f, 3.0f, 4.0f};
    f.Fill(keys);
    f.grid.SetCell(0, 5, "   Z*");
    records::SetGridCell(f.grid, 4, 10);
    ClearTableRows(f.labels, f.values, 2, 9, f.grid);
    for (int i = 0; i <= 2; ++i)
        f.ExpectRow(i, -1, keys);
    f.ExpectRow(3, 3, keys);
    EXPECT_EQ(f.grid.Cell(0, 5), "   Z*"); // the header row is not the table's
    EXPECT_EQ(f.grid.Row(), 4);
    EXPECT_EQ(f.grid.Col(), 10);
}

} // namespace
