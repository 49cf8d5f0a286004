#pragma once
// The seam between the loss panel's "restart after a video" button and the advertising layer.
// The ads layer installs how a rewarded video is shown; the button asks for one and restarts
// from the checkpoint only when the reward was granted:
//   RewardedRestart::SetShower([](std::function<void(bool)> done) { ShowVideo(..., done); });
//   RewardedRestart::Show([](bool granted) { if (granted) NGameMenu::Instance->OnRestartAfterReward(); });
// With no shower installed no video can be shown: `done(false)` is called at once.
#include <functional>

namespace game {

class RewardedRestart {
  public:
    using Done = std::function<void(bool granted)>;
    using Shower = std::function<void(Done done)>;

    static void SetShower(Shower shower);
    static bool Available();
    static void Show(Done done);
};

}  // namespace game
