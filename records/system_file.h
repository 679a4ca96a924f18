#pragma once
// The program's own file (".qav"): a header line of the seven column labels, then one fixed-width line
// per occasion row.
#include <string>

#include "platform/dialogs.h"
#include "records/database.h"
#include "records/file_state.h"
#include "records/labels.h"

namespace records {

// The file's text: header and row lines, each ending in CR LF.
std::string SystemFileText(const Database& db, const LabelSet& standardLabels);

// Replaces the file at path with the whole database. False after telling the user it failed; the old
// file is then untouched.
bool WriteSystemFile(const std::string& path, const Database& db, const LabelSet& standardLabels,
                     platform::Dialogs& dialogs);

// Reads a system file into the database, whose tables the caller has cleared; fields are found with
// fs.Delimiter (callers set blanks). On failure ReadFailed := 1, the user has been told and the database is
// empty with both counters 0. A file read sets LayoutCode, ColumnLabels, ColumnCount from its header; one
// that fails leaves the layout state as it was.
ReadOutcome ReadSystemFile(const std::string& path, Database& db, FileState& fs,
                           const LabelSet& standardLabels, platform::Dialogs& dialogs);

} // namespace records
