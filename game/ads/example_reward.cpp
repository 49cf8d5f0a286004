/*
 * Adds each granted reward to a running count and writes the count to the label, if there is one.
 */
#include "game/ads/example_reward.h"

#include <string>

#include "engine/ui/text.h"

namespace game {

void ExampleReward::OnStart() {
    rewardText = GetComponent<engine::Text>();
    // Fail() leaves the count unchanged, so this just draws the starting value.
    Fail();
}

void ExampleReward::Fail() { ShowCount(); }

void ExampleReward::Success() {
    currentReward += addReward;
    ShowCount();
}

void ExampleReward::ShowCount() {
    if (engine::Text* label = rewardText.Get()) label->SetText(std::to_string(currentReward));
}

}  // namespace game
