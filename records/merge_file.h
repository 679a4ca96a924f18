#pragma once
// The scratch merge: the whole database goes out to a scratch file, with the shown individual's rows
// taken from the raw-data window, and is read back in, so that the edited individual may come back with
// more or fewer occasions and the later individuals' rows move accordingly.
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "records/current_occasions.h"
#include "records/database.h"
#include "records/file_state.h"

namespace records {

// This running copy's scratch file in `folder` (callers pass PrivateScratchFolder(); tests a folder of their
// own): "pppsss-" and a random part. Two copies of the program run by one user share the folder, and a merge
// must read back only what it wrote, so each process makes a file of its own, created exclusively the first
// time it is asked for and kept until RemoveScratchFile or the process's normal end. "" when there is no
// folder or no file can be made there. Only the GUI thread calls it.
std::string ScratchPath(std::string_view folder);

// Removes this process's scratch file, if it has one; the next merge makes a new one.
void RemoveScratchFile();

// The scratch file's text: one line per occasion row, each ending in CR LF. Every field is followed by a
// tab; tabs, CRs and LFs inside a text are written as blanks and an empty text as "-9". After the seven
// fields comes the number of the row's individual, which tells the individuals apart when they are read.
std::string MergeFileText(const Database& db, const CurrentOccasionTable& current);

// False after telling the user the write failed, or that a value could not be written; the caller must
// not read the file back then.
bool WriteMergeFile(const std::string& path, const Database& db, const CurrentOccasionTable& current,
                    platform::Dialogs& dialogs);

// Reads the scratch file back into the database. On failure the user has been told, the result is false
// and the database is exactly as it was before the call (complete, without the shown individual's unmerged
// edits); ReadFailed, the database name and the menus are not touched. The file separates its fields by
// tabs, which no written field holds, so every ID, gender and date comes back as it was, blanks included.
bool ReadMergeFile(const std::string& path, Database& db, platform::Dialogs& dialogs);

// The same for callers that hand over the file state; its separator is not used.
bool ReadMergeFile(const std::string& path, Database& db, const FileState& fs, platform::Dialogs& dialogs);

} // namespace records
