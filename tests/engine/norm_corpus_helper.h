#pragma once
// A corpus of longitudinal norm requests and their results as exact bit patterns, one line per request:
// what the engine gave at a named commit, so that a change of its speed can be held to the same bits.
//
// A line holds the request, then "=", then the outcome:
//   route seed gender kind count P  (age zHeight zWeight) x 4 slots  =  fail adolescent
//   Zc Zv Za Pc Pv Pa NormStatus StopRun  u1 u2 u3  warnings
// Floats are the 8 hex digits of their bits. route "check" goes as a norm dialog's Run goes: the occasion
// check, then (when it accepts) NormStatus and StopRun set to 0 and the driver the check chose, then the
// percentiles the run step stores with a row. Routes "full" and "teen" call that driver directly, without a
// check, for requests that no dialog can make. Before each request the program's generator is reseeded
// with seed; u1..u3 are its next three draws after the request. warnings are the messages shown, each
// percent-encoded, joined by "|" ("-" for none).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/norm_request.h"
#include "engine/types.h"

namespace enginetest {

struct CorpusCase {
    std::string route; // "check", "full" or "teen"
    std::uint32_t seed = 0;
    engine::Gender gender = engine::GenderMale;
    engine::NormKind kind = engine::NormKindHeight;
    int count = 0; // NormSelectionCount; may lie outside 0..4 on the direct routes
    int P = 0;     // weight-on-height, direct routes: the number of scores passed; ignored elsewhere
    // age, Z(height), Z(weight) of slots 0..3; -9 missing
    float slots[engine::NormSlots][3] = {};
};

struct CorpusOutcome {
    std::int16_t fail = 0;
    std::int16_t adolescent = 0;
    engine::NormResult result;
    std::int16_t stopRun = 0;
    float next[3] = {};
    std::vector<std::string> warnings;
};

// The requests of the fixture, in order: seeded random requests that the checks accept (both sexes, both
// models, 2 to 4 occasions, height, weight and weight given heights and weights), the boundary ages and
// spacings of the checks, requests the checks refuse, and direct requests that stop the Run.
std::vector<CorpusCase> BuildNormCorpus();

CorpusOutcome RunCorpusCase(const CorpusCase& c);

std::string FormatCase(const CorpusCase& c);
std::string FormatOutcome(const CorpusOutcome& o);
// The request of a fixture line and the text of its outcome (after "="); nullopt for a line that does not
// parse. Lines that start with "#" are comments.
struct FixtureLine {
    CorpusCase request;
    std::string outcome;
};
std::optional<FixtureLine> ParseFixtureLine(const std::string& line);

// The outcome in words, for a failure message: each float as its value and its bits.
std::string DescribeOutcome(const std::string& outcome);

} // namespace enginetest
