/*
 * Feeds small hand-made requests to the engine's occasion checks and compares what comes back: the
 * fail flag, the adolescent flag, the counts of scores and the warning shown. A table row becomes
 * a request through MakeRequest, the check runs with a ScriptedDialogs that records its messages,
 * and ExpectOutcome compares the flags and the message. The rows pin the limits from both sides
 * and the order of the tests within a check, since a request with two faults must give the message
 * of the first.
 */
#include "engine/occasion_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace {

using engine::MissingValue;
// Stands for a missing age or score in the tables below.
constexpr float M = MissingValue;

// The messages are compared for equality, so these texts must match the engine's to the letter,
// line feeds and spelling included.
const std::string MissingMsg = "Please do not select missing value(s).";
const std::string IntervalMsg = "The age intervals of measurements selected are too small. Please try again.";
const std::string RangeMsg =
    "Norms for multiple measurements are currently\navailable for boys aged 0.25 to 18 "
    "years and\nfor girls aged 0.25 to 16 years. Some occasions\nselected are out of "
    "this range. Please try again.";
const std::string CountMsg = "At least one height & one weight measuement are required.";
const std::string MaxMsg = "The maximum number of predictors is three. Please try again.";
const std::string ResponseMsg = "You must select one weight measurement as response.";

// Ages come as text so that the engine's number formatting is tested too: 12.0f must appear as
// "12", and 13.7f, which a float cannot hold exactly, as "13.7".
std::string NotAvailable(const std::string& from, const std::string& to) {
    return "Longitudinal norms for age " + from + " to " + to + " is not available.";
}

struct Slot {
    float age;
    float zHeight;
    float zWeight;
};

// Fills the request from slot 0 upwards in the order given. The slot index is not bounded here;
// the tables use at most four slots.
engine::NormRequest MakeRequest(const std::vector<Slot>& slots) {
    engine::NormRequest r;
    for (size_t i = 0; i < slots.size(); ++i) {
        r.NormSelection[i][engine::SelAge] = slots[i].age;
        r.NormSelection[i][engine::SelZHeight] = slots[i].zHeight;
        r.NormSelection[i][engine::SelZWeight] = slots[i].zWeight;
    }
    // The count follows from the number of slots; a test that needs a count that disagrees
    // overwrites it afterwards.
    r.NormSelectionCount = static_cast<std::int16_t>(slots.size());
    return r;
}

// Height SD scores at the given ages.
std::vector<Slot> Heights(const std::vector<float>& ages) {
    // The weight score is left missing, so these slots suit the height kind only. The score 0.5
    // has no meaning beyond not being missing.
    std::vector<Slot> s;
    for (float a : ages)
        s.push_back({a, 0.5f, M});
    return s;
}

struct CheckCase {
    const char* name;
    engine::Gender gender;
    engine::NormKind kind;
    std::vector<Slot> slots;
    std::string message; // "" = accepted
    // The flag expected after the call, also for a refused request: it can be 1 when the refusal
    // comes after the adolescent choice.
    std::int16_t adolescent;
};

// An empty message means accepted: fail flag 0 and nothing shown. Otherwise the flag must be 1 and
// exactly one dialog shown, a warning with that text. The ASSERT leaves only this function, so the
// caller's loop goes on with its next row.
void ExpectOutcome(const std::string& name, const platform::ScriptedDialogs& dialogs, std::int16_t failFlag,
                   std::int16_t adolescent, const std::string& message, std::int16_t expectedAdolescent) {
    SCOPED_TRACE(name);
    if (message.empty()) {
        EXPECT_EQ(failFlag, 0);
        EXPECT_TRUE(dialogs.Log().empty());
    } else {
        EXPECT_EQ(failFlag, 1);
        ASSERT_EQ(dialogs.Log().size(), 1u);
        EXPECT_EQ(dialogs.Warnings().at(0), message);
    }
    EXPECT_EQ(adolescent, expectedAdolescent);
}

TEST(CheckOccasions, TableOfRequests) {
    const engine::Gender boy = engine::GenderMale, girl = engine::GenderFemale;
    const engine::NormKind ht = engine::NormKindHeight, wt = engine::NormKindWeight;
    // A boy's last age above 16.25 (a girl's above 15.25) selects the adolescent norms, and then
    // an earlier age of 13.7 (11.7) is refused while 14 (11.75) passes. The interval rows turn on
    // float rounding: 1.2f - 1.0f is just above 0.2 and passes, 10.2f - 10.0f is just below and
    // fails. Order matters too: missing values are reported before the range, and the row 14,
    // 14.1, 17 is refused for its interval with the adolescent flag already 1.
    const std::vector<CheckCase> cases = {
        {"boy adolescent", boy, ht, Heights({14.0f, 16.8f}), "", 1},
        {"boy earlier age too young", boy, ht, Heights({13.5f, 16.8f}), NotAvailable("13.5", "16.8"), 0},
        {"earliest refusing age is named", boy, ht, Heights({12.0f, 13.0f, 17.0f}), NotAvailable("12", "17"),
         0},
        {"stored 13.7 is written 13.7", boy, ht, Heights({13.7f, 16.3f}), NotAvailable("13.7", "16.3"), 0},
        {"boy threshold is strict", boy, ht, Heights({10.0f, 16.25f}), "", 0},
        {"girl threshold is strict", girl, ht, Heights({10.0f, 15.25f}), "", 0},
        {"girl adolescent", girl, ht, Heights({11.75f, 15.3f}), "", 1},
        {"girl earlier age too young", girl, ht, Heights({11.7f, 15.3f}), NotAvailable("11.7", "15.3"), 0},
        {"boy last age at the limit", boy, ht, Heights({14.0f, 18.25f}), "", 1},
        {"boy last age above the limit", boy, ht, Heights({14.0f, 18.3f}), RangeMsg, 0},
        {"girl last age at the limit", girl, ht, Heights({12.0f, 16.25f}), "", 1},
        {"girl last age above the limit", girl, ht, Heights({12.0f, 16.3f}), RangeMsg, 0},
        {"first age at the limit", boy, ht, Heights({0.2f, 1.0f}), "", 0},
        {"first age below the limit", girl, ht, Heights({0.19f, 1.0f}), RangeMsg, 0},
        {"1.0 and 1.2 pass", boy, ht, Heights({1.0f, 1.2f}), "", 0},
        {"2.0 and 2.2 pass", boy, ht, Heights({2.0f, 2.2f}), "", 0},
        {"10.0 and 10.2 fail", boy, ht, Heights({10.0f, 10.2f}), IntervalMsg, 0},
        {"5.0 and 5.2 fail", girl, ht, Heights({5.0f, 5.2f}), IntervalMsg, 0},
        {"0.5 and 0.7 fail", boy, ht, Heights({0.5f, 0.7f}), IntervalMsg, 0},
        {"predictor at the response's age", boy, ht, Heights({3.0f, 4.0f, 4.0f}), IntervalMsg, 0},
        {"interval after adolescent choice", boy, ht, Heights({14.0f, 14.1f, 17.0f}), IntervalMsg, 1},
        {"four occasions", girl, ht, Heights({1.0f, 2.0f, 3.0f, 4.0f}), "", 0},
        {"missing age", boy, ht, {{1.0f, 0.1f, M}, {M, 0.2f, M}}, MissingMsg, 0},
        {"missing score of the kind", boy, ht, {{1.0f, 0.1f, M}, {2.0f, M, 0.3f}}, MissingMsg, 0},
        {"weight kind reads weight scores", boy, wt, {{1.0f, M, 0.1f}, {2.0f, M, 0.3f}}, "", 0},
        {"weight kind, missing weight", boy, wt, {{1.0f, 0.1f, 0.1f}, {2.0f, 0.3f, M}}, MissingMsg, 0},
        {"missing reported before range", boy, ht, {{0.1f, 0.1f, M}, {20.0f, M, M}}, MissingMsg, 0},
        {"no gender skips the age limits", engine::GenderNone, ht, Heights({0.1f, 20.0f}), "", 0},
        {"no gender still checks intervals", engine::GenderNone, ht, Heights({10.0f, 10.2f}), IntervalMsg, 0},
    };
    for (const auto& c : cases) {
        // A new log for each row, so that a message of an earlier row cannot be counted here.
        platform::ScriptedDialogs dialogs;
        // 7 is never an expected value, so an output that the check leaves unwritten fails the
        // comparison.
        std::int16_t failFlag = 7, adolescent = 7;
        engine::CheckOccasions(MakeRequest(c.slots), c.kind, c.gender, adolescent, failFlag, dialogs);
        ExpectOutcome(c.name, dialogs, failFlag, adolescent, c.message, c.adolescent);
    }
}

// Such requests set the fail flag without a message. The first three rows vary the count; the last
// two keep a count of 2, which other tests accept, and so turn on the kind.
TEST(CheckOccasions, RequestsNoDialogCanMakeAreRefusedSilently) {
    struct Bad {
        std::int16_t count;
        engine::NormKind kind;
    };
    for (const Bad b : {Bad{1, 3}, Bad{5, 3}, Bad{0, 4}, Bad{2, 7}, Bad{2, 0}}) {
        engine::NormRequest r = MakeRequest(Heights({1.0f, 2.0f}));
        // Replaces the 2 set by MakeRequest. A count of 5 lies beyond the four slots of a request.
        r.NormSelectionCount = b.count;
        platform::ScriptedDialogs dialogs;
        // Both start at the opposite of the expected value, so the check must write them even when
        // it refuses at once.
        std::int16_t failFlag = 0, adolescent = 1;
        engine::CheckOccasions(r, b.kind, engine::GenderMale, adolescent, failFlag, dialogs);
        EXPECT_EQ(failFlag, 1) << b.count << " " << b.kind;
        EXPECT_EQ(adolescent, 0);
        EXPECT_TRUE(dialogs.Log().empty());
    }
}

struct WhCase {
    const char* name;
    engine::Gender gender;
    engine::NormKind kind;
    std::vector<Slot> slots;
    std::string message;
    std::int16_t adolescent;
    // The numbers of weight and height scores found in the slots. They are expected to be 0 when
    // the age limits or the adolescent rule refuse the request, even though its slots hold scores;
    // later refusals leave the real counts.
    std::int16_t weights;
    std::int16_t heights;
};

TEST(CheckOccasionsWh, TableOfRequests) {
    const engine::Gender boy = engine::GenderMale, girl = engine::GenderFemale;
    const engine::NormKind wh = engine::NormKindWeightOnHeight;
    // Intervals are tested within one measure and between neighbouring slots: heights at 8.0 and
    // 8.1 pass because the slot at 8.05 between them has no height, while weights at 8.0 and 8.1
    // in adjacent slots fail. One weight is the response and the other scores are predictors, so 2
    // heights and 3 weights make 4 predictors, one too many. A slot with neither score is accepted
    // here, unlike a missing score in CheckOccasions.
    const std::vector<WhCase> cases = {
        {"one slot with both scores", boy, wh, {{8.0f, 0.1f, 0.2f}}, "", 0, 1, 1},
        {"one slot, adolescent by its age alone", boy, wh, {{17.0f, 0.1f, 0.2f}}, "", 1, 1, 1},
        {"close heights not consecutive",
         girl,
         wh,
         {{8.0f, 0.1f, M}, {8.05f, M, 0.2f}, {8.1f, 0.3f, M}, {8.5f, M, 0.4f}},
         "",
         0,
         2,
         2},
        {"two heights, three weights",
         boy,
         wh,
         {{5.0f, 0.1f, 0.2f}, {6.0f, 0.1f, 0.2f}, {7.0f, M, 0.2f}},
         MaxMsg,
         0,
         3,
         2},
        {"no height", boy, wh, {{5.0f, M, 0.2f}, {6.0f, M, 0.2f}}, CountMsg, 0, 2, 0},
        {"no weight", boy, wh, {{5.0f, 0.1f, M}, {6.0f, 0.1f, M}}, CountMsg, 0, 0, 2},
        {"close weights", boy, wh, {{7.0f, 0.1f, M}, {8.0f, M, 0.2f}, {8.1f, M, 0.3f}}, IntervalMsg, 0, 2, 1},
        {"close heights", girl, wh, {{10.0f, 0.1f, M}, {10.2f, 0.2f, 0.3f}}, IntervalMsg, 0, 1, 2},
        {"1.0 and 1.2 share a height", girl, wh, {{1.0f, 0.1f, M}, {1.2f, 0.2f, 0.3f}}, "", 0, 1, 2},
        {"last slot without weight", boy, wh, {{5.0f, M, 0.2f}, {6.0f, 0.1f, M}}, ResponseMsg, 0, 1, 1},
        {"response test only for kind 7",
         boy,
         engine::NormKindNone,
         {{5.0f, M, 0.2f}, {6.0f, 0.1f, M}},
         "",
         0,
         1,
         1},
        {"age range", boy, wh, {{0.1f, 0.1f, M}, {1.0f, M, 0.2f}}, RangeMsg, 0, 0, 0},
        {"age range, girl", girl, wh, {{10.0f, 0.1f, M}, {16.3f, M, 0.2f}}, RangeMsg, 0, 0, 0},
        {"adolescent rule",
         boy,
         wh,
         {{13.5f, 0.1f, M}, {16.8f, M, 0.2f}},
         NotAvailable("13.5", "16.8"),
         0,
         0,
         0},
        {"adolescent girl", girl, wh, {{12.0f, 0.1f, M}, {15.5f, 0.1f, 0.2f}}, "", 1, 1, 2},
        {"slot with neither score", boy, wh, {{5.0f, M, M}, {6.0f, 0.1f, 0.2f}}, "", 0, 1, 1},
    };
    for (const auto& c : cases) {
        platform::ScriptedDialogs dialogs;
        // The counts start at 7 as well, a value no row expects, so each of the four outputs must
        // be written.
        std::int16_t failFlag = 7, adolescent = 7, weights = 7, heights = 7;
        engine::CheckOccasionsWh(MakeRequest(c.slots), c.kind, c.gender, adolescent, failFlag, weights,
                                 heights, dialogs);
        ExpectOutcome(c.name, dialogs, failFlag, adolescent, c.message, c.adolescent);
        // The row's name is repeated because the trace set in ExpectOutcome ended when it
        // returned.
        EXPECT_EQ(weights, c.weights) << c.name;
        EXPECT_EQ(heights, c.heights) << c.name;
    }
}

// Calls the message function directly, so a wrong text shows up here apart from the range rules
// that lead to it.
TEST(ShowNormAgeRangeMsg, FourLinesJoinedByLineFeeds) {
    platform::ScriptedDialogs dialogs;
    engine::ShowNormAgeRangeMsg(dialogs);
    ASSERT_EQ(dialogs.Warnings().size(), 1u);
    EXPECT_EQ(dialogs.Warnings()[0], RangeMsg);
}

} // namespace
