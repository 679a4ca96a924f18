#pragma once
// The program's uniform random numbers. std::mt19937 is fully specified by the C++ standard, so every
// compiler gives the same stream; std::uniform_real_distribution is not, and is never used.
#include <cstdint>
#include <random>

namespace platform {

class Uniform {
public:
    // A seed maps to the generator's 32-bit seed by two's complement (-4 gives 4294967292).
    void Reseed(int seed) {
        m_gen.seed(static_cast<std::uint32_t>(seed));
        m_draws = 0;
    }
    // In [0, 1): the top 24 bits of one draw, exact in single precision, never 1.
    float NextSingle() {
        ++m_draws;
        return static_cast<float>(m_gen() >> 8) * 0x1p-24f;
    }
    // As many draws as NextSingle would make, without their values.
    void Discard(unsigned long long count) {
        m_gen.discard(count);
        m_draws += count;
    }
    // The draws since the last reseed.
    unsigned long long Draws() const { return m_draws; }

private:
    std::mt19937 m_gen;
    unsigned long long m_draws = 0;
};

} // namespace platform
