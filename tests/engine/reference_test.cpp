/*
 * Checks the reading of two files of age, L, M and S records, and the arithmetic on the tables
 * they fill. The fixture tests write generated text to a temporary directory, call
 * ReadReferenceFiles, then look at the tables and the recorded warnings. Other tests fill small
 * tables by hand, so results can be worked out on paper: FindAgeRow picks the interval, LMSZScore
 * turns a measurement into a score and InvLMS goes back. The closing tests compare ZToPercentile
 * with erfc and, next to 1.28, with exact single-precision values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/reference.h"
#include "engine/types.h"
#include "platform/dialogs.h"

namespace {

namespace fs = std::filesystem;
using engine::LmsTable;

// Ages 0, 23/(n-1), ..., 23; L, M, S vary with the row so a wrong row shows.
std::string ReferenceText(int records,
                          const std::function<void(int, double&, double&, double&, double&)>& edit = {}) {
    std::ostringstream out;
    for (int k = 0; k < records; ++k) {
        // With 284 records, row 10 gets age 0.8127, L 0.99, M 60 and S 0.041. At least two records
        // are needed, because the age step divides by records - 1.
        double age = 23.0 * k / (records - 1), l = 1.0 - 0.001 * k, m = 50.0 + k, s = 0.04 + 0.0001 * k;
        // The edit sees the finished defaults of row k, counted from 0, and changes them in place
        // before they are written.
        if (edit)
            edit(k, age, l, m, s);
        // A record spans two lines, and after k = 0, 3, 6, ... the next one starts on the same
        // line as this S. The reader has to count four fields to a record and cannot rely on line
        // ends.
        out << age << (k % 2 ? ", " : " ") << l << "," << m << "\n" << s << (k % 3 ? "\r\n" : " ");
    }
    return out.str();
}

// The process id in the directory name keeps test processes that run at the same time apart. SetUp
// sets only the file names, so a test has to write the files before it reads them.
class ReferenceFiles : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("qavro_ref_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_tables.HeightReferenceFile = (m_dir / "h.dat").string();
        m_tables.WeightReferenceFile = (m_dir / "w.dat").string();
    }
    // Runs after a failed ASSERT as well, so no files stay behind for the next test.
    void TearDown() override { fs::remove_all(m_dir); }
    void Write(const std::string& path, const std::string& body) {
        // Binary mode keeps "\r\n" and zero bytes as given on each platform. The temporary stream
        // closes at the end of the statement, so the text is on file before the reader opens it.
        std::ofstream(path, std::ios::binary) << body;
    }
    void WriteBoth(const std::string& height, const std::string& weight) {
        Write(m_tables.HeightReferenceFile, height);
        Write(m_tables.WeightReferenceFile, weight);
    }
    fs::path m_dir;
    engine::ReferenceTables m_tables;
    platform::ScriptedDialogs m_dialogs;
};

TEST_F(ReferenceFiles, ReadsFreeFormatRecords) {
    WriteBoth(ReferenceText(284), ReferenceText(294));
    ASSERT_TRUE(engine::ReadReferenceFiles(m_tables, m_dialogs));
    EXPECT_TRUE(m_dialogs.Log().empty());
    // Rows 283 and 293 are the last of their tables, so a lost or doubled field shifts what is
    // found there. M is 50 + k, hence 60 at row 10 and 343 at row 293; L at row 7 is 1 - 0.007.
    EXPECT_FLOAT_EQ(m_tables.HeightReference.rows[283][engine::LmsAge], 23.0f);
    EXPECT_FLOAT_EQ(m_tables.HeightReference.rows[10][engine::LmsM], 60.0f);
    EXPECT_FLOAT_EQ(m_tables.WeightReference.rows[293][engine::LmsM], 343.0f);
    EXPECT_FLOAT_EQ(m_tables.WeightReference.rows[7][engine::LmsL], 0.993f);
}

TEST_F(ReferenceFiles, RefusesABrokenFileAndKeepsThePreviousTables) {
    WriteBoth(ReferenceText(284), ReferenceText(294));
    ASSERT_TRUE(engine::ReadReferenceFiles(m_tables, m_dialogs));
    // Copies taken while both tables are good. The refused reads below must leave the tables equal
    // to them.
    const auto goodHeight = m_tables.HeightReference.rows;
    const auto goodWeight = m_tables.WeightReference.rows;
    const std::string h = m_tables.HeightReferenceFile;
    const std::string w = m_tables.WeightReferenceFile;
    // Ages run from 0.5 to 23.5, still ascending and past 23, so the first-age rule alone is
    // broken.
    const std::string shifted = ReferenceText(284, [](int, double& a, double&, double& m, double&) {
        a += 0.5;
        m += 1;
    });
    // Messages number records from 1. Three loose fields count as a cut record after 283 records,
    // but as an excess after 284. 1e39 exceeds the single-precision range of about 3.4e38 and is
    // refused like a word. The last text is given its length of 8, because a plain literal would
    // end at the embedded zero byte, which the message shows as a question mark.
    struct Case {
        std::string height;
        std::string weight;
        std::string message;
    } cases[] = {
        {ReferenceText(283) + "1 2 3", ReferenceText(294),
         "The reference file " + h + " cannot be used: record 284 is cut short."},
        {ReferenceText(284) + "1 2 3", ReferenceText(294),
         "The reference file " + h + " cannot be used: it holds more than 284 records."},
        {ReferenceText(283), ReferenceText(294),
         "The reference file " + h + " cannot be used: it holds 283 records, 284 are needed."},
        {ReferenceText(285), ReferenceText(294),
         "The reference file " + h + " cannot be used: it holds more than 284 records."},
        {ReferenceText(284), ReferenceText(293) + "0 0 x1 0",
         "The reference file " + w + " cannot be used: the field \"x1\" in record 294 is not a number."},
        {"1 2 3 4 abc", ReferenceText(294),
         "The reference file " + h + " cannot be used: the field \"abc\" in record 2 is not a number."},
        {ReferenceText(284,
                       [](int k, double& a, double&, double&, double&) {
                           // Row 99 has age 23 * 99 / 283 = 8.05, so an age of 1 at row 100 steps
                           // back.
                           if (k == 100)
                               a = 1;
                       }),
         ReferenceText(294),
         "The reference file " + h + " cannot be used: its ages are not in ascending order (record 101)."},
        {shifted, ReferenceText(294),
         "The reference file " + h + " cannot be used: its first age must be 0 or below."},
        {ReferenceText(284, [](int, double& a, double&, double&, double&) { a *= 0.9; }), ReferenceText(294),
         "The reference file " + h + " cannot be used: its last age must be 23 or above."},
        {ReferenceText(284,
                       [](int k, double&, double&, double& m, double&) {
                           if (k == 5)
                               m = 0;
                       }),
         ReferenceText(294),
         "The reference file " + h + " cannot be used: record 6 has an M or S of 0 or below."},
        {ReferenceText(284),
         ReferenceText(294,
                       [](int k, double& a, double&, double&, double&) {
                           // Row 293 is 23 too. The ages do not descend, so the warning is about
                           // the final pair: scores beyond 23 extrapolate along these two rows and
                           // need a distance between them.
                           if (k == 292)
                               a = 23;
                       }),
         "The reference file " + w + " cannot be used: its last two ages are equal."},
        {ReferenceText(284), ReferenceText(293) + "1e39 1 1 1",
         "The reference file " + w + " cannot be used: the field \"1e39\" in record 294 is not a number."},
        {std::string("1 2\0 3 4", 8), ReferenceText(294),
         "The reference file " + h + " cannot be used: the field \"2?\" in record 1 is not a number."},
    };
    for (const auto& c : cases) {
        WriteBoth(c.height, c.weight);
        // Without this the warnings of earlier cases would still be in the list, and the
        // comparison expects exactly one.
        m_dialogs.Clear();
        EXPECT_FALSE(engine::ReadReferenceFiles(m_tables, m_dialogs));
        EXPECT_EQ(m_dialogs.Warnings(), std::vector<std::string>{c.message});
        EXPECT_EQ(m_tables.HeightReference.rows, goodHeight);
        EXPECT_EQ(m_tables.WeightReference.rows, goodWeight);
    }
    // The height file still holds the last case's text, so it must go before the missing-file
    // message can appear.
    fs::remove(h);
    m_dialogs.Clear();
    EXPECT_FALSE(engine::ReadReferenceFiles(m_tables, m_dialogs));
    EXPECT_EQ(m_dialogs.Warnings(),
              std::vector<std::string>{"The reference file " + h +
                                       " cannot be used: the file is missing or cannot be opened."});
}

TEST_F(ReferenceFiles, AFailedHeightFileStopsBeforeTheWeightFile) {
    WriteBoth(ReferenceText(10), ReferenceText(294));
    EXPECT_FALSE(engine::ReadReferenceFiles(m_tables, m_dialogs));
    EXPECT_EQ(m_dialogs.Warnings().size(), 1u);
    // The weight file is good and would give M = 343 here. The 0 shows that it was not stored
    // after the height file had failed.
    EXPECT_EQ(m_tables.WeightReference.rows[293][engine::LmsM], 0.0f);
}

TEST_F(ReferenceFiles, ARefusedWeightFileKeepsTheEarlierHeightTableToo) {
    WriteBoth(ReferenceText(284), ReferenceText(294));
    ASSERT_TRUE(engine::ReadReferenceFiles(m_tables, m_dialogs));
    const auto earlierHeight = m_tables.HeightReference.rows;
    // The other sex: a good height file, a weight file cut short.
    WriteBoth(ReferenceText(284, [](int, double&, double&, double& m, double&) { m += 7; }),
              ReferenceText(200));
    // The new height file is valid and would give M = 67 at row 10. The tables change together or
    // not at all, so the earlier 60 must remain.
    EXPECT_FALSE(engine::ReadReferenceFiles(m_tables, m_dialogs));
    EXPECT_EQ(m_dialogs.Warnings().size(), 1u);
    EXPECT_EQ(m_tables.HeightReference.rows, earlierHeight);
    EXPECT_FLOAT_EQ(m_tables.HeightReference.rows[10][engine::LmsM], 60.0f);
}

TEST(DemonstrationReference, IsReadableAndShaped) {
    engine::ReferenceTables t;
    t.HeightReferenceFile = std::string(QAVRO_BIN_DIR) + "/bhtg.dat";
    t.WeightReferenceFile = std::string(QAVRO_BIN_DIR) + "/bwtb.dat";
    platform::ScriptedDialogs d;
    ASSERT_TRUE(engine::ReadReferenceFiles(t, d));
    EXPECT_FLOAT_EQ(t.HeightReference.rows[0][engine::LmsM], 49.3f);
    EXPECT_FLOAT_EQ(t.HeightReference.rows[283][engine::LmsM], 167.5f);
    EXPECT_FLOAT_EQ(t.WeightReference.rows[0][engine::LmsL], -0.3f);
    EXPECT_FLOAT_EQ(t.WeightReference.rows[293][engine::LmsS], 0.15f);
    // M may stay level but must not fall from one row to the next.
    for (int k = 1; k < 294; ++k)
        EXPECT_GE(t.WeightReference.rows[k][engine::LmsM], t.WeightReference.rows[k - 1][engine::LmsM]);
}

// A small table by hand: capacity 6, ages 0, 1, 2, 2, 3, 4.
LmsTable SmallTable() {
    LmsTable t(6);
    // Columns are age, L, M and S. The two rows at age 2 differ only in L, 0.5 against 0, so a
    // score there tells which row was used.
    const float rows[6][4] = {{0, 1, 50, 0.1f},  {1, 1, 70, 0.1f},   {2, 0.5f, 100, 0.1f},
                              {2, 0, 100, 0.1f}, {3, -1, 100, 0.2f}, {4, 1, 120, 0.1f}};
    for (int k = 0; k < 6; ++k)
        for (int c = 0; c < 4; ++c)
            t.rows[k][c] = rows[k][c];
    return t;
}

// A row k covers its own age up to, but not including, the next. At the doubled age 2 the later
// row, 3, wins. Below the first age, and from the last age up to 23, the answer is -1; from 23 on
// it is the last row but one, here 6 - 2 = 4.
TEST(FindAgeRow, FindsTheRowThatStartsTheInterval) {
    const LmsTable t = SmallTable();
    struct {
        float age;
        int row;
    } cases[] = {{-0.5f, -1}, {0, 0},     {0.5f, 0}, {1, 1},      {1.999f, 1}, {2, 3},
                 {2.5f, 3},   {3.99f, 4}, {4, -1},   {22.9f, -1}, {23, 4},     {40, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(engine::FindAgeRow(t, c.age), c.row) << c.age;
    LmsTable h(engine::HeightReferenceCapacity);
    // No rows were filled in, so from 23 on the answer follows from the capacity: 284 - 2 = 282
    // and 294 - 2 = 292.
    EXPECT_EQ(engine::FindAgeRow(h, 23.0f), 282);
    LmsTable w(engine::WeightReferenceCapacity);
    EXPECT_EQ(engine::FindAgeRow(w, 23.5f), 292);
}

TEST(LMSZScore, ScoresByTheBoxCoxTransformation) {
    const LmsTable t = SmallTable();
    // A score of -9 stands for no score: the age is below the table or the measurement is not
    // positive.
    struct {
        float age;
        float x;
        float z;
    } cases[] = {
        {0, 55, 1.0f},                                      // L = 1: (55/50 - 1) / 0.1
        {0, 50, 0.0f},                                      // the median
        {0.5f, 66, 1.0f},                                   // M = 60, S = 0.1, L = 1 interpolated halfway
        {2, 121, static_cast<float>(std::log(1.21) / 0.1)}, // the later of two rows at age 2: L = 0
        {3, 125, 1.0f},                                     // L = -1: (1 - 100/125) / 0.2
        {-1, 50, -9.0f},                                    // below the first age
        {1, 0, -9.0f},                                      // no measurement
        {1, -3, -9.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(engine::LMSZScore(t, c.age, c.x), c.z, 2e-6) << c.age << " " << c.x;
    }
    // L = 0 exactly: the limit ln(X/M)/S, not a division by zero.
    EXPECT_NEAR(engine::LMSZScore(t, 2, static_cast<float>(100 * std::exp(0.1 * 1.5))), 1.5f, 1e-5);
    // Between L = 0 and L = -1 at age 2.5: L = -0.5, S = 0.15.
    const double expected = (std::pow(110.0 / 100.0, -0.5) - 1) / (-0.5 * 0.15);
    // M is 100 in both rows, so only L and S are interpolated; the score is about 0.62.
    EXPECT_NEAR(engine::LMSZScore(t, 2.5f, 110), expected, 1e-6);
}

TEST(LMSZScore, ExtrapolatesBeyond23AlongTheLastTwoRows) {
    LmsTable t(4);
    const float rows[4][4] = {{0, 1, 50, 0.1f}, {10, 1, 100, 0.1f}, {20, 1, 150, 0.1f}, {22, 1, 160, 0.1f}};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 4; ++c)
            t.rows[k][c] = rows[k][c];
    // The last rows rise by 10 in 2 years, so M is 160 + 2 * 5 = 170 at 24 and 165 at 23. A
    // measurement equal to M scores 0.
    EXPECT_NEAR(engine::LMSZScore(t, 24, 170), 0.0f, 1e-6); // M extrapolated to 170 at 24
    EXPECT_NEAR(engine::LMSZScore(t, 23, 165), 0.0f, 1e-6);
}

TEST(InvLMS, InvertsTheScoreOfItsOwnRow) {
    const LmsTable t = SmallTable();
    // Row 2 shares its age with row 3, which starts that interval.
    for (std::int16_t k : {0, 1, 3, 4}) {
        // Row 4 at z = 2.5 has 1 - 0.2 * 2.5 = 0.5 and L = -1, so the measurement is 100 / 0.5 =
        // 200. Row 5 is left out because FindAgeRow gives -1 at its age, 4.
        for (float z : {-2.0f, -0.5f, 0.0f, 1.0f, 2.5f}) {
            const float x = engine::InvLMS(t, k, z);
            ASSERT_FALSE(engine::IsNoPoint(x));
            EXPECT_NEAR(engine::LMSZScore(t, t.Age(k), x), z, 1e-5) << k << " " << z;
        }
    }
    EXPECT_FLOAT_EQ(engine::InvLMS(t, 3, 1.0f), static_cast<float>(100 * std::exp(0.1)));
    // 1 + L*S*z <= 0 has no measurement: L = -1, S = 0.2 at z = 5 and beyond.
    EXPECT_TRUE(engine::IsNoPoint(engine::InvLMS(t, 4, 5.0f)));
    EXPECT_TRUE(engine::IsNoPoint(engine::InvLMS(t, 4, 7.0f)));
    // L = 1 and S = 0.1 bring 1 + L*S*z down to 0 at z = -10, the same limit reached from the
    // other side.
    EXPECT_TRUE(engine::IsNoPoint(engine::InvLMS(t, 0, -10.0f)));
    // Rows outside 0 to 5 give no point either, which covers the -1 that FindAgeRow returns.
    EXPECT_TRUE(engine::IsNoPoint(engine::InvLMS(t, -1, 0.0f)));
    EXPECT_TRUE(engine::IsNoPoint(engine::InvLMS(t, 6, 0.0f)));
}

TEST(ZToPercentile, AgreesWithTheNormalDistributionFunction) {
    // The step is 1/16, exact in binary, so the loop meets 0 and 8 without drift.
    for (double z = -8; z <= 8; z += 0.0625) {
        const float zf = static_cast<float>(z);
        const double truth = 50.0 * std::erfc(-static_cast<double>(zf) / std::sqrt(2.0));
        // The tolerance is relative, but below 0.001 percent it stays at 1e-8, since the far tail
        // shrinks towards 0.
        EXPECT_NEAR(engine::ZToPercentile(zf), truth, 1e-5 * std::max(truth, 1e-3)) << z;
    }
    EXPECT_EQ(engine::ZToPercentile(0), 50.0f);
    EXPECT_NEAR(engine::ZToPercentile(-1.96f), 2.4998f, 1e-3);
    EXPECT_NEAR(engine::ZToPercentile(1.96f), 97.5002f, 1e-3);
    EXPECT_EQ(engine::ZToPercentile(-40), 0.0f);
    EXPECT_EQ(engine::ZToPercentile(40), 100.0f);
    for (float z : {0.3f, 1.0f, 1.28f, 2.0f, 3.5f})
        EXPECT_NEAR(engine::ZToPercentile(z), 100 - engine::ZToPercentile(-z), 2e-5);
}

TEST(ZToPercentile, SwitchesToTheTailFormAboveTheSingle128) {
    // 1.28f lies below the double 1.28 and takes the rational form; the next single the tail form.
    const float at = 1.28f;
    // No single lies between these two, so they are the closest values on either side of the
    // switch.
    const float next = std::nextafter(at, 2.0f);
    ASSERT_LT(static_cast<double>(at), 1.28);
    ASSERT_GT(static_cast<double>(next), 1.28);
    for (float z : {at, next, -at, -next}) {
        const double truth = 50.0 * std::erfc(-static_cast<double>(z) / std::sqrt(2.0));
        EXPECT_NEAR(engine::ZToPercentile(z), truth, 1e-5) << z;
    }
    // Changing the formula must not make the percentile step back.
    EXPECT_LE(engine::ZToPercentile(at), engine::ZToPercentile(next));
    // Both forms agree with erfc to 1e-5, so only AS 66's own values tell which one was taken. Worked
    // by hand from the published formulas: at -1.28f the rational form gives 10.0272589 (the tail form
    // would give 10.0272570); at the next single the tail form gives 10.0272551 and 89.9727478.
    EXPECT_EQ(engine::ZToPercentile(-at), 10.0272589f);
    EXPECT_EQ(engine::ZToPercentile(-next), 10.0272551f);
    // This is 100 - 10.0272551, rounded to a single; singles near 90 lie about 7.6e-6 apart.
    EXPECT_EQ(engine::ZToPercentile(next), 89.9727478f);
}

} // namespace
