#pragma once
// The scratch merge as the File commands and the individuals dialog run it: the whole database out to the
// scratch file, the shown individual's rows taken from the raw-data window, and read back in.
#include <string>

#include "platform/dialogs.h"

namespace norms {

struct Workspace;

// False after the user has been told that the scratch file could not be written or read back; the
// database is then exactly as it was (the shown individual's edits are still in the window). A scratch
// file that could not be written is never read: an older one would bring back old rows. Without an open
// raw-data window that shows an individual of the database there is nothing to merge, and the result is
// true.
bool MergeShownIndividual(Workspace& ws, const std::string& scratchPath, platform::Dialogs& dialogs);

} // namespace norms
