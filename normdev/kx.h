#pragma once
// libkx: the normal deviate of a probability.
extern "C" {
// z receives the deviate with Phi(z) = p; p <= 0 or p >= 1 gives 0.
void KX(double* p, double* z);
}
