// States 19-34 of the stage machine, from orbit to the runway: docking with the station against
// a random drift, the cosmonaut rescue among debris, the re-entry held between heat and
// G-force, and the glide to the landing that wins the mission.
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rotation_tween.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/n_game_menu.h"
#include "game/mission/activation.h"
#include "game/mission/fade.h"
#include "game/mission/game_controller.h"
#include "game/mission/mission_sound.h"
#include "game/mission/motion.h"
#include "game/mission/spawn_cosmonaut.h"
#include "game/mission/spawn_wreckage.h"

namespace game {
namespace {

constexpr glm::vec3 kGreen{0, 1, 0};
constexpr glm::vec3 kRed{1, 0, 0};
constexpr float kSwipeDeadZone = 10;  // pixels
constexpr float kCentred = 0.3f;      // docking: the light is green strictly inside
constexpr float kDriftLimit = 1.5f;   // docking: beyond this the capsule misses the port
constexpr float kCreep = 0.11f;       // docking: closing speed along -z
// In StepDocked the capsule slides from z 16.8 to 15.8 at one unit per second, so its last move
// lasts about a second.
constexpr glm::vec3 kDockedCapsule{0, 0, 16.8f};
constexpr float kDockedZ = 15.8f;

float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// Puts `obj` on `pose`'s position with `pose`'s local Euler angles.
void PlaceAt(const ObjectRef& obj, const ObjectRef& pose) {
    if (!obj || !pose) return;
    obj->transform()->SetPosition(pose->transform()->position());
    obj->transform()->SetLocalEulerAngles(pose->transform()->localEulerAngles());
}

void PlaceAt(const ObjectRef& obj, const glm::vec3& position) {
    if (obj) obj->transform()->SetPosition(position);
}

// Steps `obj` toward `pose` (position at `speed`, local angles at `turn` degrees per second) while
// either is farther than `bound` (squared); lands exactly on the pose and returns true once both
// are within it.
bool StepToPose(const ObjectRef& obj, const ObjectRef& pose, float speed, float turn, float bound, float dt) {
    // A missing object or pose counts as arrived, so the stage goes on instead of waiting for
    // ever. Position and angles stop separately: whichever gets there first waits for the other.
    if (!obj || !pose) return true;
    engine::Transform* t = obj->transform();
    const glm::vec3 target = pose->transform()->position();
    const glm::vec3 targetAngles = pose->transform()->localEulerAngles();
    bool moving = false;
    if (SquaredDistance(t->position(), target) > bound) {
        t->SetPosition(motion::StepToward(t->position(), target, speed * dt));
        moving = true;
    }
    const glm::vec3 angles = motion::NearestAngles(t->localEulerAngles(), targetAngles);
    if (SquaredDistance(angles, targetAngles) > bound) {
        t->SetLocalEulerAngles(motion::StepToward(angles, targetAngles, turn * dt));
        moving = true;
    }
    if (moving) return false;
    PlaceAt(obj, pose);
    return true;
}

float Lifetime(const engine::Ref<engine::ParticleEmitter>& e) { return e ? e->startLifetime : 0; }

// The capsule's engine dies down while it docks and while the camera moves inside.
void ReduceCapsuleFlame(engine::ParticleEmitter* flame, float dt) {
    if (flame && flame->startLifetime > 0) flame->startLifetime -= 0.5f * dt;
}

// The shuttle's three engines come up together while the first is below full.
void GrowShuttleFlames(GameController& gc, float rate, float dt) {
    if (Lifetime(gc.flameShuttleScene6[0]) >= 1) return;
    for (auto& flame : gc.flameShuttleScene6)
        if (flame) flame->startLifetime += rate * dt;
}

bool Beyond(const glm::vec3& p, float limit) { return std::abs(p.x) > limit || std::abs(p.y) > limit; }

void SetShake(engine::RotationTween* tween, float amplitude) {
    if (!tween) return;
    tween->from.z = amplitude;
    tween->to.z = -amplitude;
}

// The iOS heat tint: channel i of color1 moves by the whole part of rate_i x dt, so it changes
// only on frames where that part is at least 1.
void TintTowardWhite(glm::u8vec4& c, float dt) {
    static constexpr float kRates[3] = {25, 50, 100};
    // At dt 0.025 the three steps are 0, 1 and 2. The limit of 244 leaves room below 255, so a
    // step of up to 11 cannot wrap the byte.
    for (int i = 0; i < 3; ++i)
        if (c[i] <= 244) c[i] = static_cast<uint8_t>(c[i] + static_cast<int>(kRates[i] * dt));
}

void TintTowardBound(glm::u8vec4& c, const glm::u8vec4& bound, float dt) {
    static constexpr float kRates[3] = {25, 50, 100};
    for (int i = 0; i < 3; ++i) {
        // The whole step is taken even when the bound is nearer, so a channel may end below it by
        // less than one step; the floor of 0 keeps the byte from wrapping round.
        const int step = static_cast<int>(kRates[i] * dt);
        if (bound[i] < c[i]) c[i] = static_cast<uint8_t>(std::max(0, c[i] - step));
    }
}

void ReportLoss() {
    if (NGameMenu* menu = NGameMenu::Instance.Get()) menu->OnLost();
}

}  // namespace

// --- Per frame ---

void GameController::StepReturn() {
    const float dt = engine::Time::deltaTime();
    switch (state) {
        case stage::kDockingSetUp: StepDockingSetUp(); break;
        case stage::kDockingApproach: StepDockingApproach(dt); break;
        case stage::kDocking: StepDocking(dt); break;
        case stage::kDocked: StepDocked(dt); break;
        case stage::kRescueSetUp: StepRescueSetUp(); break;
        case stage::kRescueFadeIn:
            fade::Out(blackout.Get(), dt);
            fade::In(cosmonautLabelAlpha.Get(), dt);
            break;  // the countdown moves on to 25
        case stage::kRescue: StepRescue(dt); break;
        case stage::kRescueLabelOut:
            if (cosmonautLabelAlpha && cosmonautLabelAlpha->alpha > 0)
                fade::Out(cosmonautLabelAlpha.Get(), dt);
            else
                state += 1;
            break;
        case stage::kRescueFadeOut:
            if (fade::In(blackout.Get(), dt)) state += 1;
            break;
        case stage::kReentrySetUp: StepReentrySetUp(); break;
        case stage::kReentryFadeIn:
            fade::Out(blackout.Get(), dt);
            fade::In(temperatureSliderAlpha.Get(), dt);
            fade::In(accelerationSliderAlpha.Get(), dt);
            break;  // the countdown moves on to 30
        case stage::kReentry: StepReentry(dt); break;
        case stage::kReentryOver: StepReentryOver(dt); break;
        case stage::kToLanding: StepToLanding(dt); break;
        case stage::kLanding: StepLanding(dt); break;
        default: break;
    }
}

// --- Docking (states 19-22) ---

void GameController::StepDockingSetUp() {
    // These three fields are shared by the stages and are reset for docking: isStart lets the
    // warning light blink the first time, tempState 1 starts the approach, and tempVector3 is
    // cleared before it becomes the view's position.
    isStart = true;
    tempState = 1;
    SetActive(gameScenes[2], false);
    SetActive(gameScenes[3], true);
    tempVector3 = glm::vec3(0);
    PlaceAt(cameraScene6, startPoint);
    state += 1;
}

void GameController::StepDockingApproach(float dt) {
    fade::Out(blackout.Get(), dt);
    const glm::vec3 viewPoint = movePoint1Scene6 ? movePoint1Scene6->transform()->position() : glm::vec3(0);
    engine::Transform* capsule = capsuleRocketScene6 ? capsuleRocketScene6->transform() : nullptr;
    const float capsuleDistance = capsule ? SquaredDistance(capsule->position(), viewPoint) : 0;
    // The capsule comes in at 10 units per second until it is 30 units from the view point (900
    // squared), then at 2 while the camera flies to its pose. The aim appears, the clock, drift
    // and hints are set up, and the player steers. Step 2 ends with the camera's arrival, wherever
    // the capsule is.
    switch (tempState) {
        case 1:
            if (capsule && capsuleDistance > 900)
                capsule->SetPosition(motion::StepToward(capsule->position(), viewPoint, 10 * dt));
            else
                tempState = 2;
            break;
        case 2:
            if (capsule && capsuleDistance > 300)
                capsule->SetPosition(motion::StepToward(capsule->position(), viewPoint, 2 * dt));
            if (StepToPose(cameraScene6, movePoint1Scene6, 15, 6, 0.001f, dt)) tempState = 3;
            break;
        case 3:
            SetActive(aim, true);
            tempState = 4;
            break;
        case 4: {
            SetTimer(timeScene6);
            ShowTimer();
            tempState = 5;
            // From here on tempVector3 is written to the camera every frame, so it must start
            // where the camera has just arrived.
            tempVector3 = viewPoint;
            // The interval is drawn once, so the drift changes at a fixed pace: first after 17 s,
            // then every 1 to 5 s as drawn. The speeds it sets are applied in StepDocking, not
            // during this approach.
            const float rate = engine::Random::Range(1.0f, 5.0f);
            InvokeMethodRepeating("RandomMoveScene6", 17, rate);
            ActiveTutorScene6();
            break;
        }
        case 5:
            ActionState20_21();
            // The view eases back to the centre by the fraction dt each frame: at dt 0.02 an
            // offset of 1 becomes 0.98. Here a released view therefore returns by itself, which it
            // does not do in StepDocking.
            tempVector3.x += (0 - tempVector3.x) * std::clamp(dt, 0.0f, 1.0f);
            tempVector3.y += (0 - tempVector3.y) * std::clamp(dt, 0.0f, 1.0f);
            PlaceAt(cameraScene6, tempVector3);
            break;  // the countdown moves on to 21
        default: break;
    }
}

// Each call shows one hint and asks for itself again in 2 s. With three hints and the counter at
// 0, they appear at 0, 2 and 4 s, and the countdown that leaves the approach starts at 6 s.
void GameController::ActiveTutorScene6() {
    if (numberTutorScene6 < static_cast<int>(tutorScene6.size())) {
        SetActive(tutorScene6[static_cast<size_t>(numberTutorScene6)], true);
        numberTutorScene6 += 1;
        InvokeMethod("ActiveTutorScene6", 2);
    } else {
        StartCountdown(0);
    }
}

// The swipe is measured from where the finger came down, and its length beyond the dead zone does
// not matter: each frame with movement shifts the view by speedScene6 x dt. A swipe of (4, 25)
// pixels moves it up only. A finger held still reports no movement and shifts nothing.
void GameController::ActionState20_21() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) swipeStartPos = touch.position;
    if (touch.phase != engine::TouchPhase::Moved) return;
    swipeVect = touch.position - swipeStartPos;
    const float step = speedScene6 * engine::Time::deltaTime();
    if (swipeVect.y > kSwipeDeadZone) tempVector3.y += step;
    if (swipeVect.y < -kSwipeDeadZone) tempVector3.y -= step;
    // A swipe moves the view the way the finger goes. The docking camera looks back along the
    // station's axis, so its screen right is world -x and the horizontal axis comes out mirrored;
    // the sign is taken from the camera so the rule holds whichever way the scene turns it.
    float mirror = -1;
    if (cameraScene6 && cameraScene6->transform()->Right().x > 0) mirror = 1;
    if (swipeVect.x > kSwipeDeadZone) tempVector3.x += mirror * step;
    if (swipeVect.x < -kSwipeDeadZone) tempVector3.x -= mirror * step;
}

// Picks a drift speed for each axis between -driftScene6 and driftScene6. Values within 0.05 of
// zero become exactly 0, so 0.03 leaves that axis at rest while 0.06 is kept.
void GameController::RandomMoveScene6() {
    randomX = engine::Random::Range(-driftScene6, driftScene6);
    randomY = engine::Random::Range(-driftScene6, driftScene6);
    if (randomX > -0.05f && randomX < 0.05f) randomX = 0;
    if (randomY > -0.05f && randomY < 0.05f) randomY = 0;
}

void GameController::FlashingPoint() { isStart = true; }

void GameController::StepDocking(float dt) {
    // Steering and drift both change tempVector3 before it is written to the camera, and the
    // limits are tested on the camera's resulting position, so the player's correction counts in
    // the same frame.
    ActionState20_21();
    // The indicator: green while centred, otherwise red and blinking at 1 Hz.
    if (pointLight) {
        if (std::abs(tempVector3.x) < kCentred && std::abs(tempVector3.y) < kCentred) {
            if (!pointLight->enabled()) pointLight->SetEnabled(true);
            if (pointLight->color != kGreen) pointLight->color = kGreen;
        } else {
            if (pointLight->color != kRed) pointLight->color = kRed;
            // isStart works as a latch: it is cleared here and set again by FlashingPoint half a
            // second later, so the light toggles every 0.5 s and the sound plays once per full
            // blink.
            if (isStart) {
                isStart = false;
                pointLight->SetEnabled(!pointLight->enabled());
                if (pointLight->enabled()) MissionSound::Play("red");
                InvokeMethod("FlashingPoint", 0.5f);
            }
        }
    }
    tempVector3.x += randomX * dt;
    tempVector3.y += randomY * dt;
    tempVector3.z -= kCreep * dt;
    PlaceAt(cameraScene6, tempVector3);
    SetTimer(timer - dt);

    const glm::vec3 camera = cameraScene6 ? cameraScene6->transform()->position() : tempVector3;
    // Drifting past 1.5 on either axis loses at once, whatever the clock says. The reason and the
    // checkpoint are written before the menu is told. The checkpoint names the set-up state
    // because this step depends on values prepared there and in the approach.
    if (Beyond(camera, kDriftLimit)) {
        NoteLossReason("loss_docking_drift");
        MissionSound::Play("lose");
        WriteCheckpoint(stage::kDockingSetUp);
        ReportLoss();
        return;
    }
    if (timer >= 0) return;
    // Between 0.3 and 1.5 the light is red but play goes on; such an offset loses only when the
    // clock has run out. An x of 0.5 is allowed during the run and fatal at its end.
    if (Beyond(camera, kCentred)) {
        NoteLossReason("loss_docking_late");
        MissionSound::Play("lose");
        WriteCheckpoint(stage::kDockingSetUp);
        ReportLoss();
        state = stage::kOver;
        return;
    }
    SetActive(aim, false);
    tempVector3 = kDockedCapsule;
    PlaceAt(capsuleRocketScene6, tempVector3);
    tempState = 1;
    PlaceAt(cameraScene6, dockedViewScene6 ? dockedViewScene6 : startPoint);
    state += 1;
}

void GameController::StepDocked(float dt) {
    // tempVector3 changes its meaning along the way: the capsule's position in step 1, the
    // shuttle's in step 4, the door angle in step 5 and the shuttle's position again from step 7.
    // Each hand-over reloads it, otherwise the next object would jump. Steps 2 and 6 wait for the
    // delayed NextTempState.
    switch (tempState) {
        case 1:
            if (capsuleRocketScene6 && capsuleRocketScene6->transform()->position().z > kDockedZ) {
                tempVector3.z -= dt;
                PlaceAt(capsuleRocketScene6, tempVector3);
                ReduceCapsuleFlame(flameRocketScene6.Get(), dt);
            } else {
                MissionSound::Play("station1");
                tempState = 2;
                InvokeMethod("NextTempState", 3);
            }
            break;
        case 2: break;  // the capsule settles for 3 s
        case 3:
            ReduceCapsuleFlame(flameRocketScene6.Get(), dt);
            if (StepToPose(cameraScene6, movePoint2Scene6, 15, 6, 0.01f, dt)) {
                tempState = 4;
                MissionSound::Play("station2");
                if (shuttleScene6) tempVector3 = shuttleScene6->transform()->position();
            }
            break;
        case 4:  // the shuttle lowers to the launch rail
            if (tempVector3.y > -30) {
                tempVector3.y -= dt;
                PlaceAt(shuttleScene6, tempVector3);
            } else {
                MissionSound::Play("door1");
                tempVector3 = glm::vec3(0, 100, 0);
                tempState = 5;
            }
            break;
        case 5:  // the doors turn from 100 degrees to 0
            // At 30 degrees per second the turn takes about 3.3 s. The left door gets the negated
            // angle, so the two move as mirror images.
            if (tempVector3.y > 0) {
                tempVector3.y -= 30 * dt;
                if (doorR) doorR->transform()->SetLocalEulerAngles(tempVector3);
                if (doorL) doorL->transform()->SetLocalEulerAngles({0, -tempVector3.y, 0});
            } else {
                MissionSound::Play("door2");
                if (shuttleScene6) tempVector3 = shuttleScene6->transform()->position();
                tempState = 6;
                InvokeMethod("NextTempState", 1);
                for (auto& flame : flameShuttleScene6)
                    if (flame) flame->gameObject()->SetActive(true);
            }
            break;
        // The one-second wait brings the flames up by about 0.2; step 7 then adds 0.5 per second
        // until the first one reaches 1.
        case 6: GrowShuttleFlames(*this, 0.2f, dt); break;
        case 7:
            if (tempVector3.z > -20) {
                tempVector3.z -= 5 * dt;
                PlaceAt(shuttleScene6, tempVector3);
                if (glowShuttleScene6 && glowShuttleScene6->startLifetime < 1)
                    glowShuttleScene6->startLifetime += 0.5f * dt;
                GrowShuttleFlames(*this, 0.5f, dt);
            } else {
                tempState = 8;
            }
            break;
        case 8:
            if (fade::In(blackout.Get(), dt)) state += 1;
            tempVector3.z -= 5 * dt;
            PlaceAt(shuttleScene6, tempVector3);
            break;
        default: break;
    }
}

// --- Rescue (states 23-27) ---

void GameController::StepRescueSetUp() {
    tempVector3 = glm::vec3(0);
    SetActive(gameScenes[3], false);
    SetActive(gameScenes[4], true);
    SetActive(tutor0Scene5, true);
    isStart = true;
    SetTimer(timeScene7);
    StartCountdown(4);
    if (labelScore) labelScore->SetText(std::to_string(score) + "/" + std::to_string(scoreForWin));
    // The spawners start during the fade-in, with delays of their own. Each tests for kRescue only
    // after its first object and one wait, so the countdown must have reached that state by then
    // or the spawner stops.
    if (spawnCosmonaut) spawnCosmonaut->Init();
    if (spawnWreckage) spawnWreckage->Init();
    ShowTimer();
    state += 1;
}

void GameController::StepRescue(float dt) {
    moveCameraPoint.z -= 4 * dt;
    PlaceAt(cameraPointScene7, moveCameraPoint);
    // The clock may run half a second below zero before the loss, so a rescue that completes the
    // score at the last moment still wins.
    if (timer < -0.5f) {
        NoteLossReason("loss_rescue_slow");
        MissionSound::Play("lose");
        WriteCheckpoint(stage::kRescueSetUp);
        ReportLoss();
    }
    if (score == scoreForWin) {
        SetTimer(0);
        ShowTimer();
        state += 1;
    }
    SetTimer(timer - dt);
}

// --- Re-entry (states 28-32) ---

void GameController::StepReentrySetUp() {
    isStart = true;
    if (shuttleScene8) tempVector3 = shuttleScene8->transform()->position();
    SetTimer(timeScene8);
    ShowTimer();
    SetActive(gameScenes[4], false);
    SetActive(gameScenes[5], true);
    SetActive(tutor0Scene8, true);
    StartCountdown(4);
    if (accelerationSlider) accelerationSlider->SetValue(acceleration);
    if (temperatureSlider) temperatureSlider->SetValue(temperature);
    tempState = 0;
    state += 1;
}

void GameController::StepReentry(float dt) {
    // s keeps the speed from the start of the frame, so the gauges and the field of view use one
    // value although speedScene8 grows further down.
    const float s = speedScene8;
    const engine::RuntimePlatform platform = engine::Application::platform();
    const bool iOS = platform == engine::RuntimePlatform::IPhonePlayer;
    WriteCheckpoint(stage::kReentrySetUp);

    engine::Camera* camera = cameraScene8.Get();
    // The two gauges move in opposite directions at 0.1 x s per second, so the player has to
    // alternate. At a steady s of 1, a G-force of 0.5 would reach the fatal 1 after 5 s of
    // coasting; the speed grows by 0.1 per second, which shortens that time.
    if (engine::Input::GetMouseButton(0)) {  // braking heats the hull
        temperature += 0.1f * s * dt;
        if (acceleration >= 0) acceleration -= 0.1f * s * dt;
        if (camera && camera->fieldOfView > 40 && temperature > 0.3f) camera->fieldOfView -= 2 * s * dt;
        if (iOS) TintTowardWhite(color1, dt);
    } else {  // coasting cools it and the G-force builds
        acceleration += 0.1f * s * dt;
        if (temperature >= 0) temperature -= 0.1f * s * dt;
        if (camera && camera->fieldOfView < 60) camera->fieldOfView += 2 * s * dt;
        if (iOS) TintTowardBound(color1, color2, dt);
    }

    if (engine::ParticleEmitter* flame = flameShuttleScene8.Get()) {
        // Below 0.3 the engine is off. Above, its particle lifetime follows the G-force: 0.3 gives
        // 0.2, 0.7 gives 1 and 1 gives 1.6. IsPlaying is asked first, so Play and Stop are not
        // repeated every frame.
        if (acceleration < 0.3f) {
            if (flame->IsPlaying()) flame->Stop();
        } else if (!flame->IsPlaying()) {
            flame->Play();
        }
        flame->startLifetime = (acceleration - 0.2f) * 2;
    }
    if (platform != engine::RuntimePlatform::Android && derectionalLight)
        derectionalLight->color = glm::vec3(color1.r, color1.g, color1.b) / 255.0f;
    SetShake(tweenShuttleScene8.Get(), temperature > 0.3f ? 3 * temperature : 0);

    speedScene8 += 0.1f * dt;
    tempVector3.z -= 10 * speedScene8 * dt;
    PlaceAt(shuttleScene8, tempVector3);

    if (accelerationSlider) accelerationSlider->SetValue(acceleration);
    if (temperatureSlider) temperatureSlider->SetValue(temperature);
    if (acceleration > 0.6f)
        fade::In(tutor1Scene8.Get(), dt, 0.7f, 4);
    else
        fade::Out(tutor1Scene8.Get(), dt, 0, 10);
    if (temperature > 0.6f)
        fade::In(tutor2Scene8.Get(), dt, 0.7f, 4);
    else
        fade::Out(tutor2Scene8.Get(), dt, 0, 10);

    SetTimer(timer - dt);
    // Burn-up ends the machine at once; a pending move to the descent would start it again.
    if (temperature >= 1) {
        WriteCheckpoint(stage::kReentrySetUp);
        MissionSound::Play("hit");
        SetActive(explosion1, true);
        state = 0;
        NoteLossReason("loss_burned");
        StartLoseDelay(1);
        return;
    }
    const bool overAccelerated = acceleration >= 1;
    // Leaving by the clock and by too much G-force takes the same road: the state moves on, so
    // NextState is queued once, and StepToLanding later reports the loss from isLose. Burn-up is
    // tested before this and takes precedence if both happen in one frame.
    if (timer < 0 || overAccelerated) {
        if (overAccelerated) {
            WriteCheckpoint(stage::kReentrySetUp);
            isLose = true;
            NoteLossReason("loss_acceleration");
        }
        InvokeMethod("NextState", 2);
        state += 1;
    }
}

void GameController::StepReentryOver(float dt) {
    if (acceleration > 0) {
        // At 100 per second the G-force is gone within a frame or two: at dt 0.02 this takes off
        // 2, so the next frame ends the shake.
        acceleration -= 100 * dt;
        SetShake(tweenShuttleScene8.Get(), 2 * acceleration);
    } else {
        SetShake(tweenShuttleScene8.Get(), 0);
        acceleration = 0;
    }
    fade::Out(tutor2Scene8.Get(), dt, 0, 10);
    fade::Out(tutor1Scene8.Get(), dt, 0, 10);
    // The camera rig stays behind while the shuttle drops away. It moves to the section root
    // rather than out of the scene, so it still goes away with the section.
    if (cameraScene8) {
        engine::Transform* rig = cameraScene8->transform()->parent();
        engine::Transform* section = gameScenes[5] ? gameScenes[5]->transform() : nullptr;
        if (rig && rig != section && rig->parent() != section) rig->SetParent(section, true);
    }
    tempVector3.z -= 5 * speedScene8 * dt;
    PlaceAt(shuttleScene8, tempVector3);
    fade::Out(accelerationSliderAlpha.Get(), dt, 0, 0.5f);
    fade::Out(temperatureSliderAlpha.Get(), dt, 0, 0.5f);
}

void GameController::StepToLanding(float dt) {
    tempVector3.z -= 5 * speedScene8 * dt;
    PlaceAt(shuttleScene8, tempVector3);
    // The loss noted in StepReentry is reported here, after the two seconds in which the shuttle
    // falls away.
    if (isLose) {
        MissionSound::Play("lose");
        ReportLoss();
    }
    if (!fade::In(blackout.Get(), dt)) return;
    SetActive(gameScenes[5], false);
    SetActive(gameScenes[6], true);
    if (shuttleScene9) tempVector3 = shuttleScene9->transform()->position();
    // Ten seconds end the landing, however far the shuttle has come. From x = 0 it would be at
    // about 2167 by then: 3.3 s at 300 units per second, 5 s at 200 and the rest at 100.
    InvokeMethod("NextState", 10);
    state = stage::kLanding;
}

// --- Landing (states 33, 34) ---

void GameController::StepLanding(float dt) {
    fade::Out(blackout.Get(), dt);
    // The shuttle descends at 50 units per second to a height of about 15; the last step may go
    // slightly lower. Only then does the flame die down and do the trails appear.
    if (tempVector3.y > 15) {
        tempVector3.y -= 50 * dt;
    } else {
        if (flameScene9 && flameScene9->startLifetime > 0) flameScene9->startLifetime -= dt;
        if (trails && !trails->activeSelf()) trails->SetActive(true);
    }
    // 300 units per second below 1000, 200 below 2000, 100 below 3000, none after.
    if (tempVector3.x < 1000) tempVector3.x += 100 * dt;
    if (tempVector3.x < 2000) tempVector3.x += 100 * dt;
    if (tempVector3.x < 3000) tempVector3.x += 100 * dt;
    if (shuttleScene9) shuttleScene9->transform()->SetLocalPosition(tempVector3);
}

}  // namespace game
