#pragma once
// The program's uniform random numbers. std::mt19937 is fully specified by the C++ standard, so every
// compiler gives the same stream; std::uniform_real_distribution is not, and is never used.
#include <cstdint>
#include <random>

namespace platform {

class Uniform {
public:
    // A seed maps to the generator's 32-bit seed by two's complement (-4 gives 4294967292).
    void Reseed(int seed) { m_gen.seed(static_cast<std::uint32_t>(seed)); }
    // In [0, 1): the top 24 bits of one draw, exact in single precision, never 1.
    float NextSingle() { return static_cast<float>(m_gen() >> 8) * 0x1p-24f; }

private:
    std::mt19937 m_gen;
};

} // namespace platform
