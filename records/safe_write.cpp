#include "records/safe_write.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// An open file descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    bool Ok() const { return m_fd >= 0; }

private:
    void Reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd;
};

// The kernel's protected-symlinks rule: in a sticky folder that everyone may write, a link is followed
// only when it belongs to the user or to the folder's owner.
bool MayFollow(const struct stat& link, int folder) {
    struct stat dir {};
    if (::fstat(folder, &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

// The parts of a path between its slashes, empty ones included.
std::deque<std::string> PartsOf(std::string_view path) {
    std::deque<std::string> parts;
    for (;;) {
        const size_t slash = path.find('/');
        parts.emplace_back(path.substr(0, slash));
        if (slash == std::string_view::npos)
            return parts;
        path.remove_prefix(slash + 1);
    }
}

Fd OpenFolder(const char* path) {
    return Fd(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// What a save replaces: a name in an open folder.
struct Target {
    Fd folder;
    std::string name;
};

// The file that a save to `path` replaces, found one part of the path at a time from open folders, so that
// no path longer than one name reaches the system. Every link met on the way is followed only where the
// kernel's protected-symlinks rule would follow it. Nothing when a link may not be followed, the chain of
// links does not end, a folder on the way is missing, or the path names a folder.
std::optional<Target> ResolveTarget(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    Fd folder = OpenFolder(path.front() == '/' ? "/" : ".");
    std::deque<std::string> rest = PartsOf(path);
    int links = 0;
    while (folder.Ok() && !rest.empty()) {
        std::string part = std::move(rest.front());
        rest.pop_front();
        const bool last = rest.empty();
        if (part.empty() || part == "." || part == "..") {
            if (last)
                return std::nullopt;
            if (part == "..")
                folder = Fd(::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            continue;
        }
        struct stat st {};
        if (::fstatat(folder.Get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last)
                return Target{std::move(folder), std::move(part)};
            return std::nullopt;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40 || !MayFollow(st, folder.Get()))
                return std::nullopt;
            std::string link(PATH_MAX, '\0');
            const ssize_t n = ::readlinkat(folder.Get(), part.c_str(), link.data(), link.size());
            if (n <= 0 || static_cast<size_t>(n) >= link.size())
                return std::nullopt;
            link.resize(static_cast<size_t>(n));
            if (link.front() == '/')
                folder = OpenFolder("/");
            std::deque<std::string> target = PartsOf(link);
            rest.insert(rest.begin(), target.begin(), target.end());
            continue;
        }
        if (last)
            return Target{std::move(folder), std::move(part)};
        folder = Fd(::openat(folder.Get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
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

// Creates a new file in `folder` named `stem` and a random part, taken only where no file of that name
// exists yet, so that the file is nobody else's; its descriptor, or -1.
int CreateExclusive(int folder, const std::string& stem, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + RandomSuffix();
        const int fd =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Creates the temporary file beside the target. Its name keeps only the start of the target's name, so a
// name near the file system's limit still leaves room for it.
int CreateTemporary(int folder, const std::string& name, mode_t mode, std::string& temp) {
    size_t keep = std::min<size_t>(name.size(), 64);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    std::string stem = ".";
    stem.append(name, 0, keep).append(".");
    return CreateExclusive(folder, stem, mode, temp);
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view content, FileAccess access) {
    const std::optional<Target> target = ResolveTarget(path);
    if (!target)
        return false;
    // Everything from here is relative to the open folder, so that any path the system can open can be
    // saved, and a folder swapped for a link meanwhile changes nothing.
    const int folder = target->folder.Get();
    const char* name = target->name.c_str();
    // The final mode: the old file's permission bits (never setuid, setgid or sticky), the user's alone
    // for private files, or for a new file what the kernel gives it from the umask. The umask is never
    // changed, not even for a moment, as other threads create files too.
    std::optional<mode_t> finalMode;
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // A file the user may not write (marked read-only) is refused, as opening it for writing would be.
        if (!S_ISREG(st.st_mode) || ::faccessat(folder, name, W_OK, AT_EACCESS) != 0)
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
    const int fd = CreateTemporary(folder, target->name, finalMode ? 0600 : 0666, temp);
    if (fd < 0)
        return false;
    bool ok = detail::WriteAll(fd, content, ::write) && ::fsync(fd) == 0 &&
              (!finalMode || ::fchmod(fd, *finalMode) == 0);
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::renameat(folder, temp.c_str(), folder, name) == 0)
        return true;
    ::unlinkat(folder, temp.c_str(), 0);
    return false;
}

std::optional<std::string> CreateOwnFile(const std::string& folder, const std::string& stem) {
    if (folder.empty())
        return std::nullopt;
    const Fd dir = OpenFolder(folder.c_str());
    if (!dir.Ok())
        return std::nullopt;
    std::string name;
    const int fd = CreateExclusive(dir.Get(), stem, 0600, name);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return (folder.back() == '/' ? folder : folder + '/') + name;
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
