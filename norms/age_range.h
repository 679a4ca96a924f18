#pragma once
// The age span of every chart, as the age-range dialog changes it.
#include <string>

namespace norms {

struct Workspace;

inline constexpr const char* InvalidAgeRangeMessage = "Invalid age range for graphs, please try again.";

// Both texts numbers, the start at least 0 and below the end, the end at most 23: the range takes them and
// every open chart is redrawn. False, and nothing changed, otherwise.
bool ApplyGraphAgeRange(Workspace& ws, const std::string& start, const std::string& end);

} // namespace norms
