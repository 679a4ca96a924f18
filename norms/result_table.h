#pragma once
// The results tables: one row per computed longitudinal norm, in memory only, shown row for row in the grid
// of its results window. Plot marks ("*") live in the grid texts; the tables hold bare numbers.
#include <array>
#include <cstdint>
#include <string>

#include "engine/norm_request.h"
#include "platform/grid.h"

namespace norms {

inline constexpr int ResultCapacity = 500;
inline constexpr int ResultColumns = 10;

// Columns of HeightResults and WeightResults; grid column = value + 1.
enum ResultColumn : int {
    ResFinalAge = 0,
    ResEarlierAge1 = 1,
    ResEarlierAge2 = 2,
    ResEarlierAge3 = 3,
    ResZc = 4,
    ResPctZc = 5,
    ResZv = 6,
    ResPctZv = 7,
    ResZa = 8,
    ResPctZa = 9
};

// Columns of WhResults. Positions count the request's occasions back from the final one (position 0).
enum WhResultColumn : int {
    WhWeightAge0 = 0,
    WhWeightAge1 = 1,
    WhWeightAge2 = 2,
    WhWeightAge3 = 3,
    WhHeightAge0 = 4,
    WhHeightAge1 = 5,
    WhHeightAge2 = 6,
    WhHeightAge3 = 7,
    WhZc = 8,
    WhPctZc = 9
};

using ResultValueTable = std::array<std::array<float, ResultColumns>, ResultCapacity>;
using ResultLabelArray = std::array<std::string, ResultCapacity>;

struct ResultTable {
    ResultTable() { Clear(); }
    // Every label "", every value -9; the count is the caller's.
    void Clear();

    ResultValueTable ResultValues; // -9 = empty
    ResultLabelArray ResultLabels; // the response's occasion label; "" = empty
    std::int16_t ResultRowCount = 0;
};

// The pattern of every value a results grid shows.
inline constexpr const char* ResultPattern = "##0.00";

// Writes result row `row` (grid row, from 1; table row row - 1) of a height or weight norm into the table
// and its grid: the label of the response, the ages final occasion first, Zc and Zv (and Za for three or more
// occasions) with their percentiles, which it computes into result.NormP. A cell of a column whose header
// ends in "*" gets the mark too. Leaves the current cell on the new row, column 1.
void AddResultRow(std::int16_t row, const engine::NormRequest& request, ResultLabelArray& resultLabels,
                  ResultValueTable& resultValues, platform::Grid& grid, engine::NormResult& result);

// The same for the weight-on-height norm: the ages of the occasions that carry a weight SD score, then of
// those that carry a height SD score (only while the active kind is the weight-on-height norm), and Zc
// with its percentile.
void AddResultRowWh(std::int16_t row, const engine::NormRequest& request, engine::NormKind activeNormKind,
                    ResultLabelArray& resultLabels, ResultValueTable& resultValues, platform::Grid& grid,
                    engine::NormResult& result);

// Writes a whole table into a grid, rows 0 to rowCount (the first unused row comes out blank), without marks;
// an empty table is first reset. Leaves the current cell on the last cell written.
void FillResultGrid(std::int16_t rowCount, ResultLabelArray& resultLabels, ResultValueTable& resultValues,
                    platform::Grid& grid);

} // namespace norms
