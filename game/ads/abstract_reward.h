#pragma once
// Base of a rewarded video. No advertising SDK is present: Show() on a ready reward puts up the
// blocking overlay and grants the reward at once (Success() runs within the call). The hooks an
// SDK would call are in place: RewardedVideoSuccess, RewardedVideoClosed, the audio pause pair.
//   class RestartReward : public AbstractReward { void Success() override { ... } void Fail() override {} };
//   reward->Show();
#include <functional>

#include "engine/core/component.h"

namespace game {

class AbstractReward : public engine::Component {
public:
    bool IsEditorReady = true;
    // The latest request's callbacks: class-wide, so the latest request wins.
    static inline std::function<void()> OnSuccess;
    static inline std::function<void()> OnFail;
    static inline bool isSuccess = false;

    virtual void Success() = 0;
    virtual void Fail() = 0;
    bool IsReady() const { return IsEditorReady; }

    void Show();
    // SDK side: the video was watched to the end (the argument is not used).
    static void RewardedVideoSuccess(bool);
    // SDK side: the video closed; runs the stored success or fail callback.
    static void RewardedVideoClosed();
    static void AudioListenerPause();
    static void AudioListenerUnPause();

    // Empty hooks for an SDK's subscriptions.
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}

protected:
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }

private:
    void CloseReward();
};

}  // namespace game
