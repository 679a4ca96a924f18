/*
 * Checks the in-memory edits of the database, adding and removing individuals, and two helpers
 * that judge file names. Most database tests start from Make, which lays the individuals' rows end
 * to end, change the result through AddIndividual or RemoveIndividual, and compare tables and
 * counts with numbers worked out by hand. ExpectConsistent then confirms that the individuals' row
 * ranges still cover the rows in use without gap or overlap. Heights made from the individual's
 * number and the occasion show which row ended up where after a shift.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/database.h"
#include "records/file_names.h"
#include "records/individuals.h"

using namespace records;

namespace {

// A database of individuals with the given numbers of rows; each row's height names its individual and
// occasion (individual k, occasion j: 100 k + j).
Database Make(const std::vector<int>& rows) {
    // Make({2, 3, 1, 2}) gives K0 to K3 the first rows 0, 2, 5 and 6, with 8 rows in use; row 3 is
    // K1's second occasion and has height 101.
    Database db;
    ClearDatabase(db);
    int row = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string id = std::string("K").append(std::to_string(k));
        db.IndividualTable.IndId[k] = id;
        db.IndividualTable.IndGender[k].assign(1, 'M'); // not = "M": GCC 12 warns falsely (-Wrestrict) here
        // Must be stored before the inner loop, which moves row on to the next individual's first
        // row.
        db.IndividualTable.IndFirstRow[k] = static_cast<std::int16_t>(row);
        db.IndividualTable.IndRowCount[k] = static_cast<std::int16_t>(rows[k]);
        for (int j = 0; j < rows[k]; ++j, ++row) {
            db.OccasionTable.OccId[row] = id;
            db.OccasionTable.OccHeight[row] = static_cast<float>(100 * k + j);
        }
    }
    db.IndividualCount = static_cast<std::int16_t>(rows.size());
    db.OccasionRowCount = static_cast<std::int16_t>(row);
    return db;
}

// Every row in use belongs to exactly one individual, and holds that individual's own values.
void ExpectConsistent(const Database& db) {
    // One entry per row in use, -1 until an individual claims the row; a second claim means two
    // ranges overlap.
    std::vector<int> owner(static_cast<std::size_t>(db.OccasionRowCount), -1);
    for (int k = 0; k < db.IndividualCount; ++k) {
        const int first = db.IndividualTable.IndFirstRow[k];
        const int n = db.IndividualTable.IndRowCount[k];
        // These bounds keep the indexing of owner below in range. A failed ASSERT leaves this
        // helper only, so the calling test runs on.
        ASSERT_GE(first, 0);
        ASSERT_LE(first + n, db.OccasionRowCount);
        for (int r = first; r < first + n; ++r) {
            EXPECT_EQ(owner[static_cast<std::size_t>(r)], -1) << "row " << r << " shared";
            owner[static_cast<std::size_t>(r)] = k;
            EXPECT_EQ(db.OccasionTable.OccId[r], db.IndividualTable.IndId[k]) << "row " << r;
        }
    }
    // The first pass finds overlaps and foreign IDs; rows that no range covers show up only here.
    for (int r = 0; r < db.OccasionRowCount; ++r)
        EXPECT_NE(owner[static_cast<std::size_t>(r)], -1) << "row " << r << " belongs to nobody";
}

} // namespace

TEST(AddRefusal, IdsTheFilesCannotKeep) {
    const Database db = Make({1, 2});
    struct Case {
        const char* id;
        const char* refusal;
    };
    // A null refusal means the ID is accepted. Blanks around an ID are dropped before the other
    // checks, so three blanks count as empty and " -9 " as the missing code, while a blank or tab
    // inside remains and is refused.
    const Case cases[] = {
        {"", MsgIdEmpty},
        {"   ", MsgIdEmpty},
        {"-9", MsgIdMissingCode},
        {" -9 ", MsgIdMissingCode},
        {"A B", MsgIdBlank},
        {"A\tB", MsgIdBlank},
        {"ABCDEFGHIJKL", MsgIdTooLong}, // 12 characters: the system file keeps 11
        {"K0", MsgIdExists},
        {"  K1 ", MsgIdExists},          // trimmed before the duplicate check
        {"k0", nullptr},                 // case counts
        {"ABCDEFGHIJK", nullptr},        // 11 characters
        {"\xC3\xA9l\xC3\xA8ve-12345", nullptr}, // 11 characters in 13 bytes
        {"-99", nullptr},
    };
    for (const Case& c : cases) {
        const char* got = AddRefusal(db, c.id);
        EXPECT_STREQ(got ? got : "", c.refusal ? c.refusal : "") << "'" << c.id << "'";
    }
}

TEST(AddRefusal, LimitsComeFirst) {
    Database db = Make({1});
    // Only the count is raised, the tables stay as they were. K0 is also a duplicate, so the
    // expected message shows that the limit is checked before the ID.
    db.IndividualCount = 200;
    EXPECT_STREQ(AddRefusal(db, "K0"), MsgTooManyIndividuals);
    db.IndividualCount = 1;
    db.OccasionRowCount = 10000;
    EXPECT_STREQ(AddRefusal(db, ""), MsgTooManyOccasions);
    // With 9999 rows in use there is still room for the one row a new individual takes.
    db.OccasionRowCount = 9999;
    EXPECT_EQ(AddRefusal(db, "K9"), nullptr);
}

TEST(AddIndividual, ReservesAnEmptyRowAtTheEnd) {
    // Rows 0 to 2 and individuals 0 and 1 are in use, so the new individual must get number 2 and
    // row 3.
    Database db = Make({2, 1});
    // The row after the last one in use still holds an old individual's values.
    db.OccasionTable.OccHeight[3] = 123.0f;
    db.OccasionTable.OccBirthDate[3] = "01/01/2001";
    db.IndividualTable.IndGender[2] = "F";
    const int k = AddIndividual(db, "  N1 ");
    EXPECT_EQ(k, 2);
    EXPECT_EQ(db.IndividualCount, 3);
    EXPECT_EQ(db.OccasionRowCount, 4);
    EXPECT_EQ(db.IndividualTable.IndId[2], "N1");
    EXPECT_EQ(db.IndividualTable.IndGender[2], "-9");
    EXPECT_EQ(db.IndividualTable.IndBirthDate[2], "-9");
    EXPECT_EQ(db.IndividualTable.IndFirstRow[2], 3);
    EXPECT_EQ(db.IndividualTable.IndRowCount[2], 1);
    EXPECT_EQ(db.OccasionTable.OccHeight[3], -9.0f);
    EXPECT_EQ(db.OccasionTable.OccBirthDate[3], "-9");
    ExpectConsistent(db);
}

TEST(RemoveIndividual, TakesItsRowsAlong) {
    Database db = Make({2, 3, 1, 2});
    db.CurrentIndividual = 3;
    // K1 holds rows 2 to 4. The three rows behind them move down by three: K2 from row 5 to 2, K3
    // from rows 6 and 7 to 3 and 4.
    ASSERT_TRUE(RemoveIndividual(db, 1));
    EXPECT_EQ(db.IndividualCount, 3);
    EXPECT_EQ(db.OccasionRowCount, 5);
    const std::vector<float> heights = {0, 1, 200, 300, 301};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(db.OccasionTable.OccHeight[r], heights[static_cast<std::size_t>(r)]) << r;
    EXPECT_EQ(db.IndividualTable.IndFirstRow[1], 2);
    EXPECT_EQ(db.IndividualTable.IndFirstRow[2], 3);
    // The slot and the row just past the new ends are back at the missing code, so no second copy
    // of K3 stays there.
    EXPECT_EQ(db.IndividualTable.IndId[3], "-9");
    EXPECT_EQ(db.IndividualTable.IndFirstRow[3], -9);
    EXPECT_EQ(db.OccasionTable.OccId[5], "-9");
    // Still the same individual, now one place earlier.
    EXPECT_EQ(db.CurrentIndividual, 2);
    ExpectConsistent(db);

    // The row Add hands out next belongs to nobody.
    AddIndividual(db, "N1");
    ExpectConsistent(db);
    // Row 3 is K3's first row since the removal; the added individual took row 5 and must not have
    // overwritten it.
    EXPECT_EQ(db.OccasionTable.OccHeight[3], 300.0f);
}

// Each later row arrives whole: ID, gender, age, height, weight and both dates, each field its own.
TEST(RemoveIndividual, MovesEveryFieldOfTheLaterRows) {
    Database db = Make({1, 2, 2});
    auto& occ = db.OccasionTable;
    for (int r = 0; r < db.OccasionRowCount; ++r) {
        occ.OccGender[r].assign(1, r % 2 == 0 ? 'm' : 'F');
        occ.OccAge[r] = 1.25f * static_cast<float>(r + 1);
        occ.OccWeight[r] = 10.5f + static_cast<float>(r);
        // A single digit, enough for the five rows here: row 3 gets "4/03/2001" and "4/09/2009".
        // The different endings would reveal a birth date and a measuring date that changed
        // places.
        const std::string day(1, static_cast<char>('1' + r));
        occ.OccBirthDate[r] = day;
        occ.OccBirthDate[r].append("/03/2001");
        occ.OccMeasureDate[r] = day;
        occ.OccMeasureDate[r].append("/09/2009");
    }
    // The copy has to be taken before the removal, because occ refers to db's own table and shows
    // the moved rows afterwards.
    const auto before = std::make_unique<Database>(db);
    ASSERT_TRUE(RemoveIndividual(db, 1));
    ASSERT_EQ(db.OccasionRowCount, 3);
    // Row 0 stays; rows 3 and 4 (the third individual's) become rows 1 and 2.
    for (const auto& [now, was] : std::vector<std::pair<int, int>>{{0, 0}, {1, 3}, {2, 4}}) {
        const auto& old = before->OccasionTable;
        EXPECT_EQ(occ.OccId[now], old.OccId[was]) << now;
        EXPECT_EQ(occ.OccGender[now], old.OccGender[was]) << now;
        EXPECT_EQ(occ.OccAge[now], old.OccAge[was]) << now;
        EXPECT_EQ(occ.OccHeight[now], old.OccHeight[was]) << now;
        EXPECT_EQ(occ.OccWeight[now], old.OccWeight[was]) << now;
        EXPECT_EQ(occ.OccBirthDate[now], old.OccBirthDate[was]) << now;
        EXPECT_EQ(occ.OccMeasureDate[now], old.OccMeasureDate[was]) << now;
    }
    ExpectConsistent(db);
}

TEST(RemoveIndividual, FirstLastAndOutOfRange) {
    Database db = Make({1, 2});
    // Valid numbers are 0 and 1 here; 2 is one past the last.
    EXPECT_FALSE(RemoveIndividual(db, 2));
    EXPECT_FALSE(RemoveIndividual(db, -1));
    db.CurrentIndividual = 0;
    ASSERT_TRUE(RemoveIndividual(db, 1));
    // The removed individual came after the current one, so the current number does not shift.
    EXPECT_EQ(db.CurrentIndividual, 0);
    ASSERT_TRUE(RemoveIndividual(db, 0));
    EXPECT_EQ(db.IndividualCount, 0);
    EXPECT_EQ(db.OccasionRowCount, 0);
    EXPECT_FALSE(RemoveIndividual(db, 0));
    EXPECT_EQ(db.OccasionRowCount, 0);
}

TEST(RemoveIndividual, AnAddedIndividualWithoutRowCount) {
    Database db = Make({2});
    // With the missing code as row count no rows go along. Subtracting it as a number would give 2
    // - (-9) = 11 rows instead of the 2 expected below.
    db.IndividualTable.IndRowCount[0] = -9;
    ASSERT_TRUE(RemoveIndividual(db, 0));
    EXPECT_EQ(db.OccasionRowCount, 2);
    EXPECT_EQ(db.IndividualCount, 0);
}

TEST(FileNames, CutAtFirstDot) {
    // The cut is made at the first dot of the whole path, so a dot in a folder name ends the
    // result there.
    EXPECT_EQ(CutAtFirstDot("/data/kids.qav"), "/data/kids");
    EXPECT_EQ(CutAtFirstDot("/data/kids.backup.qav"), "/data/kids");
    EXPECT_EQ(CutAtFirstDot("/home/my.data/kids.qav"), "/home/my");
    EXPECT_EQ(CutAtFirstDot("/data/kids"), "/data/kids");
    EXPECT_EQ(CutAtFirstDot(""), "");
}

TEST(FileNames, SystemFileByItsLastThreeCharacters) {
    // The ending counts in all small or all capital letters, not mixed. No dot is needed before
    // it, and a name shorter than three characters never matches.
    const std::pair<const char*, bool> cases[] = {
        {"a.qav", true}, {"a.QAV", true}, {"a.Qav", false}, {"a.qAV", false}, {"a.txt", false},
        {"qav", true},   {"av", false},   {"kidsqav", true}, {"", false},
    };
    for (const auto& [name, system] : cases)
        EXPECT_EQ(IsSystemFileName(name), system) << name;
}
