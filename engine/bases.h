#pragma once
// Basis vectors of the two growth models of an SD score on age. Vectors are single precision and indexed
// from 1 (element 0 is not used), like the packed matrices they are combined with.
#include <cstdint>

namespace engine {

// Whole-age model: phi = [1, u, u^2, u^3, (1 - t)+^3, (t - s)+^3], u = t - c.
inline constexpr int FullCoefficients = 6;
// Adolescent model: psi = [1, v, v^2], v = t - c.
inline constexpr int TeenCoefficients = 3;

// Model constants: the whole-age centre, and the knot of the whole-age model that is also the centre of
// the adolescent model.
inline constexpr std::int16_t FullCentre = 10;
inline constexpr std::int16_t BoyKnot = 16;
inline constexpr std::int16_t GirlKnot = 14;

// Fills phi[1..6] for age t, centre c and knot s.
void SplineBasis(float t, float* phi, std::int16_t c, std::int16_t s);

// Fills psi[1..3] for age t and centre c.
void QuadBasis(float t, float* psi, std::int16_t c);

} // namespace engine
