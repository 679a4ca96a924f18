// The engine against its recorded results: every request of the corpus must give the same bits as at the
// commit the fixture names (scores, percentiles, NormStatus, StopRun, messages and the generator's next
// draws).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/norm_corpus_helper.h"

namespace {

const char* const FixturePath = QAVRO_TEST_DATA_DIR "/long_norms_fixture.txt";

TEST(NormFixture, EveryRequestGivesTheRecordedBits) {
    std::ifstream in(FixturePath);
    ASSERT_TRUE(in) << "cannot read " << FixturePath;
    int requests = 0, computed = 0, refused = 0, stopped = 0, mismatches = 0;
    int lineNo = 0;
    bool named = false;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.empty())
            continue;
        if (line[0] == '#') {
            named = named || line.find("from commit ") != std::string::npos;
            continue;
        }
        const auto parsed = enginetest::ParseFixtureLine(line);
        ASSERT_TRUE(parsed) << "line " << lineNo << " does not parse: " << line;
        ++requests;
        const auto outcome = enginetest::RunCorpusCase(parsed->request);
        const std::string got = enginetest::FormatOutcome(outcome);
        if (got != parsed->outcome && ++mismatches <= 20)
            ADD_FAILURE() << "line " << lineNo << ": " << enginetest::FormatCase(parsed->request)
                          << "\n  recorded " << enginetest::DescribeOutcome(parsed->outcome)
                          << "\n  now      " << enginetest::DescribeOutcome(got);
        if (outcome.fail != 0)
            ++refused;
        else if (outcome.stopRun != 0)
            ++stopped;
        else if (parsed->request.route == "check" && outcome.result.NormStatus >= 0)
            ++computed;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(named) << "the fixture does not name the commit it was written from";
    // The corpus is what the fixture is worth: many accepted requests, and the paths that stop.
    EXPECT_GE(computed, 1000);
    EXPECT_GE(refused, 100);
    EXPECT_GE(stopped, 20);
    EXPECT_GT(requests, computed + refused + stopped);
}

// The corpus the writer builds today is the one recorded, so that the fixture can be written again.
TEST(NormFixture, RecordsTheCorpusOfTheWriter) {
    std::ifstream in(FixturePath);
    ASSERT_TRUE(in);
    const auto corpus = enginetest::BuildNormCorpus();
    size_t i = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto parsed = enginetest::ParseFixtureLine(line);
        ASSERT_TRUE(parsed);
        ASSERT_LT(i, corpus.size());
        EXPECT_EQ(enginetest::FormatCase(parsed->request), enginetest::FormatCase(corpus[i]))
            << "request " << i;
        ++i;
    }
    EXPECT_EQ(i, corpus.size());
}

} // namespace
