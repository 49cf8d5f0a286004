#pragma once
// The blocking overlay shown while a video starts. CallBlock() asks every enabled manager to
// show the overlay for its duration of real time (so it runs out behind a paused game); a new
// call while it shows starts the full duration again. BlockView objects show and hide it.
//   BlockManager::CallBlock();
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class BlockManager : public engine::Component {
public:
    float duration = 5.0f;  // seconds of real time
    static inline engine::Event<bool> OnActivateBlock;
    static inline engine::Event<> OnCallBlockOnDuration;

    static void CallBlock();
    static void ActivateBlock(bool status);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ActivateOnDuration();
    engine::Routine BlockFor(float seconds);
    engine::SubscriptionId sub_ = 0;
};

}  // namespace game
