/*
 * Passes a static request to the enabled managers, each of which runs a timed routine that raises
 * the overlay event with true, then false.
 */
#include "game/ads/block_manager.h"

#include "game/ads/ads_statics.h"

namespace game {

void BlockManager::CallBlock() { OnCallBlockOnDuration.Raise(); }

void BlockManager::ActivateBlock(bool status) { OnActivateBlock.Raise(status); }

void BlockManager::OnEnable() {
    AdsStatics::EnsureResetHook();
    sub_ = OnCallBlockOnDuration.Subscribe([this] { ActivateOnDuration(); });
}

void BlockManager::OnDisable() {
    OnCallBlockOnDuration.Unsubscribe(sub_);
    sub_ = 0;
}

void BlockManager::ActivateOnDuration() {
    // Without this, an older countdown would end the new block early: calls at 0 s and 3 s would
    // hide the overlay at 5 s instead of 8 s.
    StopAllRoutines();
    StartRoutine(BlockFor(duration));
}

engine::Routine BlockManager::BlockFor(float seconds) {
    ActivateBlock(true);
    co_await engine::RealSeconds{seconds};
    ActivateBlock(false);
}

}  // namespace game
