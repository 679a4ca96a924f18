// XK: Phi(z) = erfc(-z / sqrt 2) / 2. The complementary error function keeps full relative precision in
// the lower tail, where 1 - erf would cancel.
#include "xk.h"

#include <cmath>

extern "C" __attribute__((visibility("default"))) void XK(double* z, double* p) {
    *p = 0.5 * std::erfc(-*z * M_SQRT1_2);
}
