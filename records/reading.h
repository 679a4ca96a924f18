#pragma once
// Steps the database readers share.
#include <string>

#include "platform/dialogs.h"
#include "records/database.h"
#include "records/file_state.h"

namespace records {

// A failed read leaves an empty database, never a half-filled one whose counters do not match it.
void FailRead(Database& db, platform::Dialogs& dialogs, const char* message);

// Individual k starts at `row` and takes the row's ID and gender, and its date of birth when asked.
void StartIndividual(Database& db, int k, int row, bool takeBirthDate);

// Individual k ends just before `row`.
void EndIndividual(Database& db, int k, int row);

} // namespace records
