#pragma once
// Plain SSE code, which the engine is, runs several times slower on some processors while the upper halves
// of the vector registers still hold what AVX code left there, and Qt's painting leaves them so. The
// engine's entry points clear that state before their work; the arithmetic is not changed by it.
namespace platform {

// Zeroes the upper halves of the vector registers (vzeroupper) on processors with AVX; elsewhere nothing.
void ClearUpperVectorState();

// True while the processor reports the upper halves in use (XGETBV with ECX = 1); false where it cannot
// tell.
bool UpperVectorStateInUse();

} // namespace platform
