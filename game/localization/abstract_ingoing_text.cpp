/*
 * Looks the inherited text_ up as a key on each call, so no translation is cached here.
 */
#include "game/localization/abstract_ingoing_text.h"

#include "game/localization/localizator.h"

namespace game {

std::string IngoingLocalize::Text() const { return Localizator::GetString(text_); }

}  // namespace game
