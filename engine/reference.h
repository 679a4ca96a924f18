#pragma once
// The growth reference of the current sex (LMS tables) and the single-measurement scores made with it.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace platform {
class Dialogs;
}

namespace engine {

enum LmsColumn : int { LmsAge = 0, LmsL = 1, LmsM = 2, LmsS = 3 };

using LmsRecord = std::array<float, 4>;

// A reference table of fixed capacity; rows beyond the last read keep what they held.
struct LmsTable {
    explicit LmsTable(int capacity) : rows(static_cast<size_t>(capacity), LmsRecord{0, 0, 0, 0}) {}
    int Capacity() const { return static_cast<int>(rows.size()); }
    float Age(int row) const { return rows[static_cast<size_t>(row)][LmsAge]; }
    std::vector<LmsRecord> rows;
};

inline constexpr int HeightReferenceCapacity = 284;
inline constexpr int WeightReferenceCapacity = 294;

struct ReferenceTables {
    LmsTable HeightReference{HeightReferenceCapacity};
    LmsTable WeightReference{WeightReferenceCapacity};
    std::string HeightReferenceFile;
    std::string WeightReferenceFile;
};

// The value of a curve point where the inverse LMS formula has none; nothing may draw it.
inline constexpr float NoPoint = std::numeric_limits<float>::quiet_NaN();
inline bool IsNoPoint(float v) { return std::isnan(v); }

// Reads HeightReferenceFile into HeightReference, then WeightReferenceFile into WeightReference. A file
// that is refused gets a warning naming it and what is wrong, and leaves both tables as they were; when the
// height file is refused the weight file is not read. Returns true when both were read.
bool ReadReferenceFiles(ReferenceTables& tables, platform::Dialogs& dialogs);

// The row that starts the age interval of `age`, -1 for none.
std::int16_t FindAgeRow(const LmsTable& table, float age);

float LinInterp(float x, float y0, float y1, float x0, float x1);

// SD score of measurement x at `age`, or MissingValue (-9).
float LMSZScore(const LmsTable& table, float age, float x);

// The measurement at SD score z by the parameters of row k; NoPoint where 1 + L*S*z <= 0.
float InvLMS(const LmsTable& table, std::int16_t k, float z);

// Percentile (0 to 100) of an SD score, by AS 66.
float ZToPercentile(float z);

} // namespace engine
