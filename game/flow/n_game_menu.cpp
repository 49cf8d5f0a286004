/*
 * Runs a level's menu as a state machine. Buttons, the back key, app pauses, promotional windows
 * and the mission's result all end in SetState, which stores the state, sets the time scale and
 * shows the matching panels; a win or loss is also recorded with Campaign on the way. Leaving the
 * level goes through the Loading state, which stops time and refuses a pause, and then to
 * CustomLevelLoader. One live instance is kept: a duplicate destroys itself in OnCreate and sits
 * out OnStart.
 */
#include "game/flow/n_game_menu.h"

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/flow/campaign.h"
#include "game/flow/custom_level_loader.h"
#include "game/flow/flow_sounds.h"
#include "game/flow/n_menu.h"
#include "game/flow/promotional_windows.h"
#include "game/persistence/player_prefs_helper.h"

namespace game {

namespace {
constexpr const char* kCheckpointKey = "Save_DeathLvl";
constexpr const char* kForcePause = "ForcePause";

int ActiveBuildIndex() {
    auto* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->buildIndex() : -1;
}
std::string ActiveSceneName() {
    auto* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}
}  // namespace

void NGameMenu::SetObjectActive(const ObjectRef& obj, bool on) {
    if (auto* o = obj.Get()) o->SetActive(on);
}

void NGameMenu::OnCreate() {
    if (auto* live = Instance.Get(); live && live != this && !live->IsPendingDestroy()) {
        // The duplicate leaves before subscribing, so its promoSub_ stays 0 and OnDestroy has
        // nothing to undo.
        engine::Destroy(this);
        return;
    }
    Instance = this;
    // The state checks keep a window from disturbing a result or a running load: opening pauses
    // only Normal, closing resumes only Pause.
    promoSub_ = PromotionalWindows::windowChanged().Subscribe([this](const PromotionalWindow&, bool opened) {
        if (opened && st == NGameMenuState::Normal)
            ForcePause();
        else if (!opened && st == NGameMenuState::Pause)
            OnPlayBackButton_Click();
    });
    if (CustomLevelLoader::NeedPause) {
        CustomLevelLoader::NeedPause = false;
        ForcePause();
    }
}

void NGameMenu::OnStart() {
    // Keeps a duplicate from resetting the time scale while its destruction is pending.
    if (!IsInstance()) return;
    engine::Application::SetSleepTimeout(-1);
    // A build index, not an offset as in NMenu: from scene 4 the next level is 5.
    if (NMenu::AutoUnlock()) _nextLevel = ActiveBuildIndex() + 1;
    SetState(NGameMenuState::Normal);
}

void NGameMenu::OnDestroy() {
    if (promoSub_) PromotionalWindows::windowChanged().Unsubscribe(promoSub_);
    promoSub_ = 0;
}

void NGameMenu::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnEscapeClick();
}

void NGameMenu::OnAppPause(bool paused) {
    if (!paused) return;
    // PlayerAppPause applies in the editor as well; EditorPause matters only there, when the other
    // is off. Coming back to the app does not resume the level.
    if (PlayerAppPause || (engine::Application::isEditor() && EditorPause)) ForcePause();
}

// prevState is written before the value is judged, so it changes even when a pause is refused:
// asking for Pause during Win ends with st and prevState both Win, and the time scale and panels
// untouched. The other states are accepted from anywhere, and asking for the current one runs its
// case again.
void NGameMenu::SetState(NGameMenuState value) {
    const NGameMenuState old = st;
    prevState = old;
    st = value;
    switch (value) {
        case NGameMenuState::Normal:
            if (old == NGameMenuState::Pause) CancelInvoke(kForcePause);
            engine::Time::SetTimeScale(1);
            ShowNormal();
            break;
        case NGameMenuState::Pause:
            if (old != NGameMenuState::Normal) {
                st = old;  // only Normal can be paused; prevState keeps the refused state
                return;
            }
            engine::Time::SetTimeScale(0);
            ShowPause();
            break;
        case NGameMenuState::Win:
            engine::Time::SetTimeScale(winTimeScale);
            ShowWin();
            break;
        case NGameMenuState::Loss:
            engine::Time::SetTimeScale(lossTimeScale);
            ShowLoss();
            break;
        case NGameMenuState::Loading:
            engine::Time::SetTimeScale(0);
            HideAll();
            break;
    }
}

void NGameMenu::HideAll() {
    // With the menu enabled the pause button goes too; a disabled menu leaves it to the level.
    SetObjectActive(pauseButton, showPauseButton && !enabled());
    SetObjectActive(PausePanel, false);
    SetObjectActive(winLabel, false);
    SetObjectActive(lossLabel, false);
}

void NGameMenu::ShowNormal() {
    SetObjectActive(mainPanel, true);
    HideAll();
    // Has to follow HideAll, which switches the pause button off on an enabled menu.
    if (showPauseButton) SetObjectActive(pauseButton, true);
}

void NGameMenu::ShowPause() {
    HideAll();
    SetObjectActive(PausePanel, true);
    RefreshSoundButtons();
    RefreshMusicButtons();
}

void NGameMenu::ShowWin() {
    HideAll();
    // Switched off separately because HideAll does not cover it.
    SetObjectActive(HatImage, false);
    Campaign::RecordWin(ActiveSceneName());
    SetObjectActive(winLabel, true);
    UnlockNextLevel();
}

void NGameMenu::ShowLoss() {
    HideAll();
    Campaign::RecordLoss(ActiveSceneName());
    SetObjectActive(lossLabel, true);
}

void NGameMenu::UnlockNextLevel() {
    // Skipped only when levels are locked and AutoUnlock is off; without locks the record is
    // written all the same.
    if (NMenu::LockedLevels() && !NMenu::AutoUnlock()) return;
    const int next = ActiveBuildIndex() + 1;
    // The last scene has no successor: with 6 scenes, index 5 gives 6, which is not below the
    // count.
    if (next < engine::SceneManager::sceneCountInBuildSettings()) NMenu::UnlockLevel(next);
}

void NGameMenu::SetNextLevel(int value) {
    if (!engine::SceneManager::CanLoad(value)) {
        engine::Log::Error("Level " + std::to_string(value) + " not found!");
        return;
    }
    _nextLevel = value;
}

void NGameMenu::SetNextLevelName(const std::string& value) {
    // An empty name passes without a check because it clears the choice: OnNextLevelButton_Click
    // then falls back to _nextLevel.
    if (!value.empty() && !engine::SceneManager::CanLoad(value)) {
        engine::Log::Error("Level " + value + " not found!");
        return;
    }
    _nextLevelName = value;
}

void NGameMenu::OnWon() { SetState(NGameMenuState::Win); }
void NGameMenu::OnLost() { SetState(NGameMenuState::Loss); }

// A toggle between Normal and Pause, and the way to the menu from a result. ForcePause and
// ForceResume go through it but check the state first, so each works in one direction and does
// nothing in the other states.
void NGameMenu::OnEscapeClick() {
    FlowSounds::PlayClick();
    switch (st) {
        case NGameMenuState::Win:
        case NGameMenuState::Loss: OnMenuButton_Click(); break;
        case NGameMenuState::Pause: SetState(NGameMenuState::Normal); break;
        case NGameMenuState::Normal: SetState(NGameMenuState::Pause); break;
        case NGameMenuState::Loading: break;
    }
}

void NGameMenu::ForcePause() {
    if (st == NGameMenuState::Normal) OnEscapeClick();
}

void NGameMenu::ForceResume() {
    if (st == NGameMenuState::Pause) OnEscapeClick();
}

void NGameMenu::OnPauseButton_Click() {
    // A second Pause request would put Pause into prevState, and the play-back button, which
    // returns to prevState, could no longer resume.
    if (st == NGameMenuState::Pause) return;
    FlowSounds::PlayClick();
    SetState(NGameMenuState::Pause);
}

void NGameMenu::OnPlayBackButton_Click() {
    FlowSounds::PlayClick();
    SetState(prevState);
}

void NGameMenu::OnMenuButton_Click() {
    FlowSounds::PlayClick();
    SetState(NGameMenuState::Loading);
    PlayerPrefsHelper::SetInt(kCheckpointKey, 1);
    CustomLevelLoader::LoadLevel("menu");
}

// Starts the same scene over with the checkpoint set back to 1, where OnRestartAfterReward leaves
// the stored one in place.
void NGameMenu::OnRestartButton_Click() {
    FlowSounds::PlayClick();
    PlayerPrefsHelper::SetInt(kCheckpointKey, 1);
    SetState(NGameMenuState::Loading);
    CustomLevelLoader::LoadLevel(ActiveSceneName());
}

void NGameMenu::OnRestartAfterReward() {
    // The stored checkpoint stays, so the mission resumes where it was lost.
    SetState(NGameMenuState::Loading);
    CustomLevelLoader::LoadLevel(ActiveSceneName());
}

void NGameMenu::OnNextLevelButton_Click() {
    SetState(NGameMenuState::Loading);
    FlowSounds::PlayClick();
    // The next mission starts at its first stage: the re-entry keeps its checkpoint stored even
    // through a win, and a resumed run leaves the one it resumed from.
    PlayerPrefsHelper::SetInt(kCheckpointKey, 1);
    // A chosen name wins over the build index.
    if (!_nextLevelName.empty())
        CustomLevelLoader::LoadLevel(_nextLevelName);
    else
        CustomLevelLoader::LoadLevel(_nextLevel);
}

void NGameMenu::LoadNextLevel(const std::string& levelName) {
    SetState(NGameMenuState::Loading);
    CustomLevelLoader::LoadLevel(levelName);
}

// Each button is named for the setting it shows: the enabled one is visible while sound is on, and
// pressing it turns sound off. The music pair works alike.
void NGameMenu::RefreshSoundButtons() {
    const bool on = FlowSounds::IsSoundEnabled();
    SetObjectActive(soundEnabledButton, on);
    SetObjectActive(soundDisabledButton, !on);
}

void NGameMenu::RefreshMusicButtons() {
    const bool on = FlowSounds::IsMusicEnabled();
    SetObjectActive(musicEnabledButton, on);
    SetObjectActive(musicDisabledButton, !on);
}

void NGameMenu::OnSoundEnabledButton_Click() {
    FlowSounds::SetSoundEnabled(false);
    RefreshSoundButtons();
}
void NGameMenu::OnSoundDisabledButton_Click() {
    FlowSounds::SetSoundEnabled(true);
    RefreshSoundButtons();
}
// The setting is written before the refresh, because RefreshMusicButtons reads it back from
// FlowSounds.
void NGameMenu::OnMusicEnabledButton_Click() {
    FlowSounds::SetMusicEnabled(false);
    RefreshMusicButtons();
}
void NGameMenu::OnMusicDisabledButton_Click() {
    FlowSounds::SetMusicEnabled(true);
    RefreshMusicButtons();
}

}  // namespace game
