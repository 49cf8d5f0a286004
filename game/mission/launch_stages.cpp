// States 1-10 of the stage machine, on the launch pad: rocket choice, fuelling against the
// clock, the camera's move to the control panel, the symbol task and the lift-off.
#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/alpha_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/world_text.h"
#include "game/mission/activation.h"
#include "game/mission/fade.h"
#include "game/mission/game_controller.h"
#include "game/mission/mission_sound.h"
#include "game/mission/motion.h"
#include "game/mission/my_button.h"
#include "game/mission/tap_indicator_fuel.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/rocket/abstract_rocket.h"
#include "game/rocket/build_rocket_controller.h"

namespace game {
namespace {

constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};

// An index outside the list and an empty reference both come back as null, so callers need one
// test. A part or rocket number too large for the scene's list thus shows nothing instead of
// reading past the end.
template <class T> T* At(const std::vector<engine::Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].Get() : nullptr;
}

void SetLampColor(const std::vector<engine::Ref<engine::MeshRenderer>>& lamps, int i, glm::vec4 c) {
    if (auto* lamp = At(lamps, i)) lamp->material()->color = c;
}

// A ray from the camera on `cam` through the primary pointer; the object hit, or null.
engine::SceneObject* PointerHit(const ObjectRef& cam, float distance) {
    if (!cam) return nullptr;
    auto* camera = cam->GetComponent<engine::Camera>();
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), distance, &hit))
        return nullptr;
    return hit.gameObject;
}

}  // namespace

// --- Per frame ---

void GameController::StepLaunch() {
    const float dt = engine::Time::deltaTime();
    switch (state) {
        case stage::kFuelSetUp: fade::In(indicatorFuelAlpha.Get(), dt); break;
        case stage::kFuelling:
            // Taps are handled before the clock. One that fills the tank sets the timer to -1 and
            // moves the state on; the two statements after it then find a negative timer and
            // choose kCameraToPanel as well, so both ways out agree.
            ActionState4();
            SetTimer(timer - dt);
            if (timer < 0) state = stage::kCameraToPanel;
            break;
        case stage::kCameraToPanel: StepCameraToPanel(dt); break;
        case stage::kStartKey: ActionState6(); break;
        case stage::kSymbolSetUp: StepSymbolSetUp(); break;
        case stage::kSymbolAnswer: StepSymbolAnswer(dt); break;
        case stage::kSymbolSolved:
            // tempVector3 is scratch space shared by the stages. StepLiftOff writes it to the
            // rocket as its position, so it has to be cleared here for the rise to begin at the
            // origin.
            tempVector3 = glm::vec3(0);
            state = stage::kLiftOff;
            break;
        case stage::kLiftOff: StepLiftOff(dt); break;
        default: break;  // 1 and 2 wait for entry actions and buttons
    }
}

// --- Rocket choice (states 1, 2) ---

void GameController::State1() {
    for (auto& section : gameScenes) SetActive(section, false);
    SetActive(gameScenes[0], true);
    if (timerLabel) timerLabel->gameObject()->SetActive(false);
    if (blackout) blackout->alpha = 0;
    if (indicatorFuel) indicatorFuel->SetValue(0);
    // Delayed calls go by method name, so ActiveStartButton must keep the name given in this
    // string. The button appears one second after the choice opens.
    InvokeMethod("ActiveStartButton", 1);
    SetActive(ChooseRocketsPanel, true);
    if (rocketBuilder) rocketBuilder->ChooseDefaultRocket();
    state = stage::kRocketChoice;
    CheckState();
}

void GameController::ActiveStartButton() { SetActive(startButton, true); }

// Turns the models and button sprites back to their inactive form before marking the chosen one,
// so repeating a choice gives the same picture. An index without a model clicks but changes
// nothing. LoadRocket comes through here too, so restoring a stored choice also clicks and writes
// the number back.
void GameController::ChangeRocketType(int value) {
    MissionSound::PlayClick();
    if (value < 0 || value >= static_cast<int>(abstractRocket.size())) {
        engine::Log::Warning("No rocket type " + std::to_string(value));
        return;
    }
    inappRocketNumber = value;
    PlayerPrefsHelper::SetInt("inappRocketNumber", inappRocketNumber);
    for (size_t i = 0; i < RocketImage.size(); ++i)
        if (RocketImage[i] && i < DisactiveButtonSprite.size())
            RocketImage[i]->sprite = DisactiveButtonSprite[i];
    if (auto* image = At(RocketImage, value); image && value < static_cast<int>(ActiveButtonSprite.size()))
        image->sprite = ActiveButtonSprite[static_cast<size_t>(value)];
    for (auto& rocket : abstractRocket)
        if (rocket) rocket->SetActive(false);
    if (auto* rocket = At(abstractRocket, value)) rocket->SetActive(true);
}

// Type n has its ascent model at entry n - 1, so type 2 colours rocketsInScene2[1]. The rocket
// number therefore has to be set before the colour, as LoadRocket does. On the pad every rocket
// gets the material, so a later change of type keeps the colour there.
void GameController::ChooseRocketColor(int value) {
    if (value < 0 || value >= static_cast<int>(InappMaterial.size())) {
        engine::Log::Warning("No rocket colour " + std::to_string(value));
        return;
    }
    const engine::MaterialPtr& material = InappMaterial[static_cast<size_t>(value)];
    // The assembled rocket (type 0) has no special model in the ascent to colour.
    if (inappRocketNumber >= 1 && inappRocketNumber <= static_cast<int>(rocketsInScene2.size())) {
        for (auto& detail : rocketsInScene2[static_cast<size_t>(inappRocketNumber - 1)].rocketDetail)
            if (detail)
                if (auto* r = detail->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(material);
    }
    for (auto& rocket : abstractRocket)
        if (rocket) rocket->SetMaterial(material);
    inappMaterialNumber = value;
    PlayerPrefsHelper::SetInt("inappMaterialNumber", inappMaterialNumber);
}

void GameController::DoRoket() {
    if (state != stage::kRocketChoice) return;  // the start button belongs to the rocket choice only
    ActiveTutor1();
    if (startButton) {
        if (auto* tween = startButton->GetComponent<engine::AlphaTween>()) {
            tween->from = 1;
            tween->to = 0;
            tween->Restart(tween->duration, tween->delay);
        }
        if (auto* button = startButton->GetComponent<engine::Button>()) button->SetInteractable(false);
    }
    PlayerPrefsHelper::SetInt("inappRocketNumber", inappRocketNumber);
    if (rocketBuilder) {
        PlayerPrefsHelper::SetInt(BuildRocketController::kTopKey, rocketBuilder->topRocketNumber());
        PlayerPrefsHelper::SetInt(BuildRocketController::kCenterKey, rocketBuilder->centerRocketNumber());
        PlayerPrefsHelper::SetInt(BuildRocketController::kBottomKey, rocketBuilder->bottomRocketNumber());
    }
    PlayerPrefsHelper::SetBool("isPaidRocket", isPaidRocket);
    state += 1;
    CheckState();
}

// Shows one hint and schedules itself until the list is used up. With three hints and numberTutor1
// at 0, they appear at 0, 0.5 and 1 s and the countdown starts at 1.5 s; an empty list starts it
// at once.
void GameController::ActiveTutor1() {
    if (numberTutor1 < static_cast<int>(tutor1.size())) {
        SetActive(tutor1[static_cast<size_t>(numberTutor1)], true);
        numberTutor1 += 1;
        InvokeMethod("ActiveTutor1", 0.5f);
    } else {
        StartCountdown(2);
    }
}

// Order matters: the preferences are read and the rocket number is checked first, because
// ChangeRocketType stores the number it is given, and the builder loads before its part numbers
// are used to pick the models.
void GameController::LoadRocket() {
    inappMaterialNumber = PlayerPrefsHelper::GetInt("inappMaterialNumber", 0);
    inappRocketNumber = PlayerPrefsHelper::GetInt("inappRocketNumber", 0);
    isPaidRocket = PlayerPrefsHelper::GetBool("isPaidRocket");
    // A stored type from another build falls back to the assembled rocket.
    if (inappRocketNumber < 0 || inappRocketNumber >= static_cast<int>(abstractRocket.size()))
        inappRocketNumber = 0;
    if (rocketBuilder) rocketBuilder->LoadRocket();
    ChangeRocketType(inappRocketNumber);
    if (AbstractRocket* base = At(abstractRocket, 0)) {
        for (size_t i = 0; i < base->topDetail.size(); ++i) {
            SetActive(base->topDetail[i], false);
            if (i < base->centerDetail.size()) SetActive(base->centerDetail[i], false);
            if (i < base->bottomDetail.size()) SetActive(base->bottomDetail[i], false);
        }
        if (isPaidRocket) {
            ChooseRocketColor(inappMaterialNumber);
        } else if (rocketBuilder) {
            if (auto* o = At(base->topDetail, rocketBuilder->topRocketNumber())) o->SetActive(true);
            if (auto* o = At(base->centerDetail, rocketBuilder->centerRocketNumber())) o->SetActive(true);
            if (auto* o = At(base->bottomDetail, rocketBuilder->bottomRocketNumber())) o->SetActive(true);
        }
    } else if (isPaidRocket) {
        ChooseRocketColor(inappMaterialNumber);
    }
    SetActive(ChooseColorPanel, false);
    SetActive(ChooseColorPanel2, false);
}

// --- Fuel stage (states 3-5) ---

void GameController::State3() {
    SetTimer(timeTap0);
    SetActive(ChooseRocketsPanel, false);
    SetActive(ChooseColorPanel, false);
    SetActive(ChooseColorPanel2, false);
    if (timerLabel && !timerLabel->gameObject()->activeSelf()) {
        timerLabel->gameObject()->SetActive(true);
        SetTimer(timer);
        ShowTimer();
    }
}

void GameController::State4() { SetActive(startButton, false); }

void GameController::State5() {
    if (timerLabel) timerLabel->SetText("");
}

// A tap counts only in the frame its finger comes down, and only the first five touches are
// examined. The sum may pass the tank's capacity here; AfterInputState4 cuts it back.
void GameController::ActionState4() {
    const auto& touches = engine::Input::touches();
    const size_t n = std::min<size_t>(touches.size(), 5);
    for (size_t i = 0; i < n; ++i) {
        if (touches[i].phase != engine::TouchPhase::Began) continue;
        if (CurrentFuel && FuelStationCoeficent)
            CurrentFuel->SetSettableValue(CurrentFuel->SettableValue() + FuelStationCoeficent->Value());
        AfterInputState4();
        return;  // one fuel step per frame, however many fingers came down
    }
}

void GameController::AfterInputState4() {
    MissionSound::Play("fuel");
    CreateTapIndicator(engine::Input::mousePosition());
    if (!CurrentFuel || !MaxFuelTank) return;
    const float capacity = MaxFuelTank->Value();
    if (indicatorFuel && capacity > 0) indicatorFuel->SetValue(CurrentFuel->SettableValue() / capacity);
    // With a capacity of 100, 96 in the tank and 8 per tap, the sum of 104 ends the stage and the
    // fuel is set back to exactly 100.
    if (CurrentFuel->SettableValue() >= capacity) {
        CurrentFuel->SetSettableValue(capacity);
        SetTimer(-1);
        state = stage::kCameraToPanel;
        CheckState();
    }
}

void GameController::CreateTapIndicator(glm::vec2 position) {
    if (tapIndicatorTemplate.empty()) return;
    engine::Transform* parent = parentTapIndicator ? parentTapIndicator->transform() : nullptr;
    engine::SceneObject* obj = engine::Resources::Instantiate(tapIndicatorTemplate, parent);
    if (!obj) return;
    if (auto* indicator = obj->GetComponent<TapIndicatorFuel>()) {
        if (FuelStationCoeficent) indicator->SetValue(FuelStationCoeficent->Value());
        indicator->SetScreenPosition(glm::vec3(position, 0));
    }
}

// Only the position decides arrival, with a squared bound of 0.01, which is 0.1 units. The turn
// stops with it, so it must fit in the travel time: 6 units at 1.5 per second take about 4 s,
// enough for about 40 degrees at 10 per second. Without a camera or a target the stage stays where
// it is.
void GameController::StepCameraToPanel(float dt) {
    fade::Out(indicatorFuelAlpha.Get(), dt);
    if (!cameraScene1 || !movePoint1Scene2) return;
    engine::Transform* cam = cameraScene1->transform();
    const glm::vec3 target = movePoint1Scene2->transform()->position();
    if (!motion::Arrived(cam->position(), target)) {
        cam->SetPosition(motion::StepToward(cam->position(), target, 1.5f * dt));
        const glm::vec3 angles = motion::NearestAngles(cam->localEulerAngles(), rotatePosition1);
        cam->SetLocalEulerAngles(motion::StepToward(angles, rotatePosition1, 10 * dt));
        return;
    }
    SetActive(tutor3, true);
    state = stage::kStartKey;
}

// --- Symbol stage (states 6-9) ---

void GameController::ActionState6() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::SceneObject* hit = PointerHit(cameraScene1, 100);
    if (!hit || buttons.size() < 2 || !buttons[1] || hit->name() != buttons[1]->name()) return;
    MissionSound::Play("button");
    SetActive(tutor3, false);
    StartCountdown(0);
    if (auto* key = hit->GetComponent<MyButton>()) key->isMove = true;
    numberAction = 10;
    state += 1;
}

// The timer doubles as the set-up flag. On entry it holds something else; SetTimer(timeTap1) then
// stores that very value and nothing in this step changes it afterwards, so the exact float
// comparison holds and later frames only ask for the countdown.
void GameController::StepSymbolSetUp() {
    if (timer == timeTap1) {
        // Set up already. A wrong answer in the second after "Go" finds the last countdown still
        // running and cannot start its own; without this the task would wait here for ever.
        StartCountdown(0);
        return;
    }
    SetTimer(timeTap1);
    if (tempIndicator) tempIndicator->SetText("0");
    timeTap1Lessening = timeTap1;
    tempScore = 0;
    NewRandomSymbols();
    tempTimerSlider = glm::vec3(1);
}

// Draws a symbol and schedules more draws until numberAction runs out. Starting from 10, the calls
// fall at 0, 0.1, 0.2, 0.3, 0.4 and 0.5 s, then two at 0.6 and two at 0.7 s, so the tenth ends the
// shuffle after about 0.7 s. Outside the two symbol states a pending call does nothing.
void GameController::NewRandomSymbols() {
    if (state != stage::kSymbolSetUp && state != stage::kSymbolAnswer) return;
    numberAction -= 1;
    randomSymbols = engine::Random::Range(0, static_cast<int>(symbols.size()));
    if (monitor && randomSymbols < static_cast<int>(symbols.size()))
        monitor->sprite = symbols[static_cast<size_t>(randomSymbols)];
    // Each call adds one more repeating shuffle, so the display changes faster and faster.
    InvokeMethodRepeating("NewRandomSymbols", 0.1f, 0.5f);
    // The cancel has to follow the scheduling above, or the repeat added by this last call would
    // survive and change the symbol while the player answers.
    if (numberAction == 0) {
        CancelInvoke("NewRandomSymbols");
        numberAction = 10;
        isStart = true;
    }
}

void GameController::NewRandomSymbolsStart() { isStart = true; }

void GameController::StepSymbolAnswer(float dt) {
    // isStart is false while the symbols shuffle, which stops the clock and ignores the keys;
    // NewRandomSymbols sets it on its last draw.
    if (isStart) {
        SetTimer(timer - dt);
        if (engine::Input::GetMouseButtonDown(0)) {
            if (engine::SceneObject* hit = PointerHit(cameraScene1, 150)) AnswerKey(hit);
        }
    }
    // Time bar.
    if (timer < timeTap1Lessening && tempTimerSlider.x > 0 && timeTap1Lessening > 0) {
        // The bar loses dt over the current limit, so it empties as the clock does: with a limit
        // of 4 s and dt 0.02 it shrinks by 0.005 a frame, 200 frames in all. Right after a reset,
        // timer and limit are equal and the bar waits.
        tempTimerSlider.x -= dt / timeTap1Lessening;
        if (timerSlider) timerSlider->transform()->SetLocalScale(tempTimerSlider);
    }
    if (timer < 0) {
        MissionSound::Play("button_bad");
        for (int i = 0; i < tempScore; ++i) SetLampColor(lamps, i, kRed);
        ResetLaunchFlame();
        state = stage::kSymbolSetUp;
        StartCountdown(0);
    }
    if (tempScore == tapForWin) {
        if (flameScene3) {
            engine::Transform* flame = flameScene3->transform();
            if (flame->childCount() > 0) flame->GetChild(0)->gameObject()->SetActive(true);
        }
        if (monitor) monitor->gameObject()->SetActive(false);
        state = stage::kSymbolSolved;
    }
}

// A key's index in buttons is also the index of its symbol, so both lists must be in the same
// order, and key names must be unique because the loop goes on after a match. A hit on any other
// object leaves the clock running and at most sinks it, if it is a MyButton.
void GameController::AnswerKey(engine::SceneObject* hit) {
    MissionSound::Play("button");
    if (auto* key = hit->GetComponent<MyButton>()) key->isMove = true;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i] || buttons[i]->name() != hit->name()) continue;
        isStart = false;
        if (static_cast<int>(i) == randomSymbols) {
            MissionSound::Play("button_good");
            tempScore += 1;
            if (tempIndicator) tempIndicator->SetText(std::to_string(tempScore));
            // Each right answer cuts the next limit by half a second: from 6 s it goes to 5.5,
            // then to 5.
            timeTap1Lessening -= 0.5f;
            SetTimer(timeTap1Lessening);
            SetLampColor(lamps, tempScore - 1, kGreen);
            if (tempScore == 5 && flameScene3) flameScene3->gameObject()->SetActive(true);
            if (tempScore > 5 && flameScene3) flameScene3->startLifetime += 0.05f;
        } else {
            MissionSound::Play("button_bad");
            for (int k = 0; k < tempScore; ++k) SetLampColor(lamps, k, kRed);
            ResetLaunchFlame();
            state -= 1;
            StartCountdown(0);
        }
        tempTimerSlider.x = 1;
        if (timerSlider) timerSlider->transform()->SetLocalScale({1, tempTimerSlider.y, tempTimerSlider.z});
        NewRandomSymbols();
    }
}

// The lamps stay red for a second before NewLamps turns them white. The lifetime is zeroed too, so
// a flame lit again at the fifth right answer starts from nothing, not at the length it had.
void GameController::ResetLaunchFlame() {
    if (flameScene3) {
        flameScene3->startLifetime = 0;
        flameScene3->gameObject()->SetActive(false);
    }
    InvokeMethod("NewLamps", 1);
}

void GameController::NewLamps() {
    for (auto& lamp : lamps)
        if (lamp) lamp->material()->color = kWhite;
}

// --- Lift-off (state 10) ---

void GameController::StepLiftOff(float dt) {
    // The rocket rises at one unit per second, about 6 s from the origin to height 6, and then the
    // screen darkens; without a rocket the fade starts at once.
    if (rocketScene3 && rocketScene3->transform()->position().y < 6) {
        tempVector3.y += dt;
        rocketScene3->transform()->SetPosition(tempVector3);
        return;
    }
    if (!fade::In(blackout.Get(), dt)) return;
    SetActive(gameScenes[0], false);
    SetActive(gameScenes[1], true);
    // Type 0 is the assembled rocket and is shown as three separate parts; type n is a whole model
    // at entry n - 1.
    if (inappRocketNumber != 0) {
        if (inappRocketNumber - 1 < static_cast<int>(rocketsInScene2.size()))
            for (auto& detail : rocketsInScene2[static_cast<size_t>(inappRocketNumber - 1)].rocketDetail)
                SetActive(detail, true);
    } else if (rocketBuilder) {
        if (auto* o = At(topRoketScene4, rocketBuilder->topRocketNumber())) o->SetActive(true);
        if (auto* o = At(centerRoketScene4, rocketBuilder->centerRocketNumber())) o->SetActive(true);
        if (auto* o = At(bottomRoketScene4, rocketBuilder->bottomRocketNumber())) o->SetActive(true);
    }
    state = stage::kAscentSetUp;
}

}  // namespace game
