/*
 * Runs the sequential norms dialogs against a memory grid and a fake host, so no screen is needed.
 * Load fills the workspace with an individual's occasions, copies them to the working table and
 * grid, and takes a basis that identifies the data; Run then norms overlapping windows of two or
 * three consecutive occasions and appends one result row per window. Load has to come before Run,
 * which takes its definition, row count and basis from it. Results stay in the workspace, so a
 * second Run adds to the first. Expected scores come from Direct, which puts the same occasions to
 * the engine without the dialog code.
 */
#include "norms/sequential_norms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/long_norms.h"
#include "engine/occasion_checks.h"
#include "engine/reference.h"
#include "norm_dialogs_helper.h"
#include "platform/memory_grid.h"
#include "platform/text.h"
#include "platform/uniform.h"

namespace {

using engine::MissingValue;
using norms::WindowId;
using testing_norms::FakeHost;
using testing_norms::Series;
using testing_norms::ShowIndividual;

// The lookup result is dereferenced unchecked, so w has to be a window that has a sequential
// definition.
const norms::SequentialNormDef& Def(WindowId w) {
    return *norms::FindSequentialNorm(w);
}

// A dialog as it stands after its Load: the working copy and its grid.
struct Dialog {
    norms::Workspace ws;
    FakeHost host;
    platform::MemoryGrid grid{2, 2};
    // Null until Load sets it. Run and Results dereference it, so neither may be called on a fresh
    // Dialog.
    const norms::SequentialNormDef* def = nullptr;
    std::int16_t rows = 0;
    // What was on show at Load time. Run passes it along with the live workspace, so a workspace
    // altered between the two calls can be told from the one that was loaded.
    norms::IndividualBasis basis;

    void Load(WindowId w, const std::vector<testing_norms::Occasion>& occasions) {
        def = &Def(w);
        // The individual has to be in the workspace first, because both the work grid and the
        // basis are derived from it. Tests that tamper with the data do so after Load, when the
        // basis is already fixed.
        ShowIndividual(ws, occasions);
        rows = norms::LoadWorkGrid(*def, ws, grid);
        basis = norms::IndividualBasis::Of(ws);
    }
    // The one fake fills both host parameters, so warnings, hourglass and shown rows are all
    // recorded in the same object.
    void Run() { norms::RunSequentialNorm(*def, ws, rows, basis, host, host); }
    norms::ResultTable& Results() { return norms::ResultsOf(ws, def->Results); }
    std::string Cell(int r, int c) {
        // Reading a cell moves the grid's current row and column and leaves them there.
        grid.SetRow(static_cast<std::int16_t>(r));
        grid.SetCol(static_cast<std::int16_t>(c));
        return grid.Text();
    }
};

// The engine's own answer for slots of (age, score) in the kind's column, checked and computed directly.
engine::NormResult Direct(engine::NormKind kind, const std::vector<std::pair<float, float>>& slots) {
    engine::NormRequest r;
    // Slots go in oldest first. The numeric value of kind doubles as the column index of its
    // score, so the age and that one score are filled in and the other columns keep their
    // defaults.
    for (std::size_t s = 0; s < slots.size(); ++s) {
        r.NormSelection[s][engine::SelAge] = slots[s].first;
        r.NormSelection[s][static_cast<std::size_t>(kind)] = slots[s].second;
    }
    r.NormSelectionCount = static_cast<std::int16_t>(slots.size());
    platform::ScriptedDialogs d;
    std::int16_t adolescent = 0, fail = 0, stop = 0;
    // The check has to precede the computation because it sets adolescent, which selects the teen
    // or the full norms below.
    engine::CheckOccasions(r, kind, engine::GenderMale, adolescent, fail, d);
    // A non-fatal check, since gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ(fail, 0);
    engine::NormResult out;
    platform::Uniform u;
    (adolescent ? engine::LongNormsTeen : engine::LongNormsFull)(r.NormSelectionCount, kind, r.NormSelection,
                                                                 engine::GenderMale, out, stop, u, d);
    return out;
}

TEST(SequentialNorms, LoadShowsTheMeasurementsAndCopiesTheOccasions) {
    Dialog d;
    auto occ = Series(3);
    occ[1].height = MissingValue;
    d.Load(norms::NormHt1Window, occ);
    EXPECT_EQ(d.rows, 3);
    // One heading row plus fifty occasion rows, although three occasions are loaded. Occasion k
    // stands in grid row k, but at index k - 1 of the work table.
    EXPECT_EQ(d.grid.Rows(), 51);
    EXPECT_EQ(d.grid.Cols(), 3);
    EXPECT_EQ(d.Cell(0, 0), "Occ.");
    EXPECT_EQ(d.Cell(0, 2), "Height");
    EXPECT_EQ(d.Cell(1, 0), " 1");
    EXPECT_EQ(d.Cell(1, 1), "2.00");
    EXPECT_EQ(d.Cell(1, 2), "86.00");
    EXPECT_EQ(d.Cell(2, 2), ""); // a missing height leaves its cell empty
    EXPECT_EQ(d.Cell(3, 2), "100.00");
    // The height dialog has no weight column, yet the weight score is copied: the work table takes
    // more than the grid shows.
    EXPECT_EQ(d.ws.Work.WorkOccasions[2][records::ColZWeight], occ[2].zWeight);

    Dialog wh;
    wh.Load(norms::NormWhWindow, Series(2));
    EXPECT_EQ(wh.grid.Cols(), 4);
    EXPECT_EQ(wh.Cell(0, 3), "Weight");
    EXPECT_EQ(wh.Cell(2, 3), "14.00");
}

TEST(SequentialNorms, TooFewOccasionsSayNotEnoughDataAndOpenNothing) {
    struct Case {
        WindowId window;
        int occasions;
    };
    // Each count falls short of one full window: the first and last windows need two occasions,
    // NormHt2Window needs three. Zero occasions must give the same message as one.
    for (const Case c : {Case{norms::NormHt1Window, 0}, Case{norms::NormHt1Window, 1},
                         Case{norms::NormHt2Window, 2}, Case{norms::NormWhWindow, 1}}) {
        Dialog d;
        d.Load(c.window, Series(c.occasions));
        d.Run();
        EXPECT_EQ(d.host.Warnings(), std::vector<std::string>{"Not enough data, please try again!"});
        EXPECT_EQ(d.host.Shown, 0);
        EXPECT_FALSE(d.host.HourglassOn());
    }
}

TEST(SequentialNorms, EveryWindowGivesOneRowLabelledWithItsLatestOccasion) {
    struct Case {
        WindowId window;
        int occasions;
        int rows;
    };
    // Rows are occasions - window size + 1, as each window starts one occasion after the one
    // before. Six occasions give 6 - 2 + 1 = 5 rows for pairs and 6 - 3 + 1 = 4 for triples.
    for (const Case c : {Case{norms::NormHt1Window, 2, 1}, Case{norms::NormHt1Window, 6, 5},
                         Case{norms::NormHt2Window, 6, 4}, Case{norms::NormWt1Window, 4, 3},
                         Case{norms::NormWt2Window, 5, 3}}) {
        Dialog d;
        const auto occ = Series(c.occasions);
        d.Load(c.window, occ);
        d.Run();
        // gtest evaluates the streamed part on failure alone, so front() is not reached with an
        // empty list.
        EXPECT_TRUE(d.host.Warnings().empty()) << d.host.Warnings().front();
        // Fatal, because the loop below reads c.rows rows and would otherwise compare rows that
        // were not filled.
        ASSERT_EQ(d.Results().ResultRowCount, c.rows);
        EXPECT_EQ(d.host.Shown, 1);
        const int w = d.def->WindowRows;
        for (int r = 0; r < c.rows; ++r) {
            // Zero-based index of the window's newest occasion. With w = 3 and r = 0 it is 2, so
            // the label is " 3" and the slots are occasions 0, 1 and 2.
            const int latest = r + w - 1;
            EXPECT_EQ(d.Results().ResultLabels[r], std::string(" ").append(std::to_string(latest + 1)));
            std::vector<std::pair<float, float>> slots;
            for (int k = latest - w + 1; k <= latest; ++k)
                slots.push_back(
                    {occ[k].age, d.def->Kind == engine::NormKindHeight ? occ[k].zHeight : occ[k].zWeight});
            const engine::NormResult direct = Direct(d.def->Kind, slots);
            const auto& row = d.Results().ResultValues[r];
            EXPECT_EQ(row[norms::ResFinalAge], occ[latest].age);
            // NormZ is read from index 1. Exact float comparison works because both sides come
            // from the same engine routine with the same input.
            EXPECT_EQ(row[norms::ResZc], direct.NormZ[1]);
            EXPECT_EQ(row[norms::ResZv], direct.NormZ[2]);
            EXPECT_EQ(row[norms::ResPctZc], engine::ZToPercentile(row[norms::ResZc]));
            EXPECT_EQ(row[norms::ResPctZv], engine::ZToPercentile(row[norms::ResZv]));
            if (w == 3) {
                EXPECT_EQ(row[norms::ResZa], direct.NormZ[3]);
                EXPECT_EQ(row[norms::ResPctZa], engine::ZToPercentile(row[norms::ResZa]));
            } else {
                // A window of two occasions has no third score, and the column must say so with
                // the missing value and not with a leftover number.
                EXPECT_EQ(row[norms::ResZa], MissingValue);
            }
        }
        EXPECT_FALSE(d.host.HourglassOn());
    }
}

// Six complete occasions would give five rows. The run ends at the gap and does not skip over it:
// window (5,6) has both scores and still gets no row.
TEST(SequentialNorms, AMissingScoreStopsTheRunAfterTheEarlierRows) {
    Dialog d;
    auto occ = Series(6);
    occ[3].zHeight = MissingValue; // occasion 4
    d.Load(norms::NormHt1Window, occ);
    d.Run();
    // Windows (1,2) and (2,3) are normed; (3,4) lacks a score.
    EXPECT_EQ(d.Results().ResultRowCount, 2);
    EXPECT_EQ(d.host.Warnings(),
              std::vector<std::string>{"There may exit missing values. Please try again."});
    // The message comes under the hourglass, which is gone afterwards.
    EXPECT_EQ(d.host.WarnedUnderHourglass, std::vector<bool>{true});
    EXPECT_FALSE(d.host.HourglassOn());
}

// A Run brings the first row it added into view, also when it stopped after it; one that added no row
// shows nothing.
TEST(SequentialNorms, EachRunBringsItsFirstRowIntoView) {
    Dialog d;
    d.Load(norms::NormHt1Window, Series(4));
    d.Run();
    // The second run appends the same three windows as rows 4 to 6. Row numbers handed to the host
    // count from 1, hence 1 and 4.
    d.Run();
    EXPECT_EQ(d.Results().ResultRowCount, 6);
    EXPECT_EQ(d.host.RowsShown, (std::vector<std::int16_t>{1, 4}));
    // Moves the count straight to one free place, without norming the rows between. The next run
    // fills row 500 and is stopped after it, and the run after that adds nothing, so the list of
    // shown rows stays as it was.
    d.Results().ResultRowCount = 499;
    d.Run();
    EXPECT_EQ(d.Results().ResultRowCount, 500);
    EXPECT_EQ(d.host.RowsShown, (std::vector<std::int16_t>{1, 4, 500}));
    d.Run();
    EXPECT_EQ(d.host.RowsShown, (std::vector<std::int16_t>{1, 4, 500}));
}

// A window (n-1, n) uses the weight scores of both occasions but the height score of occasion n
// alone. A missing height therefore matters in the window where its occasion is the current one.
TEST(SequentialNorms, WeightOnHeightNeedsNoPreviousHeight) {
    {
        Dialog d;
        auto occ = Series(4);
        occ[1].zHeight = MissingValue; // only ever a previous height in windows (2,3)
        occ[0].zHeight = MissingValue;
        d.Load(norms::NormWhWindow, occ);
        d.Run();
        // Windows (1,2): current height 2 missing -> stops there.
        EXPECT_EQ(d.Results().ResultRowCount, 0);
        EXPECT_EQ(d.host.Warnings().size(), 1u);
    }
    {
        Dialog d;
        auto occ = Series(4);
        occ[0].zHeight = MissingValue; // the previous height of window (1,2) only
        d.Load(norms::NormWhWindow, occ);
        d.Run();
        EXPECT_TRUE(d.host.Warnings().empty());
        ASSERT_EQ(d.Results().ResultRowCount, 3);
        // The weight group holds both ages, the height group the current occasion only.
        const auto& row = d.Results().ResultValues[0];
        // Index 0 is the current occasion and index 1 the previous one, the reverse of the
        // oldest-first slots in Direct.
        EXPECT_EQ(row[norms::WhWeightAge0], occ[1].age);
        EXPECT_EQ(row[norms::WhWeightAge1], occ[0].age);
        EXPECT_EQ(row[norms::WhHeightAge0], occ[1].age);
        EXPECT_EQ(row[norms::WhHeightAge1], MissingValue);
        EXPECT_NE(row[norms::WhZc], MissingValue);
        EXPECT_EQ(row[norms::WhPctZc], engine::ZToPercentile(row[norms::WhZc]));
    }
}

TEST(SequentialNorms, The500thRowGoesInAndTheNextStopsTheRun) {
    Dialog d;
    d.Load(norms::NormHt1Window, Series(4));
    // Four occasions make three windows, but one place is left. Window (1,2) takes index 499 and
    // is labelled " 2", then window (2,3) meets the full table.
    d.Results().ResultRowCount = 499;
    d.Run();
    EXPECT_EQ(d.Results().ResultRowCount, 500);
    EXPECT_EQ(d.Results().ResultLabels[499], " 2");
    EXPECT_EQ(d.host.Warnings(),
              std::vector<std::string>{
                  "Maximum number of occasions exceeded.\nPlease delete as necessary and retry."});
    // The flag is back at 0 although this run was stopped, so the stop does not carry over into a
    // later run.
    EXPECT_EQ(d.ws.Flags.StopRun, 0);
}

TEST(SequentialNorms, ARefusedWindowEndsTheRunWithTheCheckersMessage) {
    Dialog d;
    auto occ = Series(4);
    // Window (1,2) is normed before the short interval in (2,3) is reached, which is why one row
    // remains.
    occ[2].age = occ[1].age + 0.1f; // an interval below 0.2 years
    d.Load(norms::NormHt1Window, occ);
    d.Run();
    EXPECT_EQ(d.Results().ResultRowCount, 1);
    ASSERT_EQ(d.host.Warnings().size(), 1u);
    // Looks for one word of the checker's message, so the rest of its wording may change without
    // breaking this test.
    EXPECT_NE(d.host.Warnings()[0].find("intervals"), std::string::npos);
}

TEST(SequentialNorms, ARunRefusesWhenTheShownIndividualChangedAfterLoad) {
    // Each change would otherwise norm stale scores: the other sex's, or another child's occasions.
    const std::vector<void (*)(norms::Workspace&)> changes = {
        [](norms::Workspace& ws) { ws.CurrentGender = engine::GenderFemale; },
        [](norms::Workspace& ws) {
            ws.Database.IndividualTable.IndId[3] = "K3";
            ws.Database.CurrentIndividual = 3;
        },
        [](norms::Workspace& ws) { ws.Database.IndividualTable.IndBirthDate[0] = "01/02/2001"; },
        [](norms::Workspace& ws) { ws.Current.CurrentOccasions[1][records::ColZHeight] = 1.5f; },
        [](norms::Workspace& ws) { ws.Current.CurrentOccasionCount = 2; },
    };
    // A new Dialog for each change, so every refusal is caused by that single difference.
    for (auto change : changes) {
        Dialog d;
        d.Load(norms::NormHt1Window, Series(4));
        change(d.ws);
        d.Run();
        EXPECT_EQ(d.host.Warnings(), std::vector<std::string>{norms::DataChangedSinceTakenMessage});
        EXPECT_EQ(d.Results().ResultRowCount, 0);
    }
    // The same data shown again is no change.
    Dialog d;
    d.Load(norms::NormHt1Window, Series(4));
    // The basis goes by content: showing equal data anew must not count as a change.
    ShowIndividual(d.ws, Series(4));
    d.Run();
    EXPECT_EQ(d.Results().ResultRowCount, 3);
}

TEST(SequentialNorms, AfterTheRawDataDeleteAllARunStopsAtTheMissingScores) {
    Dialog d;
    d.Load(norms::NormHt1Window, Series(4));
    // Empties the tables while d.rows still holds 4 from Load. The run thus gets past the check
    // for too few occasions, is not refused as changed data, and stops at the first window for
    // want of scores.
    d.ws.Work.Clear();
    d.ws.Current.Reset();
    d.ws.ActiveNormKind = engine::NormKindNone;
    d.Run();
    EXPECT_EQ(d.host.Warnings(),
              std::vector<std::string>{"There may exit missing values. Please try again."});
    EXPECT_EQ(d.Results().ResultRowCount, 0);
}

TEST(SequentialNorms, DeleteWorkRowClosesTheGap) {
    Dialog d;
    d.Load(norms::NormHt1Window, Series(3));
    d.grid.SetRow(1);
    d.grid.SetCol(0);
    d.grid.SetText(" 1*"); // texts move as they stand
    // The row argument is a grid row counted from 1, so row 1 is table index 0. Occasions 2 and 3
    // move up in the grid, labels and values alike, and the freed third place is blanked in all
    // three.
    norms::DeleteWorkRow(1, d.ws.Work.WorkLabels, d.ws.Work.WorkOccasions, d.rows, 2, d.grid);
    EXPECT_EQ(d.Cell(1, 0), " 2");
    EXPECT_EQ(d.Cell(1, 2), "93.00");
    EXPECT_EQ(d.Cell(2, 0), " 3");
    EXPECT_EQ(d.Cell(3, 0), "");
    EXPECT_EQ(d.Cell(3, 1), "");
    EXPECT_EQ(d.ws.Work.WorkLabels[0], " 2");
    EXPECT_EQ(d.ws.Work.WorkLabels[2], "");
    EXPECT_EQ(d.ws.Work.WorkOccasions[0][records::ColAge], 3.0f);
    EXPECT_EQ(d.ws.Work.WorkOccasions[2][records::ColAge], MissingValue);
    // The last row in use is only blanked; a row beyond the rows in use changes nothing.
    norms::DeleteWorkRow(2, d.ws.Work.WorkLabels, d.ws.Work.WorkOccasions, 2, 2, d.grid);
    EXPECT_EQ(d.Cell(1, 0), " 2");
    EXPECT_EQ(d.Cell(2, 0), "");
    norms::DeleteWorkRow(3, d.ws.Work.WorkLabels, d.ws.Work.WorkOccasions, 1, 2, d.grid);
    EXPECT_EQ(d.Cell(1, 0), " 2");
    // With no rows in use even row 1 lies beyond them, so its text must survive.
    norms::DeleteWorkRow(1, d.ws.Work.WorkLabels, d.ws.Work.WorkOccasions, 0, 2, d.grid);
    EXPECT_EQ(d.Cell(1, 0), " 2");
}

} // namespace
