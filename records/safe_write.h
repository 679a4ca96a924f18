#pragma once
// Writing a file so that the old one is never left half-replaced, and the user's private folder.
#include <optional>
#include <string>
#include <string_view>

namespace records {

enum class FileAccess {
    Shared,    // an existing file keeps its permissions; a new one gets the usual ones (umask)
    OwnerOnly, // readable and writable by the user alone
};

// Writes `content` to a temporary file in the target's folder and renames it over the target only after
// it has been flushed to disk and closed. On failure the temporary file is removed, an existing target is
// untouched and the result is false. A target that exists but is not a regular file, or that the user
// may not write, is refused.
bool ReplaceFile(const std::string& path, std::string_view content, FileAccess access);

// The folder for the program's private working files: "qavro" in $XDG_RUNTIME_DIR, else in
// $XDG_CACHE_HOME, else in ~/.cache (the first that can be made safe), created for the user alone.
// Nothing when none can.
std::optional<std::string> PrivateScratchFolder();

} // namespace records
