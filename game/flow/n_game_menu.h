#pragma once
// The in-level menu: owns the level's menu state, the time scale of each state and the panels
// that show it, and starts every scene change out of the level. Level logic reads the state
// every frame and stands still unless it is Normal:
//   if (auto* menu = NGameMenu::Instance.Get(); menu && menu->State() != NGameMenuState::Normal) return;
//   NGameMenu::Instance->OnLost();             // the mission reports its end
// Every change goes through SetState, which also sets Time::timeScale and the panels.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

enum class NGameMenuState : int32_t { Normal = 0, Pause = 1, Win = 2, Loss = 3, Loading = 4 };

class NGameMenu : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;

    // The live menu of the current level (not cleared on destruction: a Ref reads empty).
    static inline engine::Ref<NGameMenu> Instance;

    float winTimeScale = 0.5f;
    float lossTimeScale = 0.5f;
    bool PlayerAppPause = true;
    bool EditorPause = true;
    NGameMenuState prevState = NGameMenuState::Normal;
    NGameMenuState st = NGameMenuState::Normal;
    ObjectRef pauseButton;
    ObjectRef HatImage;
    ObjectRef mainPanel;
    ObjectRef PausePanel;
    ObjectRef winLabel;
    ObjectRef lossLabel;
    ObjectRef soundEnabledButton, soundDisabledButton;
    ObjectRef musicEnabledButton, musicDisabledButton;
    int _nextLevel = 0;
    std::string _nextLevelName;
    bool showPauseButton = true;

    NGameMenuState State() const { return st; }
    int NextLevel() const { return _nextLevel; }
    // Refused with "Level {0} not found!" when the engine cannot load it.
    void SetNextLevel(int value);
    const std::string& NextLevelName() const { return _nextLevelName; }
    // Empty is stored as empty; an unknown name is refused with "Level {0} not found!".
    void SetNextLevelName(const std::string& value);

    void OnWon();
    void OnLost();
    // The one state setter (only Normal can be paused).
    void SetState(NGameMenuState value);
    // Reloads the level keeping the stored checkpoint (a rewarded video was watched).
    void OnRestartAfterReward();
    void ForcePause();
    void ForceResume();
    // Entry points of the advertising layer.
    void HandlePauseEvent() { ForcePause(); }
    void HandleResumeEvent() { ForceResume(); }
    void HandleBannerClick(const std::string& status) { ForcePause(); }
    void HandleBannerClick() { ForcePause(); }
    void HandleInterstitialImpression() { ForcePause(); }
    void LoadNextLevel(const std::string& levelName);

    // Bound to the menu's buttons.
    void OnPauseButton_Click();
    void OnPlayBackButton_Click();
    void OnMenuButton_Click();
    void OnRestartButton_Click();
    void OnNextLevelButton_Click();
    void OnSoundEnabledButton_Click();
    void OnSoundDisabledButton_Click();
    void OnMusicEnabledButton_Click();
    void OnMusicDisabledButton_Click();
    // Back key: resume, pause, or leave a result for the menu.
    void OnEscapeClick();

    // Shows the switch pairs as the settings stand (the pause panel does this when it opens).
    void RefreshSoundButtons();
    void RefreshMusicButtons();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnAppPause(bool paused) override;

private:
    bool IsInstance() const { return Instance.Get() == this; }
    void HideAll();
    void ShowNormal();
    void ShowPause();
    void ShowWin();
    void ShowLoss();
    void UnlockNextLevel();
    static void SetObjectActive(const ObjectRef& obj, bool on);

    engine::SubscriptionId promoSub_ = 0;
};

}  // namespace game
