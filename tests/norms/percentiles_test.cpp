/*
 * Checks how the percentile list grid is read in its two views: getkx takes the cells as
 * percentiles and getxk takes them as SD scores, and each fills both CentGridP and CentGridZ.
 * Cells that can't be used become empty in both arrays, with a single warning for the whole
 * reading.
 */
#include "norms/percentiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/types.h"
#include "platform/dialogs.h"
#include "platform/library.h"
#include "platform/memory_grid.h"

namespace {

// Both readings of the list grid meet the check of typed values: a row whose percentile shows as 0 or 100
// becomes empty, with one message, whichever view it was read in.
TEST(ListReading, RowsThatShowAsZeroOrHundredAreReadAsEmpty) {
    platform::DoubleRoutine kx("libkx.so", "KX", QAVRO_BIN_DIR);
    platform::DoubleRoutine xk("libxk.so", "XK", QAVRO_BIN_DIR);
    struct Case {
        std::int16_t scale;
        std::vector<std::string> cells; // rows 1 on
        std::vector<float> percentiles; // -99 = empty
    };
    // In the first view 99.999 is dropped because it would show as 100, while 0.01 still shows as
    // more than 0 and is kept. In the second view an SD score of 4 is a percentile of about 99.997
    // and is dropped too, while 3 gives 99.865 and stays.
    const Case cases[] = {
        {1, {"100", "50", "0", "99.999", "0.01", "abc"}, {-99, 50, -99, -99, 0.01f, -99}},
        {2, {"4", "0", "-9", "3", "x"}, {-99, 50, -99, 99.865f, -99}},
    };
    for (const Case& c : cases) {
        norms::CentileSettings s;
        s.CentListScale = c.scale;
        platform::MemoryGrid grid(31, 2);
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            grid.SetCell(static_cast<int>(i) + 1, 1, c.cells[i]);
        platform::ScriptedDialogs d;
        if (c.scale == 1)
            norms::getkx(s, grid, kx, d);
        else
            norms::getxk(s, grid, xk, d);
        EXPECT_EQ(d.Warnings(), std::vector<std::string>{norms::InvalidPercentileMessage}) << c.scale;
        for (std::size_t i = 0; i < c.percentiles.size(); ++i) {
            const float p = s.CentGridP[i + 1];
            const float z = s.CentGridZ[i + 1];
            if (c.percentiles[i] == engine::EmptyEntry) {
                EXPECT_EQ(p, engine::EmptyEntry) << c.scale << " row " << i + 1;
                EXPECT_EQ(z, engine::EmptyEntry) << c.scale << " row " << i + 1;
            } else {
                EXPECT_NEAR(p, c.percentiles[i], 1e-3) << c.scale << " row " << i + 1;
                EXPECT_TRUE(std::isfinite(z));
            }
        }
        // Rows without any text must come out empty as well, so no row is left with an unset
        // value.
        for (int i = static_cast<int>(c.cells.size()) + 1; i <= norms::PercentileRows; ++i)
            EXPECT_EQ(s.CentGridP[static_cast<std::size_t>(i)], engine::EmptyEntry);
    }
}

} // namespace
