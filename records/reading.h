#pragma once
// Steps the database readers and writers share.
#include <new>
#include <string>

#include "platform/dialogs.h"
#include "records/database.h"
#include "records/fields.h"
#include "records/file_state.h"
#include "records/messages.h"
#include "records/safe_write.h"

namespace records {

// A failed read leaves an empty database, never a half-filled one whose counters do not match it.
void FailRead(Database& db, platform::Dialogs& dialogs, const std::string& message);

// The message of a reader that stopped on `status` (an error or a line too long) at `reader`'s line.
std::string ReadFailureMessage(LineReader::Status status, const LineReader& reader);

// The writers' common end: the file replaced, or the user told that it could not be.
bool ReplaceFileOrWarn(const std::string& path, std::string_view content, FileAccess access,
                       platform::Dialogs& dialogs);

// Runs a writer; memory that runs out on the way is a failed write that the user is told of, not an end
// of the program. (A template, as wrapping the writer in a std::function could itself run out.)
template <typename Write> bool WriteGuarded(platform::Dialogs& dialogs, const Write& write) {
    try {
        return write();
    } catch (const std::bad_alloc&) {
        dialogs.Warn(MsgCloseError);
        return false;
    }
}

// Individual k starts at `row` and takes the row's ID and gender, and its date of birth when asked.
void StartIndividual(Database& db, int k, int row, bool takeBirthDate);

// Individual k ends just before `row`.
void EndIndividual(Database& db, int k, int row);

// Row `row` starts individual `next` and so ends the one before it. False when the table is full: the row
// is then not kept and reading stops.
bool StartNextIndividual(Database& db, int next, int row, bool takeBirthDate);

// Once the tables are full: whether the file goes on, with a line that is not empty.
bool MoreLines(LineReader& reader);

// The counters after a read of `individuals` individuals in `rows` rows; the last individual ends there.
// When the file went on beyond the tables (`leftOut`), the user is told, once, how much was read.
void FinishRead(Database& db, int individuals, int rows, bool leftOut, platform::Dialogs& dialogs);

// Whether a finished read counts as an empty file: no individual, or a single one without an ID
// ("-9") whose rows hold nothing.
bool ReadNothing(const Database& db);

} // namespace records
