#include "game/mission/wall.h"

#include "engine/core/scene_object.h"
#include "game/mission/game_controller.h"
#include "game/mission/i_player.h"

namespace game {

void Wall::OnTriggerEnter(const engine::Collision& c) {
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->state != stage::kAscent || !c.other || !c.other->GetComponent<IPlayer>()) return;
    // The camera stays behind while the rocket falls back; it stays in the ascent section.
    if (gc->camPointScene4) {
        engine::SceneObject* section = gc->gameScenes[1].Get();
        gc->camPointScene4->transform()->SetParent(section ? section->transform() : nullptr, true);
    }
    GameController::WriteCheckpoint(stage::kLiftOff);
    gc->state = stage::kAscentLost;
    StartRoutine(LoseLater());
}

engine::Routine Wall::LoseLater() {
    co_await engine::Seconds{3};
    if (GameController* gc = GameController::instance.Get()) gc->Lose();
}

}  // namespace game
