#pragma once
// Writing a file so that the old one is never left half-replaced, and the user's private folder.
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace records {

enum class FileAccess {
    Shared,    // an existing file keeps its permission bits; a new one gets the usual ones (umask)
    OwnerOnly, // readable and writable by the user alone
};

// Writes `content` to a temporary file in the target's folder and renames it over the target only after
// it has been flushed to disk and closed. On failure the temporary file is removed, an existing target is
// untouched and the result is false. A target that exists but is not a regular file, or that the user
// may not write, is refused. Every symbolic link on the path, to a folder or to the file, is followed only
// where the kernel's protected-symlinks rule would follow it: in a sticky folder that everyone may write,
// only a link of the user's own or of the folder's owner; a link planted there by someone else is refused.
// The path is walked one name at a time, so any path the system can open can be saved.
bool ReplaceFile(const std::string& path, std::string_view content, FileAccess access);

// Creates a new, empty file for the user alone in `folder`, named `stem` followed by a random part, under a
// name that no file had: the file is the caller's own, whoever else creates files there. Its path, or
// nothing when it cannot be made.
std::optional<std::string> CreateOwnFile(const std::string& folder, const std::string& stem);

// The folder for the program's private working files: "qavro" in $XDG_RUNTIME_DIR, else in
// $XDG_CACHE_HOME, else in ~/.cache (the first that can be made safe), created for the user alone.
// Nothing when none can.
std::optional<std::string> PrivateScratchFolder();

namespace detail {
// The write loop of ReplaceFile with the system call passed in, so that the tests can make it misbehave.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
bool WriteAll(int fd, std::string_view content, WriteCall call);
} // namespace detail

} // namespace records
