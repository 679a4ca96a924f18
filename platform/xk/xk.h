#pragma once
// libxk: the standard normal distribution function.
extern "C" {
// p receives Phi(z) as a fraction between 0 and 1.
void XK(double* z, double* p);
}
