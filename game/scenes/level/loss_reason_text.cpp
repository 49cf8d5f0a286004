/*
 * Fills the label each time it is enabled, by handing the controller's loss reason as a bracketed
 * key to a LocalizeUIText, which is added if absent and reused after.
 */
#include "game/scenes/level/loss_reason_text.h"

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/localization/localize_ui_text.h"
#include "game/mission/game_controller.h"

namespace game {

void LossReasonText::OnEnable() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    const GameController* gc = GameController::instance.Get();
    const std::string key = gc ? gc->lossReason : "";
    auto* localize = GetComponent<LocalizeUIText>();
    if (!localize) localize = gameObject()->AddComponent<LocalizeUIText>();
    localize->text = text;
    // No reason gives an empty key, not a bare pair of brackets.
    localize->keyToLoc = key.empty() ? "" : "[" + key + "]";
    localize->Localize();
}

}  // namespace game
