#pragma once
// Delimited text import in the four fixed layouts and the labelled one, and fixed-width text export.
#include <string>

#include "platform/dialogs.h"
#include "records/database.h"
#include "records/file_state.h"

namespace records {

// Sets fs.Delimiter from the file's first lines that are not blank, read in the layout fs.LayoutCode
// (FindSeparator); DelimNone when nothing separates their fields. Sets ReadFailed; the user is told when
// the file cannot be read, is not text, has a line longer than MaxLineLength anywhere, has semicolons between
// its fields, or its separator cannot be told.
void DetectDelimiter(const std::string& path, FileState& fs, platform::Dialogs& dialogs);

// Reads a text file in the layout fs.LayoutCode, fields separated by fs.Delimiter, into the database whose
// tables the caller has cleared. On failure ReadFailed := 1, the user has been told and the database is
// empty with both counters 0.
ReadOutcome ImportTextFile(const std::string& path, Database& db, FileState& fs, platform::Dialogs& dialogs);

// Reads one line of a labelled file into occasion row `row`. False when a counted column has no variable.
bool ParseLabelledLine(const std::string& line, int row, Database& db, FileState& fs);

// The export's text in the layout fs.LayoutCode: one fixed-width line per occasion row, ending in CR LF.
std::string ExportText(const Database& db, FileState& fs);

// Replaces the file at path with the export. Asks first where the file would change a text, or where a
// comma in its first lines could pass for the separator. False after telling the user it failed, or when
// the user cancels; the old file is then untouched.
bool ExportTextFile(const std::string& path, const Database& db, FileState& fs, platform::Dialogs& dialogs);

// Occasion row `row` into fs.LineFields as texts, by variable.
void FillLineFields(const Database& db, int row, FileState& fs);

} // namespace records
