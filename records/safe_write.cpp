#include "records/safe_write.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace {

mode_t DefaultFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A folder that only this user can enter, made when missing.
bool EnsurePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return false;
    return true;
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view content, FileAccess access) {
    if (path.empty())
        return false;
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Replace the file the link names, not the link.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr)
            return false;
        target = resolved;
    }
    mode_t mode = DefaultFileMode();
    if (::stat(target.c_str(), &st) == 0) {
        // A file the user may not write (marked read-only) is refused, as opening it for writing would be.
        if (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }
    if (access == FileAccess::OwnerOnly)
        mode = 0600;

    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder + (slash == std::string::npos ? "/." : ".") + name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0;
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

std::optional<std::string> PrivateScratchFolder() {
    // Only absolute paths count, as relative ones would depend on the current folder.
    const auto absolute = [](const char* v) { return v != nullptr && v[0] == '/'; };
    // A location that cannot be used (a runtime folder left over from another user's session, say) gives
    // way to the next, so that the merge still has somewhere private to go.
    const auto tryBase = [](std::string base) -> std::optional<std::string> {
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        const std::string folder = base + "/qavro";
        if (!EnsurePrivateFolder(folder))
            return std::nullopt;
        return folder;
    };
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); absolute(runtime)) {
        if (auto folder = tryBase(runtime))
            return folder;
    }
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); absolute(cache)) {
        if (auto folder = tryBase(cache))
            return folder;
    }
    const char* home = std::getenv("HOME");
    if (!absolute(home)) {
        const passwd* pw = ::getpwuid(::geteuid());
        home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (!absolute(home))
        return std::nullopt;
    const std::string base = std::string(home) + "/.cache";
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    return tryBase(base);
}

} // namespace records
