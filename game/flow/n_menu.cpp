/*
 * Runs the menu scene: keeps its panels hidden until the localized texts are ready, then switches
 * between the normal and settings panels and starts levels. The level to play sits in statics that
 * outlast the component, as a scene name or as an offset from the menu's build index; the name
 * wins. A play press resets the checkpoint, and after a short delay PlayStep hands the level to
 * CustomLevelLoader. Unlock records are kept in the player prefs under a common key prefix.
 */
#include "game/flow/n_menu.h"

#include <charconv>
#include <string>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/flow/campaign.h"
#include "game/flow/custom_level_loader.h"
#include "game/flow/flow_sounds.h"
#include "game/flow/flow_statics.h"
#include "game/localization/localizator.h"
#include "game/persistence/player_prefs_helper.h"

namespace game {

namespace {
constexpr const char* kCheckpointKey = "Save_DeathLvl";

void EnsureResetHook() { FlowStatics::EnsureResetHook(); }

void SetObjectActive(const NMenu::ObjectRef& obj, bool on) {
    if (auto* o = obj.Get()) o->SetActive(on);
}
}  // namespace

// Offset 1 with no name stands for the scene right after the menu in build order.
void NMenu::ResetStatics() {
    InitComplete = false;
    _nextLevel = 1;
    _nextLevelName.clear();
    lockedLevels_ = false;
    autoUnlock_ = false;
}

void NMenu::SetNextLevel(int value) {
    EnsureResetHook();
    if (engine::SceneManager::CanLoad(value)) _nextLevel = value;
}

void NMenu::SetNextLevelName(const std::string& value) {
    EnsureResetHook();
    // Empty is let through to clear the name, which puts _nextLevel back in charge in PlayStep.
    if (value.empty() || engine::SceneManager::CanLoad(value)) _nextLevelName = value;
}

// Both overloads build the same kind of key: the number 3 and the name "3" share the record
// Level_unlocked_3.
void NMenu::UnlockLevel(int number) { PlayerPrefsHelper::SetInt(kUnlockPrefix + std::to_string(number), 1); }
void NMenu::UnlockLevel(const std::string& name) { PlayerPrefsHelper::SetInt(kUnlockPrefix + name, 1); }
// A missing record reads as 0 and so gives false. The key buffer is shared between calls, so calls
// must stay on one thread.
bool NMenu::isLevelLocked(int number) {
    static std::string key;  // kept: the menu asks for every level after each press
    key = kUnlockPrefix;
    // Room for a 32-bit int: the longest, -2147483648, takes 11 characters. to_chars writes no
    // terminator, so its end pointer bounds the append.
    char digits[16];
    key.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    return PlayerPrefsHelper::GetInt(key, 0) > 0;
}
bool NMenu::isLevelLocked(const std::string& name) {
    return PlayerPrefsHelper::GetInt(kUnlockPrefix + name, 0) > 0;
}

void NMenu::OnCreate() {
    EnsureResetHook();
    if (auto* live = Instance.Get(); live && live != this && !live->IsPendingDestroy()) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
}

void NMenu::OnStart() {
    // A duplicate waiting for its destruction must not touch the time scale or start a second
    // wait.
    if (Instance.Get() != this) return;
    SetObjectActive(SettingsPanel, false);
    FlowSounds::ReadSettings();
    engine::Time::SetTimeScale(1);
    st = NMenuState::Loading;
    HideAll();
    engine::Application::SetSleepTimeout(-1);
    if (InitComplete) {
        // The level loader initialised localization before setting the flag.
        if (Localizator::IsInited()) EnterNormal();
        return;
    }
    StartRoutine(WaitForLocalization());
}

// The check comes before the first wait, so texts that are already there open the menu without
// waiting a frame.
engine::Routine NMenu::WaitForLocalization() {
    while (!Localizator::IsInited()) co_await engine::NextFrame{};
    EnterNormal();
}

void NMenu::EnterNormal() {
    engine::Time::SetTimeScale(1);
    st = NMenuState::Normal;
    ShowNormal();
}

void NMenu::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnEscapeClick();
}

// Puts the time scale back to 1 for every state. Unlike NGameMenu's setter it refuses no
// transition, so the play and level buttons check for Normal themselves.
void NMenu::SetState(NMenuState value) {
    engine::Time::SetTimeScale(1);
    st = value;
    switch (value) {
        case NMenuState::Normal: ShowNormal(); break;
        case NMenuState::Settings: ShowSettings(); break;
        case NMenuState::Loading: HideAll(); break;
        case NMenuState::Exit: break;
    }
}

void NMenu::HideAll() {
    SetObjectActive(soundEnabledButton, false);
    SetObjectActive(soundDisabledButton, false);
    SetObjectActive(musicEnabledButton, false);
    SetObjectActive(musicDisabledButton, false);
    SetObjectActive(NormalPanel, false);
    SetObjectActive(SettingsPanel, false);
    SetObjectActive(title, false);
}

void NMenu::ShowNormal() {
    HideAll();
    SetObjectActive(NormalPanel, true);
    SetObjectActive(title, true);
}

// HideAll has to come first: it switches off all four sound and music buttons, and the refreshes
// then turn on one of each pair.
void NMenu::ShowSettings() {
    HideAll();
    SetObjectActive(SettingsPanel, true);
    RefreshSound();
    RefreshMusic();
}

void NMenu::RefreshSound() {
    const bool on = FlowSounds::IsSoundEnabled();
    SetObjectActive(soundEnabledButton, on);
    SetObjectActive(soundDisabledButton, !on);
}

void NMenu::RefreshMusic() {
    const bool on = FlowSounds::IsMusicEnabled();
    SetObjectActive(musicEnabledButton, on);
    SetObjectActive(musicDisabledButton, !on);
}

// The checkpoint is reset at the press, but the state stays Normal until PlayStep runs after
// kPlayDelay (0.2).
void NMenu::OnPlayButton_Click() {
    if (st != NMenuState::Normal) return;
    FlowSounds::PlayClick();
    PlayerPrefsHelper::SetInt(kCheckpointKey, 1);
    Invoke("PlayStep", kPlayDelay, [this] { PlayStep(); });
}

void NMenu::OnLevelButton_Click(int level) {
    if (st != NMenuState::Normal || !Campaign::IsUnlocked(level)) return;
    const engine::Scene* menu = gameObject()->scene();
    // A leftover name would win over the offset in PlayStep.
    _nextLevelName.clear();
    // SetNextLevel takes an offset from the menu: for build index 4 and a menu at 1 it is given 3,
    // and PlayStep adds the 1 back.
    SetNextLevel(Campaign::BuildIndex(level) - (menu ? menu->buildIndex() : 0));
    OnPlayButton_Click();
}

void NMenu::PlayStep() {
    engine::Time::SetTimeScale(1);
    SetState(NMenuState::Loading);
    HideAll();
    if (!_nextLevelName.empty()) {
        CustomLevelLoader::LoadLevel(_nextLevelName);
        return;
    }
    const engine::Scene* menu = gameObject()->scene();
    // Without a scene the menu counts as index 0, so the default offset 1 loads build index 1.
    CustomLevelLoader::LoadLevel((menu ? menu->buildIndex() : 0) + _nextLevel);
}

void NMenu::OnSettingsButton_Click() {
    SetState(NMenuState::Settings);
    FlowSounds::PlayClick();
}

void NMenu::OnBackButton_Click() {
    SetState(NMenuState::Normal);
    FlowSounds::PlayClick();
}

void NMenu::OnExitButton_Click() {
    engine::Application::Quit();
    FlowSounds::PlayClick();
}

// Goes one step back: from settings to the normal panel, and from there out of the app. Loading
// and Exit ignore the key.
void NMenu::OnEscapeClick() {
    switch (st) {
        case NMenuState::Settings: SetState(NMenuState::Normal); break;
        case NMenuState::Normal:
            // iOS has no back key to leave an app with.
            if (engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer)
                OnExitButton_Click();
            break;
        case NMenuState::Loading:
        case NMenuState::Exit: break;
    }
}

// This button is shown while sound is on, so pressing it turns sound off; the refresh then swaps
// the pair.
void NMenu::OnSoundEnabledButton_Click() {
    FlowSounds::SetSoundEnabled(false);
    RefreshSound();
}
void NMenu::OnSoundDisabledButton_Click() {
    FlowSounds::SetSoundEnabled(true);
    RefreshSound();
}
// The refresh reads the setting back from FlowSounds, so it has to follow the write.
void NMenu::OnMusicEnabledButton_Click() {
    FlowSounds::SetMusicEnabled(false);
    RefreshMusic();
}
void NMenu::OnMusicDisabledButton_Click() {
    FlowSounds::SetMusicEnabled(true);
    RefreshMusic();
}

}  // namespace game
