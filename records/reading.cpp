/*
 * Holds the steps by which a reader fills the database row by row and closes it off. A row is
 * stored first; StartIndividual or StartNextIndividual then copies its identity to the
 * individual's entry, and FinishRead ends the last individual and sets the counters. ReadNothing
 * relies on those counters, so it comes after FinishRead. A read that breaks off goes through
 * FailRead instead.
 */
#include "records/reading.h"

#include "engine/types.h"
#include "records/messages.h"

namespace records {

// The tables and counters are emptied before the warning, so the database is already consistent
// while the user reads it.
void FailRead(Database& db, platform::Dialogs& dialogs, const std::string& message) {
    ClearDatabase(db);
    db.IndividualCount = 0;
    db.OccasionRowCount = 0;
    dialogs.Warn(message);
}

// Any status other than TooLong gives the open error, so call this only once reading has failed.
std::string ReadFailureMessage(LineReader::Status status, const LineReader& reader) {
    return status == LineReader::Status::TooLong ? MsgLineTooLong(reader.LineNumber()) : MsgOpenError;
}

bool ReplaceFileOrWarn(const std::string& path, std::string_view content, FileAccess access,
                       platform::Dialogs& dialogs) {
    if (ReplaceFile(path, content, access))
        return true;
    dialogs.Warn(MsgCloseError);
    return false;
}

void StartIndividual(Database& db, int k, int row, bool takeBirthDate) {
    IndividualTable& ind = db.IndividualTable;
    const OccasionTable& occ = db.OccasionTable;
    ind.IndId[k] = occ.OccId[row];
    ind.IndGender[k] = occ.OccGender[row];
    // Without the flag the individual's birth date entry keeps what it held before.
    if (takeBirthDate)
        ind.IndBirthDate[k] = occ.OccBirthDate[row];
    ind.IndFirstRow[k] = static_cast<std::int16_t>(row);
}

// Needs the first row set by StartIndividual: a first row of 4 and an end at row 7 give 3 rows, 4
// to 6.
void EndIndividual(Database& db, int k, int row) {
    db.IndividualTable.IndRowCount[k] = static_cast<std::int16_t>(row - db.IndividualTable.IndFirstRow[k]);
}

// `next` must be at least 1, since the entry before it is ended here. When the table is full that
// entry stays open, and FinishRead ends it from the row count.
bool StartNextIndividual(Database& db, int next, int row, bool takeBirthDate) {
    if (next >= IndividualCapacity) {
        ClearOccasionRow(db.OccasionTable, row);
        return false;
    }
    StartIndividual(db, next, row, takeBirthDate);
    EndIndividual(db, next - 1, row);
    return true;
}

// The line found is consumed, and an overlong line or a read error also counts as more, since only
// End means that nothing follows.
bool MoreLines(LineReader& reader) {
    std::string line;
    return reader.NextNonEmpty(line) != LineReader::Status::End;
}

void FinishRead(Database& db, int individuals, int rows, bool leftOut, platform::Dialogs& dialogs) {
    db.IndividualCount = static_cast<std::int16_t>(individuals);
    db.OccasionRowCount = static_cast<std::int16_t>(rows);
    // Without individuals the index would be -1.
    if (individuals > 0)
        EndIndividual(db, individuals - 1, rows);
    if (leftOut)
        dialogs.Warn(MsgReadInPart(individuals, rows));
}

bool ReadNothing(const Database& db) {
    if (db.IndividualCount <= 0)
        return true;
    if (db.IndividualCount > 1 || db.IndividualTable.IndId[0] != "-9")
        return false;
    const OccasionTable& occ = db.OccasionTable;
    const auto missing = [](const std::string& s) {
        const std::string t = TrimBlanks(s);
        return t.empty() || t == "-9";
    };
    for (int r = 0; r < db.OccasionRowCount; ++r) {
        // One value is enough to make the file count as filled: a lone "-9" individual with a
        // weight of 60 is data.
        if (occ.OccAge[r] != engine::MissingValue || occ.OccHeight[r] != engine::MissingValue ||
            occ.OccWeight[r] != engine::MissingValue || !missing(occ.OccGender[r]) ||
            !missing(occ.OccBirthDate[r]) || !missing(occ.OccMeasureDate[r]))
            return false;
    }
    return true;
}

} // namespace records
