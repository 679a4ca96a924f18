/*
 * Cuts and judges names as plain text without touching the disk; the ending needs no dot, so
 * "dataqav" counts as a system file.
 */
#include "records/file_names.h"

namespace records {

std::string CutAtFirstDot(const std::string& name) {
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsSystemFileName(const std::string& path) {
    if (path.size() < 3)
        return false;
    const std::string tail = path.substr(path.size() - 3);
    return tail == "qav" || tail == "QAV";
}

} // namespace records
