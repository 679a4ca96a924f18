#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "files_helper.h"
#include "platform/dialogs.h"
#include "records/merge_file.h"
#include "records/safe_write.h"
#include "records/system_file.h"
#include "records/text_files.h"

using namespace records;
using records_test::CountEntries;
using records_test::ReadBytes;
using records_test::TempDir;
using records_test::WriteBytes;

namespace {

const char* kCloseError = "Error occurred trying to close file, please retry.";

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// A database of one individual with `rows` occasions.
Database Sample(int rows) {
    Database db;
    const std::string id = "CHILD", gender = "F";
    for (int r = 0; r < rows; ++r) {
        db.OccasionTable.OccId[r] = id;
        db.OccasionTable.OccGender[r] = gender;
        db.OccasionTable.OccAge[r] = 0.5f * static_cast<float>(r);
    }
    db.IndividualTable.IndId[0] = "CHILD";
    db.IndividualTable.IndFirstRow[0] = 0;
    db.IndividualTable.IndRowCount[0] = static_cast<std::int16_t>(rows);
    // The second individual is the one shown, so every stored row goes through the scratch file too.
    db.IndividualTable.IndId[1] = "SHOWN";
    db.IndividualCount = 2;
    db.CurrentIndividual = 1;
    db.OccasionRowCount = static_cast<std::int16_t>(rows);
    return db;
}

// The three writers, each on the same database.
struct Writer {
    const char* name;
    std::function<bool(const std::string&, const Database&, platform::Dialogs&)> write;
};

std::vector<Writer> Writers() {
    return {
        {"system file",
         [](const std::string& p, const Database& db, platform::Dialogs& d) {
             LabelSet labels;
             InitColumnLabels(labels);
             return WriteSystemFile(p, db, labels, d);
         }},
        {"text export",
         [](const std::string& p, const Database& db, platform::Dialogs& d) {
             FileState fs;
             fs.LayoutCode = LayoutHtWt;
             return ExportTextFile(p, db, fs, d);
         }},
        {"scratch file",
         [](const std::string& p, const Database& db, platform::Dialogs& d) {
             CurrentOccasionTable current;
             return WriteMergeFile(p, db, current, d);
         }},
    };
}

// Restores the file-size limit and the signal it raises.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = m_old;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Runs as an unprivileged user for its lifetime when the tests run as root, who may write any file.
class UnprivilegedUser {
public:
    UnprivilegedUser() : m_saved(::geteuid()) {
        if (m_saved == 0)
            m_ok = ::seteuid(65534) == 0;
    }
    ~UnprivilegedUser() {
        if (m_saved == 0 && m_ok) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    bool Ok() const { return m_ok; }

private:
    uid_t m_saved;
    bool m_ok = true;
};

} // namespace

TEST(ReplaceFile, ReadOnlyFilesAreNotReplaced) {
    const Database db = Sample(3);
    for (const auto& w : Writers()) {
        TempDir dir;
        // The folder is open to everyone: only the file's own mode forbids the write.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
        const std::string path = dir.File("kept.qav");
        const std::string old = "marked read-only\r\n";
        WriteBytes(path, old);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        platform::ScriptedDialogs dialogs;
        {
            UnprivilegedUser user;
            if (!user.Ok()) {
                GTEST_SKIP() << "cannot drop privileges";
            }
            EXPECT_FALSE(w.write(path, db, dialogs)) << w.name;
        }
        EXPECT_EQ(ReadBytes(path), old) << w.name;
        EXPECT_EQ(ModeOf(path), 0444u) << w.name;
        EXPECT_EQ(CountEntries(dir.Path()), 1) << w.name;
        EXPECT_EQ(dialogs.Warnings(), std::vector<std::string>{kCloseError}) << w.name;
    }
}

TEST(ReplaceFile, FailingWritesLeaveTheOldFileByteForByte) {
    const Database db = Sample(400);
    for (const auto& w : Writers()) {
        TempDir dir;
        const std::string path = dir.File("data.qav");
        const std::string old = "the user's old file\r\nwith two lines\r\n";
        WriteBytes(path, old);
        platform::ScriptedDialogs dialogs;
        {
            // A disk that fills up after a few hundred bytes: the limit stops even a privileged user.
            FileSizeLimit limit(300);
            EXPECT_FALSE(w.write(path, db, dialogs)) << w.name;
        }
        EXPECT_EQ(ReadBytes(path), old) << w.name;
        EXPECT_EQ(CountEntries(dir.Path()), 1) << w.name << ": the temporary file was left behind";
        EXPECT_EQ(dialogs.Warnings(), std::vector<std::string>{kCloseError}) << w.name;
    }
}

TEST(ReplaceFile, TargetsThatCannotBeWritten) {
    const Database db = Sample(3);
    for (const auto& w : Writers()) {
        TempDir dir;
        // A folder where the file should be, a file where its folder should be, and a folder nobody may
        // create files in.
        const std::string folderTarget = dir.File("folder.qav");
        ASSERT_EQ(::mkdir(folderTarget.c_str(), 0700), 0);
        WriteBytes(folderTarget + "/inside", "kept");
        const std::string notAFolder = dir.File("plain");
        WriteBytes(notAFolder, "plain file");
        for (const std::string& path :
             {folderTarget, notAFolder + "/data.qav", std::string("/proc/qavro-no-such-file.qav")}) {
            platform::ScriptedDialogs dialogs;
            EXPECT_FALSE(w.write(path, db, dialogs)) << w.name << " " << path;
            EXPECT_EQ(dialogs.Warnings(), std::vector<std::string>{kCloseError}) << w.name << " " << path;
        }
        EXPECT_EQ(ReadBytes(folderTarget + "/inside"), "kept");
        EXPECT_EQ(ReadBytes(notAFolder), "plain file");
        EXPECT_EQ(CountEntries(dir.Path()), 2) << w.name;
    }
}

TEST(ReplaceFile, PermissionsOfTheReplacedFile) {
    TempDir dir;
    const std::string path = dir.File("kept-mode.qav");
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceFile(path, "new", FileAccess::Shared));
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(ModeOf(path), 0640u);

    // The scratch file holds the children's data: only the user may read it.
    const std::string scratch = ScratchPath(dir.Path());
    EXPECT_EQ(ModeOf(scratch), 0600u);
    platform::ScriptedDialogs dialogs;
    CurrentOccasionTable current;
    ASSERT_TRUE(WriteMergeFile(scratch, Sample(2), current, dialogs));
    EXPECT_EQ(ModeOf(scratch), 0600u);
    EXPECT_EQ(ScratchPath(""), "");
}

TEST(PrivateScratchFolder, ChosenFromTheEnvironmentAndPrivate) {
    const auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto runtime = saved("XDG_RUNTIME_DIR"), cache = saved("XDG_CACHE_HOME"), home = saved("HOME");
    TempDir a, b, c;
    struct Case {
        const char* runtime;
        const char* cache;
        const char* home;
        std::string want;
    };
    const std::vector<Case> cases = {
        {a.Path().c_str(), b.Path().c_str(), c.Path().c_str(), a.Path() + "/qavro"},
        {nullptr, b.Path().c_str(), c.Path().c_str(), b.Path() + "/qavro"},
        {"relative/dir", nullptr, c.Path().c_str(), c.Path() + "/.cache/qavro"},
    };
    const auto set = [](const char* name, const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
    for (const auto& k : cases) {
        set("XDG_RUNTIME_DIR", k.runtime);
        set("XDG_CACHE_HOME", k.cache);
        set("HOME", k.home);
        const auto folder = PrivateScratchFolder();
        ASSERT_TRUE(folder.has_value()) << k.want;
        EXPECT_EQ(*folder, k.want);
        EXPECT_EQ(ModeOf(*folder), 0700u);
    }
    // An existing folder open to others is closed; a file in its place is refused and the next location
    // is taken, as is the next one after a runtime folder that no longer exists.
    set("XDG_RUNTIME_DIR", a.Path().c_str());
    ASSERT_EQ(::chmod((a.Path() + "/qavro").c_str(), 0755), 0);
    EXPECT_EQ(PrivateScratchFolder(), a.Path() + "/qavro");
    EXPECT_EQ(ModeOf(a.Path() + "/qavro"), 0700u);
    set("XDG_RUNTIME_DIR", b.Path().c_str());
    std::filesystem::remove_all(b.Path() + "/qavro");
    WriteBytes(b.Path() + "/qavro", "not a folder");
    EXPECT_EQ(PrivateScratchFolder(), c.Path() + "/.cache/qavro");
    EXPECT_EQ(ReadBytes(b.Path() + "/qavro"), "not a folder");
    set("XDG_RUNTIME_DIR", (a.Path() + "/gone").c_str());
    set("XDG_CACHE_HOME", b.Path().c_str());
    EXPECT_EQ(PrivateScratchFolder(), c.Path() + "/.cache/qavro");
    // No location can be made safe.
    std::filesystem::remove_all(c.Path() + "/.cache/qavro");
    WriteBytes(c.Path() + "/.cache/qavro", "not a folder");
    EXPECT_FALSE(PrivateScratchFolder().has_value());

    set("XDG_RUNTIME_DIR", runtime ? runtime->c_str() : nullptr);
    set("XDG_CACHE_HOME", cache ? cache->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

namespace {

// Runs `check` in a child process that has given up root for good and become `uid`; its exit code.
int RunAsUser(uid_t uid, const std::function<int()>& check) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const gid_t gid = static_cast<gid_t>(uid);
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::getuid() != uid)
            ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

TEST(ReplaceFile, LinksPlantedInASharedFolderAreNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user; run the tests as root to check this";
    constexpr uid_t kUser = 65534, kOther = 65533;
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    // A sticky folder open to everyone, like /tmp, and the user's own folder with a file worth keeping.
    const std::string shared = dir.File("shared"), home = dir.File("home");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chown(home.c_str(), kUser, kUser), 0);
    const std::string kept = home + "/thesis.txt";
    WriteBytes(kept, "the user's thesis\n");
    ASSERT_EQ(::chown(kept.c_str(), kUser, kUser), 0);
    // Links named like the user's next save: one planted by another user, one of the user's own, one of
    // the folder's owner, and the user's own link in the user's own folder.
    struct Link {
        std::string path;
        uid_t owner;
        bool followed;
    };
    const std::vector<Link> links = {{shared + "/next.qav", kOther, false},
                                     {shared + "/mine.qav", kUser, true},
                                     {shared + "/admin.qav", 0, true},
                                     {home + "/link.qav", kUser, true}};
    for (const auto& l : links) {
        ASSERT_EQ(::symlink(kept.c_str(), l.path.c_str()), 0);
        ASSERT_EQ(::lchown(l.path.c_str(), l.owner, l.owner), 0);
    }
    LabelSet labels;
    InitColumnLabels(labels);
    const Database db = Sample(2);
    for (const auto& l : links) {
        WriteBytes(kept, "the user's thesis\n");
        ASSERT_EQ(::chown(kept.c_str(), kUser, kUser), 0);
        const int code = RunAsUser(kUser, [&] {
            platform::ScriptedDialogs dialogs;
            const bool written = WriteSystemFile(l.path, db, labels, dialogs);
            if (written != l.followed)
                return 1;
            if (!l.followed && dialogs.Warnings() != std::vector<std::string>{kCloseError})
                return 2;
            return 0;
        });
        EXPECT_EQ(code, 0) << l.path;
        EXPECT_TRUE(IsLink(l.path)) << l.path << ": the link itself stays";
        if (l.followed)
            EXPECT_EQ(ReadBytes(kept).substr(0, 2), "ID") << l.path;
        else
            EXPECT_EQ(ReadBytes(kept), "the user's thesis\n") << l.path;
    }
    // Nothing was left behind in either folder.
    EXPECT_EQ(CountEntries(shared), 3);
    EXPECT_EQ(CountEntries(home), 2);
}

// The rule holds for every link on the way, not only the last part of the path: a link planted in a
// shared folder that stands for a folder leads no save into that folder.
TEST(ReplaceFile, LinksToFoldersInASharedFolderAreNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user; run the tests as root to check this";
    constexpr uid_t kUser = 65534, kOther = 65533;
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string shared = dir.File("shared"), home = dir.File("home");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chown(home.c_str(), kUser, kUser), 0);
    // Links to the user's folder: another user's, the user's own and the folder owner's in the shared
    // folder, and the user's own link in the user's folder that leads on through the other user's link.
    struct Link {
        std::string path, to;
        uid_t owner;
    };
    const std::vector<Link> links = {{shared + "/sub", home, kOther},
                                     {shared + "/mine", home, kUser},
                                     {shared + "/admin", home, 0},
                                     {home + "/way", shared + "/sub", kUser}};
    for (const auto& l : links) {
        ASSERT_EQ(::symlink(l.to.c_str(), l.path.c_str()), 0);
        ASSERT_EQ(::lchown(l.path.c_str(), l.owner, l.owner), 0);
    }
    struct Case {
        std::string save;
        bool followed;
    };
    const std::vector<Case> cases = {{shared + "/sub/notes.txt", false},
                                     {shared + "/sub/../home/notes.txt", false},
                                     {home + "/way/notes.txt", false},
                                     {shared + "/mine/notes.txt", true},
                                     {shared + "/admin/notes.txt", true}};
    const Database db = Sample(2);
    const std::string notes = home + "/notes.txt";
    for (const auto& c : cases) {
        std::remove(notes.c_str());
        const int code = RunAsUser(kUser, [&] {
            platform::ScriptedDialogs dialogs;
            FileState fs;
            fs.LayoutCode = LayoutHtWt;
            const bool written = ExportTextFile(c.save, db, fs, dialogs);
            if (written != c.followed)
                return 1;
            if (!c.followed && dialogs.Warnings() != std::vector<std::string>{kCloseError})
                return 2;
            return 0;
        });
        EXPECT_EQ(code, 0) << c.save;
        EXPECT_EQ(::access(notes.c_str(), F_OK) == 0, c.followed) << c.save;
    }
    // Nothing was left behind in either folder: the user's link and the last file saved.
    EXPECT_EQ(CountEntries(shared), 3);
    EXPECT_EQ(CountEntries(home), 2);
}

// A path just under the system's limit, in folders made for it: the temporary file beside the target
// must not need a longer path than the target's own.
TEST(ReplaceFile, PathsUpToTheSystemLimit) {
    constexpr uid_t kUser = 65534;
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string name = "notes-of-the-day.txt";
    std::string folder = dir.Path();
    const size_t length = 4090;
    while (folder.size() + 1 + name.size() < length) {
        const size_t part = std::min<size_t>(200, length - folder.size() - 2 - name.size());
        folder.append("/").append(part, 'd');
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << folder.size();
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(folder.c_str(), kUser, kUser), 0);
        }
    }
    const std::string path = folder + "/" + name;
    ASSERT_EQ(path.size(), length);
    const Database db = Sample(2);
    LabelSet labels;
    InitColumnLabels(labels);
    const auto check = [&] {
        platform::ScriptedDialogs dialogs;
        // New, then existing.
        if (!ReplaceFile(path, "first", FileAccess::Shared) || ReadBytes(path) != "first")
            return 1;
        if (!WriteSystemFile(path, db, labels, dialogs) || ReadBytes(path).substr(0, 2) != "ID" ||
            !dialogs.Log().empty())
            return 2;
        return CountEntries(folder) == 1 ? 0 : 3;
    };
    // As a user without root's privileges where the tests run as root.
    EXPECT_EQ(::geteuid() == 0 ? RunAsUser(kUser, check) : check(), 0);
}

TEST(ReplaceFile, TheNewFileTakesOnlyThePermissionBits) {
    struct Case {
        mode_t old, want;
    };
    for (const Case& c : {Case{06755, 0755}, Case{01640, 0640}, Case{02600, 0600}, Case{0604, 0604}}) {
        TempDir dir;
        const std::string path = dir.File("data.qav");
        WriteBytes(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), c.old), 0);
        if (ModeOf(path) != c.old)
            GTEST_SKIP() << "the file system does not keep mode " << std::oct << c.old;
        ASSERT_TRUE(ReplaceFile(path, "new", FileAccess::Shared));
        EXPECT_EQ(ModeOf(path), c.want) << std::oct << c.old;
    }
}

TEST(ReplaceFile, AWriteThatWritesNothingIsAnError) {
    struct Fake {
        static ssize_t Zero(int, const void*, size_t) { return 0; }
        // Three bytes at a time, with an interruption before each.
        static ssize_t Short(int, const void*, size_t size) {
            static int calls = 0;
            if (++calls % 2 == 1) {
                errno = EINTR;
                return -1;
            }
            return static_cast<ssize_t>(std::min<size_t>(size, 3));
        }
    };
    static int zeroCalls;
    zeroCalls = 0;
    const auto counted = [](int fd, const void* p, size_t n) -> ssize_t {
        // Gives up after a while, so that a loop that retries for ever ends the test instead of hanging it.
        if (++zeroCalls > 1000) {
            errno = EIO;
            return -1;
        }
        return Fake::Zero(fd, p, n);
    };
    EXPECT_FALSE(detail::WriteAll(-1, "content", counted));
    EXPECT_EQ(zeroCalls, 1);
    EXPECT_TRUE(detail::WriteAll(-1, "ten bytes!", Fake::Short));
    EXPECT_TRUE(detail::WriteAll(-1, "", Fake::Zero));
}

TEST(ReplaceFile, NamesUpToTheFileSystemLimit) {
    TempDir dir;
    for (size_t length : {size_t{248}, size_t{251}, size_t{255}}) {
        const std::string path = dir.File(std::string(length - 4, 'n') + ".qav");
        ASSERT_TRUE(ReplaceFile(path, "first", FileAccess::Shared)) << length;
        ASSERT_TRUE(ReplaceFile(path, "second", FileAccess::Shared)) << length;
        EXPECT_EQ(ReadBytes(path), "second");
    }
    // A name of multi-byte characters is not cut inside one for the temporary name.
    std::string wide;
    while (wide.size() + 2 <= 255)
        wide += "\xc3\xa9";
    EXPECT_TRUE(ReplaceFile(dir.File(wide), "e acute", FileAccess::Shared));
    EXPECT_FALSE(ReplaceFile(dir.File(std::string(256, 'n')), "too long", FileAccess::Shared));
    EXPECT_EQ(CountEntries(dir.Path()), 4);
}

namespace {
int g_umaskCalls = 0;
} // namespace

// Every umask() of this test program is counted: setting it, even for a moment, would give a file that
// another thread creates meanwhile the wrong mode.
extern "C" mode_t umask(mode_t mask) noexcept {
    ++g_umaskCalls;
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

TEST(ReplaceFile, NewFilesFollowTheUmaskWhichStaysAsItIs) {
    TempDir dir;
    const mode_t saved = ::umask(027);
    g_umaskCalls = 0;
    ASSERT_TRUE(ReplaceFile(dir.File("new.txt"), "x", FileAccess::Shared));
    ASSERT_TRUE(ReplaceFile(dir.File("new.txt"), "y", FileAccess::Shared));
    ASSERT_TRUE(ReplaceFile(dir.File("private"), "z", FileAccess::OwnerOnly));
    EXPECT_EQ(g_umaskCalls, 0);
    ::umask(saved);
    EXPECT_EQ(ModeOf(dir.File("new.txt")), 0640u);
    EXPECT_EQ(ModeOf(dir.File("private")), 0600u);
}

namespace {

// Every entry under `folder`, folders and links included, with its path from there.
std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes `folder` the current folder for its lifetime.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) : m_saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(m_saved); }

private:
    std::filesystem::path m_saved;
};

// What the system file writer puts in a plain new file, to compare a save through links with.
std::string SystemFileBytes(const Database& db, const std::string& folder) {
    LabelSet labels;
    InitColumnLabels(labels);
    platform::ScriptedDialogs dialogs;
    const std::string plain = folder + "/plain.qav";
    EXPECT_TRUE(WriteSystemFile(plain, db, labels, dialogs));
    std::string bytes = ReadBytes(plain);
    std::filesystem::remove(plain);
    return bytes;
}

} // namespace

// A folder on the way that does not exist is not made: every writer fails with its message, and nothing
// appears, neither the folder nor the file, whether the path is absolute or relative, or goes through a
// link to a folder that is not there.
TEST(ReplaceFile, AMissingFolderOnTheWayCreatesNothing) {
    const Database db = Sample(2);
    for (const auto& w : Writers()) {
        TempDir dir;
        ASSERT_EQ(::symlink("nowhere", dir.File("dangling").c_str()), 0);
        CurrentFolder here(dir.Path());
        for (const std::string& path : {dir.File("missing/data.qav"), dir.File("missing/deeper/data.qav"),
                                        std::string("missing/data.qav"), dir.File("dangling/data.qav"),
                                        std::string("dangling/deeper/data.qav")}) {
            platform::ScriptedDialogs dialogs;
            EXPECT_FALSE(w.write(path, db, dialogs)) << w.name << " " << path;
            EXPECT_EQ(dialogs.Warnings(), std::vector<std::string>{kCloseError}) << w.name << " " << path;
            EXPECT_EQ(Tree(dir.Path()), std::vector<std::string>{"dangling"}) << w.name << " " << path;
        }
    }
}

// A link whose target is written relative to it leads from the link's own folder, never from the current
// one: the target is replaced, the link stays, and the current folder gets nothing, even where the
// link's text would name a file or a folder from there too.
TEST(ReplaceFile, ARelativeLinkLeadsFromItsOwnFolder) {
    TempDir dir;
    for (const char* folder : {"a", "b", "c", "c/b", "c/d"})
        ASSERT_TRUE(std::filesystem::create_directory(dir.File(folder)));
    const Database db = Sample(2);
    const std::string want = SystemFileBytes(db, dir.Path());
    LabelSet labels;
    InitColumnLabels(labels);
    struct Case {
        std::string link, text, target;
    };
    const std::vector<Case> cases = {{"a/same.qav", "real.qav", "a/real.qav"},
                                     {"a/up.qav", "../b/real.qav", "b/real.qav"},
                                     {"a/around.qav", "./../a/../b/other.qav", "b/other.qav"}};
    for (const auto& c : cases)
        ASSERT_EQ(::symlink(c.text.c_str(), dir.File(c.link).c_str()), 0);
    // From c/d, "real.qav" would be c/d/real.qav and "../b/real.qav" c/b/real.qav.
    CurrentFolder here(dir.File("c/d"));
    for (const auto& c : cases) {
        for (const std::string& save : {dir.File(c.link), "../../" + c.link}) {
            WriteBytes(dir.File(c.target), "old");
            platform::ScriptedDialogs dialogs;
            EXPECT_TRUE(WriteSystemFile(save, db, labels, dialogs)) << save;
            EXPECT_TRUE(dialogs.Log().empty()) << save;
            EXPECT_EQ(ReadBytes(dir.File(c.target)), want) << save;
            EXPECT_TRUE(IsLink(dir.File(c.link))) << save;
            EXPECT_EQ(std::filesystem::read_symlink(dir.File(c.link)).string(), c.text) << save;
            EXPECT_EQ(Tree(dir.File("c")), (std::vector<std::string>{"b", "d"})) << save;
        }
    }
    EXPECT_EQ(Tree(dir.File("a")),
              (std::vector<std::string>{"around.qav", "real.qav", "same.qav", "up.qav"}));
    EXPECT_EQ(Tree(dir.File("b")), (std::vector<std::string>{"other.qav", "real.qav"}));
}

// A save through a chain of the user's own links replaces the file at the chain's end, each link read from
// its own folder, whether it is written absolute or relative; the links stay links, and files that a link
// followed from the wrong folder would reach keep what they hold. A chain that never ends is refused.
TEST(ReplaceFile, AChainOfLinksLeadsToTheFileAtItsEnd) {
    TempDir dir;
    for (const char* folder : {"a", "b", "c"})
        ASSERT_TRUE(std::filesystem::create_directory(dir.File(folder)));
    // a/first -> ../b/second -> <dir>/c/third -> real.qav (in c)
    ASSERT_EQ(::symlink("../b/second", dir.File("a/first").c_str()), 0);
    ASSERT_EQ(::symlink(dir.File("c/third").c_str(), dir.File("b/second").c_str()), 0);
    ASSERT_EQ(::symlink("real.qav", dir.File("c/third").c_str()), 0);
    ASSERT_EQ(::symlink("loop2", dir.File("loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", dir.File("loop2").c_str()), 0);
    for (const char* decoy : {"real.qav", "a/real.qav", "b/real.qav", "a/third", "second"})
        WriteBytes(dir.File(decoy), "decoy");
    const Database db = Sample(2);
    const std::string want = SystemFileBytes(db, dir.Path());
    LabelSet labels;
    InitColumnLabels(labels);
    const std::vector<std::string> before = Tree(dir.Path());
    CurrentFolder here(dir.Path());
    // Three links, then two.
    for (const char* save : {"a/first", "b/second"}) {
        WriteBytes(dir.File("c/real.qav"), "old");
        platform::ScriptedDialogs dialogs;
        EXPECT_TRUE(WriteSystemFile(dir.File(save), db, labels, dialogs)) << save;
        EXPECT_TRUE(dialogs.Log().empty()) << save;
        EXPECT_EQ(ReadBytes(dir.File("c/real.qav")), want) << save;
        for (const char* link : {"a/first", "b/second", "c/third"})
            EXPECT_TRUE(IsLink(dir.File(link))) << save << ": " << link;
        for (const char* decoy : {"real.qav", "a/real.qav", "b/real.qav", "a/third", "second"})
            EXPECT_EQ(ReadBytes(dir.File(decoy)), "decoy") << save << ": " << decoy;
        std::vector<std::string> after = before;
        after.push_back("c/real.qav");
        std::sort(after.begin(), after.end());
        EXPECT_EQ(Tree(dir.Path()), after) << save;
    }
    std::filesystem::remove(dir.File("c/real.qav"));
    platform::ScriptedDialogs dialogs;
    EXPECT_FALSE(WriteSystemFile(dir.File("loop1"), db, labels, dialogs));
    EXPECT_EQ(dialogs.Warnings(), std::vector<std::string>{kCloseError});
    EXPECT_EQ(Tree(dir.Path()), before);
}
