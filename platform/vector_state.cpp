#include "platform/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

namespace platform {

namespace {

// Asked once; __builtin_cpu_supports counts AVX only when the system saves the upper halves as well.
bool HasAvx() {
    static const bool avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    return avx;
}

// Only this routine carries VEX code: the program still runs on processors without AVX.
__attribute__((target("avx"))) void ZeroUpper() {
    _mm256_zeroupper();
}

// XGETBV with ECX = 1 reports which register states are in use; bit 2 is the upper halves.
bool CanAskInUse() {
    static const bool can = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return HasAvx() && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) != 0 && (a & (1u << 2)) != 0;
    }();
    return can;
}

} // namespace

void ClearUpperVectorState() {
    if (HasAvx())
        ZeroUpper();
}

bool UpperVectorStateInUse() {
    if (!CanAskInUse())
        return false;
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1u));
    return (lo & (1u << 2)) != 0;
}

} // namespace platform

#else

namespace platform {

void ClearUpperVectorState() {}

bool UpperVectorStateInUse() {
    return false;
}

} // namespace platform

#endif
