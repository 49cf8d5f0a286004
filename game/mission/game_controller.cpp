#include "game/mission/game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/alpha_tween.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"
#include "game/flow/campaign.h"
#include "game/flow/n_game_menu.h"
#include "game/localization/localizator.h"
#include "game/mission/activation.h"
#include "game/mission/level_menu.h"
#include "game/mission/mission_sound.h"
#include "game/mission/smooth_follow.h"
#include "game/persistence/player_prefs_helper.h"

namespace game {

bool GameController::ShowsTimer(int state) {
    switch (state) {
        case stage::kFuelSetUp:
        case stage::kFuelling:
        case stage::kAscentSetUp:
        case stage::kAscentFadeIn:
        case stage::kAscent:
        case stage::kSeparation:
        case stage::kAsteroidField:
        case stage::kDockingApproach:
        case stage::kDocking:
        case stage::kRescueSetUp:
        case stage::kRescueFadeIn:
        case stage::kRescue:
        case stage::kReentrySetUp:
        case stage::kReentryFadeIn:
        case stage::kReentry: return true;
        default: return false;
    }
}

// --- Life cycle ---

void GameController::OnCreate() {
    if (!instance) instance = this;
}

void GameController::OnStart() {
    if (cameraScene5) cameraScene5SmoothFollow = cameraScene5->GetComponent<SmoothFollow>();
    RestartGame();
    CheckState();
}

void GameController::OnUpdate() {
    if (!LevelMenuIsNormal()) return;
    if (state == stage::kWin) {
        Win();
    } else if (state >= stage::kRocketChoiceSetUp && state <= stage::kLiftOff) {
        StepLaunch();
    } else if ((state >= stage::kAscentSetUp && state <= stage::kFlyOut) || state == stage::kAscentLost) {
        StepFlight();
    } else if (state >= stage::kDockingSetUp && state <= stage::kLanding) {
        StepReturn();
    }
}

void GameController::OnDestroy() {
    // Every mission starts with the tank at its default.
    if (CurrentFuel) CurrentFuel->Reset();
}

// --- Checkpoints ---

void GameController::RestartGame() {
    const int stored = PlayerPrefsHelper::GetInt(kCheckpointKey, 0);
    resumedRun = stored > 1;  // 0 and 1 start at the rocket choice
    Campaign::NoteRunStart(resumedRun);
    runStartTime = engine::Time::time();
    if (indicatorFuelAlpha) indicatorFuelAlpha->alpha = 0;
    switch (stored) {
        case stage::kSymbolAnswer:
            state = stage::kCameraToPanel;
            SetActive(gameScenes[0], true);
            LoadRocket();
            break;
        case stage::kLiftOff:
            if (flameScene3) {
                flameScene3->gameObject()->SetActive(true);
                flameScene3->startLifetime = 0.5f;
            }
            SetActive(gameScenes[0], true);
            state = stage::kLiftOff;
            if (CurrentFuel) CurrentFuel->SetSettableValue(static_cast<float>(FULL_FUEL));
            LoadRocket();
            break;
        case stage::kSeparationSetUp:
            LoadRocket();
            state = stage::kSeparationSetUp;
            break;
        case stage::kDockingSetUp: state = stage::kDockingSetUp; break;
        case stage::kRescueSetUp: state = stage::kRescueSetUp; break;
        case stage::kReentrySetUp:
            // The rescue's closing states run first: keep its section (and camera) on, as on the way
            // there, under a dark screen until the re-entry fades in.
            state = stage::kRescueLabelOut;
            SetActive(gameScenes[4], true);
            if (blackout) blackout->alpha = 1;
            break;
        default: break;  // a fresh mission from state 1
    }
    // A resume past the launch pad must not leave the pad's section (and its camera) running
    // beside the section it resumes in.
    if (state >= stage::kSeparationSetUp) SetActive(gameScenes[0], false);
}

void GameController::WriteCheckpoint(int value) {
    // Some stages write it every frame: while the store holds what was written last, writing
    // the same value again would change nothing, so it is not scrambled again.
    static uint64_t revision = 0;
    static int written = 0;
    if (revision != 0 && revision == engine::Prefs::Revision() && written == value) {
        engine::Prefs::SaveIfDirty();  // as the write's own save would: retries a failed one
        return;
    }
    PlayerPrefsHelper::SetInt(kCheckpointKey, value);
    revision = engine::Prefs::Revision();
    written = value;
}

// --- The state machine ---

void GameController::CheckState() {
    switch (state) {
        case stage::kRocketChoiceSetUp: State1(); break;
        case stage::kFuelSetUp: State3(); break;
        case stage::kFuelling: State4(); break;
        case stage::kCameraToPanel: State5(); break;
        default: break;
    }
}

void GameController::NextState() {
    state += 1;
    CheckState();
}

void GameController::NextTempState() { tempState += 1; }

void GameController::Win() {
    state = stage::kOver;
    MissionSound::Play("win");
    if (NGameMenu* menu = NGameMenu::Instance.Get()) menu->OnWon();
}

// --- Loss ---

void GameController::Lose() { StartLoseDelay(1); }

void GameController::StartLoseDelay(float delay) { StartRoutine(LoseDelay(delay)); }

engine::Routine GameController::LoseDelay(float delay) {
    co_await engine::Seconds{delay};
    MissionSound::Play("lose");
    if (NGameMenu* menu = NGameMenu::Instance.Get()) menu->OnLost();
}

void GameController::LoseNow() {
    MissionSound::Play("lose");
    if (NGameMenu* menu = NGameMenu::Instance.Get()) menu->OnLost();
}

// --- Countdown ---

void GameController::StartCountdown(float delay) {
    if (countdownDelay) return;
    countdownDelay = StartRoutine(CountdownDelay(delay));
}

void GameController::RestartCountdownTween() {
    if (!countdown) return;
    if (auto* tween = countdown->gameObject()->GetComponent<engine::AlphaTween>())
        tween->Restart(tween->duration, tween->delay);
}

engine::Routine GameController::CountdownDelay(float delay) {
    co_await engine::Seconds{delay};
    for (int counter = 3; counter > 0;) {
        MissionSound::Play("countdown1");
        if (countdown) countdown->SetText(std::to_string(counter));
        --counter;
        RestartCountdownTween();
        co_await engine::Seconds{1};
    }
    if (countdown) countdown->SetText(Localizator::GetString("Go"));
    state += 1;
    CheckState();
    MissionSound::Play("countdown2");
    RestartCountdownTween();
    co_await engine::Seconds{1};
    if (countdown) countdown->SetText("");
    countdownDelay.Clear();
}

// --- Timer ---

void GameController::SetTimer(float seconds) {
    timer = seconds;
    // Rounded to the millisecond, as a time span of the seconds would be; held within what a
    // 64-bit count takes (1e15 ms is some 30,000 years), so no float converts out of range.
    constexpr double kMaxMs = 1e15;
    const double ms = std::isfinite(timer)
                          ? std::clamp(std::round(static_cast<double>(timer) * 1000.0), -kMaxMs, kMaxMs)
                          : 0.0;
    ts = std::chrono::milliseconds(static_cast<long long>(ms));
}

std::string GameController::TimerText(std::chrono::milliseconds span) {
    const long long total = std::max<long long>(0, span.count());  // a countdown shows no sign
    const long long minutes = (total / 60000) % 60;
    const long long seconds = (total / 1000) % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
    return buf;
}

void GameController::ShowTimer() {
    if (timer < 0) {
        if (timerLabel) timerLabel->SetText("00:00");
        return;
    }
    if (!ShowsTimer(state)) return;
    if (timerLabel) timerLabel->SetText(TimerText(ts));
    Invoke("ShowTimer", 0.1f, [this] { ShowTimer(); });
}

// --- Calls by name ---

void GameController::InvokeMethod(std::string_view method, float delay) {
    if (auto fn = MethodByName(method)) Invoke(method, delay, std::move(fn));
}

void GameController::InvokeMethodRepeating(std::string_view method, float delay, float rate) {
    if (auto fn = MethodByName(method)) InvokeRepeating(method, delay, rate, std::move(fn));
}

std::function<void()> GameController::MethodByName(std::string_view method) {
    // Plain function pointers, so the call made from one fits in std::function without a heap
    // block (a pointer to member does not).
    using Step = void (*)(GameController&);
    static const std::map<std::string, Step, std::less<>> table = {
        {"ActiveStartButton", [](GameController& g) { g.ActiveStartButton(); }},
        {"ActiveTutor1", [](GameController& g) { g.ActiveTutor1(); }},
        {"ActiveTutorScene6", [](GameController& g) { g.ActiveTutorScene6(); }},
        {"NewRandomSymbols", [](GameController& g) { g.NewRandomSymbols(); }},
        {"NewLamps", [](GameController& g) { g.NewLamps(); }},
        {"NextState", [](GameController& g) { g.NextState(); }},
        {"NextTempState", [](GameController& g) { g.NextTempState(); }},
        {"SpawnAsteroid", [](GameController& g) { g.SpawnAsteroid(); }},
        {"RandomMoveScene6", [](GameController& g) { g.RandomMoveScene6(); }},
        {"FlashingPoint", [](GameController& g) { g.FlashingPoint(); }},
        {"ShowTimer", [](GameController& g) { g.ShowTimer(); }},
    };
    auto it = table.find(method);
    if (it == table.end()) {
        engine::Log::Error("GameController has no method '" + std::string(method) + "' to call by name");
        return {};
    }
    Step step = it->second;
    return [this, step] { step(*this); };
}

}  // namespace game
