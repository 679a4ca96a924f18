#include "records/safe_write.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace detail {

bool WriteAll(int fd, std::string_view content, WriteCall call) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = call(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing written without an error (a full device may say so) would otherwise loop for ever.
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace detail

namespace {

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

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's protected-symlinks rule: in a sticky folder that everyone may write, a link is followed
// only when it belongs to the user or to the folder's owner.
bool MayFollow(const struct stat& link, const std::string& folder) {
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

// The path that a save to `path` replaces: the path itself, or where its chain of links ends. Nothing when
// a link may not be followed or the chain does not end.
std::optional<std::string> ResolveTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0)
            return errno == ENOENT ? std::optional<std::string>(current) : std::nullopt;
        if (!S_ISLNK(st.st_mode))
            return current;
        const std::string folder = FolderOf(current);
        if (!MayFollow(st, folder))
            return std::nullopt;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size())
            return std::nullopt;
        link.resize(static_cast<size_t>(n));
        current = link.front() == '/' ? link : folder + "/" + link;
    }
    return std::nullopt;
}

std::string RandomSuffix() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[8];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    std::string s;
    for (unsigned char b : bytes)
        s += kChars[b % (sizeof kChars - 1)];
    return s;
}

// Creates the temporary file beside the target. Its name keeps only the start of the target's name, so a
// name near the file system's limit still leaves room for it.
int CreateTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& temp) {
    size_t keep = std::min<size_t>(name.size(), 64);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    const std::string stem = folder + "/." + name.substr(0, keep) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = stem + RandomSuffix();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view content, FileAccess access) {
    if (path.empty())
        return false;
    const std::optional<std::string> resolved = ResolveTarget(path);
    if (!resolved)
        return false;
    const std::string& target = *resolved;
    // The final mode: the old file's permission bits (never setuid, setgid or sticky), the user's alone
    // for private files, or for a new file what the kernel gives it from the umask. The umask is never
    // changed, not even for a moment, as other threads create files too.
    std::optional<mode_t> finalMode;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // A file the user may not write (marked read-only) is refused, as opening it for writing would be.
        if (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
        finalMode = st.st_mode & 0777;
    } else if (errno != ENOENT) {
        return false;
    }
    if (access == FileAccess::OwnerOnly)
        finalMode = 0600;
    // Until it has its final mode the temporary file is the user's alone; a new shared file is made with
    // the usual mode at once, which the kernel narrows by the umask (or the folder's default ACL).
    std::string temp;
    const int fd = CreateTemporary(FolderOf(target), NameOf(target), finalMode ? 0600 : 0666, temp);
    if (fd < 0)
        return false;
    bool ok = detail::WriteAll(fd, content, ::write) && ::fsync(fd) == 0 &&
              (!finalMode || ::fchmod(fd, *finalMode) == 0);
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
