/*
 * Gathers the resets of the flow's class-wide state behind one engine subscription.
 */
#include "game/flow/flow_statics.h"

#include "engine/core/engine.h"
#include "game/flow/campaign.h"
#include "game/flow/custom_level_loader.h"
#include "game/flow/load_scene_controller.h"
#include "game/flow/n_menu.h"

namespace game {

void FlowStatics::EnsureResetHook() {
    static bool hooked = false;
    if (hooked) return;
    // Never cleared, not even by a reset, so the single subscription serves later resets and
    // ResetAll is not hooked twice.
    hooked = true;
    engine::Engine::resetting().Subscribe([] { ResetAll(); });
}

void FlowStatics::ResetAll() {
    NMenu::ResetStatics();
    Campaign::ResetStatics();
    CustomLevelLoader::ResetStatics();
    LoadSceneController::ResetStatics();
}

}  // namespace game
