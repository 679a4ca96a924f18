#pragma once
// The checks a norm request passes before the engine computes a longitudinal norm, and the choice between
// the whole-age and the adolescent model. A refusal shows one warning and sets failFlag to 1.
#include <cstdint>

#include "engine/norm_request.h"
#include "engine/types.h"

namespace platform {
class Dialogs;
}

namespace engine {

// Height or weight norm: kind (3 or 4) is also the column of the SD scores. Writes adolescentModel.
// A gender other than 1 or 2 skips the age limits. A count outside 2 to 4 or another kind cannot come
// from a dialog and is refused without a message.
void CheckOccasions(const NormRequest& request, NormKind kind, Gender gender, std::int16_t& adolescentModel,
                    std::int16_t& failFlag, platform::Dialogs& dialogs);

// Weight given earlier heights and weights: weightCount and heightCount receive the number of slots that
// carry each SD score; the response test applies only when kind is 7. A count outside 1 to 4 is refused
// without a message.
void CheckOccasionsWh(const NormRequest& request, NormKind kind, Gender gender, std::int16_t& adolescentModel,
                      std::int16_t& failFlag, std::int16_t& weightCount, std::int16_t& heightCount,
                      platform::Dialogs& dialogs);

void ShowNormAgeRangeMsg(platform::Dialogs& dialogs);

} // namespace engine
