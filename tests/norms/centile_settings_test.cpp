/*
 * Checks how the settings of the centile lines are filled: the start-up values, the list taken
 * from the user's table, and the sort used on such lists. The arrays for lines and lists count
 * from 1, with element 0 as a filler, and the expected vectors and sizes here include that
 * element. InitCentileDefaults depends on the XK library for the percentiles and reports failure
 * without it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/types.h"
#include "norms/centile_settings.h"
#include "platform/library.h"

namespace {

TEST(InitCentileDefaults, SetsTheStartUpLinesThroughXk) {
    norms::CentileSettings s;
    platform::DoubleRoutine xk("libxk.so", "XK", QAVRO_BIN_DIR);
    ASSERT_TRUE(norms::InitCentileDefaults(s, xk)) << xk.Error();
    EXPECT_EQ(s.CentileCount, 9);
    EXPECT_EQ(s.CentEqualMode, 1);
    EXPECT_EQ(s.CentEqualCount, 9);
    EXPECT_EQ(s.CentSpacing, 0.6667);
    ASSERT_EQ(s.CentileZ.size(), 10u);
    for (int i = 1; i <= 9; ++i) {
        const double z = (i - 5) * 0.6667;
        EXPECT_EQ(s.CentileZ[i], static_cast<float>(z)) << i;
        const double p = 50.0 * std::erfc(-static_cast<double>(s.CentileZ[i]) / std::sqrt(2.0));
        EXPECT_NEAR(s.CentileP[i], p, 1e-4) << i;
        EXPECT_EQ(s.CentileLegend[10 - i], s.CentileP[i]);
    }
    EXPECT_EQ(s.CentileZ[5], 0.0f);
    EXPECT_EQ(s.CentileP[5], 50.0f);
    EXPECT_NE(s.CentileZ[9], static_cast<float>(8.0 / 3.0)); // 4 x 0.6667, not 8/3
    EXPECT_GT(s.CentileLegend[1], 99.6f);
    EXPECT_LT(s.CentileLegend[9], 0.4f);
    EXPECT_EQ(s.CentListCount, 7);
    EXPECT_EQ(s.CentListP, (std::vector<float>{0, 3, 10, 25, 50, 75, 90, 97}));
    EXPECT_EQ(s.CentListZ, (std::vector<float>{0, -1.881f, -1.2816f, -0.6745f, 0, 0.6745f, 1.2816f, 1.881f}));
    EXPECT_EQ(s.CentListScale, 1);
    // Rows 1 to 30 of the table start out empty, marked by EmptyEntry, because 0 is a valid score.
    for (int i = 1; i <= 30; ++i) {
        EXPECT_EQ(s.CentGridP[i], engine::EmptyEntry);
        EXPECT_EQ(s.CentGridZ[i], engine::EmptyEntry);
    }
}

TEST(InitCentileDefaults, FailsWhenXkIsMissing) {
    norms::CentileSettings s;
    platform::DoubleRoutine xk("libxk-missing.so", "XK", QAVRO_BIN_DIR);
    // A missing library gives false and an error text that names it.
    EXPECT_FALSE(norms::InitCentileDefaults(s, xk));
    EXPECT_NE(xk.Error().find("libxk-missing.so"), std::string::npos);
}

TEST(ApplyCentileTable, ClosesTheGapsInRowOrder) {
    norms::CentileSettings s;
    s.CentGridP.fill(engine::EmptyEntry);
    s.CentGridZ.fill(engine::EmptyEntry);
    s.CentGridP[2] = 90, s.CentGridZ[2] = 1.2816f;
    s.CentGridP[5] = 10, s.CentGridZ[5] = -1.2816f;
    s.CentGridP[9] = 50, s.CentGridZ[9] = 0;
    // Rows 2, 5 and 9 become entries 1, 2 and 3. They keep the order of the rows and are not
    // sorted by value: 90, 10, 50.
    norms::ApplyCentileTable(s);
    EXPECT_EQ(s.CentListCount, 3);
    EXPECT_EQ(s.CentListP, (std::vector<float>{0, 90, 10, 50}));
    EXPECT_EQ(s.CentListZ, (std::vector<float>{0, 1.2816f, -1.2816f, 0}));

    // Only the percentiles are cleared and the scores are left as they were, yet the list comes
    // out empty: a row without a percentile does not count. Just the filler element remains in
    // both lists.
    s.CentGridP.fill(engine::EmptyEntry);
    norms::ApplyCentileTable(s);
    EXPECT_EQ(s.CentListCount, 0);
    EXPECT_EQ(s.CentListP.size(), 1u);
    EXPECT_EQ(s.CentListZ.size(), 1u);
}

TEST(SortDescending, SortsFromElementOneHighestFirst) {
    struct {
        std::vector<float> in;
        std::vector<float> out;
    } cases[] = {{{0, 50, 97, 3}, {0, 50, 97, 3}},
                 {{7, 42}, {7, 42}},
                 {{-1}, {-1}},
                 {{}, {}},
                 {{0, 3, 97, 50, 97, 10}, {0, 97, 97, 50, 10, 3}},
                 {{99, 1, 2}, {99, 2, 1}}};
    // Replaces the first case's expected result: 50, 97, 3 sorts to 97, 50, 3 behind the untouched
    // element 0. The other cases cover equal values and vectors of two, one and no elements.
    cases[0].out = {0, 97, 50, 3};
    for (auto& c : cases) {
        std::vector<float> a = c.in;
        norms::SortDescending(a);
        EXPECT_EQ(a, c.out);
    }
}

} // namespace
