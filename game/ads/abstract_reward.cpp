/*
 * Keeps a request's two callbacks in class-wide slots and lets the close step choose between them
 * by the isSuccess flag. Show() fills the slots before it closes, since closing is what runs them.
 */
#include "game/ads/abstract_reward.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/ads/ads_statics.h"
#include "game/ads/block_manager.h"

namespace game {

void AbstractReward::Show() {
    AdsStatics::EnsureResetHook();
    if (!IsEditorReady) {
        engine::Log::Error("Ревард не готов к показу");
        return;
    }
    BlockManager::CallBlock();
    // The static slots can outlive this object, so the callbacks hold a Ref they can test instead
    // of a bare pointer.
    engine::Ref<AbstractReward> self = this;
    OnSuccess = [self] {
        if (self) self->Success();
    };
    OnFail = [self] {
        if (self) self->Fail();
    };
    CloseReward();
}

void AbstractReward::CloseReward() {
    isSuccess = true;
    RewardedVideoClosed();
}

void AbstractReward::RewardedVideoSuccess(bool) { isSuccess = true; }

void AbstractReward::RewardedVideoClosed() {
    if (isSuccess) {
        isSuccess = false;
        // Emptied before the call, so a callback that calls Show() again does not have its new
        // callback wiped afterwards.
        if (auto run = std::move(OnSuccess)) {
            OnSuccess = nullptr;
            run();
        }
    } else if (auto run = std::move(OnFail)) {
        OnFail = nullptr;
        run();
    }
}

void AbstractReward::AudioListenerPause() { engine::AudioListener::SetPause(true); }
void AbstractReward::AudioListenerUnPause() { engine::AudioListener::SetPause(false); }

}  // namespace game
