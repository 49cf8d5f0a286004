#pragma once
// A sample reward that counts granted rewards on the text label of its own object.
#include <cstdint>

#include "engine/core/ref.h"
#include "game/ads/abstract_reward.h"

namespace engine {
class Text;
}

namespace game {

class ExampleReward : public AbstractReward {
public:
    int32_t addReward = 1;
    engine::Ref<engine::Text> rewardText;
    int32_t currentReward = 0;

    void Success() override;
    void Fail() override;

protected:
    void OnStart() override;

private:
    void ShowCount();
};

}  // namespace game
