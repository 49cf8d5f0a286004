/*
 * Reads the source's text anew at each enabling; with the widget or the source unset it does
 * nothing.
 */
#include "game/localization/component_ingoing_text.h"

namespace game {

void ComponentIngoingText::OnEnable() {
    if (text && ingoingText) text->SetText(ingoingText->Text());
}

}  // namespace game
