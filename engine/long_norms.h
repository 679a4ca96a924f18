#pragma once
// Longitudinal norms of the last of two to four heights or weights: the conditional SD score Zc from the
// model's covariances, and the velocity and acceleration SD scores Zv and Za against 1000 trajectories
// simulated at the child's ages. The weight given earlier heights and weights has Zc only.
#include <cstdint>

#include "engine/norm_request.h"
#include "engine/types.h"

namespace platform {
class Dialogs;
class Uniform;
} // namespace platform

namespace engine {

inline constexpr int NormReplicates = 1000;

// Selection slots 0..n-1 (n from 2 to 4) with the SD scores in column kind (3 height, 4 weight), for
// the given gender (1 boys, 2 girls). Writes result.NormZ(1..3) (-9 = not computed), sets NormP(1..3) to
// -9, and leaves result.NormStatus at the status of the last Cholesky step. stopRun: 0 at the start, 1
// when the conditional moments fail (no message), when a simulated standard deviation is 0 (after the
// message "Predictors may be linearly dependent.") or when gender, kind or n is out of range (nothing
// computed).
void LongNormsFull(int n, NormKind kind, const NormSelectionTable& selection, Gender gender,
                   NormResult& result, std::int16_t& stopRun, platform::Uniform& uniform,
                   platform::Dialogs& dialogs);
// The same with the adolescent model (centre 16 boys, 14 girls).
void LongNormsTeen(int n, NormKind kind, const NormSelectionTable& selection, Gender gender,
                   NormResult& result, std::int16_t& stopRun, platform::Uniform& uniform,
                   platform::Dialogs& dialogs);

// Weight given earlier heights and weights (and the height of the same occasion): slots 0..n-1 carry a
// height SD score, a weight SD score or both, the response being the weight of the last slot; P is the
// number of SD scores (2 to 4). Writes NormZ(1) = Zc, sets NormZ(2..3) and NormP(1..3) to -9; NormStatus
// is not touched. stopRun: 0 at the start, 1 when the conditional moments fail or the gender or n is out
// of range. A P outside 2 to 4, or one that is not the number of scores in the slots, leaves Zc at -9.
void CondZWtHtFull(int n, int P, const NormSelectionTable& selection, Gender gender, NormResult& result,
                   std::int16_t& stopRun);
void CondZWtHtTeen(int n, int P, const NormSelectionTable& selection, Gender gender, NormResult& result,
                   std::int16_t& stopRun);

} // namespace engine
