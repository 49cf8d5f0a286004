/*
 * The hoop takes its cue from the ascent's state, and the tween's own start value serves as the
 * memory of what was played last: 0 stands for the fade-in, anything above it for a flash or a
 * fade-out.
 */
#include "game/mission/hoop.h"

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/tween_alpha_canvas.h"
#include "game/mission/game_controller.h"
#include "game/mission/i_player.h"
#include "game/mission/level_menu.h"

namespace game {

void Hoop::OnUpdate() {
    if (!LevelMenuIsNormal()) return;
    const GameController* gc = GameController::instance.Get();
    if (!gc) return;
    switch (gc->state) {
        case stage::kAscentFadeIn:
            if (isStart) {
                isStart = false;
                Play(0, 0.5f);
            }
            break;
        case stage::kAscentEnd:
        case stage::kAscentLost:
            // Play sets `from` to 0.5, so the check fails from then on and the fade-out starts
            // once. After a flash `from` is 1, which keeps it from starting.
            if (TweenIdleAtZero()) Play(0.5f, 0);
            break;
        default: break;
    }
}

void Hoop::OnTriggerEnter(const engine::Collision& c) {
    if (!c.other || !c.other->GetComponent<IPlayer>()) return;
    if (TweenIdleAtZero()) Play(1, 0);
    if (!isStart) {
        if (myMesh) myMesh->material()->color = {0, 1, 0, 1};
        isStart = true;
    }
}

bool Hoop::TweenIdleAtZero() const { return tween && !tween->enabled() && tween->from <= 0; }

void Hoop::Play(float from, float to) {
    if (!tween) return;
    tween->from = from;
    tween->to = to;
    tween->Restart(tween->duration, tween->delay);
}

}  // namespace game
