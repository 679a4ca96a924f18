/*
 * Checks how one norm request becomes a row of results, for single-measure runs and for weight on
 * height. A fixture plays a dialog's Run: it resets the status and stop flag, hands over the
 * request and leaves the loop once the stop flag is raised. A good result adds a row, a negative
 * status adds none and lets the run go on, and a raised stop flag adds none and ends it. The
 * drivers can be replaced, so tests can force a failure or count calls.
 */
#include "norms/run_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/long_norms.h"
#include "engine/norm_request.h"
#include "platform/dialogs.h"
#include "platform/memory_grid.h"
#include "platform/uniform.h"

namespace {

using engine::MissingValue;
constexpr float M = MissingValue;

const std::vector<std::string> kLimitMessage = {
    "Maximum number of occasions exceeded.\nPlease delete as necessary and retry."};

// Two entries at ages 2 and 3 with labels " 4" and " 5". The last entry is the final occasion, so
// a stored row is expected to show label " 5", final age 3.00 and earlier age 2.00.
engine::NormRequest HeightRequest() {
    engine::NormRequest r;
    const float ages[] = {2.0f, 3.0f};
    const float z[] = {0.1f, 0.4f};
    for (int s = 0; s < 2; ++s) {
        r.NormSelection[s][engine::SelAge] = ages[s];
        r.NormSelection[s][engine::SelZHeight] = z[s];
        r.NormSelectionLabels[s] = std::string(1, ' ').append(std::to_string(s + 4));
    }
    r.NormSelectionCount = 2;
    return r;
}

// An earlier weight and a final height and weight.
engine::NormRequest WhRequest() {
    // The first entry gets no height score, so the request carries three scores over two entries,
    // which is the number a driver receives in P.
    engine::NormRequest r;
    r.NormSelection[0][engine::SelAge] = 2.0f;
    r.NormSelection[0][engine::SelZWeight] = 0.2f;
    r.NormSelection[1][engine::SelAge] = 3.0f;
    r.NormSelection[1][engine::SelZHeight] = 0.5f;
    r.NormSelection[1][engine::SelZWeight] = 0.3f;
    r.NormSelectionLabels = {" 1", " 2", "", ""};
    r.NormSelectionCount = 2;
    return r;
}

// What a norm dialog's Run does with its requests; returns how many requests were run.
struct DialogRun {
    engine::NormResult result;
    engine::NormFlags flags;
    norms::ResultTable table;
    platform::MemoryGrid grid{501, 11};
    platform::Uniform uniform;
    platform::ScriptedDialogs dialogs;

    // Returns the number of the request that stopped the run, or the full number when none did.
    // Height(1) yields 1 both ways, so a caller also has to look at the row count to tell a stop
    // from a normal finish.
    int Height(int requests, engine::Gender gender = engine::GenderMale,
               const norms::LongNormDrivers& d = {}) {
        const auto request = HeightRequest();
        for (int i = 1; i <= requests; ++i) {
            // Reset for each request, so a negative status or a stop from an earlier one cannot
            // carry over.
            result.NormStatus = 0;
            flags.StopRun = 0;
            norms::RunLongNorm(request, engine::NormKindHeight, gender, result, flags, table, grid, uniform,
                               dialogs, d);
            if (flags.StopRun == 1) {
                flags.StopRun = 0;
                return i;
            }
        }
        return requests;
    }
    // Works as Height does, but the weight-on-height step takes no Uniform, and the driver pair
    // comes before the gender.
    int Wh(int requests, const norms::WhNormDrivers& d = {}, engine::Gender gender = engine::GenderFemale) {
        const auto request = WhRequest();
        for (int i = 1; i <= requests; ++i) {
            result.NormStatus = 0;
            flags.StopRun = 0;
            norms::RunLongNormWh(request, engine::NormKindWeightOnHeight, gender, result, flags, table, grid,
                                 dialogs, d);
            if (flags.StopRun == 1) {
                flags.StopRun = 0;
                return i;
            }
        }
        return requests;
    }
};

TEST(RunLongNorm, StoresATwoOccasionResultAsTheNextRow) {
    DialogRun run;
    run.table.ResultRowCount = 3;
    EXPECT_EQ(run.Height(1), 1);
    EXPECT_GE(run.result.NormStatus, 0);
    ASSERT_EQ(run.table.ResultRowCount, 4);
    // Both sides of the score comparison below could be the missing value and still match, so a
    // real score is required first.
    ASSERT_NE(run.result.NormZ[1], M);
    EXPECT_EQ(run.table.ResultLabels[3], " 5");
    EXPECT_EQ(run.grid.Cell(4, 0), " 5");
    EXPECT_EQ(run.grid.Cell(4, 1), "3.00");
    EXPECT_EQ(run.grid.Cell(4, 2), "2.00");
    EXPECT_EQ(run.table.ResultValues[3][norms::ResZc], run.result.NormZ[1]);
    EXPECT_NE(run.result.NormP[1], M);
    EXPECT_EQ(run.table.ResultValues[3][norms::ResPctZc], run.result.NormP[1]);
    EXPECT_TRUE(run.dialogs.Log().empty());
}

TEST(RunLongNorm, TheFiveHundredthRowIsTheLast) {
    DialogRun run;
    run.table.ResultRowCount = 499;
    EXPECT_EQ(run.Height(1), 1);
    EXPECT_EQ(run.table.ResultRowCount, 500);
    EXPECT_EQ(run.grid.Cell(500, 0), " 5");
    EXPECT_TRUE(run.dialogs.Warnings().empty());
    // The next Run stops at its first request, after the computation, and stores nothing.
    EXPECT_EQ(run.Height(3), 1);
    EXPECT_EQ(run.table.ResultRowCount, 500);
    EXPECT_EQ(run.dialogs.Warnings(), kLimitMessage);
}

TEST(RunLongNorm, ASequenceFillsTheTableAndStopsOnceAtTheLimit) {
    DialogRun run;
    // Five rows are free, 496 to 500. Requests 1 to 5 fill them and request 6 finds no room, so
    // the run ends at 6 of 10 with a single warning.
    run.table.ResultRowCount = 495;
    EXPECT_EQ(run.Height(10), 6);
    EXPECT_EQ(run.table.ResultRowCount, 500);
    for (int row = 496; row <= 500; ++row)
        EXPECT_EQ(run.table.ResultLabels[row - 1], " 5");
    EXPECT_EQ(run.dialogs.Warnings(), kLimitMessage);
}

TEST(RunLongNorm, ADriverThatStopsTheRunAddsNoRow) {
    DialogRun run;
    run.table.ResultRowCount = 2;
    EXPECT_EQ(run.Height(5, engine::GenderNone), 1); // the engine refuses a request without a sex
    EXPECT_EQ(run.table.ResultRowCount, 2);
    EXPECT_EQ(run.grid.Cell(3, 0), "");
    EXPECT_TRUE(run.dialogs.Warnings().empty());
}

// Test drivers: a failed regression, and a record of which model ran.
int g_teenCalls = 0;
// These counters outlive a single test, so the tests that read them reset them first.
int g_fullCalls = 0;
int g_whScores = -1;

void FailingRegression(int, engine::NormKind, const engine::NormSelectionTable&, engine::Gender,
                       engine::NormResult& result, std::int16_t& stopRun, platform::Uniform&,
                       platform::Dialogs&) {
    // A usable-looking score of 0.5 comes with the negative status, so a test can tell that the
    // status, not the score, keeps the row out.
    result.NormZ = {M, 0.5f, M, M};
    result.NormStatus = -1;
    stopRun = 0;
}

void CountFull(int n, engine::NormKind kind, const engine::NormSelectionTable& sel, engine::Gender g,
               engine::NormResult& result, std::int16_t& stopRun, platform::Uniform& u,
               platform::Dialogs& d) {
    // Counts the call and then runs the real driver, so a valid row is still stored.
    ++g_fullCalls;
    engine::LongNormsFull(n, kind, sel, g, result, stopRun, u, d);
}
void CountTeen(int n, engine::NormKind kind, const engine::NormSelectionTable& sel, engine::Gender g,
               engine::NormResult& result, std::int16_t& stopRun, platform::Uniform& u,
               platform::Dialogs& d) {
    ++g_teenCalls;
    engine::LongNormsTeen(n, kind, sel, g, result, stopRun, u, d);
}

void FailingWh(int, int P, const engine::NormSelectionTable&, engine::Gender, engine::NormResult& result,
               std::int16_t& stopRun) {
    g_whScores = P;
    result.NormZ = {M, 0.5f, M, M};
    result.NormStatus = -2;
    stopRun = 0;
}

TEST(RunLongNorm, ANegativeStatusAddsNoRowAndTheRunGoesOn) {
    DialogRun run;
    EXPECT_EQ(run.Height(4, engine::GenderMale, {&FailingRegression, &FailingRegression}), 4);
    EXPECT_EQ(run.table.ResultRowCount, 0);
    EXPECT_EQ(run.grid.Cell(1, 0), "");
    EXPECT_TRUE(run.dialogs.Log().empty());
}

TEST(RunLongNorm, TheAdolescentFlagPicksTheModelOfEachRequest) {
    DialogRun run;
    g_fullCalls = g_teenCalls = 0;
    run.flags.AdolescentModel = 1;
    run.Height(1, engine::GenderMale, {&CountFull, &CountTeen});
    run.flags.AdolescentModel = 0;
    run.Height(1, engine::GenderMale, {&CountFull, &CountTeen});
    EXPECT_EQ(g_teenCalls, 1);
    EXPECT_EQ(g_fullCalls, 1);
    EXPECT_EQ(run.table.ResultRowCount, 2);
}

TEST(RunLongNormWh, StoresTheWeightOnHeightRow) {
    DialogRun run;
    EXPECT_EQ(run.Wh(1), 1);
    ASSERT_EQ(run.table.ResultRowCount, 1);
    ASSERT_NE(run.result.NormZ[1], M);
    EXPECT_EQ(run.grid.Cell(1, 0), " 2");
    EXPECT_EQ(run.grid.Cell(1, 1), "3.00");
    EXPECT_EQ(run.grid.Cell(1, 2), "2.00");
    // The request's one height belongs to the final entry, so its age, 3.00, shows in column 5 and
    // column 6 stays blank.
    EXPECT_EQ(run.grid.Cell(1, 5), "3.00");
    EXPECT_EQ(run.grid.Cell(1, 6), "");
    EXPECT_EQ(run.table.ResultValues[0][norms::WhZc], run.result.NormZ[1]);
}

TEST(RunLongNormWh, CountsTheScoresAndKeepsTheLimitAndTheStatus) {
    DialogRun run;
    g_whScores = -1;
    EXPECT_EQ(run.Wh(3, {&FailingWh, &FailingWh}), 3);
    EXPECT_EQ(g_whScores, 3); // one weight score, then a height and a weight score
    EXPECT_EQ(run.table.ResultRowCount, 0);

    // Two rows are free: requests 1 and 2 fill rows 499 and 500, and request 3 stops the run.
    run.table.ResultRowCount = 498;
    EXPECT_EQ(run.Wh(5), 3);
    EXPECT_EQ(run.table.ResultRowCount, 500);
    EXPECT_EQ(run.dialogs.Warnings(), kLimitMessage);

    // The limit warning from the previous step would otherwise still be in the log that is checked
    // at the end.
    run.dialogs.Clear();
    run.table.ResultRowCount = 7;
    EXPECT_EQ(run.Wh(2, {}, engine::GenderNone), 1);
    EXPECT_EQ(run.table.ResultRowCount, 7);
    EXPECT_TRUE(run.dialogs.Log().empty());
}

} // namespace
