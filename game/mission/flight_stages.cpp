// States 11-18 and 99 of the stage machine: the ascent through hoops and walls on a burning
// tank, the stage separation on timed sub-steps, the asteroid field and the fly-out to orbit.
#include <glm/gtx/norm.hpp>

#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/slider.h"
#include "game/mission/activation.h"
#include "game/mission/fade.h"
#include "game/mission/game_controller.h"
#include "game/mission/mission_sound.h"
#include "game/mission/motion.h"
#include "game/mission/smooth_follow.h"
#include "game/rocket/build_rocket_controller.h"

namespace game {
namespace {

constexpr glm::vec3 kAscentStart{0, 0, 20};
constexpr glm::vec3 kFallBackPoint{0, 0, -100};
constexpr glm::vec3 kTopCoverPosition{0.3f, 2, -0.3f};
constexpr glm::vec3 kTopCoverAngles{-60, 0, 0};
constexpr glm::vec3 kLeftHalfPosition{0, 1.6f, 0.4f};
constexpr glm::vec3 kRightHalfPosition{0, 1.6f, -0.4f};
constexpr glm::vec3 kLeftHalfAngles{0, 90, 30};
constexpr glm::vec3 kRightHalfAngles{0, 90, -30};
constexpr float kCapsuleSpeed = 1.0f / 6.0f;  // units per second
constexpr float kTopCoverTurn = 10;           // degrees per second
constexpr float kFairingTurn = 15;            // degrees per second
constexpr float kLaneHalfWidth = 3;           // the asteroid field's lane is x in -3..3
constexpr float kSwipeDeadZone = 10;          // pixels
constexpr float kSpawnHeight = 50;

void SwitchGravityOn(engine::Rigidbody* body) {
    if (body) body->SetUseGravity(true);
}

void SwitchGravityOn(const ObjectRef& obj) {
    if (obj) SwitchGravityOn(obj->GetComponent<engine::Rigidbody>());
}

void StepLocalPosition(engine::Transform* t, const glm::vec3& target, float d) {
    t->SetLocalPosition(motion::StepToward(t->localPosition(), target, d));
}

// Euler angles 360 degrees apart are the same turn, so the current ones go through NearestAngles
// first: stepping from 330 straight to -30 would swing the part the full way round.
void StepLocalAngles(engine::Transform* t, const glm::vec3& target, float d) {
    t->SetLocalEulerAngles(
        motion::StepToward(motion::NearestAngles(t->localEulerAngles(), target), target, d));
}

// Farther than 0.1 from the target: squared distance above 0.01.
bool Far(const glm::vec3& a, const glm::vec3& b) { return !motion::Arrived(a, b, 0.01f); }

// A camera mount that rode on the craft stays where it is and follows no more. It stays in its
// section, so it goes out with it.
void DetachMount(const ObjectRef& mount, const ObjectRef& section) {
    if (mount) mount->transform()->SetParent(section ? section->transform() : nullptr, true);
}

void ShowFuelGauge(GameController& gc) {
    if (!gc.indicatorFuel || !gc.CurrentFuel || !gc.MaxFuelTank) return;
    const float capacity = gc.MaxFuelTank->Value();
    // The share of the tank that is left, such as 30 of 120 giving 0.25; a capacity of 0 shows an
    // empty gauge rather than dividing by it.
    gc.indicatorFuel->SetValue(capacity > 0 ? gc.CurrentFuel->SettableValue() / capacity : 0);
}

// --- Ascent ---

void SetUpAscent(GameController& gc) {
    if (glm::distance2(gc.tempVector3, kAscentStart) >= 1e-10f) gc.tempVector3 = kAscentStart;
    if (gc.timer != gc.timeScene4) {
        gc.SetTimer(gc.timeScene4);
        gc.ShowTimer();
    }
    SetActive(gc.tutor4, true);
    gc.StartCountdown(4);
    gc.state = stage::kAscentFadeIn;
}

void StepAscent(GameController& gc, float dt) {
    // Without a tank nothing runs, not even the timer, so the ascent stays where it is.
    if (!gc.CurrentFuel) return;
    IChangeValue& fuel = *gc.CurrentFuel.Get();
    fuel.SetSettableValue(fuel.SettableValue() - GameController::RASHOD_TOPLIVA * dt);
    ShowFuelGauge(gc);
    // The flame lives as long as the fuel lasts, so it shrinks as the tank empties.
    if (gc.flameScene4)
        gc.flameScene4->startLifetime = fuel.SettableValue() / GameController::RASHOD_TOPLIVA + 0.1f;
    gc.SetTimer(gc.timer - dt);
    if (gc.timer < 0) {
        DetachMount(gc.camPointScene4, gc.gameScenes[1]);
        gc.isStart = true;
        gc.state += 1;
    }
    // Tested after the timer, and it sets the state outright, so a frame in which both run out
    // counts as a loss. The margin lets a tank that is just empty, say at -0.1, fly on for a
    // moment.
    if (fuel.SettableValue() < -0.2f) {
        DetachMount(gc.camPointScene4, gc.gameScenes[1]);
        GameController::WriteCheckpoint(10);
        gc.NoteLossReason("loss_fuel");
        gc.StartLoseDelay(2);
        gc.state = stage::kAscentLost;
    }
}

// The gauge fades out first; only then does the blackout come in.
void StepAscentEnd(GameController& gc, float dt) {
    if (engine::FadeGroup* gauge = gc.indicatorFuelAlpha.Get(); gauge && gauge->alpha > 0) {
        fade::Out(gauge, dt);
        return;
    }
    if (fade::In(gc.blackout.Get(), dt)) gc.state += 1;
}

void StepAscentLost(GameController& gc, float dt) {
    // kAscentLost is entered below -0.2, so the fuel test already holds then. The craft moves to
    // the fall-back point at twice speedScene4.
    if (!gc.CurrentFuel || gc.CurrentFuel->SettableValue() >= -0.1f || !gc.rocketScene4) return;
    engine::Transform* t = gc.rocketScene4->transform();
    t->SetPosition(
        motion::StepToward(t->position(), kFallBackPoint, static_cast<float>(gc.speedScene4) * 2 * dt));
}

// --- Separation ---

void ShowSeparationRocket(GameController& gc) {
    // Number 0 means the rocket put together in the builder; others count from 1, so number 2
    // shows rocketsInScene3[1]. A number outside the list shows nothing.
    if (gc.inappRocketNumber != 0) {
        const int i = gc.inappRocketNumber - 1;
        if (i < 0 || i >= static_cast<int>(gc.rocketsInScene3.size())) return;
        const RocketsInScene3& rocket = gc.rocketsInScene3[static_cast<size_t>(i)];
        const int m = gc.inappMaterialNumber;
        const engine::MaterialPtr material = m >= 0 && m < static_cast<int>(gc.InappMaterial.size())
                                                 ? gc.InappMaterial[static_cast<size_t>(m)]
                                                 : nullptr;
        for (const auto* details : {&rocket.topDetail, &rocket.midDetail, &rocket.botDetail})
            for (const ObjectRef& detail : *details) {
                if (!detail) continue;
                detail->SetActive(true);
                if (auto* r = detail->GetComponent<engine::MeshRenderer>(); r && material)
                    r->SetSharedMaterial(material);
            }
        return;
    }
    if (!gc.rocketBuilder) return;
    switch (gc.rocketBuilder->topRocketNumber()) {
        case 0:
            for (int i : {0, 1, 2}) ActivateAt(gc.topCapsule1, i);
            break;
        case 1:
            for (int i : {0, 1}) ActivateAt(gc.topCapsule2, i);
            break;
        case 2:
            for (int i : {0, 1, 2}) ActivateAt(gc.topCapsule3, i);
            break;
        default: break;
    }
    ActivateAt(gc.centerCapsule, gc.rocketBuilder->centerRocketNumber());
    ActivateAt(gc.bottomCapsule, gc.rocketBuilder->bottomRocketNumber());
}

// Runs for one frame, since it advances the state. tempVector3, used as the craft's position from
// here on, goes back to the origin, and the delayed NextTempState starts the chain of sub-steps.
void SetUpSeparation(GameController& gc) {
    gc.isStart = true;
    gc.tempVector3 = glm::vec3(0);
    SetActive(gc.gameScenes[1], false);
    SetActive(gc.gameScenes[2], true);
    ShowSeparationRocket(gc);
    gc.state += 1;
    gc.InvokeMethod("NextTempState", 2);
}

void OpenTopCover(GameController& gc, float dt) {
    if (!gc.topCapsule) return;
    engine::Transform* t = gc.topCapsule->transform();
    // Position decides for both motions: within 0.1 units of the target the turn stops too,
    // whatever angle has been reached.
    if (!Far(t->localPosition(), kTopCoverPosition)) return;
    StepLocalPosition(t, kTopCoverPosition, kCapsuleSpeed * dt);
    StepLocalAngles(t, kTopCoverAngles, kTopCoverTurn * dt);
}

void OpenFairing(GameController& gc, float dt) {
    if (!gc.leftCapsule || !gc.rightCapsule) return;
    engine::Transform* left = gc.leftCapsule->transform();
    engine::Transform* right = gc.rightCapsule->transform();
    // Only the left half is measured; the right one is stepped alongside towards mirrored targets.
    // While the left is short of both its place and its angles the function returns early, so
    // reaching either one lets both halves go to gravity.
    if (Far(left->localPosition(), kLeftHalfPosition)) {
        StepLocalPosition(left, kLeftHalfPosition, kCapsuleSpeed * dt);
        StepLocalPosition(right, kRightHalfPosition, kCapsuleSpeed * dt);
        if (Far(motion::NearestAngles(left->localEulerAngles(), kLeftHalfAngles), kLeftHalfAngles)) {
            StepLocalAngles(left, kLeftHalfAngles, kFairingTurn * dt);
            StepLocalAngles(right, kRightHalfAngles, kFairingTurn * dt);
            return;
        }
    }
    SwitchGravityOn(gc.leftCapsule);
    SwitchGravityOn(gc.rightCapsule);
}

void StartAsteroidField(GameController& gc) {
    if (gc.cameraScene5SmoothFollow) gc.cameraScene5SmoothFollow->SetEnabled(true);
    // Leaves sub-step 11 at once, so the spawn and the countdown are queued a single time. The
    // first asteroid is due after 2 s, possibly still in the separation state, which is why
    // SpawnAsteroid accepts that state.
    gc.tempState += 1;
    gc.SetTimer(gc.timeScene5);
    gc.ShowTimer();
    SetActive(gc.tutor5, true);
    gc.InvokeMethod("SpawnAsteroid", 2);
    gc.StartCountdown(4);
}

void PlaceCraft(GameController& gc) {
    // tempVector3 holds where the craft should be; steering and the fly-out change that value, and
    // this call is what moves the object.
    if (gc.playerScene5) gc.playerScene5->transform()->SetPosition(gc.tempVector3);
}

// Sub-steps without a branch wait for the next delayed NextTempState.
void StepSeparation(GameController& gc, float dt) {
    fade::Out(gc.blackout.Get(), dt);
    // Sub-steps 1, 3, 5, 7 and 9 act for one frame and add 1, so their sounds and delayed calls
    // are not repeated every frame. For example 1 frees rocketStage1, 2 waits for NextTempState,
    // and 3 frees rocketStage2.
    switch (gc.tempState) {
        case 1:
            MissionSound::Play("stage3");
            SwitchGravityOn(gc.rocketStage1.Get());
            ActivateAll(gc.flameBottom);
            gc.InvokeMethod("NextTempState", 2);
            gc.tempState += 1;
            break;
        case 3:
            MissionSound::Play("stage2");
            SwitchGravityOn(gc.rocketStage2.Get());
            ActivateAll(gc.flameCenter);
            gc.InvokeMethod("NextTempState", 2);
            gc.tempState += 1;
            break;
        case 5:
            gc.InvokeMethod("NextTempState", 2);
            gc.tempState += 1;
            MissionSound::Play("stage1");
            ActivateAll(gc.flameTop);
            break;
        case 6: OpenTopCover(gc, dt); break;
        case 7:
            SwitchGravityOn(gc.topCapsule);
            // Two calls for two waits: the one after 2 s ends sub-step 8, and the one after 5 s
            // ends sub-step 10, which leaves the fairing about 3 s to open.
            gc.InvokeMethod("NextTempState", 2);
            gc.InvokeMethod("NextTempState", 5);
            gc.tempState += 1;
            break;
        case 9:
            MissionSound::Play("stage1");
            gc.tempState += 1;
            break;
        case 10: OpenFairing(gc, dt); break;
        case 11: StartAsteroidField(gc); break;
        case 12:
            gc.ActionState16_17();
            PlaceCraft(gc);
            break;
        default: break;
    }
}

// --- Asteroid field ---

void StepAsteroidField(GameController& gc, float dt) {
    gc.ActionState16_17();
    PlaceCraft(gc);
    gc.SetTimer(gc.timer - dt);
    // The state change keeps this from running twice, and the NextState queued for 2 s later ends
    // the fly-out. A spawn still waiting then finds another state and does nothing.
    if (gc.timer < 0) {
        DetachMount(gc.camPointScene5, gc.gameScenes[2]);
        gc.InvokeMethod("NextState", 2);
        gc.state += 1;
    }
    // isStart is the signal that the last spawn has happened: SpawnAsteroid sets it, and clearing
    // it here queues just one more.
    if (gc.isStart) {
        gc.isStart = false;
        gc.InvokeMethod("SpawnAsteroid", gc.frequencySpawnAsteroid);
        // The limits are tested before the change: an interval of 2 goes to 1.5, then 1, and
        // stays, while a speed of 9.9 still becomes 10.1. The spawn just queued used the old
        // interval.
        if (gc.frequencySpawnAsteroid > 1) gc.frequencySpawnAsteroid -= 0.5f;
        if (gc.asteroidSpeedScene5 < 10) gc.asteroidSpeedScene5 += 0.2f;
    }
}

void StepFlyOut(GameController& gc, float dt) {
    gc.tempVector3.y += static_cast<float>(gc.moveSpeedScene5) * 0.1f * dt;
    PlaceCraft(gc);
    // Dark just as the docking comes in, 2 s after the time-out, rather than a second of black before.
    fade::In(gc.blackout.Get(), dt, 1, 0.5f);
}

}  // namespace

// Runs one handler a frame, chosen by state. A state changed by a handler takes effect on the next
// call, and states not listed do nothing here.
void GameController::StepFlight() {
    const float dt = engine::Time::deltaTime();
    switch (state) {
        case stage::kAscentSetUp: SetUpAscent(*this); break;
        case stage::kAscentFadeIn:
            fade::Out(blackout.Get(), dt);
            fade::In(indicatorFuelAlpha.Get(), dt);
            ShowFuelGauge(*this);
            break;
        case stage::kAscent: StepAscent(*this, dt); break;
        case stage::kAscentEnd: StepAscentEnd(*this, dt); break;
        case stage::kSeparationSetUp: SetUpSeparation(*this); break;
        case stage::kSeparation: StepSeparation(*this, dt); break;
        case stage::kAsteroidField: StepAsteroidField(*this, dt); break;
        case stage::kFlyOut: StepFlyOut(*this, dt); break;
        case stage::kAscentLost: StepAscentLost(*this, dt); break;
        default: break;
    }
}

// The first touch only; the craft moves on frames in which that touch moves while it is more
// than 10 pixels left or right of where it began.
void GameController::ActionState16_17() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) swipeStartPos = touch.position;
    if (touch.phase != engine::TouchPhase::Moved) return;
    // Measured from where the touch began, not from the last frame, and only the side and the dead
    // zone matter: 11 pixels and 200 move the craft at the same speed.
    swipeVect = touch.position - swipeStartPos;
    const float step = static_cast<float>(moveSpeedScene5) * engine::Time::deltaTime();
    if (swipeVect.x > kSwipeDeadZone) {
        // The edge is tested before the step, so the craft can pass it by less than one step: from
        // 2.95 a step of 0.1 ends at 3.05.
        if (tempVector3.x < kLaneHalfWidth) tempVector3.x += step;
    } else if (swipeVect.x < -kSwipeDeadZone) {
        if (tempVector3.x > -kLaneHalfWidth) tempVector3.x -= step;
    }
}

void GameController::SpawnAsteroid() {
    // A delayed call can arrive after the field is over; it then adds nothing and leaves isStart
    // alone, which ends the chain.
    if (state != stage::kSeparation && state != stage::kAsteroidField) return;
    if (!asteroids.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(asteroids.size()));
        float x = 0;
        // The first asteroid comes down the middle at x = 0; later ones take a whole number from
        // -3 to 3, as the upper bound is left out.
        if (isFirstSpawnAsteroid)
            isFirstSpawnAsteroid = false;
        else
            x = static_cast<float>(engine::Random::Range(-3, 4));
        // Placed before its creation steps run, so its first frame already sees where it is.
        engine::BuildScope build;
        if (engine::SceneObject* rock =
                engine::Resources::Instantiate(asteroids[static_cast<size_t>(pick)])) {
            rock->transform()->SetPosition({x, kSpawnHeight, 0});
            rock->transform()->SetRotation(glm::quat(1, 0, 0, 0));
        }
    }
    // Set even when the list is empty or nothing was created, so the spawn timing goes on.
    isStart = true;
}

}  // namespace game
