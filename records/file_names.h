#pragma once
// How the File commands judge and propose file names.
#include <string>

namespace records {

// The name cut before its first "." (the whole path is searched, so a folder with a "." in its name is cut
// there); a name without a "." stays.
std::string CutAtFirstDot(const std::string& name);

// True when the name ends in "qav" or "QAV": Save As then writes a system file. Mixed case counts as a
// text file.
bool IsSystemFileName(const std::string& path);

} // namespace records
