/*
 * Screens the occasions chosen for a longitudinal norm and picks between the whole-age and the
 * adolescent model. Both entry points reset their outputs, refuse an unusable count, then run the
 * shared age check and an interval check on neighbouring slots; the first failure ends the check
 * with failFlag at 1. The slots must be in time order, because the age range is tested on the
 * first and last slot alone. Nothing is kept between calls: results leave only through the
 * reference parameters and the warnings.
 */
#include "engine/occasion_checks.h"

#include <string>

#include "platform/dialogs.h"
#include "platform/text.h"

namespace engine {

namespace {

// Every comparison here is made on single-precision values: the ages are stored that way, and the
// limits are single-precision constants.
struct AgeLimits {
    float firstAtLeast;
    float lastAtMost;
    float adolescentAbove; // the last age above this asks for the adolescent model ...
    float earlierAtLeast;  // ... which every earlier age must then reach
};

// The limits lie slightly outside the ages quoted in the range message, so a boy of 18.1 passes
// although the text says 18.
constexpr AgeLimits BoysLimits{0.2f, 18.25f, 16.25f, 13.75f};
constexpr AgeLimits GirlsLimits{0.2f, 16.25f, 15.25f, 11.75f};
constexpr float MinInterval = 0.2f;

const char* const IntervalMsg = "The age intervals of measurements selected are too small. Please try again.";

// The slot is not range-checked here, so callers must have bounded the count to NormSlots first.
float Age(const NormRequest& r, int slot) {
    return r.NormSelection[static_cast<size_t>(slot)][SelAge];
}
float Value(const NormRequest& r, int slot, int column) {
    return r.NormSelection[static_cast<size_t>(slot)][static_cast<size_t>(column)];
}

// The age range and the adolescent rule; false when refused after its message.
bool CheckAgeLimits(const NormRequest& r, int n, Gender gender, std::int16_t& adolescentModel,
                    platform::Dialogs& dialogs) {
    if (gender != GenderMale && gender != GenderFemale)
        return true;
    const AgeLimits& lim = gender == GenderMale ? BoysLimits : GirlsLimits;
    const float last = Age(r, n - 1);
    if (Age(r, 0) < lim.firstAtLeast || last > lim.lastAtMost) {
        ShowNormAgeRangeMsg(dialogs);
        return false;
    }
    // For boys, ages 14 and 17 select the adolescent model (17 > 16.25, 14 >= 13.75); 13 and 17
    // are refused, and 14 and 16 stay with the whole-age model. With a single slot the loop is
    // empty and the last age alone decides.
    if (last > lim.adolescentAbove) {
        for (int i = 0; i < n - 1; ++i) {
            if (Age(r, i) < lim.earlierAtLeast) {
                dialogs.Warn("Longitudinal norms for age " + text::ShortestSingle(Age(r, i)) + " to " +
                             text::ShortestSingle(last) + " is not available.");
                return false;
            }
        }
        adolescentModel = 1;
    }
    return true;
}

// 10.2 - 10.0 is below 0.2 in single precision, 1.2 - 1.0 is not.
bool TooClose(const NormRequest& r, int slot) {
    // The cast keeps the difference in single precision even where float expressions are evaluated
    // wider. Slots out of time order give a negative difference and so count as too close.
    const float d = static_cast<float>(Age(r, slot) - Age(r, slot - 1));
    return d < MinInterval;
}

} // namespace

void ShowNormAgeRangeMsg(platform::Dialogs& dialogs) {
    dialogs.Warn(std::string("Norms for multiple measurements are currently") + '\n' +
                 "available for boys aged 0.25 to 18 years and" + '\n' +
                 "for girls aged 0.25 to 16 years. Some occasions" + '\n' +
                 "selected are out of this range. Please try again.");
}

void CheckOccasions(const NormRequest& request, NormKind kind, Gender gender, std::int16_t& adolescentModel,
                    std::int16_t& failFlag, platform::Dialogs& dialogs) {
    adolescentModel = 0;
    failFlag = 0;
    const int n = request.NormSelectionCount;
    // This must come first: n - 1 and kind are used as array indexes below.
    if (n < 2 || n > NormSlots || (kind != NormKindHeight && kind != NormKindWeight)) {
        failFlag = 1;
        return;
    }
    for (int i = 0; i < n; ++i) {
        // Tested before the age limits, since a missing first age of -9 would otherwise be
        // reported as out of range.
        if (Age(request, i) == MissingValue || Value(request, i, kind) == MissingValue) {
            dialogs.Warn("Please do not select missing value(s).");
            failFlag = 1;
            return;
        }
    }
    if (!CheckAgeLimits(request, n, gender, adolescentModel, dialogs)) {
        failFlag = 1;
        return;
    }
    // A refusal here can leave adolescentModel at 1, so it has meaning only while failFlag is 0.
    for (int i = 1; i < n; ++i) {
        if (TooClose(request, i)) {
            dialogs.Warn(IntervalMsg);
            failFlag = 1;
            return;
        }
    }
}

void CheckOccasionsWh(const NormRequest& request, NormKind kind, Gender gender, std::int16_t& adolescentModel,
                      std::int16_t& failFlag, std::int16_t& weightCount, std::int16_t& heightCount,
                      platform::Dialogs& dialogs) {
    weightCount = 0;
    heightCount = 0;
    failFlag = 0;
    adolescentModel = 0;
    const int n = request.NormSelectionCount;
    if (n < 1 || n > NormSlots) {
        failFlag = 1;
        return;
    }
    if (!CheckAgeLimits(request, n, gender, adolescentModel, dialogs)) {
        failFlag = 1;
        return;
    }
    for (int i = 0; i < n; ++i) {
        // A slot with both scores adds to both counts, so two full slots already give four.
        if (Value(request, i, SelZWeight) != MissingValue)
            ++weightCount;
        if (Value(request, i, SelZHeight) != MissingValue)
            ++heightCount;
    }
    if (heightCount == 0 || weightCount == 0) {
        dialogs.Warn("At least one height & one weight measuement are required.");
        failFlag = 1;
        return;
    }
    // Four scores are three predictors plus the response.
    if (heightCount + weightCount > 4) {
        dialogs.Warn("The maximum number of predictors is three. Please try again.");
        failFlag = 1;
        return;
    }
    // Two close slots pass when they share no measurement.
    for (int i = 1; i < n; ++i) {
        // A height at 10.0 and a weight at 10.1 may stand side by side, but two heights that close
        // are refused.
        const bool bothHeight = Value(request, i - 1, SelZHeight) != MissingValue &&
                                Value(request, i, SelZHeight) != MissingValue;
        const bool bothWeight = Value(request, i - 1, SelZWeight) != MissingValue &&
                                Value(request, i, SelZWeight) != MissingValue;
        if (TooClose(request, i) && (bothHeight || bothWeight)) {
            dialogs.Warn(IntervalMsg);
            failFlag = 1;
            return;
        }
    }
    if (kind == NormKindWeightOnHeight && Value(request, n - 1, SelZWeight) == MissingValue) {
        dialogs.Warn("You must select one weight measurement as response.");
        failFlag = 1;
    }
}

} // namespace engine
