// The return stages (states 19-34): docking, rescue, re-entry and landing, on small sections
// that hold only what the stages move. The level starts the way a resumed mission does (the
// stored checkpoint picks the stage); input goes in as touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/ui.h"
#include "game/flow/n_game_menu.h"
#include "game/mission/cosmonaut.h"
#include "game/mission/game_controller.h"
#include "game/mission/i_player.h"
#include "game/mission/mission_sound.h"
#include "game/mission/spawn_cosmonaut.h"
#include "game/mission/spawn_wreckage.h"
#include "game/mission/wreckage.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/scenes/level/docking_section.h"
#include "game/scenes/level/landing_section.h"
#include "game/scenes/level/level_context.h"
#include "game/scenes/level/reentry_section.h"
#include "game/scenes/level/rescue_section.h"
#include "tests/game/mission/stage_fixture.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;
using testing_support::Harness;
using namespace stage_test;

namespace {

// These keys tie the small sections to their templates. SetUp registers a factory under each, and
// the Build steps hand the same keys to the spawners and the controller, so a piece instantiated
// by hand in a test matches a spawned one.
constexpr const char* kCosmonaut = "Test/Cosmonaut";
constexpr const char* kWreckage = "Test/Wreckage";
constexpr const char* kExplosion = "Test/Explosion";
// Both the docking viewpoint's position and the depth at which the limit tests place the view. The
// capsule starts at z 80, so it begins 46 units from here.
const glm::vec3 kDockingView{0, 0, 34};

// Hands the object back so that creating, hiding and storing it fit in one expression. Whatever
// starts hidden this way lets a later activeSelf check prove that a stage switched it on.
SceneObject* Inactive(SceneObject* obj) {
    obj->SetActive(false);
    return obj;
}

// The player's craft as the contact handlers see it.
class Craft : public Component, public IPlayer {};

// Each test begins with Build or one of the Enter helpers; until then gc, menu and the pointers
// below are null. After that a test sets fields of gc directly (timer, drift, gauges, state) to
// reach an edge quickly, steps the harness and reads the result from the scene, the sounds and the
// stored checkpoint.
class Return : public StageFixture {
protected:
    void SetUp() override {
        // The base subscribes to the mission's sounds, which Count relies on, so leaving this call
        // out would make every sound count zero.
        StageFixture::SetUp();
        Resources::RegisterTemplate(kCosmonaut, [] {
            auto* o = SceneObject::Create("Cosmonaut");
            o->AddComponent<SphereCollider>()->SetRadius(1);
            o->AddComponent<Cosmonaut>();
            return o;
        });
        Resources::RegisterTemplate(kWreckage, [] {
            auto* o = SceneObject::Create("Debris");
            o->AddComponent<SphereCollider>()->SetRadius(1);
            o->AddComponent<Wreckage>();
            return o;
        });
        Resources::RegisterTemplate(kExplosion, [] { return SceneObject::Create("Explosion"); });
    }

    // The level as the scene builders leave it, resuming at `checkpoint`; no frame has run.
    void Build(int checkpoint) {
        // The scope has to outlive the whole function, because the controller and all sections are
        // built inside it. The order matters too: MakeController creates gc, MakeSections fills
        // gameScenes, and the section builders below then look up their roots there by index.
        BuildScope scope;
        MakeController(checkpoint);
        MakeSections();
        // The HUD is a root of its own and not a child of a section, so its labels and hints do
        // not vanish when a stage switches sections off.
        auto* hud = SceneObject::Create("Hud");
        auto* cd = Child("Countdown", hud);
        gc->countdown = cd->AddComponent<Text>();
        cd->AddComponent<AlphaTween>()->duration = 0.8f;
        gc->timerLabel = Child("Timer", hud)->AddComponent<Text>();
        gc->blackout = Child("Blackout", hud)->AddComponent<FadeGroup>();
        // The level begins dark here. The camera test for the resume after the rescue sets this to
        // 0 first, to show that the stages darken the screen themselves.
        gc->blackout->alpha = 1;
        gc->explosion0 = kExplosion;
        BuildDocking(gc->gameScenes[3].Get(), hud);
        BuildRescue(gc->gameScenes[4].Get(), hud);
        BuildReentry(gc->gameScenes[5].Get(), hud);
        BuildLanding(gc->gameScenes[6].Get());
    }

    void BuildDocking(SceneObject* s, SceneObject* hud) {
        auto* camObj = Child("DockingCamera", s);
        dockingCamera = camObj->AddComponent<Camera>();
        gc->cameraScene6 = camObj;
        gc->startPoint = Child("StartPoint", s);
        // Placed well away from the docking axis, so that the docked cases can tell by position
        // alone that the camera was cut back to this point.
        gc->startPoint->transform()->SetPosition({30, 5, 60});
        gc->startPoint->transform()->SetLocalEulerAngles({-5, 40, 0});
        gc->movePoint1Scene6 = Child("DockingView", s);
        gc->movePoint1Scene6->transform()->SetPosition(kDockingView);
        gc->movePoint2Scene6 = Child("InsideView", s);
        gc->movePoint2Scene6->transform()->SetPosition({10, -24, -6});
        gc->movePoint2Scene6->transform()->SetLocalEulerAngles({-10, 60, 0});
        gc->capsuleRocketScene6 = Child("Capsule", s);
        gc->capsuleRocketScene6->transform()->SetPosition({0, 0, 80});
        gc->flameRocketScene6 =
            Child("CapsuleFlame", gc->capsuleRocketScene6.Get())->AddComponent<ParticleEmitter>();
        // Starts above zero so that the settling test can see the flame shrink. The shuttle's
        // engines below start at zero and inactive for the opposite reason: their departure has to
        // switch them on and raise them to at least 0.2.
        gc->flameRocketScene6->startLifetime = 0.5f;
        gc->shuttleScene6 = Child("Shuttle", s);
        gc->shuttleScene6->transform()->SetPosition({0, -28, -10});
        for (int i = 0; i < 3; ++i) {
            auto* flame = Inactive(Child("Engine" + std::to_string(i), gc->shuttleScene6.Get()));
            gc->flameShuttleScene6[static_cast<size_t>(i)] = flame->AddComponent<ParticleEmitter>();
            gc->flameShuttleScene6[static_cast<size_t>(i)]->startLifetime = 0;
        }
        gc->glowShuttleScene6 = Child("Glow", gc->shuttleScene6.Get())->AddComponent<ParticleEmitter>();
        gc->glowShuttleScene6->startLifetime = 0;
        gc->doorL = Child("DoorL", s);
        gc->doorR = Child("DoorR", s);
        gc->aim = Inactive(Child("Aim", hud));
        for (int i = 0; i < 3; ++i)
            gc->tutorScene6.push_back(Inactive(Child("DockingHint" + std::to_string(i), hud)));
        auto* lamp = Child("Indicator", s)->AddComponent<Light>();
        lamp->type = LightType::Point;
        gc->pointLight = lamp;
        gc->speedScene6 = 0.6f;
        // Five seconds is what the approach test reads back as "00:05". It also means that an
        // untouched docking reaches its time-out well inside the ten seconds the settling test
        // allows.
        gc->timeScene6 = 5;
    }

    void BuildRescue(SceneObject* s, SceneObject* hud) {
        auto* craftObj = Child("Craft", s);
        craftObj->AddComponent<Craft>();
        craftBody = craftObj->AddComponent<Rigidbody>();
        craftBody->SetUseGravity(false);
        // Frozen on all axes and without gravity, the craft stays wherever a test puts it. The
        // debris test also uses this as its starting point: after a hit the constraints must have
        // gone to None.
        craftBody->SetConstraints(RigidbodyConstraints::FreezeAll);
        craftObj->AddComponent<SphereCollider>()->SetRadius(1.5f);
        craft = craftObj;
        gc->cameraPointScene7 = Child("CameraMount", s);
        Child("RescueCamera", gc->cameraPointScene7.Get())->AddComponent<Camera>();
        auto* spawners = Child("Spawners", s);
        gc->spawnCosmonaut = spawners->AddComponent<SpawnCosmonaut>();
        // The spawner places cosmonauts relative to this object, so moving the craft moves the
        // spawn point: with the craft at z -40 they appear at z -130.
        gc->spawnCosmonaut->playerTrans = craftObj;
        gc->spawnCosmonaut->cosmonaut = kCosmonaut;
        gc->spawnWreckage = spawners->AddComponent<SpawnWreckage>();
        gc->spawnWreckage->playerTrans = craftObj;
        gc->spawnWreckage->wreckage = {kWreckage};
        gc->labelScore = Child("Score", hud)->AddComponent<Text>();
        gc->cosmonautLabelAlpha = gc->labelScore->gameObject()->AddComponent<FadeGroup>();
        gc->cosmonautLabelAlpha->alpha = 0;
        gc->tutor0Scene5 = Inactive(Child("RescueHint", hud));
        gc->timeScene7 = 40;
        // Two pick-ups end the rescue, and the score label starts as "0/2". The 40 seconds above
        // leave time over, so an end at two pick-ups is told apart from a time-out.
        gc->scoreForWin = 2;
    }

    void BuildReentry(SceneObject* s, SceneObject* hud) {
        auto* shuttle = Child("ReentryShuttle", s);
        shuttle->transform()->SetPosition({0, 0, 0});
        gc->shuttleScene8 = shuttle;
        auto* model = Child("Model", shuttle);
        gc->tweenShuttleScene8 = model->AddComponent<RotationTween>();
        // The camera sits two levels below the shuttle because the rig is what gets moved. During
        // the descent it ends up directly under the section, and the camera stays behind with it
        // while the shuttle drops away.
        auto* rig = Child("CameraRig", shuttle);
        gc->cameraScene8 = Child("ReentryCamera", rig)->AddComponent<Camera>();
        gc->flameShuttleScene8 = Child("Flame", shuttle)->AddComponent<ParticleEmitter>();
        gc->explosion1 = Inactive(Child("Explosion", s));
        gc->derectionalLight = Child("Sun", s)->AddComponent<Light>();
        auto* t = Child("Temperature", hud);
        gc->temperatureSlider = t->AddComponent<Slider>();
        gc->temperatureSliderAlpha = t->AddComponent<FadeGroup>();
        auto* a = Child("Acceleration", hud);
        gc->accelerationSlider = a->AddComponent<Slider>();
        gc->accelerationSliderAlpha = a->AddComponent<FadeGroup>();
        // Both gauges start invisible, so the full alpha seen at state 30 can only come from the
        // stages fading them in.
        gc->temperatureSliderAlpha->alpha = gc->accelerationSliderAlpha->alpha = 0;
        gc->tutor1Scene8 = Child("WarnAcceleration", hud)->AddComponent<FadeGroup>();
        gc->tutor2Scene8 = Child("WarnTemperature", hud)->AddComponent<FadeGroup>();
        gc->tutor1Scene8->alpha = gc->tutor2Scene8->alpha = 0;
        gc->tutor0Scene8 = Inactive(Child("ReentryHint", hud));
        // Moderate starting values: with them a short re-entry ends without a loss, as the winning
        // test needs. Tests about the limits overwrite both after EnterReentry.
        gc->temperature = 0.1f;
        gc->acceleration = 0.3f;
    }

    void BuildLanding(SceneObject* s) {
        gc->shuttleScene9 = Child("LandingShuttle", s);
        gc->shuttleScene9->transform()->SetPosition({0, 120, 0});
        gc->flameScene9 = Child("Flame", gc->shuttleScene9.Get())->AddComponent<ParticleEmitter>();
        gc->flameScene9->startLifetime = 0.5f;
        gc->trails = Inactive(Child("Trails", gc->shuttleScene9.Get()));
    }

    // Resumes at the docking and plays its approach up to the docking itself (state 21).
    void EnterDocking() {
        Build(19);
        // The limit counts frames: 60 * 60 is one minute at the fixture's 60 frames per second. On
        // a time-out the ASSERT returns from this helper only, with the test marked as failed, and
        // it needs a function returning void.
        ASSERT_TRUE(h.StepUntil([&] { return gc->state == 21; }, 60 * 60));
    }
    // Resumes after the rescue and plays up to the re-entry itself (state 30).
    void EnterReentry() {
        Build(28);
        ASSERT_TRUE(h.StepUntil([&] { return gc->state == 30; }, 60 * 30));
    }
    // Resumes at the rescue and plays up to the rescue itself (state 25, the spawners running
    // for 7 s), with the craft at `craftPos` (no mover here: it stays there).
    void EnterRescue(glm::vec3 craftPos) {
        Build(23);
        // The countdown ends about 7 s after the start, so 10 s leaves some slack. The craft is
        // moved only after that, which means its position counts for the spawns and contacts that
        // follow.
        ASSERT_TRUE(h.StepUntil([&] { return gc->state == 25; }, 60 * 10));
        craft->transform()->SetPosition(craftPos);
    }

    glm::vec3 CameraPos() const { return gc->cameraScene6->transform()->position(); }
    bool Lost() const { return menu->State() == NGameMenuState::Loss; }
    // Hides the helper of the same name in the shared fixture header. The fallback here is -1 and
    // not 0, so a key that was never stored cannot be mistaken for checkpoint 0.
    int Checkpoint() const { return PlayerPrefsHelper::GetInt(GameController::kCheckpointKey, -1); }
    // A finger held at the screen centre and moved by `by` pixels, kept moving for `seconds`.
    void Swipe(glm::vec2 by, double seconds) {
        const glm::vec2 c{640, 360};
        h.Press(c);
        h.Step();
        const int frames = static_cast<int>(seconds * 60);
        // The full offset is applied in the first moved frame; the rest only adds 0.01 pixel per
        // frame on both axes. For 0.5 s that is 30 frames and a final creep of 0.3 pixel, too
        // little to matter beside a 200 pixel swipe.
        for (int i = 1; i <= frames; ++i) {
            h.Move(c + by +
                   glm::vec2(0.01f * static_cast<float>(i)));  // a finger never holds perfectly still
            h.Step();
        }
        h.Release(c + by);
        h.Step();
    }

    Camera* dockingCamera = nullptr;
    SceneObject* craft = nullptr;
    Rigidbody* craftBody = nullptr;
};

// --- Docking ---

TEST_F(Return, DockingApproachEndsInTheDockingViewWithHintsAndCountdown) {
    EnterDocking();
    EXPECT_FALSE(gc->gameScenes[2]->activeSelf());
    EXPECT_TRUE(gc->gameScenes[3]->activeSelf());
    EXPECT_EQ(gc->blackout->alpha, 0);
    EXPECT_TRUE(gc->aim->activeSelf());
    for (auto& hint : gc->tutorScene6) EXPECT_TRUE(hint->activeSelf());
    // The capsule stopped short of the docking view: it had gone on at 2 units per second.
    const float d = glm::length(gc->capsuleRocketScene6->transform()->position() - kDockingView);
    // The lower bound is a distance of sqrt(300), about 17.32, less 0.1 for the last step. The
    // upper bound of 30 shows that the capsule really flew in, since it began 46 units away.
    EXPECT_GT(d, std::sqrt(300.f) - 0.1f);
    EXPECT_LT(d, 30);
    EXPECT_NEAR(CameraPos().x, 0, 1e-4f);
    EXPECT_NEAR(CameraPos().z, kDockingView.z, 1e-3f);
    EXPECT_EQ(gc->timerLabel->text(), "00:05");
    // The drift is redrawn by a scheduled call, which must be pending by now. Tests that need a
    // known drift therefore overwrite randomX and randomY just before the frames they check.
    EXPECT_TRUE(gc->IsInvoking("RandomMoveScene6"));
}

TEST_F(Return, DockingWithoutTouchStaysCentredAndCreepsTowardTheStation) {
    EnterDocking();
    const glm::vec3 start = CameraPos();
    h.StepSeconds(2);
    EXPECT_NEAR(CameraPos().x, 0, 1e-5f);
    EXPECT_NEAR(CameraPos().y, 0, 1e-5f);
    // About 0.11 units per second toward lower z, with the sideways position unchanged. The light
    // stays green because the view is still centred.
    EXPECT_NEAR(start.z - CameraPos().z, 0.22f, 0.01f);
    EXPECT_EQ(gc->pointLight->color, glm::vec3(0, 1, 0));
    EXPECT_TRUE(gc->pointLight->enabled());
}

TEST_F(Return, DockingSwipesMoveTheViewTheWayTheFingerGoes) {
    EnterDocking();
    // Screen right and up of the docking camera, in world units.
    const glm::vec3 right = gc->cameraScene6->transform()->Right();
    Swipe({200, 0}, 0.5);
    EXPECT_GT(glm::dot(CameraPos(), right), 0.2f);
    Swipe({-200, 0}, 0.5);
    // An equal swipe back must undo the first one. The view started at the centre, so its
    // projection returns to about zero, with 0.05 left for creep and rounding.
    EXPECT_NEAR(glm::dot(CameraPos(), right), 0, 0.05f);
    Swipe({0, 200}, 0.5);
    EXPECT_GT(CameraPos().y, 0.2f);
    // Off centre the light turns red and blinks with the "red" sound.
    EXPECT_EQ(gc->pointLight->color, glm::vec3(1, 0, 0));
    // Counted before the wait, because the light may already have sounded during the swipes; only
    // blinks from the next two seconds are compared.
    const int reds = Count("red");
    h.StepSeconds(2);
    EXPECT_GE(Count("red") - reds, 1);
}

TEST_F(Return, DockingSwipeRightLowersXWhenTheCameraRightIsMinusX) {
    // The camera's screen right is world -x: a swipe right lowers x (the sign the rule was written with).
    EnterDocking();
    // Half a turn about y points the camera's right along -x. The finger then moves 160 pixels
    // right, and the view position in tempVector3 has to go negative; a rule that ignored the
    // camera's facing would push it the other way.
    gc->cameraScene6->transform()->SetLocalEulerAngles({0, 180, 0});
    gc->tempVector3 = {0, 0, 30};
    h.Press({640, 360});
    h.Step();
    h.Move({800, 360});
    h.Step();
    EXPECT_LT(gc->tempVector3.x, 0);
    h.Release({800, 360});
}

struct DockCase {
    glm::vec2 offset;  // where the view is when the timer ends
    bool docked;
    bool green;  // the light's last colour
};

class DockingLimits : public Return, public ::testing::WithParamInterface<DockCase> {};

TEST_P(DockingLimits, TimeOutDocksOnlyWithinPointThree) {
    EnterDocking();
    // With the drift cleared, the offset judged at the time-out is the one from the table.
    // Otherwise a random push could carry the 0.3 cases over the limit.
    gc->randomX = gc->randomY = 0;
    gc->tempVector3 = {GetParam().offset.x, GetParam().offset.y, kDockingView.z};
    // Shorter than one frame (about 0.0167 s), so the single step below runs the timer out.
    gc->SetTimer(0.01f);
    h.Step();
    // Checked apart from the docking result, because the two limits differ at exactly 0.3.
    EXPECT_EQ(gc->pointLight->color == glm::vec3(0, 1, 0), GetParam().green);
    if (GetParam().docked) {
        EXPECT_EQ(gc->state, 22);
        EXPECT_FALSE(Lost());
        EXPECT_FALSE(gc->aim->activeSelf());
        // The capsule is put one unit in front of its final place; it then settles from 16.8 to
        // 15.8 or less before state 23.
        EXPECT_EQ(gc->capsuleRocketScene6->transform()->position(), glm::vec3(0, 0, 16.8f));
        EXPECT_EQ(CameraPos(), gc->startPoint->transform()->position());
    } else {
        // A loss parks the machine in state 0, and the checkpoint stays at 19, so the next attempt
        // resumes with the docking approach.
        EXPECT_EQ(gc->state, 0);
        EXPECT_TRUE(Lost());
        EXPECT_EQ(gc->lossReason, "loss_docking_late");
        EXPECT_EQ(Checkpoint(), 19);
        EXPECT_EQ(Count("lose"), 1);
    }
}

// The rows sit around the limit on both axes and signs. At 0.29 the view docks with a green light,
// at 0.3 it still docks but the light is no longer green, and at 0.31 it loses. So docking
// includes the limit while the green light excludes it.
INSTANTIATE_TEST_SUITE_P(
    Table, DockingLimits,
    ::testing::Values(DockCase{{0, 0}, true, true}, DockCase{{0.29f, -0.29f}, true, true},
                      DockCase{{0.3f, 0}, true, false}, DockCase{{0, -0.3f}, true, false},
                      DockCase{{0.31f, 0}, false, false}, DockCase{{0, -0.31f}, false, false},
                      DockCase{{-1.2f, 1.2f}, false, false}));

TEST_F(Return, DockingDriftBeyondOnePointFiveLosesAtOnce) {
    EnterDocking();
    gc->randomX = gc->randomY = 0;
    // Just inside the limit of 1.5, so one frame here must not lose.
    gc->tempVector3 = {1.49f, 0, kDockingView.z};
    h.Step();
    EXPECT_FALSE(Lost());
    gc->randomY = -0.2f;
    // Starts 0.001 short of the limit on the other axis and lets the drift of -0.2 carry it across
    // within two frames. This shows that drift alone can lose, with no touch.
    gc->tempVector3 = {0, -1.499f, kDockingView.z};
    h.Step(2);
    EXPECT_TRUE(Lost());
    EXPECT_EQ(gc->lossReason, "loss_docking_drift");
    EXPECT_EQ(Checkpoint(), 19);
    EXPECT_EQ(Count("lose"), 1);
    // Time is still left, which proves the loss came from the distance and not from the time-out.
    EXPECT_GT(gc->timer, 0);
}

TEST_F(Return, DriftDrawsDropTheSmallValues) {
    Build(19);
    // The draws are random, so the rule is checked on 600 values: each must be exactly 0 or have a
    // size between 0.05 and 0.2.
    for (int i = 0; i < 300; ++i) {
        gc->RandomMoveScene6();
        for (float v : {gc->randomX, gc->randomY}) {
            EXPECT_LE(std::abs(v), 0.2f);
            EXPECT_TRUE(v == 0 || std::abs(v) >= 0.05f) << v;
        }
    }
}

TEST_F(Return, DockedCapsuleSettlesDoorsOpenAndTheShuttleLeaves) {
    EnterDocking();
    gc->randomX = gc->randomY = 0;
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 22; }, 60 * 10));
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 23; }, 60 * 60));
    EXPECT_LE(gc->capsuleRocketScene6->transform()->position().z, 15.8f);
    EXPECT_LT(gc->flameRocketScene6->startLifetime, 0.5f);
    const std::vector<std::string> order{"station1", "station2", "door1", "door2"};
    std::vector<std::string> heard;
    // Keeps just the four sounds in question, in the order heard. Other sounds in between are
    // ignored, but a missing, repeated or swapped one makes the lists differ.
    for (const auto& s : sounds)
        if (std::find(order.begin(), order.end(), s) != order.end()) heard.push_back(s);
    EXPECT_EQ(heard, order);
    // Doors: from 100 degrees about y to (about) 0, mirrored.
    const float doorAngle = std::fmod(gc->doorR->transform()->localEulerAngles().y + 180.f, 360.f) - 180.f;
    EXPECT_LT(std::abs(doorAngle), 1);
    EXPECT_LT(gc->shuttleScene6->transform()->position().z, -20);
    EXPECT_LE(gc->shuttleScene6->transform()->position().y, -30);
    for (auto& flame : gc->flameShuttleScene6) {
        EXPECT_TRUE(flame->gameObject()->activeSelf());
        EXPECT_GE(flame->startLifetime, 0.2f);
    }
    EXPECT_GT(gc->glowShuttleScene6->startLifetime, 0);
    // The docking has to end in full darkness, since the rescue section is switched on behind it.
    EXPECT_FLOAT_EQ(gc->blackout->alpha, 1);
}

// --- Rescue ---

TEST_F(Return, RescueSetUpShowsTheScoreAndStartsTheSpawners) {
    Build(23);
    h.Step();
    EXPECT_EQ(gc->state, 24);
    EXPECT_TRUE(gc->gameScenes[4]->activeSelf());
    EXPECT_TRUE(gc->tutor0Scene5->activeSelf());
    EXPECT_EQ(gc->labelScore->text(), "0/2");
    EXPECT_TRUE(gc->spawnCosmonaut->spawn);
    EXPECT_TRUE(gc->spawnWreckage->spawn);
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 25; }, 60 * 10));
    EXPECT_NEAR(engine::Time::time(), 7, 0.1f);  // 4 s, then 3-2-1
    EXPECT_FLOAT_EQ(gc->cosmonautLabelAlpha->alpha, 1);
}

TEST_F(Return, CosmonautsAppearNinetyAheadOfTheCraftUntilTheRescueEnds) {
    EnterRescue({0, 0, -40});
    // A long timer keeps the rescue from timing out, so only the change of state further down can
    // stop the spawner.
    gc->SetTimer(100);
    h.StepSeconds(2.9);  // 9.9 s after the set-up
    EXPECT_TRUE(FindObjectsOfType<Cosmonaut>().empty());
    // The two steps bracket the first spawn: none at 9.9 s after the set-up, exactly one at 10.1
    // s.
    h.StepSeconds(0.2);
    auto spawned = FindObjectsOfType<Cosmonaut>();
    ASSERT_EQ(spawned.size(), 1u);
    const glm::vec3 p = spawned[0]->transform()->position();
    EXPECT_EQ(p.x, 0);
    // 90 units ahead along -z, from the craft's z of -40.
    EXPECT_EQ(p.z, -130);
    EXPECT_GE(p.y, -15);
    EXPECT_LE(p.y, 10);
    gc->state = 24;  // the rescue is over for the spawner (and the machine waits)
    h.StepSeconds(3);
    EXPECT_FALSE(gc->spawnCosmonaut->spawn);
    EXPECT_EQ(FindObjectsOfType<Cosmonaut>().size(), 1u);
}

TEST_F(Return, DebrisComesAtOneOfTheSixHeights) {
    EnterRescue({0, 40, 0});  // out of every lane
    gc->SetTimer(100);
    std::vector<float> heights;
    // 7 s have passed in EnterRescue, so this lands at 15.05 s, just after the first piece is due.
    h.StepSeconds(8.05);  // 15 s after the set-up
    // Twenty seconds of sampling. A piece flies at 10 units per second and goes after 100 units,
    // so it lives about 10 s and a look every 2 s does not miss it.
    for (int i = 0; i < 10; ++i) {
        for (auto* w : FindObjectsOfType<Wreckage>()) {
            const float y = w->transform()->position().y;
            if (std::find(heights.begin(), heights.end(), y) == heights.end()) heights.push_back(y);
        }
        h.StepSeconds(2);
    }
    ASSERT_FALSE(heights.empty());
    // Read from the spawner itself, so changed heights need no edit here. The comparison is exact,
    // which works because a piece keeps the height it was spawned at.
    const auto& lanes = gc->spawnWreckage->massSpawn;
    for (float y : heights) EXPECT_NE(std::find(lanes.begin(), lanes.end(), y), lanes.end()) << y;
}

TEST_F(Return, CollectingTheLastCosmonautEndsTheRescueEvenWithTimeLeft) {
    EnterRescue({0, 0, 0});
    // Two cosmonauts side by side on the craft's path: each counts.
    for (int i = 0; i < 2; ++i)
        Resources::Instantiate(kCosmonaut)->transform()->SetPosition({0, 0.5f * i, -4});
    // The radii are 1.5 and 1, so contact with the first cosmonaut comes at 2.5 units, after the
    // craft has covered 1.5 of the 4. At 4 units per second that takes about 23 frames, and the
    // limit of 40 leaves room for the second.
    for (int i = 0; i < 40 && gc->score < 2; ++i) {
        craft->transform()->SetPosition(craft->transform()->position() - glm::vec3(0, 0, 4.0f / 60));
        h.Step();
    }
    EXPECT_EQ(gc->score, 2);
    EXPECT_EQ(gc->labelScore->text(), "2/2");
    EXPECT_EQ(Count("cosmonaut"), 2);
    EXPECT_TRUE(FindObjectsOfType<Cosmonaut>().empty());
    // Not an exact state, because the machine may already have moved on by the time the loop ends.
    // The timer label must read zero although time was left.
    EXPECT_GE(gc->state, 26);
    EXPECT_EQ(gc->timerLabel->text(), "00:00");
    EXPECT_FALSE(Lost());
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 29; }, 60 * 5));
    EXPECT_FALSE(gc->gameScenes[4]->activeSelf());
    EXPECT_TRUE(gc->gameScenes[5]->activeSelf());
}

TEST_F(Return, RescueTimeOutLosesBelowMinusHalfASecond) {
    EnterRescue({0, 40, 0});
    // The loss comes only below -0.5. The first wait takes the timer to about -0.48, the second to
    // about -0.53.
    gc->SetTimer(-0.4f);
    h.StepSeconds(0.08);
    EXPECT_FALSE(Lost());
    h.StepSeconds(0.05);
    EXPECT_TRUE(Lost());
    EXPECT_EQ(gc->lossReason, "loss_rescue_slow");
    EXPECT_EQ(Checkpoint(), 23);
    EXPECT_EQ(Count("lose"), 1);
}

TEST_F(Return, DebrisHitDuringTheRescueLosesOneSecondLater) {
    EnterRescue({0, 5, -20});
    auto* debris = Resources::Instantiate(kWreckage);
    debris->transform()->SetPosition({0, 5, -35});
    // The centres are 15 apart and touch at 2.5, so a piece at 10 units per second needs about
    // 1.25 s; three seconds is a generous limit.
    ASSERT_TRUE(h.StepUntil([&] { return Count("hit") > 0; }, 60 * 3));
    EXPECT_EQ(Checkpoint(), 23);
    EXPECT_EQ(FindObjectsOfType<Wreckage>().size(), 0u);
    EXPECT_NE(SceneObject::Find("Explosion"), nullptr);
    EXPECT_EQ(craftBody->constraints(), RigidbodyConstraints::None);
    EXPECT_FALSE(Lost());
    // The two waits bracket the delay: no loss 0.9 s after the hit, a loss by 1.1 s.
    h.StepSeconds(0.9);
    EXPECT_FALSE(Lost());
    h.StepSeconds(0.2);
    EXPECT_TRUE(Lost());
    EXPECT_EQ(gc->lossReason, "loss_debris");
    EXPECT_EQ(Count("lose"), 1);
}

TEST_F(Return, DebrisOutsideTheRescueOnlyDriftsByAndLeaves) {
    EnterRescue({0, 5, -20});
    gc->state = 24;  // past the countdown the machine waits here
    auto* debris = Resources::Instantiate(kWreckage);
    debris->transform()->SetPosition({0, 5, -35});
    // A Ref turns false once its object is destroyed, so the end of the test can ask whether the
    // piece is gone. The raw pointer could not be tested for that.
    const Ref<SceneObject> piece = debris;
    h.StepSeconds(3);
    EXPECT_EQ(Count("hit"), 0);
    EXPECT_FALSE(Lost());
    ASSERT_TRUE(piece);
    // One frame less than 3 s of flight, as the piece does not move in its first frame: -35 +
    // 29.83 is about -5.17. By then it has passed straight through the craft at z -20 without a
    // hit.
    EXPECT_NEAR(piece->transform()->position().z, -35 + 10 * (3 - 1.0f / 60), 0.2f);
    h.StepSeconds(8);  // 100 units past its start it is gone
    EXPECT_FALSE(piece);
}

// --- Re-entry ---

// The resume passes through the rescue's last states: the screen keeps a camera and stays dark
// until the re-entry fades in.
TEST_F(Return, ResumeAfterTheRescueNeverLeavesTheScreenWithoutACamera) {
    Build(28);
    gc->blackout->alpha = 0;  // as the level's HUD starts
    h.Step();                 // the first frame resumes
    int frames = 0;
    // Steps frame by frame rather than with StepUntil, because the camera and the darkness must
    // hold in each frame on the way and not only at the end.
    while (gc->state < 30 && frames++ < 60 * 30) {
        ASSERT_NE(Camera::main(), nullptr) << "state " << gc->state;
        if (gc->state <= 28) {
            EXPECT_EQ(gc->blackout->alpha, 1) << "state " << gc->state;
        }
        h.Step();
    }
    EXPECT_EQ(gc->state, 30);
    EXPECT_FALSE(gc->gameScenes[4]->activeSelf());
}

TEST_F(Return, ResumeAfterTheRescueSetsUpTheReentry) {
    EnterReentry();
    EXPECT_TRUE(gc->gameScenes[5]->activeSelf());
    EXPECT_TRUE(gc->tutor0Scene8->activeSelf());
    EXPECT_FLOAT_EQ(gc->temperatureSliderAlpha->alpha, 1);
    EXPECT_FLOAT_EQ(gc->accelerationSliderAlpha->alpha, 1);
    EXPECT_NEAR(gc->timer, 60, 0.05f);
    EXPECT_FLOAT_EQ(gc->accelerationSlider->value(), 0.3f);
}

TEST_F(Return, ConstantHoldBurnsTheShuttleAfterAboutTenSeconds) {
    EnterReentry();
    gc->temperature = 0;
    // Acceleration starts mid-range so that temperature, rising from 0 under the constant hold, is
    // the gauge that ends the stage.
    gc->acceleration = 0.5f;
    const float start = engine::Time::time();
    h.Press({640, 360});
    ASSERT_TRUE(h.StepUntil([&] { return gc->state != 30; }, 60 * 15));
    EXPECT_NEAR(engine::Time::time() - start, 10, 0.1f);
    EXPECT_EQ(gc->state, 0);
    EXPECT_EQ(Count("hit"), 1);
    EXPECT_TRUE(gc->explosion1->activeSelf());
    EXPECT_EQ(Checkpoint(), 28);
    // The burn stops the machine and shows the explosion at once, but the menu reports the loss
    // only about a second later.
    EXPECT_FALSE(Lost());
    h.StepSeconds(1.05);
    EXPECT_TRUE(Lost());
    EXPECT_EQ(gc->lossReason, "loss_burned");
    EXPECT_EQ(Count("lose"), 1);
    // No scheduled state change may survive the loss, or the machine would start again from state
    // 0 behind the menu.
    EXPECT_FALSE(gc->IsInvoking("NextState"));
}

TEST_F(Return, NeverHoldingOverAcceleratesAndLosesAfterTheDescent) {
    EnterReentry();
    // The mirror of the burning case: without a touch the acceleration climbs from 0 to its limit
    // in about 10 s, while temperature starts mid-range and stays out of the way.
    gc->acceleration = 0;
    gc->temperature = 0.5f;
    const float start = engine::Time::time();
    ASSERT_TRUE(h.StepUntil([&] { return gc->state != 30; }, 60 * 15));
    EXPECT_NEAR(engine::Time::time() - start, 10, 0.1f);
    EXPECT_EQ(gc->state, 31);
    // Unlike burning, this does not stop the machine. The loss is only noted in isLose, the
    // descent plays through state 31, and the menu opens on reaching 32, before the landing
    // section is switched on.
    EXPECT_TRUE(gc->isLose);
    EXPECT_EQ(Checkpoint(), 28);
    EXPECT_FALSE(Lost());
    h.StepSeconds(1.9);
    EXPECT_FALSE(Lost());  // the shuttle flies out first
    ASSERT_TRUE(h.StepUntil([&] { return Lost(); }, 60));
    EXPECT_EQ(gc->lossReason, "loss_acceleration");
    EXPECT_EQ(gc->state, 32);
    EXPECT_EQ(Count("lose"), 1);
    EXPECT_FALSE(gc->gameScenes[6]->activeSelf());
}

TEST_F(Return, ReentryGaugesWarningsFlameAndShake) {
    EnterReentry();
    gc->temperature = 0.2f;
    gc->acceleration = 0.7f;
    h.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(gc->accelerationSlider->value(), gc->acceleration);
    // At 4 per second the warning needs 0.175 s to reach 0.7, so half a second shows that it stops
    // there.
    EXPECT_NEAR(gc->tutor1Scene8->alpha, 0.7f, 1e-4f);  // 4 per second up to 0.7
    EXPECT_EQ(gc->tutor2Scene8->alpha, 0);
    EXPECT_TRUE(gc->flameShuttleScene8->IsPlaying());
    // The flame grows with acceleration above 0.2; a value of 0.7, for example, gives a lifetime
    // of 1. Comparing with the current gauge avoids depending on how far it has risen.
    EXPECT_NEAR(gc->flameShuttleScene8->startLifetime, (gc->acceleration - 0.2f) * 2, 1e-5f);
    EXPECT_EQ(gc->tweenShuttleScene8->from.z, 0);
    const float fov = gc->cameraScene8->fieldOfView;
    gc->temperature = 0.65f;
    // Turns the situation round: hot and slow, with the finger held. The flame must stop, the
    // shake must begin, the view must narrow and the two warnings must change places.
    gc->acceleration = 0.2f;
    h.Press({640, 360});
    h.StepSeconds(0.5);
    EXPECT_FALSE(gc->flameShuttleScene8->IsPlaying());
    // The shake swings evenly both ways, by 3 times the temperature: at 0.65 that is 1.95 to
    // either side.
    EXPECT_FLOAT_EQ(gc->tweenShuttleScene8->from.z, 3 * gc->temperature);
    EXPECT_FLOAT_EQ(gc->tweenShuttleScene8->to.z, -3 * gc->temperature);
    EXPECT_LT(gc->cameraScene8->fieldOfView, fov);
    EXPECT_GT(gc->tutor2Scene8->alpha, 0.6f);
    EXPECT_EQ(gc->tutor1Scene8->alpha, 0);  // 10 per second down
    // The shuttle falls faster and faster along -z.
    const float z0 = gc->shuttleScene8->transform()->position().z;
    h.StepSeconds(1);
    const float z1 = gc->shuttleScene8->transform()->position().z;
    h.StepSeconds(1);
    const float z2 = gc->shuttleScene8->transform()->position().z;
    // The moves are negative, so a faster fall in the second interval means a smaller number.
    EXPECT_LT(z2 - z1, z1 - z0);
    h.Release({640, 360});
}

struct TintCase {
    RuntimePlatform platform;
    glm::u8vec4 afterOneFrameHeld;  // color1 after one frame of holding from (200, 200, 200)
    bool lightTinted;
};

class ReentryTint : public Return, public ::testing::WithParamInterface<TintCase> {};

TEST_P(ReentryTint, OnlyIOSChangesTheTintAndOnlyAndroidLeavesTheLight) {
    EnterReentry();
    Application::SetPlatform(GetParam().platform);
    gc->color1 = {200, 200, 200, 255};
    // A grey of 0.5 differs from the tint's 200 / 255 (about 0.78), so a light that was left alone
    // cannot pass for a tinted one.
    gc->derectionalLight->color = {0.5f, 0.5f, 0.5f};
    h.Press({640, 360});
    h.Step(2);  // the press frame, then one frame held
    EXPECT_EQ(gc->color1, GetParam().afterOneFrameHeld);
    const glm::vec3 expected = glm::vec3(gc->color1.r, gc->color1.g, gc->color1.b) / 255.0f;
    EXPECT_EQ(gc->derectionalLight->color == expected, GetParam().lightTinted);
    h.Release({640, 360});
}

// Holding for one frame raises blue from 200 to 202 on iOS alone. Linux keeps the tint but still
// copies it to the light, while Android does neither.
INSTANTIATE_TEST_SUITE_P(
    Table, ReentryTint,
    ::testing::Values(TintCase{RuntimePlatform::IPhonePlayer, {200, 200, 202, 255}, true},
                      TintCase{RuntimePlatform::Android, {200, 200, 200, 255}, false},
                      TintCase{RuntimePlatform::LinuxPlayer, {200, 200, 200, 255}, true}));

// --- Landing and the win ---

TEST_F(Return, LandingShuttleSlowsDownAndStopsAtThreeThousand) {
    Build(19);
    h.Step();
    // The section is switched on by hand because the test jumps straight to the glide and skips
    // the states that would normally do it.
    gc->gameScenes[6]->SetActive(true);
    gc->state = 33;  // no pending move to the win: the glide runs as long as the test likes
    gc->tempVector3 = {0, 100, 0};
    h.StepSeconds(3.2);
    EXPECT_LT(gc->shuttleScene9->transform()->localPosition().x, 1000);
    h.StepSeconds(0.2);
    // Passing 1000 between 3.2 and 3.4 s means roughly 300 units per second at first. The
    // remaining 2000 units get up to 20 s, which leaves room for slowing down.
    EXPECT_GT(gc->shuttleScene9->transform()->localPosition().x, 1000);
    EXPECT_LE(gc->shuttleScene9->transform()->localPosition().y, 15);
    EXPECT_TRUE(gc->trails->activeSelf());
    h.StepSeconds(20);
    const float x = gc->shuttleScene9->transform()->localPosition().x;
    EXPECT_GE(x, 3000);
    // The glide ends on the first frame at or beyond 3000, so it may overshoot by one step: at 100
    // units per second, about 1.67 units.
    EXPECT_LT(x, 3000 + 100.0f / 60 + 1e-3f);
    h.StepSeconds(1);
    EXPECT_EQ(gc->shuttleScene9->transform()->localPosition().x, x);
    EXPECT_LE(gc->flameScene9->startLifetime, 0);
}

TEST_F(Return, ReentryTimeOutGlidesInAndWinsAtThirtyFour) {
    EnterReentry();
    // About three frames, well inside the ten allowed below and too short for either gauge to
    // reach its limit, so the descent starts with isLose unset.
    gc->SetTimer(0.05f);
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 31; }, 10));
    EXPECT_FALSE(gc->isLose);
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 33; }, 60 * 4));
    EXPECT_FALSE(gc->gameScenes[5]->activeSelf());
    EXPECT_TRUE(gc->gameScenes[6]->activeSelf());
    // The re-entry camera stayed behind when the shuttle dropped away, inside its section.
    EXPECT_EQ(gc->cameraScene8->transform()->parent()->parent(), gc->gameScenes[5]->transform());
    // Faded out: the fade lasts exactly as long as the state, so only float rounding may remain.
    EXPECT_NEAR(gc->temperatureSliderAlpha->alpha, 0, 1e-5f);
    ASSERT_TRUE(h.StepUntil([&] { return menu->State() == NGameMenuState::Win; }, 60 * 11));
    EXPECT_EQ(gc->state, 0);
    EXPECT_EQ(Count("win"), 1);
    EXPECT_EQ(Count("lose"), 0);
}

// --- The sections as the level builds them ---

TEST(ReturnSections, FillEveryFieldTheStagesMoveAndPlayTheDockingView) {
    Harness h;
    LevelContext ctx;
    {
        // The builders take the controller and the section roots from the context, so both are
        // filled in first, with every section inactive.
        BuildScope scope;
        ctx.controller = SceneObject::Create("GameController")->AddComponent<GameController>();
        for (size_t i = 0; i < ctx.sections.size(); ++i) {
            ctx.sections[i] = SceneObject::Create("Section" + std::to_string(i));
            ctx.sections[i]->SetActive(false);
            ctx.controller->gameScenes[i] = ctx.sections[i];
        }
        BuildDockingSection(ctx);
        BuildRescueSection(ctx);
        BuildReentrySection(ctx);
        BuildLandingSection(ctx);
    }
    GameController& gc = *ctx.controller;
    for (const ObjectRef& o :
         {gc.capsuleRocketScene6, gc.shuttleScene6, gc.cameraScene6, gc.startPoint, gc.movePoint1Scene6,
          gc.movePoint2Scene6, gc.doorL, gc.doorR, gc.aim, gc.cameraPointScene7, gc.tutor0Scene5,
          gc.explosion1, gc.shuttleScene8, gc.tutor0Scene8, gc.shuttleScene9, gc.trails})
        EXPECT_TRUE(o);
    EXPECT_EQ(gc.tutorScene6.size(), 3u);
    for (auto& hint : gc.tutorScene6) EXPECT_TRUE(hint);
    EXPECT_TRUE(gc.pointLight && gc.glowShuttleScene6 && gc.flameRocketScene6);
    for (auto& flame : gc.flameShuttleScene6) EXPECT_TRUE(flame);
    EXPECT_TRUE(gc.spawnCosmonaut && gc.spawnWreckage && gc.labelScore && gc.cosmonautLabelAlpha);
    EXPECT_TRUE(gc.temperatureSlider && gc.accelerationSlider && gc.temperatureSliderAlpha &&
                gc.accelerationSliderAlpha && gc.tweenShuttleScene8 && gc.cameraScene8 &&
                gc.derectionalLight && gc.tutor1Scene8 && gc.tutor2Scene8 && gc.flameShuttleScene8 &&
                gc.flameScene9);
    EXPECT_GT(gc.timeScene6, 0);
    EXPECT_GT(gc.speedScene6, 0);
    EXPECT_GT(gc.timeScene7, 0);
    EXPECT_GT(gc.scoreForWin, 0);
    // Spawners refer to their pieces by key, so a key without a registered template must be caught
    // here rather than at the first spawn.
    EXPECT_TRUE(Resources::HasTemplate(gc.spawnCosmonaut->cosmonaut));
    for (const auto& t : gc.spawnWreckage->wreckage) EXPECT_TRUE(Resources::HasTemplate(t));
    EXPECT_TRUE(Resources::HasTemplate(gc.explosion0));
    // The re-entry camera hangs on a rig below the shuttle, which the descent leaves behind.
    EXPECT_EQ(gc.cameraScene8->transform()->parent()->parent(), gc.shuttleScene8->transform());

    // The docking view looks at the port: centred there, the port sits on the cross-hair and the
    // capsule docks at its face.
    ctx.sections[3]->SetActive(true);
    auto* cam = gc.cameraScene6->GetComponent<Camera>();
    // Takes over the pose of the docking viewpoint by hand, where the approach would leave the
    // camera, so no frame has to be played.
    gc.cameraScene6->transform()->SetPosition(gc.movePoint1Scene6->transform()->position());
    gc.cameraScene6->transform()->SetRotation(gc.movePoint1Scene6->transform()->rotation());
    EXPECT_EQ(Camera::main(), cam);
    const glm::vec3 port =
        cam->WorldToScreenPoint(SceneObject::Find("DockingTarget")->transform()->position());
    EXPECT_NEAR(port.x, Screen::width() / 2.0f, 1);
    EXPECT_NEAR(port.y, Screen::height() / 2.0f, 1);
    // Ties the model to the stage's numbers: the capsule settles at z 15.8, so the port's centre
    // is expected at about 14.3. Moving either one alone would break the fit.
    EXPECT_NEAR(SceneObject::Find("DockingTarget")->transform()->position().z, 15.8f - 1.5f, 0.1f);
}

}  // namespace
