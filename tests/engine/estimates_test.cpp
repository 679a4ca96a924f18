/*
 * Checks the twelve routines that fill the packed covariance and level-1 tables. Routines
 * describes each one behind a common signature, and Fill runs it on arrays preset to NaN, so that
 * the tests can see exactly what was written. On top of that come spot checks of single entries, a
 * Cholesky test of definiteness, and a comparison of the bivariate blocks with the univariate
 * tables. All tables are 1-based, which leaves element 0 free as a guard.
 */
#include "engine/estimates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/packed.h"

namespace {

using engine::PackedIndex;

// Room for the largest table plus a guard element on each side.
constexpr int Room = engine::HWFullOmegaSize + 2;
// A level-1 array has room for three elements plus a guard at each end. Univariate routines put
// their level-1 values in level1Wt, whichever measure they describe.
struct Filled {
    double omega[Room];
    double level1Wt[5];
    double level1Ht[5];
};

// omegaSize and level1Size count the elements a routine must write, from index 1 and without the
// guards.
struct Routine {
    std::string name;
    std::function<void(double*, double*, double*)> fill; // univariate ones leave level1Ht alone
    int omegaSize;
    int level1Size;
    bool bivariate;
};

std::vector<Routine> Routines() {
    using namespace engine;
    // Adapts a two-argument routine to the three-argument signature by dropping the height array.
    // The inner lambda must capture f by value, because it is stored in the list and outlives this
    // call.
    auto uni = [](void (*f)(double*, double*)) { return [f](double* o, double* l, double*) { f(o, l); }; };
    return {
        {"ParamsHtBoyFull", uni(ParamsHtBoyFull), FullOmegaSize, FullLevel1Size, false},
        {"ParamsWtBoyFull", uni(ParamsWtBoyFull), FullOmegaSize, FullLevel1Size, false},
        {"ParamsHtGirlFull", uni(ParamsHtGirlFull), FullOmegaSize, FullLevel1Size, false},
        {"ParamsWtGirlFull", uni(ParamsWtGirlFull), FullOmegaSize, FullLevel1Size, false},
        {"ParamsHtBoyTeen", uni(ParamsHtBoyTeen), TeenOmegaSize, TeenLevel1Size, false},
        {"ParamsWtBoyTeen", uni(ParamsWtBoyTeen), TeenOmegaSize, TeenLevel1Size, false},
        {"ParamsHtGirlTeen", uni(ParamsHtGirlTeen), TeenOmegaSize, TeenLevel1Size, false},
        {"ParamsWtGirlTeen", uni(ParamsWtGirlTeen), TeenOmegaSize, TeenLevel1Size, false},
        {"ParamsHWBoyFull", ParamsHWBoyFull, HWFullOmegaSize, FullLevel1Size, true},
        {"ParamsHWGirlFull", ParamsHWGirlFull, HWFullOmegaSize, FullLevel1Size, true},
        {"ParamsHWBoyTeen", ParamsHWBoyTeen, HWTeenOmegaSize, TeenLevel1Size, true},
        {"ParamsHWGirlTeen", ParamsHWGirlTeen, HWTeenOmegaSize, TeenLevel1Size, true},
    };
}

const Routine& Find(const std::string& name) {
    // Static, because the function returns a reference into the list; with a local vector it would
    // dangle. An unknown name throws, so a typing error in a test table fails the test instead of
    // skipping the entry.
    static const std::vector<Routine> all = Routines();
    for (const auto& r : all)
        if (r.name == name)
            return r;
    throw std::runtime_error(name);
}

Filled Fill(const Routine& r) {
    Filled f;
    // An element that the routine leaves alone stays NaN. NaN compares unequal even to itself, so
    // the tests have to ask std::isnan.
    std::fill(std::begin(f.omega), std::end(f.omega), std::nan(""));
    std::fill(std::begin(f.level1Wt), std::end(f.level1Wt), std::nan(""));
    std::fill(std::begin(f.level1Ht), std::end(f.level1Ht), std::nan(""));
    r.fill(f.omega, f.level1Wt, f.level1Ht);
    return f;
}

TEST(EstimateTables, WriteEveryElementAndNothingElse) {
    for (const auto& r : Routines()) {
        const Filled f = Fill(r);
        EXPECT_TRUE(std::isnan(f.omega[0])) << r.name;
        for (int i = 1; i <= r.omegaSize; ++i)
            EXPECT_FALSE(std::isnan(f.omega[i])) << r.name << " omega " << i;
        // A teen table of 6 elements must fill 1 to 6 and leave 0 and 7 as NaN. Only the direct
        // neighbours of a table are looked at.
        EXPECT_TRUE(std::isnan(f.omega[r.omegaSize + 1])) << r.name;
        for (const double* l : {f.level1Wt, f.level1Ht}) {
            // Comparing addresses tells the two arrays apart, since their contents cannot. For a
            // univariate routine the height array must be untouched, and the size checks below do
            // not apply to it.
            if (l == f.level1Ht && !r.bivariate) {
                EXPECT_TRUE(std::isnan(l[1])) << r.name;
                continue;
            }
            EXPECT_TRUE(std::isnan(l[0])) << r.name;
            for (int i = 1; i <= r.level1Size; ++i)
                EXPECT_FALSE(std::isnan(l[i])) << r.name << " level 1 " << i;
            EXPECT_TRUE(std::isnan(l[r.level1Size + 1])) << r.name;
        }
    }
}

// Entries as printed: (row, column) of the lower triangle; in a bivariate table the cross block's
// (height k, weight i) entry is element (n + k, i). Level 1: which array (0 weight or univariate, 1 height)
// and element.
struct Entry {
    const char* routine;
    int row, col;
    double value;
};
struct Level1Entry {
    const char* routine;
    int which, element;
    double value;
};

TEST(EstimateTables, PackedEntriesMatchThePrintedTables) {
    const Entry entries[] = {
        {"ParamsHtBoyFull", 1, 1, 0.908898651599884},
        {"ParamsHtBoyFull", 5, 3, -0.00274604326114058},
        {"ParamsHtBoyFull", 6, 5, 0.00792334228754044},
        {"ParamsHtBoyFull", 6, 6, 0.00279454072006047},
        {"ParamsHtGirlFull", 4, 2, -0.00021623232169076},
        {"ParamsHtGirlFull", 6, 1, 0.00392293697223067},
        {"ParamsWtBoyFull", 4, 1, 2.7337443953e-06},
        {"ParamsWtBoyFull", 5, 5, 3.84115123748779},
        {"ParamsWtGirlFull", 3, 2, -0.00108187284786254},
        {"ParamsWtGirlFull", 6, 4, -4.610869291354e-05},
        {"ParamsHtBoyTeen", 3, 1, -0.0143257826566696},
        {"ParamsHtBoyTeen", 2, 2, 0.0458581559360027},
        {"ParamsHtGirlTeen", 3, 2, 0.00114274525549263},
        {"ParamsWtBoyTeen", 2, 1, -0.0261044409126043},
        {"ParamsWtBoyTeen", 3, 3, 0.00248127896338701},
        {"ParamsWtGirlTeen", 1, 1, 0.963575839996338},
        {"ParamsWtGirlTeen", 3, 1, -0.0264895129948854},
        // weight block, height block (rows and columns + 6), cross block
        {"ParamsHWBoyFull", 5, 4, 0.00109320087358356},
        {"ParamsHWBoyFull", 9, 7, -0.00368499942123889},
        {"ParamsHWBoyFull", 12, 12, 0.00279449974186718},
        {"ParamsHWBoyFull", 7, 1, 0.715713918209076},
        {"ParamsHWBoyFull", 7, 6, 0.00209612399339676},
        {"ParamsHWBoyFull", 12, 1, 0.00391069520264864},
        {"ParamsHWBoyFull", 11, 5, 2.13480091094971},
        {"ParamsHWBoyFull", 8, 3, -0.00029757359880022},
        {"ParamsHWGirlFull", 6, 5, 0.00622618990018964},
        {"ParamsHWGirlFull", 10, 8, -0.0002162306336686},
        {"ParamsHWGirlFull", 10, 6, -3.5977573134e-05},
        {"ParamsHWGirlFull", 9, 1, -0.00787403341382741},
        {"ParamsHWBoyTeen", 2, 2, 0.0317637622356415},
        {"ParamsHWBoyTeen", 6, 5, -0.0015023493906483},
        {"ParamsHWBoyTeen", 5, 3, 0.000630179769359529},
        {"ParamsHWBoyTeen", 6, 1, -0.00547571806237101},
        {"ParamsHWGirlTeen", 3, 1, -0.026452824473381},
        {"ParamsHWGirlTeen", 4, 4, 0.94601184129715},
        {"ParamsHWGirlTeen", 4, 2, -0.0309194624423981},
        {"ParamsHWGirlTeen", 5, 1, -0.0858539268374443},
    };
    for (const auto& e : entries) {
        const Filled f = Fill(Find(e.routine));
        // Exact equality is right here because the tables are plain constants with no arithmetic
        // on them. Row and column change places: the entry printed at (7, 6), height 1 with weight
        // 6, is read as PackedIndex(6, 7).
        EXPECT_EQ(f.omega[PackedIndex(e.col, e.row)], e.value)
            << e.routine << " (" << e.row << "," << e.col << ")";
    }
    // The same element read from either side of the diagonal.
    const Filled hw = Fill(Find("ParamsHWBoyFull"));
    EXPECT_EQ(hw.omega[PackedIndex(7, 2)], -0.0107831209897995);
    EXPECT_EQ(hw.omega[PackedIndex(2, 7)], -0.0107831209897995);
    // Columns 1 to 6 take 1 + 2 + ... + 6 = 21 elements, and row 2 of column 7 is the second one
    // after them.
    EXPECT_EQ(PackedIndex(2, 7), 23);

    const Level1Entry level1[] = {
        {"ParamsHtBoyFull", 0, 2, 0.00175873911939561},  {"ParamsHtGirlFull", 0, 3, 0.00077492167474702},
        {"ParamsWtBoyFull", 0, 1, 0.0274171810597181},   {"ParamsWtGirlFull", 0, 2, -0.00053639896214008},
        {"ParamsHtBoyTeen", 0, 1, 0.0058608166873455},   {"ParamsHtGirlTeen", 0, 1, 0.00905889086425304},
        {"ParamsWtBoyTeen", 0, 1, 0.0207221601158381},   {"ParamsWtGirlTeen", 0, 1, 0.0251878295093775},
        {"ParamsHWBoyFull", 0, 3, 0.000854282174259424}, {"ParamsHWBoyFull", 1, 1, 0.00718069728463888},
        {"ParamsHWGirlFull", 0, 1, 0.0322247222065926},  {"ParamsHWGirlFull", 1, 2, -0.00028806622140109},
        {"ParamsHWBoyTeen", 0, 1, 0.0201696418225765},   {"ParamsHWBoyTeen", 1, 1, 0.00573745369911194},
        {"ParamsHWGirlTeen", 1, 1, 0.00904342345893383},
    };
    for (const auto& e : level1) {
        const Filled f = Fill(Find(e.routine));
        EXPECT_EQ((e.which == 0 ? f.level1Wt : f.level1Ht)[e.element], e.value) << e.routine;
    }
}

// The first pivot (1-based) of a Cholesky factorisation that is not positive, 0 when there is none;
// worked in long double on the full symmetric matrix.
int FirstBadPivot(const double* packed, int n) {
    // Indexed from 1 like the packed table, so n may be at most 12.
    long double a[13][13];
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            a[i][j] = packed[PackedIndex(i, j)];
    for (int k = 1; k <= n; ++k) {
        // Tested before the square root and the division, which need a positive pivot. For the
        // matrix 4, 2 / 2, 0.5 the first column becomes 2, 1, the second pivot is 0.5 - 1 = -0.5,
        // and the result is 2.
        if (a[k][k] <= 0)
            return k;
        const long double d = std::sqrt(a[k][k]);
        for (int i = k; i <= n; ++i)
            a[i][k] /= d;
        // Only the lower triangle is brought up to date, because later steps read nothing above
        // the diagonal.
        for (int j = k + 1; j <= n; ++j)
            for (int i = j; i <= n; ++i)
                a[i][j] -= a[i][k] * a[j][k];
    }
    return 0;
}

// A misplaced or mistyped entry rarely leaves a covariance matrix positive definite, and the known
// negative pivot of the boys' bivariate whole-age matrix pins all 78 of its elements.
TEST(EstimateTables, DefinitenessAsKnown) {
    for (const auto& r : Routines()) {
        const Filled f = Fill(r);
        // The order n follows from the n(n + 1)/2 elements of a packed triangle: 6 gives 3, 21
        // gives 6 and 78 gives 12. A table of another size would be taken for 12, so extend this
        // when adding one.
        const int n = r.omegaSize == 6 ? 3 : r.omegaSize == 21 ? 6 : 12;
        if (!r.bivariate) {
            EXPECT_EQ(FirstBadPivot(f.omega, n), 0) << r.name;
        }
        // Three level-1 elements form a packed 2 x 2 matrix, which can be factorised the same way.
        // The teen tables have a single variance and are passed over.
        if (r.level1Size == 3) {
            EXPECT_EQ(FirstBadPivot(f.level1Wt, 2), 0) << r.name;
            if (r.bivariate) {
                EXPECT_EQ(FirstBadPivot(f.level1Ht, 2), 0) << r.name;
            }
        }
    }
    // A result of 12 also says that the first eleven pivots are positive. The last pivot depends
    // on the whole matrix, so a changed digit elsewhere can move it.
    EXPECT_EQ(FirstBadPivot(Fill(Find("ParamsHWBoyFull")).omega, 12), 12);
}

// Each bivariate block is a table of its own, close to the univariate one of the same sex and model.
TEST(EstimateTables, BivariateBlocksAreCloseToButNotTheUnivariateTables) {
    // offset is added to both indices to reach the block: 0 for weight, n for height.
    struct Pair {
        const char* bivariate;
        const char* univariate;
        int offset;
        int n;
        double tolerance; // on the scale of correlations
    };
    const Pair pairs[] = {
        {"ParamsHWBoyFull", "ParamsWtBoyFull", 0, 6, 1e-4},
        {"ParamsHWBoyFull", "ParamsHtBoyFull", 6, 6, 1e-4},
        {"ParamsHWGirlFull", "ParamsWtGirlFull", 0, 6, 1e-4},
        {"ParamsHWGirlFull", "ParamsHtGirlFull", 6, 6, 1e-4},
        {"ParamsHWBoyTeen", "ParamsWtBoyTeen", 0, 3, 0.3},
        {"ParamsHWBoyTeen", "ParamsHtBoyTeen", 3, 3, 0.1},
        {"ParamsHWGirlTeen", "ParamsWtGirlTeen", 0, 3, 0.05},
        {"ParamsHWGirlTeen", "ParamsHtGirlTeen", 3, 3, 0.05},
    };
    for (const auto& p : pairs) {
        const Filled bi = Fill(Find(p.bivariate));
        const Filled uni = Fill(Find(p.univariate));
        for (int j = 1; j <= p.n; ++j)
            for (int i = 1; i <= j; ++i) {
                const double b = bi.omega[PackedIndex(p.offset + i, p.offset + j)];
                const double u = uni.omega[PackedIndex(i, j)];
                // Dividing by the two standard deviations puts coefficients of very different size
                // on one footing. With variances 4 and 0.01 the scale is 0.2, so a difference of
                // 0.01 counts as 0.05.
                const double scale = std::sqrt(uni.omega[PackedIndex(i, i)] * uni.omega[PackedIndex(j, j)]);
                // Exact inequality catches a block filled with the univariate numbers, which the
                // closeness check below would accept.
                EXPECT_NE(b, u) << p.bivariate << " (" << i << "," << j << ")";
                EXPECT_LT(std::abs(b - u) / scale, p.tolerance)
                    << p.bivariate << " (" << i << "," << j << ")";
            }
        // The offset also selects the level-1 array of the bivariate table, while the univariate
        // side is read from level1Wt for height too. The first elements must differ, but by less
        // than about 10 percent.
        const double* level1 = p.offset == 0 ? bi.level1Wt : bi.level1Ht;
        EXPECT_NE(level1[1], uni.level1Wt[1]) << p.bivariate;
        EXPECT_NEAR(level1[1], uni.level1Wt[1], 0.1 * uni.level1Wt[1]) << p.bivariate;
    }
}

} // namespace
