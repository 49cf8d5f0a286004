#pragma once
// The main menu of the menu scene: waits for the localized texts, then offers play, settings
// and exit; keeps the level-unlock records and the next-level choice the in-level menu uses.
//   NMenu::UnlockLevel(3);  NMenu::isLevelLocked(3);   // true once unlocked (sic: "is unlocked")
// States: Loading until localization is ready, then Normal <-> Settings; play leads to Loading.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/flow/flow_statics.h"

namespace game {

enum class NMenuState : int32_t { Normal = 0, Settings = 1, Loading = 2, Exit = 3 };

class NMenu : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;

    static inline engine::Ref<NMenu> Instance;
    // Start-up work (localization) has been done once in this run; set by the level loader.
    static inline bool InitComplete = false;
    static constexpr const char* kUnlockPrefix = "Level_unlocked_";
    static constexpr float kPlayDelay = 0.2f;

    NMenuState st = NMenuState::Normal;
    ObjectRef soundEnabledButton, soundDisabledButton;
    ObjectRef musicEnabledButton, musicDisabledButton;
    ObjectRef NormalPanel;
    ObjectRef SettingsPanel;
    ObjectRef title;  // shown with the normal panel only: the settings dialog is narrower than it

    NMenuState State() const { return st; }

    // Offset in build order from the menu scene to the level the play button starts.
    static int NextLevel() { return _nextLevel; }
    // Stored only when the engine can load that build index; otherwise ignored silently.
    static void SetNextLevel(int value);
    static const std::string& NextLevelName() { return _nextLevelName; }
    // Empty or a loadable scene name is stored; anything else is ignored silently.
    static void SetNextLevelName(const std::string& value);
    static bool LockedLevels() { return lockedLevels_; }
    static void SetLockedLevels(bool on) {
        FlowStatics::EnsureResetHook();
        lockedLevels_ = on;
    }
    static bool AutoUnlock() { return autoUnlock_; }
    static void SetAutoUnlock(bool on) {
        FlowStatics::EnsureResetHook();
        autoUnlock_ = on;
    }

    static void UnlockLevel(int number);
    static void UnlockLevel(const std::string& name);
    // True for an UNLOCKED level: the record under "Level_unlocked_" + id is greater than 0.
    static bool isLevelLocked(int number);
    static bool isLevelLocked(const std::string& name);

    void OnPlayButton_Click();
    // A level of the campaign: play it when it is unlocked (the play button starts the
    // furthest unlocked one); a locked level does nothing.
    void OnLevelButton_Click(int level);
    void OnSettingsButton_Click();
    void OnBackButton_Click();
    void OnExitButton_Click();
    void OnEscapeClick();
    void OnSoundEnabledButton_Click();
    void OnSoundDisabledButton_Click();
    void OnMusicEnabledButton_Click();
    void OnMusicDisabledButton_Click();

    // Class-wide values back to their defaults (engine reset).
    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void SetState(NMenuState value);
    void HideAll();
    void ShowNormal();
    void ShowSettings();
    void RefreshSound();
    void RefreshMusic();
    void PlayStep();
    void EnterNormal();
    engine::Routine WaitForLocalization();

    static inline int _nextLevel = 1;
    static inline std::string _nextLevelName;
    static inline bool lockedLevels_ = false;
    static inline bool autoUnlock_ = false;
};

}  // namespace game
