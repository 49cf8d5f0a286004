/*
 * Runs the pick-up when a player component touches the object: the sound plays, the controller's
 * score and label follow if they exist, and the object is destroyed last, with or without a
 * controller.
 */
#include "game/mission/cosmonaut.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/mission/game_controller.h"
#include "game/mission/i_player.h"
#include "game/mission/mission_sound.h"

namespace game {

void Cosmonaut::OnContact(const engine::Collision& c) {
    if (!c.other || !c.other->GetComponent<IPlayer>()) return;
    MissionSound::Play("cosmonaut");
    if (GameController* gc = GameController::instance.Get()) {
        gc->score += 1;
        if (gc->labelScore)
            gc->labelScore->SetText(std::to_string(gc->score) + "/" + std::to_string(gc->scoreForWin));
    }
    engine::Destroy(gameObject());
}

}  // namespace game
