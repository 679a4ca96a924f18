// Two running copies of the program merge through the same scratch folder at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "norms/raw_data.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "records/database.h"
#include "records/individuals.h"
#include "records/merge_file.h"
#include "records/safe_write.h"

namespace {

constexpr int kMerges = 2000;
// The IDs of each copy's two children.
constexpr const char* kIds[2][2] = {{"C0a", "C0b"}, {"C1a", "C1b"}};

// Copy `copy`'s own database: two children whose IDs name the copy, the first shown with one occasion.
void OwnDatabase(norms::Workspace& ws, int copy) {
    records::Database& db = ws.Database;
    records::ClearDatabase(db);
    db.IndividualCount = 0;
    db.OccasionRowCount = 0;
    records::AddIndividual(db, kIds[copy][0]);
    records::AddIndividual(db, kIds[copy][1]);
    db.OccasionTable.OccHeight[1] = 100.0f + static_cast<float>(copy);
    db.CurrentIndividual = 0;
    ws.Current.Reset();
    ws.Current.IndividualShown = true;
    ws.Current.CurrentOccasionCount = 1;
}

// Runs the merges of one copy; the number of merges that failed or did not bring back this copy's own
// database.
int MergeLoop(int copy, int start) {
    char go = 0;
    if (::read(start, &go, 1) < 0)
        return kMerges;
    auto ws = std::make_unique<norms::Workspace>();
    platform::ScriptedDialogs dialogs;
    int wrong = 0;
    for (int i = 0; i < kMerges; ++i) {
        OwnDatabase(*ws, copy);
        // Each merge carries a height of its own (exact in two decimals), so that an older file of this copy
        // is told apart too.
        const float height = 50.0f + static_cast<float>(i) * 0.25f;
        ws->Current.CurrentOccasions[0][records::ColHeight] = height;
        const records::Database& db = ws->Database;
        if (!norms::MergeShownIndividual(*ws, dialogs) || db.IndividualCount != 2 ||
            db.IndividualTable.IndId[0] != kIds[copy][0] || db.IndividualTable.IndId[1] != kIds[copy][1] ||
            db.OccasionTable.OccHeight[0] != height ||
            db.OccasionTable.OccHeight[1] != 100.0f + static_cast<float>(copy))
            ++wrong;
    }
    // As the program's Exit does.
    records::RemoveScratchFile();
    return wrong;
}

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qavro-scratch-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_runtime = pattern;
        if (const char* v = std::getenv("XDG_RUNTIME_DIR"))
            m_saved = v;
        ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }
    void TearDown() override {
        if (m_saved)
            ::setenv("XDG_RUNTIME_DIR", m_saved->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        std::filesystem::remove_all(m_runtime, ec);
    }
    std::string m_runtime;
    std::optional<std::string> m_saved;
};

// Each copy reads back only what it wrote, however the two copies' merges interleave, and no scratch file
// is left once both have ended.
TEST_F(ScratchFolder, TwoCopiesEachReadBackTheirOwnDatabase) {
    // This process has a scratch file already, which the copies made from it inherit the name of.
    const auto folder = records::PrivateScratchFolder();
    ASSERT_TRUE(folder);
    ASSERT_FALSE(records::ScratchPath(*folder).empty());
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t copies[2];
    for (int copy = 0; copy < 2; ++copy) {
        copies[copy] = ::fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            ::close(start[1]);
            const int wrong = MergeLoop(copy, start[0]);
            ::_exit(wrong > 250 ? 250 : wrong);
        }
    }
    ::close(start[0]);
    // Closing the pipe starts both copies at once.
    ::close(start[1]);
    for (int copy = 0; copy < 2; ++copy) {
        int status = 0;
        ASSERT_EQ(::waitpid(copies[copy], &status, 0), copies[copy]);
        ASSERT_TRUE(WIFEXITED(status)) << "copy " << copy;
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "merges of copy " << copy << " that brought back another database";
    }
    records::RemoveScratchFile();
    EXPECT_TRUE(std::filesystem::is_empty(*folder));
}

} // namespace
