/*
 * Checks that resetting a workspace unloads its open windows in a fixed order, empties its tables
 * and leaves the database and display settings alone. Dirty puts non-default values into a
 * workspace, ResetWorkspace runs, and ExpectEmpty compares the outcome field by field. The tests
 * register callbacks that log each unload, so the order and number of unloads can be checked too.
 * ExpectEmpty relies on values set by Dirty, so Dirty has to run first.
 */
#include "norms/reset_workspace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norms/workspace.h"

namespace {

using engine::MissingValue;
using norms::WindowId;

// A workspace in use: an individual shown, rows in every table, counters set.
void Dirty(norms::Workspace& ws) {
    ws.ActiveNormKind = engine::NormKindWeight;
    ws.CurrentGender = engine::GenderFemale;
    ws.DataChanged = 1;
    ws.DatabaseChanged = 1;
    ws.DatabaseName = "/tmp/kids.qav";
    ws.GraphAgeTo = 12.0f;
    ws.Centiles.CentileCount = 5;
    for (auto* t : {&ws.HeightResults, &ws.WeightResults, &ws.WhResults}) {
        t->ResultRowCount = 2;
        // Row 499 and column 9 are the last ones ExpectEmpty looks at, so a reset that stops short
        // of the end is noticed. Row 49 and column 6 do the same for the occasion tables below.
        t->ResultLabels[499] = " 3";
        t->ResultValues[499][9] = 1.0f;
    }
    ws.Current.CurrentOccasionCount = 3;
    ws.Current.CurrentLabels[49] = std::string(2, 'x');
    ws.Current.CurrentDates[49] = "01/01/2001";
    ws.Current.CurrentOccasions[49][6] = 4.0f;
    ws.Work.WorkLabels[49] = " 50";
    ws.Work.WorkOccasions[49][6] = 4.0f;
    ws.Cascades = {1, 2, 3, 4};
}

void ExpectEmpty(const norms::Workspace& ws) {
    EXPECT_EQ(ws.ActiveNormKind, 0);
    EXPECT_EQ(ws.CurrentGender, 0);
    EXPECT_EQ(ws.DataChanged, 0);
    EXPECT_EQ(ws.Current.CurrentOccasionCount, 0);
    EXPECT_EQ(ws.Cascades.DataChartCascade + ws.Cascades.HeightChartCascade + ws.Cascades.WeightChartCascade +
                  ws.Cascades.WhChartCascade,
              0);
    for (const auto* t : {&ws.HeightResults, &ws.WeightResults, &ws.WhResults}) {
        EXPECT_EQ(t->ResultRowCount, 0);
        for (int r = 0; r < 500; ++r) {
            EXPECT_EQ(t->ResultLabels[r], "");
            for (int c = 0; c < 10; ++c)
                EXPECT_EQ(t->ResultValues[r][c], MissingValue);
        }
    }
    for (int i = 0; i < 50; ++i) {
        // Current labels are not blank after a reset but numbered from 1 behind a space, " 1" to "
        // 50", while the work labels become empty strings.
        EXPECT_EQ(ws.Current.CurrentLabels[i], std::string(1, ' ').append(std::to_string(i + 1)));
        EXPECT_EQ(ws.Current.CurrentDates[i], "-9");
        EXPECT_EQ(ws.Work.WorkLabels[i], "");
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(ws.Current.CurrentOccasions[i][c], MissingValue);
            EXPECT_EQ(ws.Work.WorkOccasions[i][c], MissingValue);
        }
    }
    // Left alone: the database, the centile settings, the graph age range.
    EXPECT_EQ(ws.DatabaseChanged, 1);
    EXPECT_EQ(ws.DatabaseName, "/tmp/kids.qav");
    EXPECT_EQ(ws.GraphAgeTo, 12.0f);
    EXPECT_EQ(ws.Centiles.CentileCount, 5);
}

TEST(ResetWorkspace, WithNoWindowOpenOnlyEmptiesTheTables) {
    norms::Workspace ws;
    std::vector<int> unloaded;
    // Every window gets a callback but no open flag is set, so a single logged unload would mean
    // the flag was ignored.
    for (int w = 0; w < norms::WindowCount; ++w)
        ws.Windows.Register(static_cast<WindowId>(w), [&unloaded, w] { unloaded.push_back(w); });
    Dirty(ws);
    norms::ResetWorkspace(ws);
    EXPECT_TRUE(unloaded.empty());
    ExpectEmpty(ws);
}

TEST(ResetWorkspace, UnloadsTheOpenWindowsInItsOrder) {
    norms::Workspace ws;
    std::vector<std::string> unloaded;
    // Indexed by window number, so the names must stay in the order of the WindowId values.
    const char* names[] = {"frmData",    "frmHb",       "frmWb",       "frmWh",
                           "frmNormHt1", "frmNormHt2",  "frmNormWh",   "frmNormWt1",
                           "frmNormWt2", "frmSelectHt", "frmSelectWh", "frmSelectWt"};
    for (int w = 0; w < norms::WindowCount; ++w) {
        const auto id = static_cast<WindowId>(w);
        // The callback runs after this loop pass has ended, so id and w are captured by value; the
        // log and the workspace are shared by reference.
        ws.Windows.Register(id, [&, id, w] {
            unloaded.push_back(names[w]);
            ws.Windows.Open(id) = 0;
            // Like a window whose unload closes another window: that one is not unloaded twice.
            if (id == norms::HeightResultsWindow && ws.Windows.Open(norms::WeightResultsWindow) == 1) {
                unloaded.push_back("frmWb by frmHb");
                ws.Windows.Open(norms::WeightResultsWindow) = 0;
            }
        });
    }
    Dirty(ws);
    // The flags are set in a shuffled order, so the expected list can only come from the order
    // that the reset itself follows.
    for (WindowId id :
         {norms::SelectWtWindow, norms::NormWhWindow, norms::DataWindow, norms::WeightResultsWindow,
          norms::HeightResultsWindow, norms::NormWt1Window, norms::SelectWhWindow})
        ws.Windows.Open(id) = 1;
    ws.Windows.Open(norms::NormHt1Window) = 2; // only a flag of 1 means loaded
    norms::ResetWorkspace(ws);
    // Seven windows had a flag of 1 and seven entries result. The weight results appear only as
    // closed by the height results, and frmNormHt1 is absent because its flag was 2.
    const std::vector<std::string> want = {"frmData",    "frmHb",       "frmWb by frmHb", "frmNormWh",
                                           "frmNormWt1", "frmSelectWh", "frmSelectWt"};
    EXPECT_EQ(unloaded, want);
    ExpectEmpty(ws);
}

} // namespace
