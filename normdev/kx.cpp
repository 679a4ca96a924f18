// KX: the normal deviate z with Phi(z) = p.
//
// Method: algorithm AS 241 in its double-precision form PPND16, accurate to about 1 part in 10^16:
// a rational approximation in q = p - 0.5 for 0.075 <= p <= 0.925, and rational approximations in
// r = sqrt(-ln(min(p, 1 - p))) for the near tail (r <= 5) and the far tail (r > 5).
//
// Reference: Wichura, M. J. (1988). Algorithm AS 241: The percentage points of the normal distribution.
// Applied Statistics 37, 477-484.
//
// q and r are locals: nothing is kept between calls, so the routine is reentrant.
#include "kx.h"

#include <cmath>

namespace {

// AS 241 PPND16, central region |q| <= 0.425.
constexpr double A[8] = {3.3871328727963666080e0, 1.3314166789178437745e+2, 1.9715909503065514427e+3,
                         1.3731693765509461125e+4, 4.5921953931549871457e+4, 6.7265770927008700853e+4,
                         3.3430575583588128105e+4, 2.5090809287301226727e+3};
constexpr double B[8] = {1.0,
                         4.2313330701600911252e+1,
                         6.8718700749205790830e+2,
                         5.3941960214247511077e+3,
                         2.1213794301586595867e+4,
                         3.9307895800092710610e+4,
                         2.8729085735721942674e+4,
                         5.2264952788528545610e+3};
// AS 241 PPND16, near tail r <= 5 (argument r - 1.6).
constexpr double C[8] = {1.42343711074968357734e0, 4.63033784615654529590e0, 5.76949722146069140550e0,
                         3.64784832476320460504e0, 1.27045825245236838258e0, 2.41780725177450611770e-1,
                         2.27238449892691845833e-2, 7.74545014278341407640e-4};
constexpr double D[8] = {1.0,
                         2.05319162663775882187e0,
                         1.67638483018380384940e0,
                         6.89767334985100004550e-1,
                         1.48103976427480074590e-1,
                         1.51986665636164571966e-2,
                         5.47593808499534494600e-4,
                         1.05075007164441684324e-9};
// AS 241 PPND16, far tail r > 5 (argument r - 5).
constexpr double E[8] = {6.65790464350110377720e0, 5.46378491116411436990e0, 1.78482653991729133580e0,
                         2.96560571828504891230e-1, 2.65321895265761230930e-2, 1.24266094738807843860e-3,
                         2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double F[8] = {1.0,
                         5.99832206555887937690e-1,
                         1.36929880922735805310e-1,
                         1.48753612908506148525e-2,
                         7.86869131145613259100e-4,
                         1.84631831751005468180e-5,
                         1.42151175831644588870e-7,
                         2.04426310338993978564e-15};

constexpr double kSplit1 = 0.425;   // central region |q| <= 0.425
constexpr double kConst1 = 0.180625; // 0.425^2
constexpr double kSplit2 = 5.0;     // near tail r <= 5
constexpr double kConst2 = 1.6;

// Horner's rule from the highest coefficient down.
double Poly(const double (&c)[8], double x) {
    double v = c[7];
    for (int i = 6; i >= 0; --i)
        v = v * x + c[i];
    return v;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void KX(double* p, double* z) {
    const double pv = *p;
    const double q = pv - 0.5;
    if (std::fabs(q) <= kSplit1) {
        const double r = kConst1 - q * q;
        *z = q * Poly(A, r) / Poly(B, r);
        return;
    }
    double r = q < 0 ? pv : 1.0 - pv;
    // p <= 0 or p >= 1 (NaN too): no deviate exists; the caller gets 0.
    if (!(r > 0)) {
        *z = 0;
        return;
    }
    r = std::sqrt(-std::log(r));
    double v;
    if (r <= kSplit2) {
        r -= kConst2;
        v = Poly(C, r) / Poly(D, r);
    } else {
        r -= kSplit2;
        v = Poly(E, r) / Poly(F, r);
    }
    *z = q < 0 ? -v : v;
}
