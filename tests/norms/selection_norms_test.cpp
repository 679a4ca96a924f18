/*
 * Drives the height, weight and weight-on-height selection dialogs through their functions, with
 * in-memory grids and a fake host in place of windows. A raw-data click becomes ws.Pick, a
 * placement copies the picked occasion into a slot of ws.Work and its texts into a grid, and a Run
 * checks the slots, builds ws.Request from them and adds a row to the dialog's result table.
 * Predictor grid rows 1 to 3 map to work slots 0 to 2, and the response sits in slot 3. A pick
 * must be armed before the click that places it, and the slots filled before a Run can use them.
 */
#include "norms/selection_norms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norm_dialogs_helper.h"
#include "norms/result_table.h"
#include "platform/memory_grid.h"
#include "platform/text.h"

namespace {

using engine::MissingValue;
using norms::PickHeight;
using norms::PickNone;
using norms::PickWeight;
using testing_norms::FakeHost;
using testing_norms::Series;
using testing_norms::ShowIndividual;

// An open selection dialog over a boy of 12 occasions at ages 2, 3, ... 13.
struct Dialog {
    norms::Workspace ws;
    FakeHost host;
    // Must stay declared before pred: members are initialised in declaration order, and the
    // constructor reads pred's column count through def.
    const norms::SelectionNormDef* def;
    // Row 0 holds the headers in both grids, which leaves one row for the response here and three
    // rows for predictors in pred.
    platform::MemoryGrid resp{2, 3};
    platform::MemoryGrid pred;
    norms::SelectionState state;

    explicit Dialog(norms::WindowId w, int occasions = 12)
        : def(norms::FindSelectionNorm(w)), pred(4, static_cast<std::int16_t>(def->PredictorCols)) {
        // The literal texts expected in the tests rest on this series: occasion 3 is age 4, height
        // 100 and weight 16, occasion 4 is age 5 and height 107, and occasion 6 has weight 22.
        ShowIndividual(ws, Series(occasions));
        ws.ActiveNormKind = def->Kind;
        norms::InitSelectionGrids(*def, ws.Work, resp, pred);
    }
    // A click on a raw-data cell of occasion `occasion` (from 1) as the raw-data window publishes it.
    void Pick(int occasion, norms::PickType kind) {
        // Occasions count from 1 in the tests and in the labels, but the rows of CurrentOccasions
        // count from 0.
        const auto& o = ws.Current.CurrentOccasions[static_cast<std::size_t>(occasion - 1)];
        norms::PickedMeasurement p;
        // The text is rounded to at most three decimals, so a stored age of 4.12345 is published
        // as 4.123 and the exact age cannot be recovered from the pick's text.
        p.PickAgeText = text::Format(o[records::ColAge], "##0.00#");
        p.PickLabel = ws.Current.CurrentLabels[static_cast<std::size_t>(occasion - 1)];
        p.PickKind = kind;
        // Only the text and score of the clicked kind are filled in; those of the other kind keep
        // their defaults.
        if (kind == PickHeight) {
            p.PickHeightText = text::Format(o[records::ColHeight], "##0.00#");
            p.PickHeightZ = o[records::ColZHeight];
        } else {
            p.PickWeightText = text::Format(o[records::ColWeight], "##0.00#");
            p.PickWeightZ = o[records::ColZWeight];
        }
        // Replaces the whole previous pick, so nothing of an earlier click that was left armed
        // survives into this one.
        ws.Pick = p;
    }
    // Column 2 is the measurement column, the usual target; the response has a single data row, so
    // the row is fixed at 1.
    void ClickResponse(int col = 2) {
        resp.SetRow(1);
        resp.SetCol(static_cast<std::int16_t>(col));
        norms::PlaceResponse(*def, ws, state, resp);
    }
    // Moves the grid's current cell first because PlacePredictor is given no row or column and can
    // only take the target from the grid.
    void ClickPredictor(int row, int col) {
        pred.SetRow(static_cast<std::int16_t>(row));
        pred.SetCol(static_cast<std::int16_t>(col));
        norms::PlacePredictor(*def, ws, state, pred);
    }
    // The response, then predictors (grid row, column, occasion, kind).
    void Place(int responseOccasion, std::vector<std::array<int, 4>> predictors) {
        // The response goes first, and a fresh pick comes before each click. That matters in the
        // weight-on-height dialog, whose response placement leaves its pick armed: the next Pick
        // overwrites it before a predictor is clicked.
        Pick(responseOccasion, def->ResponsePick);
        ClickResponse();
        for (const auto& p : predictors) {
            Pick(p[2], static_cast<norms::PickType>(p[3]));
            ClickPredictor(p[0], p[1]);
        }
    }
    // Sets the focus and that grid's current cell, the two things the deletion goes by. With
    // FocusNone the position lands in the predictor grid, and the expected outcome is a message.
    void DeleteCell(norms::LastFocused focus, int row, int col) {
        state.LastFocusedGrid = focus;
        (focus == norms::FocusResponse ? resp : pred).SetRow(static_cast<std::int16_t>(row));
        (focus == norms::FocusResponse ? resp : pred).SetCol(static_cast<std::int16_t>(col));
        norms::DeleteSelectionCell(*def, ws.Work, state, resp, pred, host);
    }
    // The one fake host fills both host parameters, so warnings, shown windows and hourglass
    // changes end up in one record. The response grid is not passed: a Run takes the response from
    // ws.Work.
    void Run() { norms::RunSelectionNorm(*def, ws, state, pred, host, host); }
    // Reading a cell means making it current, so the old position is put back afterwards;
    // otherwise the checks on Row() and Col() would see this helper's moves instead of the
    // dialog's.
    std::string Cell(platform::MemoryGrid& g, int r, int c) {
        const auto row = g.Row(), col = g.Col();
        g.SetRow(static_cast<std::int16_t>(r));
        g.SetCol(static_cast<std::int16_t>(c));
        std::string t = g.Text();
        g.SetRow(row);
        g.SetCol(col);
        return t;
    }
    // Reads the first NormSelectionCount entries and no further, since the label array may be
    // longer than the current request.
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (int i = 0; i < ws.Request.NormSelectionCount; ++i)
            out.push_back(ws.Request.NormSelectionLabels[static_cast<std::size_t>(i)]);
        return out;
    }
    norms::ResultTable& Results() { return norms::ResultsOf(ws, def->Results); }
    float Z(int occasion, int col) {
        return ws.Current.CurrentOccasions[static_cast<std::size_t>(occasion - 1)][col];
    }
};

// Plain ints, because the kind travels as the fourth number of a predictor entry; it is cast back
// to PickType where the pick is made.
constexpr int H = PickHeight;
constexpr int W = PickWeight;

TEST(SelectionNorms, InitgrdWritesTheHeadersAndEmptiesTheSlots) {
    Dialog d(norms::SelectWhWindow);
    EXPECT_EQ(d.Cell(d.resp, 0, 2), "Weight");
    EXPECT_EQ(d.Cell(d.pred, 0, 2), "Height");
    EXPECT_EQ(d.Cell(d.pred, 0, 3), "Weight");
    EXPECT_EQ(d.resp.Row(), 1);
    EXPECT_EQ(d.resp.Col(), 1);
    // The predictor grid starts on its header row, unlike the response grid, which starts on its
    // data row.
    EXPECT_EQ(d.pred.Row(), 0);
    Dialog ht(norms::SelectHtWindow);
    EXPECT_EQ(ht.Cell(ht.pred, 0, 2), "Height");
    // Occasion, age and one measurement; the weight-on-height grid has a further column for the
    // weight.
    EXPECT_EQ(ht.pred.Cols(), 3);
}

TEST(SelectionNorms, PlacementShowsTheMeasurementAndPutsTheCellBack) {
    Dialog d(norms::SelectHtWindow);
    d.Pick(4, PickHeight);
    d.ClickResponse(1); // the Age cell places too
    EXPECT_EQ(d.Cell(d.resp, 1, 0), " 4");
    EXPECT_EQ(d.Cell(d.resp, 1, 1), "5.00");
    EXPECT_EQ(d.Cell(d.resp, 1, 2), "107.00");
    // The placement writes several cells of the row, yet the current cell must end up where the
    // user clicked, here the Age column.
    EXPECT_EQ(d.resp.Col(), 1);
    // Slot 3 is the response's, whichever occasion was picked; that this is also occasion 4's row
    // index is a coincidence.
    EXPECT_EQ(d.ws.Work.WorkOccasions[3][records::ColAge], 5.0f);
    EXPECT_EQ(d.ws.Work.WorkOccasions[3][records::ColZHeight], d.Z(4, records::ColZHeight));
    EXPECT_EQ(d.ws.Pick.PickKind, PickNone); // consumed
    d.Pick(2, PickHeight);
    d.ClickPredictor(1, 1); // only the measurement column of a predictor row takes it
    EXPECT_EQ(d.Cell(d.pred, 1, 0), "");
    d.ClickPredictor(1, 2); // the pick stayed armed
    EXPECT_EQ(d.Cell(d.pred, 1, 2), "93.00");
    EXPECT_EQ(d.pred.Row(), 1);
    EXPECT_EQ(d.pred.Col(), 2);
}

TEST(SelectionNorms, NothingIsPlacedWithoutAPickOfTheRightKind) {
    Dialog d(norms::SelectHtWindow);
    d.ws.Pick = {}; // an Age cell was clicked last
    d.ClickResponse();
    EXPECT_EQ(d.Cell(d.resp, 1, 0), "");
    // A pick is armed this time, but it is a weight and the height dialog's response takes only
    // heights.
    d.Pick(3, PickWeight);
    d.ClickResponse();
    EXPECT_EQ(d.Cell(d.resp, 1, 0), "");
    // An empty measurement cell: its text is not a number; the predictor click still disarms the pick.
    d.Pick(3, PickHeight);
    d.ws.Pick.PickHeightText = "";
    d.ClickPredictor(2, 2);
    EXPECT_EQ(d.Cell(d.pred, 2, 0), "");
    EXPECT_EQ(d.ws.Pick.PickKind, PickNone);
}

// A pick holds texts and a label, not a link to the data, so a placement has to compare it with
// what its occasion holds now. In each case occasion 3 was picked at age 4 and height 100.
TEST(SelectionNorms, APickIsDroppedWhenItsOccasionNoLongerHoldsIt) {
    // Another individual shown, the rows sorted, a row deleted: each between the click and the placement.
    const std::vector<void (*)(norms::Workspace&)> changes = {
        [](norms::Workspace& ws) {
            auto other = Series(12);
            // The ages stay the same and only the heights move, so occasion 3 now reads 101.5:
            // comparing the age alone would let the old pick through.
            for (auto& o : other)
                o.height += 1.5f;
            ShowIndividual(ws, other);
        },
        [](norms::Workspace& ws) {
            // Occasion 3 now holds what occasion 6 held, age 7 instead of 4, while the labels stay
            // where they were.
            std::swap(ws.Current.CurrentOccasions[2], ws.Current.CurrentOccasions[5]);
        },
        [](norms::Workspace& ws) {
            // Moves occasions 4 to 12 up by one, so that occasion 3 now holds age 5 and height
            // 107; the last row is then blanked and the count lowered to match.
            for (int r = 2; r < 11; ++r)
                ws.Current.CurrentOccasions[r] = ws.Current.CurrentOccasions[r + 1];
            ws.Current.CurrentOccasions[11].fill(MissingValue);
            ws.Current.CurrentOccasionCount = 11;
        },
    };
    for (auto change : changes) {
        Dialog d(norms::SelectHtWindow);
        d.Pick(3, PickHeight);
        change(d.ws);
        d.ClickResponse();
        EXPECT_EQ(d.Cell(d.resp, 1, 0), "");
        EXPECT_EQ(d.ws.Work.WorkLabels[3], "");
        // A stale pick is used up as well as refused, so a second click cannot place it either.
        EXPECT_EQ(d.ws.Pick.PickKind, PickNone);
    }
}

TEST(SelectionNorms, AClickThatPlacesNothingLeavesThePickArmed) {
    struct Case {
        norms::WindowId window;
        int kind;
        std::vector<int> idle; // predictor-row columns that take nothing of this kind
        int takes;
    };
    // In the weight-on-height dialog the two kinds go to different columns, heights to 2 and
    // weights to 3, so each kind's own column is idle for the other.
    const std::vector<Case> cases = {
        {norms::SelectHtWindow, H, {0, 1}, 2},
        {norms::SelectWtWindow, W, {0, 1}, 2},
        {norms::SelectWhWindow, H, {0, 1, 3}, 2},
        {norms::SelectWhWindow, W, {0, 1, 2}, 3},
    };
    for (const Case& c : cases) {
        Dialog d(c.window);
        d.Pick(4, static_cast<norms::PickType>(c.kind));
        for (int col : c.idle) {
            d.ClickPredictor(1, col);
            // Slot 0 belongs to grid row 1, the row clicked; it must stay empty until the column
            // that takes this kind is clicked.
            EXPECT_EQ(d.ws.Work.WorkLabels[0], "") << col;
        }
        d.ClickPredictor(2, 0); // and the header row's
        d.ClickPredictor(1, c.takes);
        EXPECT_EQ(d.Cell(d.pred, 1, 0), " 4");
        EXPECT_EQ(d.ws.Pick.PickKind, PickNone); // placed, it is used up
    }
    // A weight clicked on the height dialog's response waits for a dialog that takes it.
    Dialog ht(norms::SelectHtWindow);
    ht.Pick(4, PickWeight);
    ht.ClickResponse();
    EXPECT_EQ(ht.ws.Work.WorkLabels[3], "");
    EXPECT_EQ(ht.ws.Pick.PickKind, PickWeight);
}

TEST(SelectionNorms, TheSlotsTakeTheStoredAgeOfTheOccasion) {
    // The age cell shows three decimals; the request carries the age the sequential dialogs pass.
    Dialog d(norms::SelectWhWindow);
    // Row 2 is occasion 3 and row 5 is occasion 6. Both ages have more decimals than the cell
    // shows, so a request built from the cell texts would carry 4.123 and 7.988 and fail the exact
    // comparisons below.
    d.ws.Current.CurrentOccasions[2][records::ColAge] = 4.12345f;
    d.ws.Current.CurrentOccasions[5][records::ColAge] = 7.98765f;
    d.Place(6, {{1, 2, 3, H}});
    EXPECT_EQ(d.Cell(d.pred, 1, 1), "4.123");
    EXPECT_EQ(d.Cell(d.resp, 1, 1), "7.988");
    d.Run();
    EXPECT_TRUE(d.host.Warnings().empty());
    EXPECT_EQ(d.ws.Request.NormSelection[0][engine::SelAge], 4.12345f);
    EXPECT_EQ(d.ws.Request.NormSelection[1][engine::SelAge], 7.98765f);
}

// Several cases would also fail a later check: a predictor without a response, or occasion 4's
// height as both response and predictor. The single expected warning shows that the missing-value
// check comes before those.
TEST(SelectionNorms, AMissingValuePlacedIsRefusedBeforeEveryOtherCheck) {
    struct Case {
        const char* what;
        norms::WindowId window;
        int missingOccasion;
        int missingColumn; // of CurrentOccasions: the age, or the SD score (its measurement then -9 too)
        int response;      // 0: none placed
        std::vector<std::array<int, 4>> predictors;
    };
    const std::vector<Case> cases = {
        {"a weight predictor beside a height",
         norms::SelectWhWindow,
         3,
         records::ColZWeight,
         6,
         {{1, 3, 3, W}, {2, 2, 4, H}}},
        {"a weight in the row of its occasion's height",
         norms::SelectWhWindow,
         3,
         records::ColZWeight,
         6,
         {{1, 2, 3, H}, {1, 3, 3, W}}},
        {"the response weight beside its own height",
         norms::SelectWhWindow,
         5,
         records::ColZWeight,
         5,
         {{1, 2, 5, H}}},
        {"the response's age", norms::SelectHtWindow, 5, records::ColAge, 5, {{1, 2, 2, H}}},
        {"a predictor's age", norms::SelectWhWindow, 2, records::ColAge, 5, {{1, 2, 2, H}}},
        {"a predictor with no response", norms::SelectWtWindow, 3, records::ColZWeight, 0, {{1, 2, 3, W}}},
        {"the same missing height twice", norms::SelectHtWindow, 4, records::ColZHeight, 4, {{1, 2, 4, H}}},
    };
    for (const Case& c : cases) {
        Dialog d(c.window);
        auto& occ = d.ws.Current.CurrentOccasions[static_cast<std::size_t>(c.missingOccasion - 1)];
        // Set before anything is picked, so the pick and the slot both carry the missing value and
        // the pick still agrees with its occasion.
        occ[static_cast<std::size_t>(c.missingColumn)] = MissingValue;
        if (c.missingColumn == records::ColZWeight)
            occ[records::ColWeight] = MissingValue; // typed as -9
        if (c.missingColumn == records::ColZHeight)
            occ[records::ColHeight] = MissingValue;
        if (c.response) {
            d.Place(c.response, c.predictors);
        } else {
            for (const auto& p : c.predictors) {
                d.Pick(p[2], static_cast<norms::PickType>(p[3]));
                d.ClickPredictor(p[0], p[1]);
            }
        }
        // Makes sure the missing value really reached its grid; if the placement had been refused,
        // the Run would be judging an empty selection instead.
        EXPECT_EQ(d.Cell(c.response ? d.resp : d.pred, 1, 0).empty(), false) << c.what;
        d.Run();
        EXPECT_EQ(d.host.Warnings(), std::vector<std::string>{"Please do not select missing value(s)."})
            << c.what;
        EXPECT_EQ(d.host.Shown, 0) << c.what;
        EXPECT_EQ(d.Results().ResultRowCount, 0) << c.what;
    }
}

// Here the response placement does not use the pick up, unlike in the height dialog, so one
// raw-data click can fill both the response and a predictor weight. The Run then has to catch the
// duplicate.
TEST(SelectionNorms, WeightOnHeightResponsePlacementLeavesThePickArmed) {
    Dialog d(norms::SelectWhWindow);
    d.Pick(5, PickWeight);
    d.ClickResponse();
    EXPECT_EQ(d.ws.Pick.PickKind, PickWeight);
    d.ClickPredictor(1, 3); // the same weight as a predictor
    EXPECT_EQ(d.Cell(d.pred, 1, 3), "20.00");
    d.Run();
    EXPECT_EQ(d.host.Warnings(),
              std::vector<std::string>{"One predictor is the same as the response. Please try again!"});
}

TEST(SelectionNorms, WeightOnHeightRowsHoldOneOccasion) {
    Dialog d(norms::SelectWhWindow);
    d.Place(6, {{1, 2, 3, H}, {1, 3, 3, W}});
    EXPECT_EQ(d.Cell(d.pred, 1, 2), "100.00");
    EXPECT_EQ(d.Cell(d.pred, 1, 3), "16.00");
    // A weight of another occasion takes the row over and its height goes.
    d.Pick(4, PickWeight);
    // Row 1 held height and weight of occasion 3. One label and one age serve the whole row, so
    // keeping the old height beside occasion 4's weight would mix two occasions.
    d.ClickPredictor(1, 3);
    EXPECT_EQ(d.Cell(d.pred, 1, 0), " 4");
    EXPECT_EQ(d.Cell(d.pred, 1, 1), "5.00");
    EXPECT_EQ(d.Cell(d.pred, 1, 2), "");
    EXPECT_EQ(d.ws.Work.WorkOccasions[0][records::ColZHeight], MissingValue);
    EXPECT_EQ(d.ws.Work.WorkOccasions[0][records::ColZWeight], d.Z(4, records::ColZWeight));
}

// The request has one entry per occasion, not per slot: height and weight of the same occasion
// share an entry, and entries run in order of occasion. In the last case row 1 holds occasion 9
// and row 3 occasion 2, yet 2 comes out first.
TEST(SelectionNorms, WeightOnHeightRequestsMergeOccasionsAndKeepTheirOrder) {
    struct Case {
        std::vector<std::array<int, 4>> predictors; // row, column, occasion, kind
        int response;
        std::vector<std::string> labels;
        std::vector<std::array<bool, 2>> scores; // height, weight present per entry
    };
    const std::vector<Case> cases = {
        // The response's own height alone: one entry with both scores.
        {{{1, 2, 6, H}}, 6, {" 6"}, {{true, true}}},
        // A height and a weight of occasion 3 in two rows: one entry.
        {{{1, 2, 3, H}, {2, 3, 3, W}}, 6, {" 3", " 6"}, {{true, true}, {false, true}}},
        {{{1, 3, 9, W}, {3, 2, 2, H}}, 12, {" 2", " 9", "12"}, {{true, false}, {false, true}, {false, true}}},
    };
    for (const Case& c : cases) {
        Dialog d(norms::SelectWhWindow);
        d.Place(c.response, c.predictors);
        d.Run();
        EXPECT_TRUE(d.host.Warnings().empty()) << d.host.Warnings().front();
        std::vector<std::string> want = c.labels;
        // Labels have a leading space whatever their number of digits, so occasion 12 is expected
        // with one, although the case table writes it without.
        if (want.back() == "12")
            want.back() = " 12";
        EXPECT_EQ(d.Labels(), want);
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            EXPECT_EQ(d.ws.Request.NormSelection[i][engine::SelZHeight] != MissingValue, c.scores[i][0]) << i;
            EXPECT_EQ(d.ws.Request.NormSelection[i][engine::SelZWeight] != MissingValue, c.scores[i][1]) << i;
            // The request carries the height as an SD score; the measured height stays marked
            // missing even where a height was placed.
            EXPECT_EQ(d.ws.Request.NormSelection[i][engine::SelHeight], MissingValue);
        }
        EXPECT_EQ(d.Results().ResultRowCount, 1);
        // The result row is labelled with the response's occasion, which is the last entry of the
        // request.
        EXPECT_EQ(d.Results().ResultLabels[0], want.back());
    }
}

// Each case expects exactly one message, so a Run stops at the first check that fails. With
// neither response nor predictors in the weight dialog, the response message wins.
TEST(SelectionNorms, RunChecksInOrder) {
    struct Case {
        norms::WindowId window;
        int response; // 0: none placed
        std::vector<std::array<int, 4>> predictors;
        std::string message;
    };
    // Occasion numbers stand for ages one higher: response 5 with predictor 7 means age 6 against
    // age 8, which the age check refuses. The wording differs between dialogs, so each text is
    // matched in full.
    const std::vector<Case> cases = {
        {norms::SelectWhWindow,
         0,
         {{1, 2, 2, H}},
         "You must select one weight measurement for response value."},
        {norms::SelectWhWindow,
         5,
         {},
         "You must select at least one height and/or weight measurements as predictors."},
        {norms::SelectWhWindow,
         8,
         {{1, 2, 3, H}, {3, 2, 3, H}},
         "Two predictors are the same. Please try again!"},
        {norms::SelectWhWindow,
         5,
         {{1, 3, 7, W}},
         "The age associated with the response must be greater than or equal to those of the predictors."},
        {norms::SelectWhWindow,
         5,
         {{1, 3, 2, W}, {2, 3, 7, W}},
         "The age associated with the response must be greater than or equal to those of the predictors."},
        {norms::SelectHtWindow, 0, {{1, 2, 2, H}}, "You must select one height measurement as response."},
        {norms::SelectHtWindow, 5, {}, "You must select only height measurement(s) as predictors."},
        {norms::SelectHtWindow,
         5,
         {{1, 2, 5, H}},
         "One predictor is the same as the response. Please try again!"},
        {norms::SelectHtWindow,
         5,
         {{1, 2, 2, H}, {2, 2, 2, H}},
         "Two predictors are the same. Please try again!"},
        {norms::SelectHtWindow,
         5,
         {{2, 2, 7, H}},
         "The age associated with the response must be greater than those of predictors."},
        {norms::SelectWtWindow, 0, {}, "You must select one weight measurement as response."},
        {norms::SelectWtWindow, 5, {}, "You must select weight measurement(s) as predictors."},
        {norms::SelectWtWindow,
         5,
         {{2, 2, 7, W}},
         "The age associated with the response must be greater than those of the predictors."},
    };
    for (const Case& c : cases) {
        Dialog d(c.window);
        if (c.response)
            d.Place(c.response, c.predictors);
        else
            for (const auto& p : c.predictors) {
                d.Pick(p[2], static_cast<norms::PickType>(p[3]));
                d.ClickPredictor(p[0], p[1]);
            }
        d.Run();
        EXPECT_EQ(d.host.Warnings(), std::vector<std::string>{c.message}) << c.message;
        EXPECT_EQ(d.host.Shown, 0);
        // Even a refused Run leaves the predictor grid on its occasion column, which decides what
        // a following cell deletion removes.
        EXPECT_EQ(d.pred.Col(), 0);
    }
}

TEST(SelectionNorms, HeightPredictorsGoInOrderOfOccasion) {
    Dialog d(norms::SelectHtWindow);
    // Occasion 8 is placed before occasion 2 but comes after it in the request, with the response
    // last.
    d.Place(10, {{3, 2, 8, H}, {1, 2, 2, H}});
    d.Run();
    EXPECT_EQ(d.Labels(), (std::vector<std::string>{" 2", " 8", " 10"}));
    EXPECT_EQ(d.ws.Request.NormSelection[0][engine::SelAge], 3.0f);
    EXPECT_EQ(d.ws.Request.NormSelection[2][engine::SelZHeight], d.Z(10, records::ColZHeight));
    EXPECT_EQ(d.Results().ResultRowCount, 1);
    const auto& row = d.Results().ResultValues[0];
    EXPECT_EQ(row[norms::ResFinalAge], 11.0f);
    // The result row lists the predictors from the latest back, the reverse of the request: age 9
    // of occasion 8 first, then age 3 of occasion 2.
    EXPECT_EQ(row[norms::ResEarlierAge1], 9.0f);
    EXPECT_EQ(row[norms::ResEarlierAge2], 3.0f);
    EXPECT_EQ(row[norms::ResPctZc], engine::ZToPercentile(row[norms::ResZc]));
    EXPECT_FALSE(d.host.HourglassOn());
}

// Each Run's row goes below the earlier ones and is brought into view; a refused Run shows nothing.
TEST(SelectionNorms, EachRunBringsItsRowIntoView) {
    Dialog d(norms::SelectHtWindow);
    d.Place(10, {{1, 2, 2, H}});
    d.Run();
    d.Run();
    EXPECT_EQ(d.Results().ResultRowCount, 2);
    // Result rows are shown by their number from 1, so the second Run brings row 2 into view.
    EXPECT_EQ(d.host.RowsShown, (std::vector<std::int16_t>{1, 2}));
    d.ws.Current.CurrentOccasions[1][records::ColAge] = 11.0f; // the predictor now at the response's age
    // Placed again after the edit, so that the slots hold occasion 2 with its new age of 11, equal
    // to that of occasion 10.
    d.Place(10, {{1, 2, 2, H}});
    d.Run();
    EXPECT_EQ(d.host.Warnings().size(), 1u);
    EXPECT_EQ(d.host.RowsShown, (std::vector<std::int16_t>{1, 2}));
}

// The dialog's own age check refuses only predictors later than the response. An equal age, here 5
// on both sides, passes it and is refused afterwards by the check on the intervals between
// occasions.
TEST(SelectionNorms, APredictorOfTheResponsesAgeIsLeftToTheOccasionCheck) {
    Dialog d(norms::SelectHtWindow);
    d.ws.Current.CurrentOccasions[1][records::ColAge] = 5.0f; // occasion 2 at the age of occasion 4
    d.Place(4, {{1, 2, 2, H}});
    d.Run();
    ASSERT_EQ(d.host.Warnings().size(), 1u);
    EXPECT_NE(d.host.Warnings()[0].find("intervals"), std::string::npos);
    EXPECT_EQ(d.host.Shown, 1); // the window opens before the check
    // This warning comes up while the hourglass is on, so the refusal path has to switch it off
    // again, as the next line checks.
    EXPECT_EQ(d.host.WarnedUnderHourglass, std::vector<bool>{true});
    EXPECT_FALSE(d.host.HourglassOn());
    EXPECT_EQ(d.Results().ResultRowCount, 0);
}

TEST(SelectionNorms, EachDialogRunsWithItsOwnKind) {
    // The raw-data window's Delete All sets ActiveNormKind to 0 while the dialog stays open; the dialog's
    // own kind still reaches the check and the engine.
    for (norms::WindowId w : {norms::SelectHtWindow, norms::SelectWtWindow, norms::SelectWhWindow}) {
        Dialog d(w);
        // frmSelectWh needs a height among its predictors.
        const int kind = d.def->WeightOnHeight ? PickHeight : d.def->ResponsePick;
        // The same entry fits all three dialogs: column 2 is the height column in the
        // weight-on-height dialog and the only measurement column in the other two.
        d.Place(6, {{1, 2, 3, kind}});
        d.ws.ActiveNormKind = engine::NormKindNone;
        d.Run();
        EXPECT_TRUE(d.host.Warnings().empty()) << d.host.Warnings().front();
        ASSERT_EQ(d.Results().ResultRowCount, 1);
        if (w == norms::SelectWhWindow) { // ages are written only for the weight-on-height kind
            EXPECT_EQ(d.Results().ResultValues[0][norms::WhHeightAge1], 4.0f);
        }
    }
}

TEST(SelectionNorms, ARunRefusesWhenTheIndividualChangedAfterThePlacement) {
    Dialog d(norms::SelectHtWindow);
    d.Place(6, {{1, 2, 3, H}});
    // The occasions are untouched; a change of gender alone is enough to make the placed slots out
    // of date.
    d.ws.CurrentGender = engine::GenderFemale;
    d.Run();
    EXPECT_EQ(d.host.Warnings(), std::vector<std::string>{norms::DataChangedSinceTakenMessage});
    EXPECT_EQ(d.host.Shown, 0);
    // Emptied and placed anew, the slots are taken from what is shown now.
    norms::DeleteAllSelections(*d.def, d.ws.Work, d.resp, d.pred);
    // Forgets the first refusal, so that the empty warning list below speaks for the second Run
    // alone.
    d.host.Clear();
    d.Place(6, {{1, 2, 3, H}});
    d.Run();
    EXPECT_TRUE(d.host.Warnings().empty());
    EXPECT_EQ(d.Results().ResultRowCount, 1);
}

TEST(SelectionNorms, DeleteCellByTheGridLastFocused) {
    {
        Dialog d(norms::SelectWhWindow);
        // No grid has had the focus yet, so there is no cell to delete and the user gets a
        // message.
        d.DeleteCell(norms::FocusNone, 1, 1);
        EXPECT_EQ(d.host.Warnings(), std::vector<std::string>{norms::DeleteCellMessage});
    }
    {
        Dialog d(norms::SelectWhWindow);
        d.Place(6, {{1, 2, 3, H}, {1, 3, 3, W}, {2, 3, 4, W}});
        d.DeleteCell(norms::FocusPredictors, 1, 2); // a height beside a weight: only the height
        EXPECT_EQ(d.Cell(d.pred, 1, 2), "");
        EXPECT_EQ(d.Cell(d.pred, 1, 3), "16.00");
        EXPECT_EQ(d.ws.Work.WorkLabels[0], " 3");
        EXPECT_EQ(d.ws.Work.WorkOccasions[0][records::ColZHeight], MissingValue);
        d.DeleteCell(norms::FocusPredictors, 2, 3); // a weight alone: the whole row
        EXPECT_EQ(d.Cell(d.pred, 2, 0), "");
        EXPECT_EQ(d.ws.Work.WorkLabels[1], "");
        // The response holds a single measurement, so deleting from its occasion column empties
        // the whole slot, measurement included.
        d.DeleteCell(norms::FocusResponse, 1, 0);
        EXPECT_EQ(d.Cell(d.resp, 1, 2), "");
        EXPECT_EQ(d.ws.Work.WorkLabels[3], "");
    }
    {
        // A weight emptied beside its height leaves a row that holds the height alone.
        Dialog d(norms::SelectWhWindow);
        d.Place(6, {{1, 2, 3, H}, {1, 3, 3, W}});
        d.DeleteCell(norms::FocusPredictors, 1, 3);
        EXPECT_EQ(d.Cell(d.pred, 1, 2), "100.00");
        EXPECT_EQ(d.Cell(d.pred, 1, 3), "");
        d.Run();
        EXPECT_TRUE(d.host.Warnings().empty()) << d.host.Warnings().front();
        EXPECT_EQ(d.Results().ResultRowCount, 1);
    }
    {
        // The occasion column current (as after a Run) removes the slot with its cells.
        Dialog d(norms::SelectWhWindow);
        d.Place(6, {{1, 2, 3, H}, {2, 3, 4, W}});
        d.Run();
        d.DeleteCell(norms::FocusPredictors, 1, 0);
        EXPECT_EQ(d.Cell(d.pred, 1, 0), "");
        EXPECT_EQ(d.Cell(d.pred, 1, 2), "");
        EXPECT_EQ(d.ws.Work.WorkLabels[0], "");
        d.Run();
        EXPECT_EQ(d.ws.Request.NormSelectionCount, 2);
        // Slot 0 is now empty and slot 1 still holds occasion 4; the Run skips the gap and builds
        // the request anew from the remaining predictor and the response.
        EXPECT_EQ(d.Labels(), (std::vector<std::string>{" 4", " 6"}));
    }
    {
        Dialog d(norms::SelectHtWindow);
        d.Place(6, {{1, 2, 3, H}});
        d.Run();
        // The Run has left column 0 current here too, so the whole predictor goes in a dialog with
        // one measurement column as well.
        d.DeleteCell(norms::FocusPredictors, 1, 0);
        EXPECT_EQ(d.Cell(d.pred, 1, 2), "");
        EXPECT_EQ(d.ws.Work.WorkLabels[0], "");
    }
}

TEST(SelectionNorms, DeleteAllAndAnEmptiedWorkTable) {
    Dialog d(norms::SelectWtWindow);
    d.Place(6, {{1, 2, 3, W}, {3, 2, 4, W}});
    // Rows 1 and 3 are filled and row 2 is not, so the clearing has to reach past an empty slot.
    norms::DeleteAllSelections(*d.def, d.ws.Work, d.resp, d.pred);
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(d.Cell(d.pred, r, c), "");
    EXPECT_EQ(d.Cell(d.resp, 1, 2), "");
    EXPECT_EQ(d.pred.Row(), 1);
    EXPECT_EQ(d.ws.Work.WorkLabels[2], "");
    // The raw-data window's Delete All empties the table while the grids keep their texts.
    Dialog e(norms::SelectWtWindow);
    e.Place(6, {{1, 2, 3, W}});
    // Empties the slots behind the grids' backs. The response cell still reads 22.00, but a Run
    // goes by the work table and reports that no response was selected.
    e.ws.Work.Clear();
    e.Run();
    EXPECT_EQ(e.Cell(e.resp, 1, 2), "22.00");
    EXPECT_EQ(e.host.Warnings(),
              std::vector<std::string>{"You must select one weight measurement as response."});
}

} // namespace
