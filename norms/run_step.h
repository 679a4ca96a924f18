#pragma once
// One accepted norm request: run the driver of the model the occasion check chose and, when it succeeded,
// append the result as a row of the results table of its kind and of its window's grid, up to 500 rows.
#include <cstdint>

#include "engine/long_norms.h"
#include "engine/norm_request.h"
#include "engine/types.h"
#include "norms/result_table.h"
#include "platform/grid.h"

namespace platform {
class Dialogs;
class Uniform;
} // namespace platform

namespace norms {

// The two lines shown when a table already holds 500 rows.
inline constexpr const char* RowLimitMessage =
    "Maximum number of occasions exceeded.\nPlease delete as necessary and retry.";

// The drivers a run step calls: the engine's own unless a test puts others in.
struct LongNormDrivers {
    decltype(&engine::LongNormsFull) Full = &engine::LongNormsFull;
    decltype(&engine::LongNormsTeen) Teen = &engine::LongNormsTeen;
};
struct WhNormDrivers {
    decltype(&engine::CondZWtHtFull) Full = &engine::CondZWtHtFull;
    decltype(&engine::CondZWtHtTeen) Teen = &engine::CondZWtHtTeen;
};

// A height or weight norm (kind 3 or 4) into `table` and `grid`. The row goes in only when NormStatus is 0
// or above and the driver did not stop the Run; a full table stops the Run (StopRun 1) with the limit
// message.
void RunLongNorm(const engine::NormRequest& request, engine::NormKind kind, engine::Gender gender,
                 engine::NormResult& result, engine::NormFlags& flags, ResultTable& table,
                 platform::Grid& grid, platform::Uniform& uniform, platform::Dialogs& dialogs,
                 const LongNormDrivers& drivers = {});

// The weight-on-height norm into WhResults and its grid; activeNormKind is the dialog's ActiveNormKind.
void RunLongNormWh(const engine::NormRequest& request, engine::NormKind activeNormKind, engine::Gender gender,
                   engine::NormResult& result, engine::NormFlags& flags, ResultTable& table,
                   platform::Grid& grid, platform::Dialogs& dialogs, const WhNormDrivers& drivers = {});

} // namespace norms
