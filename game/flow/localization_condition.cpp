/*
 * Passes on the localization service's own initialised flag as the condition's result.
 */
#include "game/flow/localization_condition.h"

#include "game/localization/localizator.h"

namespace game {

bool LocalizationCondition::IsInited() { return Localizator::IsInited(); }

}  // namespace game
