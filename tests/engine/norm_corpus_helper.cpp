/*
 * Builds a fixed list of norm requests, runs each through the occasion checks and the norm
 * drivers, and turns requests and outcomes into lines of text and back. BuildNormCorpus collects
 * random, boundary and direct cases through Builder, which seeds each by its position, so their
 * order is part of the data. RunCorpusCase applies the checks first on the route check and goes
 * straight to a driver on full or teen. Floats travel as bit patterns, so a stored outcome can be
 * compared exactly. FormatCase and FormatOutcome fix the token order that ParseFixtureLine and
 * DescribeOutcome depend on.
 */
#include "engine/norm_corpus_helper.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string_view>

#include "engine/long_norms.h"
#include "engine/occasion_checks.h"
#include "engine/reference.h"
#include "platform/dialogs.h"
#include "platform/uniform.h"

namespace enginetest {

namespace {

using engine::GenderFemale;
using engine::GenderMale;
using engine::MissingValue;
using engine::NormKindHeight;
using engine::NormKindWeight;
using engine::NormKindWeightOnHeight;
constexpr float M = MissingValue;

// The limits of the occasion checks, by sex.
struct Limits {
    // first and last bound the ages of a request. A last age above adolescentAbove calls for the
    // adolescent model, which needs every earlier age to be at least earlierAtLeast: for boys,
    // 13.75 and 16.5 fit, while 13.7 and 16.5 do not.
    float first, last, adolescentAbove, earlierAtLeast;
};
constexpr Limits BoyLimits{0.2f, 18.25f, 16.25f, 13.75f};
constexpr Limits GirlLimits{0.2f, 16.25f, 15.25f, 11.75f};
const Limits& LimitsOf(engine::Gender g) {
    return g == GenderMale ? BoyLimits : GirlLimits;
}

float Up(float x) {
    return std::nextafter(x, INFINITY);
}
float Down(float x) {
    return std::nextafter(x, -INFINITY);
}

// The corpus's own random numbers: mt19937 is the same on every compiler, and the mapping to [0, 1) is
// spelled out here (the standard distributions are not).
class Draw {
public:
    explicit Draw(std::uint32_t seed) : m_gen(seed) {}
    // Keeps the top 27 of 32 bits and scales them by 2 to the power -27, so the result is exact in
    // a double and never reaches 1.
    double Unit() { return static_cast<double>(m_gen() >> 5) * 0x1p-27; }
    int Below(int n) { return static_cast<int>(m_gen() % static_cast<std::uint32_t>(n)); }
    // A value as a table would hold it: half the time rounded to hundredths.
    float Value(double x) {
        if (Below(2) == 0)
            return static_cast<float>(std::round(x * 100.0) / 100.0);
        return static_cast<float>(x);
    }
    // Three uniforms give a bell-like spread from -4.5 to just under 4.5. Their 27-bit fractions
    // add exactly, so the sum is the same in whichever order the compiler makes the calls; Value
    // then takes a fourth draw.
    float Score() { return Value(3.0 * (Unit() + Unit() + Unit() - 1.5)); }

private:
    std::mt19937 m_gen;
};

// n ages from lo on, consecutive ones at least gaps[k] apart (and passing the 0.2 interval test where the
// gap asks for it), the last within (lastAbove, lastAtMost] and
// every earlier one at least earlierAtLeast; retried until they fit.
std::vector<float> Ages(Draw& d, int n, float lo, float lastAbove, float lastAtMost, float earlierAtLeast,
                        const std::vector<double>& gaps) {
    // A failed attempt is thrown away but its draws are spent, so the next one differs. The limits
    // must leave room for n ages and their gaps, or the loop does not end.
    for (;;) {
        std::vector<float> a(static_cast<size_t>(n));
        // A negative earlierAtLeast drops out here, leaving lo as the start; the whole-age calls
        // pass -1 for this.
        const double start = std::max(lo, earlierAtLeast);
        const double room = lastAtMost - start;
        double t = start + d.Unit() * d.Unit() * room;
        for (int k = 0; k < n; ++k) {
            if (k > 0)
                t += gaps[static_cast<size_t>(k - 1)] + d.Unit() * d.Unit() * room / n;
            a[static_cast<size_t>(k)] = d.Value(t);
        }
        // Value may round an age across a limit, hence the test on the stored numbers and not on
        // t: for a boy, t = 16.254 may become 16.25, which is no longer above the threshold of
        // 16.25.
        bool ok = a.back() > lastAbove && a.back() <= lastAtMost && a.front() >= lo;
        for (int k = 0; k + 1 < n; ++k)
            ok = ok && a[static_cast<size_t>(k)] >= earlierAtLeast;
        // Applies the single-precision interval test to the final numbers; gaps below 0.2 are
        // meant to be close and skip it.
        for (int k = 1; k < n && ok; ++k)
            ok = gaps[static_cast<size_t>(k - 1)] < 0.2 ||
                 static_cast<float>(a[static_cast<size_t>(k)] - a[static_cast<size_t>(k - 1)]) >= 0.2f;
        if (ok)
            return a;
    }
}

// Collects the cases in order. Unused slots hold M, and a returned reference is good only until
// the next Add, since the vector may move its elements.
struct Builder {
    std::vector<CorpusCase> cases;

    CorpusCase& Add(const char* route, engine::Gender g, engine::NormKind kind, int count) {
        CorpusCase c;
        c.route = route;
        // The seed is the one-based position, so a case inserted in the middle reseeds all that
        // follow and can change their simulated scores.
        c.seed = static_cast<std::uint32_t>(cases.size() + 1);
        c.gender = g;
        c.kind = kind;
        c.count = count;
        for (auto& s : c.slots)
            s[0] = s[1] = s[2] = M;
        cases.push_back(c);
        return cases.back();
    }
    // A height or weight request: the scores go into the kind's column.
    CorpusCase& Uni(const char* route, engine::Gender g, engine::NormKind kind, std::vector<float> ages,
                    std::vector<float> z, int count = -1) {
        // A negative count stands for the number of ages; other values are kept even when they
        // disagree with the slots filled, which lets Direct ask for a count of 0 or 5.
        CorpusCase& c = Add(route, g, kind, count < 0 ? static_cast<int>(ages.size()) : count);
        const int column = kind == NormKindHeight ? 1 : 2;
        for (size_t i = 0; i < ages.size() && i < 4; ++i) {
            c.slots[i][0] = ages[i];
            c.slots[i][column] = i < z.size() ? z[i] : M;
        }
        return c;
    }
    // Both kinds with the same ages and scores.
    void UniBoth(const char* route, engine::Gender g, std::vector<float> ages, std::vector<float> z) {
        Uni(route, g, NormKindHeight, ages, z);
        Uni(route, g, NormKindWeight, ages, z);
    }
    // A weight-on-height request: each slot is {age, Z(height), Z(weight)}.
    CorpusCase& Wh(const char* route, engine::Gender g, std::vector<std::array<float, 3>> slots, int P = 0,
                   int count = -1) {
        CorpusCase& c =
            Add(route, g, NormKindWeightOnHeight, count < 0 ? static_cast<int>(slots.size()) : count);
        // P matters on the full and teen routes alone, because RunCorpusCase counts the scores
        // itself on the check route.
        c.P = P;
        for (size_t i = 0; i < slots.size() && i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                c.slots[i][j] = slots[i][static_cast<size_t>(j)];
        return c;
    }
};

// The slot patterns of weight-on-height requests that a dialog can make: each slot carries a height (1),
// a weight (2) or both (3), the last a weight, at least one height, at most four scores.
std::vector<std::vector<int>> WhPatterns() {
    std::vector<std::vector<int>> out;
    std::function<void(std::vector<int>&, int)> grow = [&](std::vector<int>& p, int n) {
        if (static_cast<int>(p.size()) == n) {
            int scores = 0;
            bool height = false;
            for (int s : p) {
                // {2, 3} makes three scores, has a height and ends in a weight, so it is kept. {1,
                // 1} is dropped for want of a last weight, and {3, 3, 2} for its five scores.
                scores += s == 3 ? 2 : 1;
                height = height || s != 2;
            }
            if (scores <= 4 && height && p.back() != 1)
                out.push_back(p);
            return;
        }
        for (int s = 1; s <= 3; ++s) {
            p.push_back(s);
            grow(p, n);
            p.pop_back();
        }
    };
    // The filter keeps 1, 5, 11 and 7 patterns for lengths 1 to 4, 24 in all.
    for (int n = 1; n <= 4; ++n) {
        std::vector<int> p;
        grow(p, n);
    }
    return out;
}

// The smallest age after a whose single-precision distance from a passes the 0.2 interval test.
float FirstPassing(float a) {
    // The sum is rounded, so it may land off either way; the first loop walks down, the second up.
    // For a = 5 it is about 5.1999998, which is less than 0.2f away, and one step up gives about
    // 5.2000003.
    float b = a + 0.2f;
    while (static_cast<float>(Down(b) - a) >= 0.2f)
        b = Down(b);
    while (static_cast<float>(b - a) < 0.2f)
        b = Up(b);
    return b;
}

// Makes 864 height or weight requests (2 sexes, 2 models, 2 kinds, 3 lengths, 36 repeats) and 288
// weight-on-height ones (2 sexes, 2 models, 24 patterns, 3 repeats). One generator serves them
// all, so a change to a loop alters the cases after it.
void RandomAccepted(Builder& b) {
    Draw d(20240611);
    for (engine::Gender g : {GenderMale, GenderFemale}) {
        const Limits& lim = LimitsOf(g);
        for (bool teen : {false, true})
            for (engine::NormKind kind : {NormKindHeight, NormKindWeight})
                for (int n = 2; n <= 4; ++n)
                    for (int rep = 0; rep < 36; ++rep) {
                        // 0.21 leaves a margin over 0.2, as rounding to hundredths can take about
                        // 0.005 off a gap.
                        const std::vector<double> gaps(3, 0.21);
                        // The last age selects the model: above adolescentAbove for the adolescent
                        // one, at or below it for the other, where -1 switches off the two lower
                        // bounds.
                        const auto ages =
                            teen ? Ages(d, n, lim.first, lim.adolescentAbove, lim.last, lim.earlierAtLeast,
                                        gaps)
                                 : Ages(d, n, lim.first, -1.0f, lim.adolescentAbove, -1.0f, gaps);
                        std::vector<float> z;
                        for (int k = 0; k < n; ++k)
                            z.push_back(d.Score());
                        b.Uni("check", g, kind, ages, z);
                    }
    }
    const auto patterns = WhPatterns();
    for (engine::Gender g : {GenderMale, GenderFemale}) {
        const Limits& lim = LimitsOf(g);
        for (bool teen : {false, true})
            for (const auto& p : patterns)
                for (int rep = 0; rep < 3; ++rep) {
                    const int n = static_cast<int>(p.size());
                    // Slots that share no measurement may lie closer than 0.2 years.
                    std::vector<double> gaps;
                    for (int k = 1; k < n; ++k) {
                        const int a = p[static_cast<size_t>(k - 1)], c = p[static_cast<size_t>(k)];
                        // Neighbours such as height (1) and weight (2) have no bit in common,
                        // while 2 and 3 share the weight. Repeat 0 keeps the wide gap throughout,
                        // so each pattern is also tried with ordinary spacing.
                        const bool share = (a & c) != 0;
                        gaps.push_back(share || rep == 0 ? 0.21 : 0.01);
                    }
                    const auto ages =
                        teen ? Ages(d, n, lim.first, lim.adolescentAbove, lim.last, lim.earlierAtLeast, gaps)
                             : Ages(d, n, lim.first, -1.0f, lim.adolescentAbove, -1.0f, gaps);
                    std::vector<std::array<float, 3>> slots;
                    for (int k = 0; k < n; ++k) {
                        const int s = p[static_cast<size_t>(k)];
                        // Elements of a braced list are evaluated left to right, so the height's
                        // score is drawn before the weight's on every compiler.
                        slots.push_back(
                            {ages[static_cast<size_t>(k)], (s & 1) ? d.Score() : M, (s & 2) ? d.Score() : M});
                    }
                    b.Wh("check", g, slots);
                }
    }
}

// Puts ages and spacings on a limit and one float step beside it, so that a changed comparison,
// such as > for >=, can show up in an outcome.
void Boundaries(Builder& b) {
    for (engine::Gender g : {GenderMale, GenderFemale}) {
        const Limits& lim = LimitsOf(g);
        // An age below earlierAtLeast for both sexes: paired with a last age above the threshold
        // it is too early for the adolescent model.
        const float mid = g == GenderMale ? 8.0f : 7.0f;
        // The first age.
        for (float first : {lim.first, Down(lim.first), 0.19f, 0.0f, -0.13f, Up(lim.first)}) {
            b.UniBoth("check", g, {first, 1.0f}, {0.3f, -0.2f});
            b.UniBoth("check", g, {first, 0.5f, 1.5f, mid}, {0.3f, -0.2f, 0.1f, 0.6f});
        }
        // The last age, the adolescent threshold and the earliest age the adolescent model takes.
        const float teenStart = lim.earlierAtLeast;
        for (float last : {lim.last, Up(lim.last), Down(lim.last), lim.adolescentAbove,
                           Up(lim.adolescentAbove), Down(lim.adolescentAbove), 16.3f, 18.3f}) {
            b.UniBoth("check", g, {teenStart, last}, {-0.4f, 0.2f});
            b.UniBoth("check", g, {teenStart, teenStart + 1.0f, last}, {-0.4f, 0.1f, 0.2f});
            b.UniBoth("check", g, {mid, last}, {1.1f, 0.9f});
        }
        for (float early :
             {lim.earlierAtLeast, Down(lim.earlierAtLeast), Up(lim.earlierAtLeast), 13.5f, 11.5f}) {
            // The lowest last age that calls for the adolescent model, so that the ages before it
            // are put to their own limit.
            const float last = Up(lim.adolescentAbove);
            b.UniBoth("check", g, {early, last}, {0.5f, 0.7f});
            b.UniBoth("check", g, {early, early + 0.5f, early + 1.0f, last}, {0.5f, 0.6f, 0.65f, 0.7f});
            b.UniBoth("check", g, {lim.earlierAtLeast + 0.3f, early, last}, {0.5f, 0.6f, 0.7f});
        }
        // Spacings: at the first age that passes and just below it, in either model's range and at
        // every position of the request.
        for (float a :
             {0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 12.3f, lim.earlierAtLeast, lim.adolescentAbove - 0.5f}) {
            for (float second : {FirstPassing(a), Down(FirstPassing(a)), a + 0.2f, a}) {
                const bool teen = a >= lim.earlierAtLeast;
                // The closing age picks the model: the sex's last age when a is old enough for the
                // adolescent one, otherwise at most two years on and no higher than the threshold.
                const float last = teen ? lim.last : std::min(lim.adolescentAbove, a + 2.0f);
                b.UniBoth("check", g, {a, second}, {0.2f, 0.4f});
                if (second < Down(last) - 0.3f) {
                    b.UniBoth("check", g, {a, second, last}, {0.2f, 0.4f, -0.1f});
                    // Shifts the tested pair to the second and third slots. For a = 0.5 the extra
                    // age would be -0.1, below the first age allowed, and for a at earlierAtLeast
                    // it would fall under that limit, so both are left out.
                    const float before = a - 0.6f;
                    if (before >= lim.first && (!teen || before >= lim.earlierAtLeast))
                        b.UniBoth("check", g, {before, a, second, last}, {0.0f, 0.2f, 0.4f, -0.1f});
                }
            }
        }
        for (float pair : {1.0f, 2.0f, 5.0f, 10.0f}) // 1.0-1.2, 2.0-2.2 pass; 5.0-5.2, 10.0-10.2 do not
            b.UniBoth("check", g, {pair, pair + 0.2f}, {-1.0f, 1.0f});
        // 0.7f - 0.5f is about 0.19999999 in single precision and 1.4f - 1.2f about 0.19999993,
        // both under 0.2f, although the decimals suggest 0.2.
        b.UniBoth("check", g, {0.5f, 0.7f}, {-1.0f, 1.0f});
        b.UniBoth("check", g, {1.0f, 1.2f, 1.4f, 1.6f}, {-2.5f, -2.0f, -1.0f, 2.5f});
        // Missing values, and every check failing at once (the first message wins).
        b.Uni("check", g, NormKindHeight, {2.0f, M}, {0.1f, 0.2f});
        b.Uni("check", g, NormKindWeight, {2.0f, 3.0f, 4.0f}, {0.1f, M, 0.2f});
        b.Uni("check", g, NormKindHeight, {0.1f, 0.15f, 30.0f}, {0.1f, M, 0.2f});
        b.Uni("check", g, NormKindWeight, {0.1f, 0.15f, 30.0f}, {0.1f, 0.3f, 0.2f});
        // Scores at the extremes of a table.
        b.UniBoth("check", g, {3.0f, 4.0f, 5.0f}, {-9.5f, 0.0f, 9.5f});
        b.UniBoth("check", g, {3.0f, 4.0f}, {0.0f, 0.0f});
        b.UniBoth("check", g, {3.0f, 4.0f, 5.0f, 6.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
        b.UniBoth("check", g, {lim.earlierAtLeast, lim.last}, {-6.0f, 6.0f});

        // Weight on height: the same age limits and the checks of its own.
        const float teenLast = Up(lim.adolescentAbove);
        b.Wh("check", g, {{mid, 0.2f, 0.3f}});
        b.Wh("check", g, {{teenLast, 0.2f, 0.3f}});
        b.Wh("check", g, {{lim.last, 0.2f, 0.3f}});
        b.Wh("check", g, {{Up(lim.last), 0.2f, 0.3f}});
        b.Wh("check", g, {{lim.first, 0.2f, 0.3f}});
        b.Wh("check", g, {{Down(lim.first), 0.2f, 0.3f}});
        b.Wh("check", g, {{Down(lim.earlierAtLeast), M, 0.1f}, {teenLast, 0.2f, 0.3f}});
        b.Wh("check", g, {{lim.earlierAtLeast, M, 0.1f}, {teenLast, 0.2f, 0.3f}});
        // The heights at 8.0 and 8.1 have a weight-only slot between them, so a comparison of
        // neighbouring slots alone does not see the close pair.
        b.Wh("check", g, {{8.0f, 0.1f, M}, {8.05f, M, 0.2f}, {8.1f, 0.3f, M}, {8.5f, M, 0.4f}});
        b.Wh("check", g, {{8.0f, 0.1f, M}, {8.1f, 0.3f, M}, {8.5f, M, 0.4f}});
        b.Wh("check", g, {{8.0f, M, 0.1f}, {8.1f, M, 0.3f}, {8.5f, 0.2f, 0.4f}});
        b.Wh("check", g, {{5.0f, M, 0.1f}, {5.2f, 0.3f, 0.4f}});
        b.Wh("check", g, {{1.0f, M, 0.1f}, {1.2f, 0.3f, 0.4f}});
        b.Wh("check", g, {{1.0f, M, 0.1f}, {FirstPassing(1.0f), 0.3f, 0.4f}});
        b.Wh("check", g, {{3.0f, M, 0.1f}, {Down(FirstPassing(3.0f)), 0.3f, 0.4f}});
        b.Wh("check", g, {{3.0f, M, 0.1f}, {Down(FirstPassing(3.0f)), 0.3f, M}});
        b.Wh("check", g, {{3.0f, 0.2f, M}, {4.0f, 0.3f, M}});                        // no weight
        b.Wh("check", g, {{3.0f, M, 0.2f}, {4.0f, M, 0.3f}});                        // no height
        b.Wh("check", g, {{3.0f, 0.1f, 0.2f}, {4.0f, 0.3f, 0.3f}, {5.0f, M, 0.5f}}); // five scores
        b.Wh("check", g, {{3.0f, M, 0.2f}, {4.0f, 0.3f, M}});                        // no response weight
        b.Wh("check", g, {{3.0f, 0.3f, 0.2f}, {3.0f, M, 0.25f}}); // same age, shares weight
        b.Wh("check", g, {{3.0f, 0.3f, M}, {3.0f, M, 0.25f}});    // same age, nothing shared
        b.Wh("check", g, {{3.0f, -9.5f, 9.5f}});
        b.Wh("check", g, {{3.0f, 0.0f, 0.0f}});
    }
    // No sex: the checks skip the age limits and the drivers compute nothing.
    b.UniBoth("check", engine::GenderNone, {3.0f, 4.0f}, {0.1f, 0.2f});
    b.Wh("check", engine::GenderNone, {{3.0f, 0.2f, 0.3f}});
}

// Requests no dialog can make, straight to the drivers: degenerate ages that stop the Run, numbers the
// checks keep out, and arguments out of range.
void Direct(Builder& b) {
    for (engine::Gender g : {GenderMale, GenderFemale})
        for (const char* route : {"full", "teen"}) {
            const bool teen = route[0] == 't';
            // 17 lies past the girls' last age of 16.25; these routes skip the checks, so the
            // drivers get it all the same.
            const float a = teen ? 17.0f : 5.0f;
            for (engine::NormKind kind : {NormKindHeight, NormKindWeight}) {
                // Equal ages: no slope or curvature in any trajectory.
                b.Uni(route, g, kind, {a, a}, {0.1f, 0.2f});
                b.Uni(route, g, kind, {a, a, a}, {0.1f, 0.2f, 0.3f});
                b.Uni(route, g, kind, {a, a, a, a}, {0.1f, 0.2f, 0.3f, 0.4f});
                // Two distinct ages among three or four: a slope but no curvature.
                b.Uni(route, g, kind, {a, a, a + 1.0f}, {0.1f, 0.2f, 0.3f});
                b.Uni(route, g, kind, {a, a + 1.0f, a + 1.0f}, {0.1f, 0.2f, 0.3f});
                b.Uni(route, g, kind, {a, a, a + 1.0f, a + 1.0f}, {0.1f, 0.2f, 0.3f, 0.4f});
                // Ages one step of single precision apart, and close enough for rounding to matter.
                b.Uni(route, g, kind, {a, Up(a)}, {0.1f, 0.2f});
                b.Uni(route, g, kind, {a, Up(a), Up(Up(a))}, {0.1f, 0.2f, 0.3f});
                b.Uni(route, g, kind, {a, a + 1e-3f, a + 2e-3f, a + 3e-3f}, {0.1f, 0.2f, 0.3f, 0.4f});
                b.Uni(route, g, kind, {a, a + 0.01f, a + 0.5f}, {0.1f, 0.2f, 0.3f});
                // Decreasing ages and ages outside every range.
                b.Uni(route, g, kind, {a + 2.0f, a + 1.0f, a}, {0.1f, 0.2f, 0.3f});
                b.Uni(route, g, kind, {-1.0f, 0.0f, 0.5f}, {0.1f, 0.2f, 0.3f});
                b.Uni(route, g, kind, {20.0f, 30.0f, 45.0f, 60.0f}, {0.1f, 0.2f, 0.3f, 0.4f});
                b.Uni(route, g, kind, {100.0f, 400.0f}, {0.1f, 0.2f});
                b.Uni(route, g, kind, {1000.0f, 2000.0f, 3000.0f}, {0.1f, 0.2f, 0.3f});
                // 1e30 fits in single precision but its square does not.
                b.Uni(route, g, kind, {2.0f, 3.0f}, {1e30f, -1e30f});
                // Counts out of range.
                for (int count : {0, 1, 5, -1})
                    b.Uni(route, g, kind, {2.0f, 3.0f, 4.0f, 5.0f}, {0.1f, 0.2f, 0.3f, 0.4f}, count);
            }
            for (engine::NormKind kind : {engine::NormKindNone, engine::NormKind(1), engine::NormKind(5)})
                b.Uni(route, g, kind, {2.0f, 3.0f}, {0.1f, 0.2f});
            // Weight on height: equal ages, P not the number of scores, counts out of range.
            b.Wh(route, g, {{a, 0.1f, M}, {a, 0.2f, M}, {a, M, 0.3f}}, 3);
            b.Wh(route, g, {{a, 0.1f, 0.2f}, {a, 0.3f, 0.4f}}, 4);
            b.Wh(route, g, {{a, 0.1f, 0.2f}, {Up(a), M, 0.4f}}, 3);
            b.Wh(route, g, {{100.0f, 0.1f, 0.2f}, {400.0f, M, 0.4f}}, 3);
            // The request holds three scores, one height and then both, so none of these values of
            // P agrees with it.
            for (int P : {0, 1, 2, 4, 5})
                b.Wh(route, g, {{a, 0.1f, M}, {a + 1.0f, 0.2f, 0.3f}}, P);
            for (int count : {0, 5, -1})
                b.Wh(route, g, {{a, 0.1f, M}, {a + 1.0f, 0.2f, 0.3f}}, 3, count);
            b.Wh(route, g, {{a, 0.1f, M}, {a + 1.0f, M, 0.3f}}, 2);
        }
    // Ages a few thousandths of a year apart and out of order: the regressions are near singular, and
    // their Cholesky steps may find a negative pivot (NormStatus -2) for some trajectories or the child.
    Draw d(7);
    // The remainders by 2, 4 and 3 pick model, sex and kind, so the mix repeats every 12 cases,
    // ten times in all, with weight in a third of them.
    for (int rep = 0; rep < 120; ++rep) {
        const bool teen = rep % 2 == 1;
        const int n = 3 + d.Below(2);
        const double a = teen ? 17.0 + d.Unit() : 0.5 + 15.0 * d.Unit();
        const double step = std::pow(10.0, -1.0 - 4.0 * d.Unit());
        std::vector<float> ages, z;
        for (int k = 0; k < n; ++k) {
            // Multiples 0 to 6 of the step, drawn independently, may repeat or run backwards. The
            // scores go from -1.0 to 0.9 in tenths.
            ages.push_back(static_cast<float>(a + step * d.Below(7)));
            z.push_back(static_cast<float>(0.1 * d.Below(20) - 1.0));
        }
        b.Uni(teen ? "teen" : "full", rep % 4 < 2 ? GenderMale : GenderFemale,
              rep % 3 == 0 ? NormKindWeight : NormKindHeight, ages, z);
    }
    for (const char* route : {"full", "teen"}) {
        b.Uni(route, GenderMale, NormKindHeight, {2.19280505f, 2.19456339f, 2.19397712f}, {0.0f, 0.1f, 0.2f});
        b.Uni(route, GenderFemale, NormKindWeight, {36.2243004f, 36.2393684f, 36.2343483f},
              {0.0f, 0.1f, 0.2f});
        b.Uni(route, GenderMale, NormKindHeight, {5.98835087f, 5.98421049f, 5.99042082f},
              {-0.8f, -0.7f, -0.4f});
        b.Uni(route, GenderMale, NormKindHeight, {14.5449581f, 14.5479164f, 14.5479164f, 14.543479f},
              {-0.9f, 0.7f, 0.7f, 0.3f});
        b.Uni(route, GenderMale, NormKindHeight, {17.9691448f, 17.9748592f, 17.9805737f},
              {0.3f, -1.0f, 0.1f});
    }
    for (const char* route : {"full", "teen"}) {
        for (engine::Gender g : {engine::GenderNone, engine::Gender(3)}) {
            b.Uni(route, g, NormKindHeight, {2.0f, 3.0f}, {0.1f, 0.2f});
            b.Wh(route, g, {{3.0f, 0.2f, 0.3f}}, 2);
        }
    }
}

std::string Hex(float f) {
    char buf[16];
    // The bit pattern survives the round trip exactly, which a short decimal might not; 1.0f
    // becomes 3f800000.
    std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<std::uint32_t>(f));
    return buf;
}

bool ParseHex(const std::string& s, float& f) {
    // Exactly eight characters, all used up by strtoul; on failure f keeps its old value.
    if (s.size() != 8)
        return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str(), &end, 16);
    if (end != s.c_str() + 8)
        return false;
    f = std::bit_cast<float>(static_cast<std::uint32_t>(v));
    return true;
}

std::string Encode(const std::string& text) {
    std::string out;
    // unsigned char, because isalnum is undefined for negative values. Blanks, % and | are not in
    // the kept set, so a warning stays one token and | can separate two of them: "may be" turns
    // into "may%20be".
    for (unsigned char ch : text) {
        if (std::isalnum(ch) ||
            std::string_view(".,!?&()'-").find(static_cast<char>(ch)) != std::string_view::npos) {
            out += static_cast<char>(ch);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            out += buf;
        }
    }
    return out;
}

std::string Decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The two characters after % must be hex digits, since stoi throws if it finds none; a %
        // too near the end is copied as it is. The | between warnings passes through unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// Cases appended after Direct leave the earlier seeds as they were, while cases put in before it
// shift them.
std::vector<CorpusCase> BuildNormCorpus() {
    Builder b;
    RandomAccepted(b);
    Boundaries(b);
    Direct(b);
    return b.cases;
}

CorpusOutcome RunCorpusCase(const CorpusCase& c) {
    engine::NormRequest request;
    for (size_t i = 0; i < engine::NormSlots; ++i) {
        request.NormSelection[i][engine::SelAge] = c.slots[i][0];
        request.NormSelection[i][engine::SelZHeight] = c.slots[i][1];
        request.NormSelection[i][engine::SelZWeight] = c.slots[i][2];
    }
    request.NormSelectionCount = static_cast<std::int16_t>(c.count);
    platform::Uniform uniform;
    uniform.Reseed(static_cast<int>(c.seed));
    platform::ScriptedDialogs dialogs;
    CorpusOutcome o;
    const bool wh = c.kind == NormKindWeightOnHeight;
    bool teen = c.route == "teen";
    bool run = true;
    int P = c.P;
    if (c.route == "check") {
        if (wh) {
            std::int16_t weights = 0, heights = 0;
            engine::CheckOccasionsWh(request, c.kind, c.gender, o.adolescent, o.fail, weights, heights,
                                     dialogs);
            // The run step counts the scores.
            P = 0;
            // Bounded by the number of slots too, as count may exceed it; each score other than M
            // counts as one.
            for (int s = 0; s < request.NormSelectionCount && s < engine::NormSlots; ++s)
                P += (c.slots[s][1] != M) + (c.slots[s][2] != M);
        } else {
            engine::CheckOccasions(request, c.kind, c.gender, o.adolescent, o.fail, dialogs);
        }
        run = o.fail == 0;
        teen = o.adolescent != 0;
    }
    if (run) {
        o.result.NormStatus = 0;
        o.stopRun = 0;
        if (wh)
            (teen ? engine::CondZWtHtTeen : engine::CondZWtHtFull)(c.count, P, request.NormSelection,
                                                                   c.gender, o.result, o.stopRun);
        else
            (teen ? engine::LongNormsTeen : engine::LongNormsFull)(
                c.count, c.kind, request.NormSelection, c.gender, o.result, o.stopRun, uniform, dialogs);
        // The percentiles the run step stores with the row.
        if (o.result.NormStatus >= 0 && o.stopRun == 0) {
            // Weight on height yields one score, two occasions give Zc and Zv, more give Za as
            // well. After a negative status or a stop the percentiles remain as the driver left
            // them.
            const int scores = wh ? 1 : (c.count == 2 ? 2 : 3);
            for (int i = 1; i <= scores; ++i)
                if (o.result.NormZ[static_cast<size_t>(i)] != M)
                    o.result.NormP[static_cast<size_t>(i)] =
                        engine::ZToPercentile(o.result.NormZ[static_cast<size_t>(i)]);
        }
    }
    // The next numbers show how far the driver advanced the generator: one draw too many or too
    // few changes them even if the scores agree.
    for (float& u : o.next)
        u = uniform.NextSingle();
    o.warnings = dialogs.Warnings();
    return o;
}

std::string FormatCase(const CorpusCase& c) {
    std::ostringstream s;
    s << c.route << ' ' << c.seed << ' ' << c.gender << ' ' << c.kind << ' ' << c.count << ' ' << c.P;
    for (const auto& slot : c.slots)
        for (float v : slot)
            s << ' ' << Hex(v);
    return s.str();
}

// Writes fourteen tokens: the warnings are joined into the last, with - standing for none, so that
// it is never empty and the count stays fixed.
std::string FormatOutcome(const CorpusOutcome& o) {
    std::ostringstream s;
    s << o.fail << ' ' << o.adolescent;
    for (int i = 1; i <= 3; ++i)
        s << ' ' << Hex(o.result.NormZ[static_cast<size_t>(i)]);
    for (int i = 1; i <= 3; ++i)
        s << ' ' << Hex(o.result.NormP[static_cast<size_t>(i)]);
    s << ' ' << o.result.NormStatus << ' ' << o.stopRun;
    for (float u : o.next)
        s << ' ' << Hex(u);
    s << ' ';
    if (o.warnings.empty())
        s << '-';
    for (size_t i = 0; i < o.warnings.size(); ++i)
        s << (i ? "|" : "") << Encode(o.warnings[i]);
    return s.str();
}

std::optional<FixtureLine> ParseFixtureLine(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    constexpr size_t RequestTokens = 6 + 12;
    // At least 20 tokens: the 18 of the request, the = at index 18 and one or more for the
    // outcome.
    if (tokens.size() < RequestTokens + 2 || tokens[RequestTokens] != "=")
        return std::nullopt;
    FixtureLine f;
    CorpusCase& c = f.request;
    try {
        c.route = tokens[0];
        c.seed = static_cast<std::uint32_t>(std::stoul(tokens[1]));
        c.gender = static_cast<engine::Gender>(std::stoi(tokens[2]));
        c.kind = static_cast<engine::NormKind>(std::stoi(tokens[3]));
        c.count = std::stoi(tokens[4]);
        c.P = std::stoi(tokens[5]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Fills the table row by row: i = 7 goes to slot 2, column 1, a height score.
    for (size_t i = 0; i < 12; ++i)
        if (!ParseHex(tokens[6 + i], c.slots[i / 3][i % 3]))
            return std::nullopt;
    // RunCorpusCase would treat an unknown route as full, so it is refused here.
    if (c.route != "check" && c.route != "full" && c.route != "teen")
        return std::nullopt;
    // Rejoined with single blanks, the spacing FormatOutcome writes, so the two strings can be
    // compared directly.
    for (size_t i = RequestTokens + 1; i < tokens.size(); ++i)
        f.outcome += (f.outcome.empty() ? "" : " ") + tokens[i];
    return f;
}

std::string DescribeOutcome(const std::string& outcome) {
    std::istringstream in(outcome);
    std::vector<std::string> t;
    for (std::string s; in >> s;)
        t.push_back(s);
    if (t.size() != 14)
        return "(" + outcome + ")";
    static const char* const names[] = {"fail", "adolescent", "Zc",      "Zv", "Za", "Pc", "Pv",
                                        "Pa",   "NormStatus", "StopRun", "u1", "u2", "u3"};
    std::ostringstream s;
    s.precision(9);
    for (size_t i = 0; i < 13; ++i) {
        float f = 0;
        s << names[i] << '=';
        // Positions 2 to 7 and 10 to 12 hold bit patterns, the rest integers. The raw pattern is
        // printed beside the number, so a difference in the last bit can be seen.
        if ((i >= 2 && i <= 7) || i >= 10) {
            ParseHex(t[i], f);
            s << f << " [" << t[i] << "] ";
        } else {
            s << t[i] << ' ';
        }
    }
    s << "warnings=" << (t[13] == "-" ? std::string("none") : Decode(t[13]));
    return s.str();
}

} // namespace enginetest
