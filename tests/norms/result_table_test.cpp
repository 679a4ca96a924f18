/*
 * Checks how computed norm results reach the results table and its grid. Request turns a list of
 * occasions into a norm request, ResultsGrid supplies a grid with optional header marks, and
 * ExpectRow compares the written row in the grid, the table and the result's percentiles.
 * AddResultRow and AddResultRowWh are driven by case lists that pass through these helpers. The
 * FillResultGrid tests go the other way, rebuilding grid rows from a stored table. Grid row r
 * belongs to table row r - 1, since row 0 of the grid holds the headers.
 */
#include "norms/result_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/norm_request.h"
#include "engine/types.h"
#include "platform/memory_grid.h"

namespace {

using engine::MissingValue;
constexpr float M = MissingValue;

// An occasion label: the number after a blank.
std::string Label(std::size_t n) {
    return std::string(1, ' ').append(std::to_string(n));
}

// The normal distribution function in percent, by the error function: independent of AS 66.
double Percent(double z) {
    return 50.0 * (1.0 + std::erf(z / std::sqrt(2.0)));
}

// Missing scores are given as M. In the weight-on-height cases, which of the two scores is present
// decides where the age is shown.
struct Slot {
    float age, zHeight, zWeight;
};

engine::NormRequest Request(const std::vector<Slot>& slots) {
    engine::NormRequest r;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        r.NormSelection[s][engine::SelAge] = slots[s].age;
        r.NormSelection[s][engine::SelZHeight] = slots[s].zHeight;
        r.NormSelection[s][engine::SelZWeight] = slots[s].zWeight;
        // Slots are labelled from " 11" on, so the final one of two is " 12" and the final one of
        // four is " 14". The expected label in a row is that of the final slot.
        r.NormSelectionLabels[s] = Label(11 + s);
    }
    r.NormSelectionCount = static_cast<std::int16_t>(slots.size());
    return r;
}

// A results grid of 501 rows by 11 columns with its header row, some headers marked.
platform::MemoryGrid ResultsGrid(const std::vector<std::string>& headers, const std::set<int>& marked) {
    platform::MemoryGrid grid(501, 11);
    // A mark is a star at the end of the header text. The row writers carry it over to the cell
    // they write in that score or percentile column.
    for (int c = 0; c <= 10; ++c)
        grid.SetCell(0, c, headers[c] + (marked.count(c) ? "*" : ""));
    return grid;
}

const std::vector<std::string> kHeaders = {" Occ.", " age", " age", " age", " age", "   Z",
                                           "   P",  "   Z", "   P", "   Z", "   P"};
const std::vector<std::string> kWhHeaders = {" Occ.", " age", " age", " age", " age", " age",
                                             " age",  " age", " age", "   Z", "   P"};

// Expected value column c: a number, or a percentile of the SD score z (checked against Percent(z)).
struct Want {
    // A plain value is compared exactly, whereas a percentile is compared with a tolerance.
    float value;
    bool percentileOf = false;
};
Want P(float z) {
    return {z, true};
}

struct RowCase {
    const char* name;
    std::vector<Slot> slots;
    // In the AddResultRow cases, elements 1, 2 and 3 go to grid columns 5, 7 and 9, each with its
    // percentile one column to the right.
    std::array<float, 4> z; // element 0 unused
    std::set<int> markedHeaders;
    std::array<std::string, 11> cells;
    std::array<Want, 10> values;
    std::array<bool, 4> percentileSet; // which NormP elements 1 to 3 hold a percentile
};

// The row must lie between 2 and 499: the checks on its neighbours expect blank cells, so row - 1
// may not be the header row and row + 1 must still be in the grid.
void ExpectRow(const RowCase& c, const platform::MemoryGrid& grid, const norms::ResultTable& t,
               const engine::NormResult& result, int row) {
    SCOPED_TRACE(c.name);
    for (int col = 0; col <= 10; ++col)
        EXPECT_EQ(grid.Cell(row, col), c.cells[col]) << "grid column " << col;
    EXPECT_EQ(t.ResultLabels[row - 1], c.cells[0]);
    // Value column v matches grid column v + 1, because the label takes grid column 0 and is
    // stored apart. The table keeps the unrounded number without a star, while the cell shows two
    // decimals.
    for (int v = 0; v < 10; ++v) {
        const float got = t.ResultValues[row - 1][v];
        if (c.values[v].percentileOf)
            EXPECT_NEAR(got, Percent(c.values[v].value), 2e-4) << "value column " << v;
        else
            EXPECT_EQ(got, c.values[v].value) << "value column " << v;
    }
    // A percentile that does not belong to this row must be set to missing, not left as it was.
    // With two occasions and z[3] = 2.0, NormP[3] still has to end up missing.
    for (int i = 1; i <= 3; ++i) {
        if (c.percentileSet[i])
            EXPECT_NEAR(result.NormP[i], Percent(c.z[i]), 2e-4) << "NormP " << i;
        else
            EXPECT_EQ(result.NormP[i], M) << "NormP " << i;
    }
    // The writer leaves the new row current, in column 1.
    EXPECT_EQ(grid.Row(), row);
    EXPECT_EQ(grid.Col(), 1);
    // The rows around it are untouched.
    for (int col = 0; col <= 10; ++col) {
        EXPECT_EQ(grid.Cell(row - 1, col), "");
        EXPECT_EQ(grid.Cell(row + 1, col), "");
    }
}

// Ages in time order; 5.5 is always the final occasion.
const RowCase kRowCases[] = {
    {"two occasions",
     {{4.25f, 0, M}, {5.5f, 0, M}},
     {M, 1.0f, -0.5f, 2.0f}, // a Za beside a two-occasion request is never shown
     {},
     {" 12", "5.50", "4.25", "", "", "1.00", "84.13", "-0.50", "30.85", "", ""},
     {{{5.5f}, {4.25f}, {M}, {M}, {1.0f}, P(1.0f), {-0.5f}, P(-0.5f), {M}, {M}}},
     {false, true, true, false}},
    {"three occasions",
     {{3.0f, 0, M}, {4.25f, 0, M}, {5.5f, 0, M}},
     {M, 1.0f, -0.5f, 1.96f},
     {},
     {" 13", "5.50", "4.25", "3.00", "", "1.00", "84.13", "-0.50", "30.85", "1.96", "97.50"},
     {{{5.5f}, {4.25f}, {3.0f}, {M}, {1.0f}, P(1.0f), {-0.5f}, P(-0.5f), {1.96f}, P(1.96f)}},
     {false, true, true, true}},
    {"four occasions",
     {{2.75f, 0, M}, {3.0f, 0, M}, {4.25f, 0, M}, {5.5f, 0, M}},
     {M, -1.0f, 0.0f, -1.96f},
     {},
     {" 14", "5.50", "4.25", "3.00", "2.75", "-1.00", "15.87", "0.00", "50.00", "-1.96", "2.50"},
     {{{5.5f}, {4.25f}, {3.0f}, {2.75f}, {-1.0f}, P(-1.0f), {0.0f}, P(0.0f), {-1.96f}, P(-1.96f)}},
     {false, true, true, true}},
    {"Zv not computed",
     {{3.0f, 0, M}, {4.25f, 0, M}, {5.5f, 0, M}},
     {M, 1.0f, M, 1.96f},
     {},
     {" 13", "5.50", "4.25", "3.00", "", "1.00", "84.13", "", "", "1.96", "97.50"},
     {{{5.5f}, {4.25f}, {3.0f}, {M}, {1.0f}, P(1.0f), {M}, {M}, {1.96f}, P(1.96f)}},
     {false, true, false, true}},
    {"Zc column marked, its percentile not",
     {{4.25f, 0, M}, {5.5f, 0, M}},
     {M, 1.0f, -0.5f, M},
     {5},
     {" 12", "5.50", "4.25", "", "", "1.00*", "84.13", "-0.50", "30.85", "", ""},
     {{{5.5f}, {4.25f}, {M}, {M}, {1.0f}, P(1.0f), {-0.5f}, P(-0.5f), {M}, {M}}},
     {false, true, true, false}},
    {"percentile columns marked, Z columns not; a marked column without a score stays empty",
     {{4.25f, 0, M}, {5.5f, 0, M}},
     {M, 1.0f, -0.5f, M},
     {6, 8, 9, 10},
     {" 12", "5.50", "4.25", "", "", "1.00", "84.13*", "-0.50", "30.85*", "", ""},
     {{{5.5f}, {4.25f}, {M}, {M}, {1.0f}, P(1.0f), {-0.5f}, P(-0.5f), {M}, {M}}},
     {false, true, true, false}},
    {"ages never marked, Za and Zv marked",
     {{3.0f, 0, M}, {4.25f, 0, M}, {5.5f, 0, M}},
     {M, 1.0f, -0.5f, 1.96f},
     {1, 2, 7, 9},
     {" 13", "5.50", "4.25", "3.00", "", "1.00", "84.13", "-0.50*", "30.85", "1.96*", "97.50"},
     {{{5.5f}, {4.25f}, {3.0f}, {M}, {1.0f}, P(1.0f), {-0.5f}, P(-0.5f), {1.96f}, P(1.96f)}},
     {false, true, true, true}},
};

TEST(AddResultRow, WritesEachLayoutCellByCell) {
    for (const auto& c : kRowCases) {
        norms::ResultTable t;
        auto grid = ResultsGrid(kHeaders, c.markedHeaders);
        // The cursor starts far from row 3, so the final position checked by ExpectRow must have
        // been set by the writer.
        grid.SetRow(250);
        grid.SetCol(7);
        engine::NormResult result;
        result.NormZ = c.z;
        result.NormP = {M, 11.0f, 22.0f, 33.0f}; // left from an earlier row
        const auto request = Request(c.slots);
        norms::AddResultRow(3, request, t.ResultLabels, t.ResultValues, grid, result);
        ExpectRow(c, grid, t, result, 3);
    }
}

// Grid columns 1 to 4 hold the ages with a weight score and columns 5 to 8 those with a height
// score, both counted back from the final occasion. A position without that score stays blank. In
// the second case the heights at 4.25 and 2.75 are one and three steps back, so they land in
// columns 6 and 8. Only z[1] is shown, in column 9, with its percentile in column 10.
const RowCase kWhCases[] = {
    {"earlier weight, final height and weight",
     {{4.25f, M, 0.3f}, {5.5f, 0.1f, 0.2f}},
     {M, 0.5f, M, M},
     {},
     {" 12", "5.50", "4.25", "", "", "5.50", "", "", "", "0.50", "69.15"},
     {{{5.5f}, {4.25f}, {M}, {M}, {5.5f}, {M}, {M}, {M}, {0.5f}, P(0.5f)}},
     {false, true, false, false}},
    {"heights and weights at four positions",
     {{2.75f, 0.4f, M}, {3.0f, M, 0.1f}, {4.25f, -0.2f, 0.3f}, {5.5f, M, 0.2f}},
     {M, -0.5f, 1.0f, 1.0f}, // Zv and Za have no place here
     {9},
     {" 14", "5.50", "4.25", "3.00", "", "", "4.25", "", "2.75", "-0.50*", "30.85"},
     {{{5.5f}, {4.25f}, {3.0f}, {M}, {M}, {4.25f}, {M}, {2.75f}, {-0.5f}, P(-0.5f)}},
     {false, true, false, false}},
    {"percentile column marked, Zc not computed",
     {{4.25f, M, 0.3f}, {5.5f, 0.1f, 0.2f}},
     {M, M, M, M},
     {10},
     {" 12", "5.50", "4.25", "", "", "5.50", "", "", "", "", ""},
     {{{5.5f}, {4.25f}, {M}, {M}, {5.5f}, {M}, {M}, {M}, {M}, {M}}},
     {false, false, false, false}},
};

TEST(AddResultRowWh, WritesTheWeightAndHeightAgesByPosition) {
    for (const auto& c : kWhCases) {
        norms::ResultTable t;
        auto grid = ResultsGrid(kWhHeaders, c.markedHeaders);
        engine::NormResult result;
        result.NormZ = c.z;
        // Old percentiles are planted here as well. Elements 2 and 3 must be cleared in each case,
        // and element 1 too when its score is missing.
        result.NormP = {M, 11.0f, 22.0f, 33.0f};
        norms::AddResultRowWh(3, Request(c.slots), engine::NormKindWeightOnHeight, t.ResultLabels,
                              t.ResultValues, grid, result);
        ExpectRow(c, grid, t, result, 3);
    }
}

TEST(AddResultRowWh, WritesNoAgeForAnotherKind) {
    // The same occasions as in the first weight-on-height case, but with a different norm kind.
    // All eight age columns stay blank, while the label, the score and the marked percentile are
    // still written.
    const RowCase c = {"kind 4",
                       {{4.25f, M, 0.3f}, {5.5f, 0.1f, 0.2f}},
                       {M, 0.5f, M, M},
                       {10},
                       {" 12", "", "", "", "", "", "", "", "", "0.50", "69.15*"},
                       {{{M}, {M}, {M}, {M}, {M}, {M}, {M}, {M}, {0.5f}, P(0.5f)}},
                       {false, true, false, false}};
    norms::ResultTable t;
    auto grid = ResultsGrid(kWhHeaders, c.markedHeaders);
    engine::NormResult result;
    result.NormZ = c.z;
    norms::AddResultRowWh(3, Request(c.slots), engine::NormKindWeight, t.ResultLabels, t.ResultValues, grid,
                          result);
    ExpectRow(c, grid, t, result, 3);
}

TEST(FillResultGrid, AnEmptyTableIsResetAndShowsOneBlankRow) {
    norms::ResultTable t;
    // The first and last rows are filled although the count passed below is 0, which shows that
    // the whole table is cleared and not just its start.
    t.ResultLabels[0] = " 3";
    t.ResultValues[0][4] = 1.5f;
    t.ResultLabels[499] = " 9";
    t.ResultValues[499][9] = 2.0f;
    auto grid = ResultsGrid(kHeaders, {5});
    for (int c = 0; c <= 10; ++c) {
        grid.SetCell(1, c, "old*");
        grid.SetCell(2, c, "keep");
    }
    norms::FillResultGrid(0, t.ResultLabels, t.ResultValues, grid);
    for (int r = 0; r < 500; ++r) {
        EXPECT_EQ(t.ResultLabels[r], "");
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(t.ResultValues[r][c], M);
    }
    // Only grid row 1 is blanked and later rows keep their text. The cursor stops on the last cell
    // written, row 1 and column 10.
    for (int c = 0; c <= 10; ++c) {
        EXPECT_EQ(grid.Cell(1, c), "");
        EXPECT_EQ(grid.Cell(2, c), "keep");
    }
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 10);
}

TEST(FillResultGrid, WritesTheRowsInUseWithoutMarksAndBlanksTheNext) {
    norms::ResultTable t;
    for (int r = 0; r < 3; ++r) {
        t.ResultLabels[r] = Label(static_cast<std::size_t>(r) + 1);
        // The values are quarters, so they are exact in float and need no rounding at two
        // decimals. Row 0 starts at -1.00, and row 2, column 9 gives 2 + 2.25 - 1 = 3.25. Value
        // column 3 is missing and must appear as a blank in grid column 4.
        for (int c = 0; c < 10; ++c)
            t.ResultValues[r][c] = c == 3 ? M : static_cast<float>(r) + c / 4.0f - 1.0f;
    }
    // Headers 5 and 6 are marked, yet the expected cells have no star: unlike the row writers, the
    // refill ignores header marks.
    auto grid = ResultsGrid(kHeaders, {5, 6});
    // Old text in rows 1 to 5 shows how far the refill reaches: three rows are overwritten, row 4
    // is blanked and row 5 is kept.
    for (int r = 1; r <= 5; ++r)
        for (int c = 0; c <= 10; ++c)
            grid.SetCell(r, c, "x*");
    norms::FillResultGrid(3, t.ResultLabels, t.ResultValues, grid);
    const std::array<std::array<std::string, 11>, 3> want = {{
        {" 1", "-1.00", "-0.75", "-0.50", "", "0.00", "0.25", "0.50", "0.75", "1.00", "1.25"},
        {" 2", "0.00", "0.25", "0.50", "", "1.00", "1.25", "1.50", "1.75", "2.00", "2.25"},
        {" 3", "1.00", "1.25", "1.50", "", "2.00", "2.25", "2.50", "2.75", "3.00", "3.25"},
    }};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c <= 10; ++c)
            EXPECT_EQ(grid.Cell(r + 1, c), want[r][c]) << r << "," << c;
    for (int c = 0; c <= 10; ++c) {
        EXPECT_EQ(grid.Cell(4, c), ""); // the first row not in use
        EXPECT_EQ(grid.Cell(5, c), "x*");
    }
    EXPECT_EQ(t.ResultLabels[0], " 1"); // a table in use is not reset
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Col(), 10);
}

} // namespace
