#pragma once
// A button that requests its reward's video.
#include "engine/core/ref.h"
#include "game/ads/abstract_reward.h"
#include "game/flow/abstract_button_view.h"

namespace game {

class RewardButton : public AbstractButtonView {
public:
    engine::Ref<AbstractReward> abstractReward;

    void OnButtonClicked() override;
};

}  // namespace game
