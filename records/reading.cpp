#include "records/reading.h"

namespace records {

void FailRead(Database& db, platform::Dialogs& dialogs, const char* message) {
    ClearDatabase(db);
    db.IndividualCount = 0;
    db.OccasionRowCount = 0;
    dialogs.Warn(message);
}

void StartIndividual(Database& db, int k, int row, bool takeBirthDate) {
    IndividualTable& ind = db.IndividualTable;
    const OccasionTable& occ = db.OccasionTable;
    ind.IndId[k] = occ.OccId[row];
    ind.IndGender[k] = occ.OccGender[row];
    if (takeBirthDate)
        ind.IndBirthDate[k] = occ.OccBirthDate[row];
    ind.IndFirstRow[k] = static_cast<std::int16_t>(row);
}

void EndIndividual(Database& db, int k, int row) {
    db.IndividualTable.IndRowCount[k] = static_cast<std::int16_t>(row - db.IndividualTable.IndFirstRow[k]);
}

} // namespace records
