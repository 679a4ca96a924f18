#pragma once
// What the writers check before they write anything: a value that would not read back refuses the save,
// and texts that the file would change, or children that it would make one, are asked about.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "records/database.h"
#include "records/labels.h"

namespace records {

// The text of a field written in one line: every tab, CR and LF becomes a blank, so that no field can split
// a line or pass for a separator.
std::string OneLineText(std::string_view s);

// An ID or gender as the files whose fields are found at blanks write it: on one line, blank-free at both
// ends, every blank inside written "_" so that it stays one field, and "-9" when empty. Never cut: a text
// wider than its column is written whole, and the reader still finds it at the blanks.
std::string WrittenText(std::string_view s);

// For each occasion row in use, the ID it is written under: its individual's, so that every row of an
// individual (rows that joined it without an ID of their own included) reads back into it. A row that no
// individual holds keeps its own.
std::vector<const std::string*> RowIds(const Database& db);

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

// What a file whose fields are found at blanks writes of the texts, and how its reader makes individuals
// of the rows: a row whose ID differs from the one before starts one; in a text import, a row without an
// ID ("-9") joins the one before instead.
struct WrittenTexts {
    bool id = true, gender = true;
    bool missingIdJoins = false;
};

// Asks the user (OK and Cancel), once for each of these, naming the first case: an ID or gender with a
// blank inside, which is written with "_"; two different IDs that are written alike; two neighbouring
// individuals that would be read back as one. False when the user cancels: nothing may be written then.
bool ConfirmWrittenTexts(const Database& db, WrittenTexts which, platform::Dialogs& dialogs);

} // namespace records
