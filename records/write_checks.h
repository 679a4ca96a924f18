#pragma once
// What the writers check before they write anything: a value that would not read back refuses the save,
// and IDs that the file's column would make one are asked about.
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "records/database.h"
#include "records/labels.h"

namespace records {

// The text of a field written in one line: every tab, CR and LF becomes a blank, so that no field can split
// a line or pass for a separator.
std::string OneLineText(std::string_view s);

// The ID as a column of `width` characters holds it: blank-free at both ends, on one line, cut to
// width - 1 characters; "-9" when empty.
std::string WrittenId(const std::string& id, int width);

// Which of the numbers a file holds.
struct WrittenNumbers {
    bool age = true, height = true, weight = true;
};

// Tells the user and gives false when a number of occasion values cannot be written so that it reads back
// (not a finite number). `id` names the individual.
bool NumbersWritable(const std::string& id, float age, float height, float weight, WrittenNumbers which,
                     platform::Dialogs& dialogs);

// The same for every row of the database.
bool RowsWritable(const Database& db, WrittenNumbers which, platform::Dialogs& dialogs);

// When cutting the IDs of the rows to a column of `width` makes two different IDs one, asks the user
// (OK and Cancel) naming the first such pair. False when the user cancels: nothing may be written then.
bool ConfirmIdCuts(const Database& db, int width, platform::Dialogs& dialogs);

} // namespace records
