/*
 * Checks, appends and removes individuals in a database whose individuals each own a run of
 * occasion rows, given by a first row and a count. Both tables are packed from index 0 up to their
 * counts, so adding writes just past the end and removing shifts later entries down. AddIndividual
 * does not test the limits itself and relies on AddRefusal having returned nullptr.
 */
#include "records/individuals.h"

#include <algorithm>

#include "records/fields.h"

namespace records {

namespace {

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    // Text of blanks alone has no first character to keep, and substr would throw on npos.
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The row range of individual k, clipped to the rows in use.
void RowsOf(const Database& db, int k, int& first, int& count) {
    const IndividualTable& ind = db.IndividualTable;
    // A range reaching past the rows in use is cut: first row 8 and count 5 with 10 rows in use
    // give 8 and 2.
    first = std::clamp<int>(ind.IndFirstRow[k], 0, db.OccasionRowCount);
    count = ind.IndRowCount[k] < 0 ? 0 : std::min<int>(ind.IndRowCount[k], db.OccasionRowCount - first);
}

} // namespace

const char* AddRefusal(const Database& db, const std::string& typed) {
    if (db.IndividualCount >= MaxAddedIndividuals)
        return MsgTooManyIndividuals;
    if (db.OccasionRowCount >= MaxAddedOccasions)
        return MsgTooManyOccasions;
    // Trimmed the same way as in AddIndividual, so the ID tested is the ID stored. Blanks inside
    // it survive and are refused below.
    const std::string id = Trimmed(typed);
    if (id.empty())
        return MsgIdEmpty;
    if (id == "-9")
        return MsgIdMissingCode;
    // The system file and the exports find their fields at blanks: an ID typed with one would be saved changed.
    if (id.find_first_of(" \t") != std::string::npos)
        return MsgIdBlank;
    if (CharacterCount(id) > MaxIdCharacters)
        return MsgIdTooLong;
    const IndividualTable& ind = db.IndividualTable;
    const int count = std::clamp<int>(db.IndividualCount, 0, IndividualCapacity);
    for (int i = 0; i < count; ++i)
        if (ind.IndId[i] == id)
            return MsgIdExists;
    return nullptr;
}

int AddIndividual(Database& db, const std::string& typed) {
    // The old counts are the first free indices: with 3 individuals and 12 rows, the new one gets
    // index 3 and row 12, and the counts become 4 and 13.
    const int k = std::max<int>(db.IndividualCount, 0);
    const int row = std::max<int>(db.OccasionRowCount, 0);
    IndividualTable& ind = db.IndividualTable;
    ClearIndividual(ind, k);
    ind.IndId[k] = Trimmed(typed);
    ind.IndFirstRow[k] = static_cast<std::int16_t>(row);
    ind.IndRowCount[k] = 1;
    // The reserved row may hold a removed individual's old values: it starts empty.
    ClearOccasionRow(db.OccasionTable, row);
    db.OccasionTable.OccId[row] = ind.IndId[k];
    db.IndividualCount = static_cast<std::int16_t>(k + 1);
    db.OccasionRowCount = static_cast<std::int16_t>(row + 1);
    return k;
}

bool RemoveIndividual(Database& db, int k) {
    if (k < 0 || k >= db.IndividualCount)
        return false;
    IndividualTable& ind = db.IndividualTable;
    OccasionTable& occ = db.OccasionTable;
    int first = 0;
    int n = 0;
    RowsOf(db, k, first, n);

    // The later occasion rows close the gap; the freed rows at the end are cleared.
    const int rows = db.OccasionRowCount;
    // With first = 4, n = 3 and 10 rows, rows 7 to 9 move to 4 to 6, and 7 to 9 are then cleared.
    for (int r = first; r + n < rows; ++r) {
        occ.OccId[r] = occ.OccId[r + n];
        occ.OccGender[r] = occ.OccGender[r + n];
        occ.OccAge[r] = occ.OccAge[r + n];
        occ.OccHeight[r] = occ.OccHeight[r + n];
        occ.OccWeight[r] = occ.OccWeight[r + n];
        occ.OccBirthDate[r] = occ.OccBirthDate[r + n];
        occ.OccMeasureDate[r] = occ.OccMeasureDate[r + n];
    }
    for (int r = rows - n; r < rows; ++r)
        ClearOccasionRow(occ, r);

    const int count = db.IndividualCount;
    for (int i = k; i + 1 < count; ++i) {
        ind.IndId[i] = ind.IndId[i + 1];
        ind.IndGender[i] = ind.IndGender[i + 1];
        ind.IndFirstRow[i] = ind.IndFirstRow[i + 1];
        ind.IndRowCount[i] = ind.IndRowCount[i + 1];
        ind.IndBirthDate[i] = ind.IndBirthDate[i + 1];
    }
    ClearIndividual(ind, count - 1);
    // The entries have already moved down, so the one that followed k now stands at k. In the
    // example above, a first row of 7 becomes 4. Entries before k are not visited, which relies on
    // their rows lying before the removed ones.
    for (int i = k; i + 1 < count; ++i)
        if (ind.IndFirstRow[i] >= first + n)
            ind.IndFirstRow[i] = static_cast<std::int16_t>(ind.IndFirstRow[i] - n);

    db.IndividualCount = static_cast<std::int16_t>(count - 1);
    db.OccasionRowCount = static_cast<std::int16_t>(rows - n);
    // Removing individual 2 while 5 is current makes it 4. When k is itself current the number
    // stays, and names whichever individual moved into its place, or equals the new count if k was
    // the last.
    if (k < db.CurrentIndividual)
        --db.CurrentIndividual;
    return true;
}

} // namespace records
