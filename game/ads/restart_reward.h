#pragma once
// The loss panel's reward: a granted video restarts the level at its stored checkpoint.
#include "engine/core/ref.h"
#include "game/ads/abstract_reward.h"

namespace game {

class NGameMenu;

class RestartReward : public AbstractReward {
public:
    engine::Ref<NGameMenu> menu;

    void Success() override;
    void Fail() override {}
};

}  // namespace game
