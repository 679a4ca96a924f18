/*
 * Loads the height and weight LMS tables from text files, then converts measurements to SD scores,
 * SD scores to measurements and SD scores to percentiles. Each file is parsed into a fresh table
 * and checked before the caller's tables are touched. Those checks carry the later arithmetic: the
 * age search relies on ascending ages that span 0 to 23, and scoring divides by M and S. A score
 * is made by finding the age interval, interpolating L, M and S across it and applying the Box-Cox
 * formula; the inverse works from a single row without interpolating.
 */
#include "engine/reference.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/types.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "platform/vector_state.h"

namespace engine {

namespace {

bool IsSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A field of a broken file, shortened so that a message never carries a whole line of junk.
std::string Shown(const std::string& field) {
    std::string s;
    // The cast keeps bytes above 127 from counting as control characters where char is signed.
    for (char c : field.substr(0, 20))
        s += (static_cast<unsigned char>(c) < 32) ? '?' : c;
    return field.size() > 20 ? s + "..." : s;
}

// Reads one reference file into `out`; "" on success, else why it was refused.
std::string ReadOneFile(const std::string& path, LmsTable& out) {
    // Binary mode passes line ends through untouched; IsSeparator accepts both '\r' and '\n'.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "the file is missing or cannot be opened";
    const int capacity = out.Capacity();
    int row = 0;
    int column = 0;
    std::string field;
    // Ends the current field and stores it, returning "" or the reason for refusal. An empty field
    // is skipped, so ", " or a blank line counts as one separator. Line ends have no other
    // meaning: records are formed purely by counting fields.
    auto takeField = [&]() -> std::string {
        if (field.empty())
            return std::string();
        // Must come before the store below, which would otherwise index past the last row.
        if (row >= capacity)
            return "it holds more than " + std::to_string(capacity) + " records";
        const auto v = text::ParseSingle(field);
        if (!v)
            return "the field \"" + Shown(field) + "\" in record " + std::to_string(row + 1) +
                   " is not a number";
        out.rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = *v;
        field.clear();
        // Four fields fill a record: the sixth field of a file lands in row 1, column 1, the L of
        // the second record.
        if (++column == 4) {
            column = 0;
            ++row;
        }
        return std::string();
    };
    char c;
    while (in.get(c)) {
        if (IsSeparator(c)) {
            if (std::string why = takeField(); !why.empty())
                return why;
        } else if (field.size() < 64) {
            field += c;
        } else {
            return "the field \"" + Shown(field) + "\" in record " + std::to_string(row + 1) +
                   " is not a number";
        }
    }
    // The loop also stops at a normal end of file, so a read error is told apart here, before the
    // leftovers are judged as a short record.
    if (in.bad())
        return "the file cannot be read";
    // The last field may have no separator after it.
    if (std::string why = takeField(); !why.empty())
        return why;
    if (column != 0)
        return "record " + std::to_string(row + 1) + " is cut short";
    if (row < capacity)
        return "it holds " + std::to_string(row) + " records, " + std::to_string(capacity) + " are needed";
    for (int k = 0; k < capacity; ++k) {
        const LmsRecord& r = out.rows[static_cast<size_t>(k)];
        // Written as negations so that NaN is refused too.
        if (!(r[LmsM] > 0) || !(r[LmsS] > 0))
            return "record " + std::to_string(k + 1) + " has an M or S of 0 or below";
        // Equal neighbouring ages pass; FindAgeRow steps over the zero-width interval between
        // them.
        if (k > 0 && r[LmsAge] < out.Age(k - 1))
            return "its ages are not in ascending order (record " + std::to_string(k + 1) + ")";
    }
    if (!(out.Age(0) <= 0))
        return "its first age must be 0 or below";
    // Guarantees that each age below 23 has a later row to end its interval.
    if (!(out.Age(capacity - 1) >= 23))
        return "its last age must be 23 or above";
    // Ages of 23 and over are extrapolated along the last two records.
    if (!(out.Age(capacity - 1) > out.Age(capacity - 2)))
        return "its last two ages are equal";
    return std::string();
}

bool ReadInto(const std::string& path, LmsTable& fresh, platform::Dialogs& dialogs) {
    const std::string why = ReadOneFile(path, fresh);
    if (!why.empty()) {
        dialogs.Warn("The reference file " + path + " cannot be used: " + why + ".");
        return false;
    }
    return true;
}

// AS 66 (Hill 1973): upper tail area of the standard normal distribution.
constexpr double kAs66Con = 1.28;
constexpr double kAs66P = 0.398942280444;
constexpr double kAs66Q = 0.39990348504;
constexpr double kAs66R = 0.398942280385;
constexpr double kAs66A[4] = {0, 5.75885480458, 2.62433121679, 5.92885724438};
constexpr double kAs66B[3] = {0, -29.8213557807, 48.6959930692};
constexpr double kAs66C[7] = {
    0, -3.8052e-8, 3.98064794e-4, -0.151679116635, 4.8385912808, 0.742380924027, 3.99019417011};
constexpr double kAs66D[6] = {0, 1.00000615302, 1.98615381364, 5.29330324926, -15.1508972451, 30.789933034};

// Expects x >= 0; ZToPercentile passes the absolute value and handles the sign itself.
double UpperTail(double x) {
    const double y = 0.5 * x * x;
    if (x < kAs66Con) {
        // Rational form, 0 <= x < 1.28.
        return 0.5 -
               x * (kAs66P -
                    kAs66Q * y / (y + kAs66A[1] + kAs66B[1] / (y + kAs66A[2] + kAs66B[2] / (y + kAs66A[3]))));
    }
    // Continued-fraction tail form, x >= 1.28; nothing to evaluate once e^-y has underflowed.
    const double lead = kAs66R * std::exp(-y);
    if (lead / x == 0)
        return 0;
    return lead /
           (x + kAs66C[1] +
            kAs66D[1] /
                (x + kAs66C[2] +
                 kAs66D[2] / (x + kAs66C[3] +
                              kAs66D[3] / (x + kAs66C[4] +
                                           kAs66D[4] / (x + kAs66C[5] + kAs66D[5] / (x + kAs66C[6]))))));
}

} // namespace

bool ReadReferenceFiles(ReferenceTables& tables, platform::Dialogs& dialogs) {
    platform::ClearUpperVectorState();
    // Both tables are replaced together or not at all: a height table of one sex beside a weight table
    // of the other would score weights against the wrong sex.
    LmsTable height(tables.HeightReference.Capacity());
    if (!ReadInto(tables.HeightReferenceFile, height, dialogs))
        return false;
    LmsTable weight(tables.WeightReference.Capacity());
    if (!ReadInto(tables.WeightReferenceFile, weight, dialogs))
        return false;
    // Reached only after both files have passed.
    tables.HeightReference = std::move(height);
    tables.WeightReference = std::move(weight);
    return true;
}

// Finds the first row older than `age` and returns the one before it. With ages 0, 1, 1, 2 an age
// of 1 gives row 2, the later of the equal pair, so the interval has width. An age below the first
// row gives -1.
std::int16_t FindAgeRow(const LmsTable& table, float age) {
    const int capacity = table.Capacity();
    // The last but one row, so that row k + 1 still exists for the caller.
    if (age >= 23.0f)
        return static_cast<std::int16_t>(capacity - 2);
    for (int i = 0; i < capacity; ++i)
        if (table.Age(i) > age)
            return static_cast<std::int16_t>(i - 1);
    return -1;
}

// Also extrapolates when x lies outside x0 to x1: x = 24 on the line from (22, 10) to (23, 12)
// gives 14. x0 and x1 must differ.
float LinInterp(float x, float y0, float y1, float x0, float x1) {
    const double v = static_cast<double>(y0) + (static_cast<double>(y1) - y0) *
                                                   (static_cast<double>(x) - x0) /
                                                   (static_cast<double>(x1) - x0);
    return static_cast<float>(v);
}

float LMSZScore(const LmsTable& table, float age, float x) {
    // Called cell by cell between the grid's own writes.
    platform::ClearUpperVectorState();
    const int k = FindAgeRow(table, age);
    if (k == -1)
        return MissingValue;
    // Catches the missing value -9 and NaN as well as 0, none of which has a usable ratio to M.
    if (!(x > 0))
        return MissingValue;
    const LmsRecord& r0 = table.rows[static_cast<size_t>(k)];
    const LmsRecord& r1 = table.rows[static_cast<size_t>(k + 1)];
    const float L = LinInterp(age, r0[LmsL], r1[LmsL], r0[LmsAge], r1[LmsAge]);
    const float M = LinInterp(age, r0[LmsM], r1[LmsM], r0[LmsAge], r1[LmsAge]);
    const float S = LinInterp(age, r0[LmsS], r1[LmsS], r0[LmsAge], r1[LmsAge]);
    // With L = 1, M = 10 and S = 0.1, a measurement of 11 has ratio 1.1 and scores (1.1 - 1) / 0.1
    // = 1.
    const double ratio = static_cast<double>(x) / M;
    const double ls = static_cast<double>(L) * static_cast<double>(S);
    // L = 0 is the limit of the Box-Cox transformation: the logarithm.
    const double z = L == 0.0f ? std::log(ratio) / S : (std::pow(ratio, static_cast<double>(L)) - 1.0) / ls;
    return static_cast<float>(z);
}

float InvLMS(const LmsTable& table, std::int16_t k, float z) {
    // A row of -1 from FindAgeRow ends here as NoPoint.
    if (k < 0 || k >= table.Capacity())
        return NoPoint;
    const LmsRecord& r = table.rows[static_cast<size_t>(k)];
    const double L = r[LmsL];
    const double M = r[LmsM];
    const double S = r[LmsS];
    if (L == 0)
        return static_cast<float>(M * std::exp(S * z));
    // Undoes the LMSZScore formula: L = 1, M = 10, S = 0.1 and z = 1 give base 1.1 and measurement
    // 11. With L = 2, S = 0.1 and z = -6 the base is -0.2, which has no real root to take.
    const double base = 1.0 + L * S * z;
    // Below the pole of the transformation no measurement has this SD score.
    if (!(base > 0))
        return NoPoint;
    return static_cast<float>(M * std::pow(base, 1.0 / L));
}

// By symmetry one tail area serves both signs: the tail beyond 1 is about 0.1587, so z = -1 gives
// 15.87 and z = 1 gives 84.13.
float ZToPercentile(float z) {
    const double x = std::fabs(static_cast<double>(z));
    const double q = UpperTail(x);
    return static_cast<float>(z <= 0 ? 100.0 * q : 100.0 * (1.0 - q));
}

} // namespace engine
