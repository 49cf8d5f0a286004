#include "game/mission/wall.h"

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "game/mission/game_controller.h"
#include "game/mission/i_player.h"
#include "game/mission/mission_sound.h"

namespace game {

void Wall::OnTriggerEnter(const engine::Collision& c) {
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->state != stage::kAscent || !c.other || !c.other->GetComponent<IPlayer>()) return;
    // The camera stays behind while the rocket falls back; it stays in the ascent section.
    if (gc->camPointScene4) {
        engine::SceneObject* section = gc->gameScenes[1].Get();
        gc->camPointScene4->transform()->SetParent(section ? section->transform() : nullptr, true);
    }
    // The crash shows where it happened: a burst at the rocket, which then falls back.
    MissionSound::Play("hit");
    if (!gc->explosion0.empty()) {
        engine::BuildScope build;
        if (engine::SceneObject* boom = engine::Resources::Instantiate(gc->explosion0))
            boom->transform()->SetPosition(c.other->transform()->position());
    }
    GameController::WriteCheckpoint(10);
    gc->NoteLossReason("loss_wall");
    gc->state = 99;
    StartRoutine(LoseLater());
}

engine::Routine Wall::LoseLater() {
    co_await engine::Seconds{3};
    if (GameController* gc = GameController::instance.Get()) gc->Lose();
}

}  // namespace game
