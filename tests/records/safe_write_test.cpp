#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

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
    EXPECT_EQ(scratch, dir.Path() + "/pppsss");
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
