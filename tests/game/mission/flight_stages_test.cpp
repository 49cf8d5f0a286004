// The flight stages (states 11-18 and 99) and their actors, on a small level: a menu, the
// controller with its fuel values and HUD, an ascent section with the rocket, its guide point
// and camera mount, and a separation section with the three stages, the fairing, the craft and
// its follow camera. Frames are 0.02 s, one physics step each; input goes in as touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/ui.h"
#include "game/flow/n_game_menu.h"
#include "game/flow/tween_alpha_canvas.h"
#include "game/mission/asteroid.h"
#include "game/mission/asteroid_new.h"
#include "game/mission/fuel.h"
#include "game/mission/game_controller.h"
#include "game/mission/game_controller_setter.h"
#include "game/mission/hoop.h"
#include "game/mission/mission_sound.h"
#include "game/mission/rocket_movement_scene2.h"
#include "game/mission/rocket_movement_scene5.h"
#include "game/mission/smooth_follow.h"
#include "game/mission/spawn_asteroids.h"
#include "game/mission/wall.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/rocket/build_rocket_controller.h"
#include "game/rocket/default_rocket.h"
#include "game/rocket/inapp_rocket.h"
#include "tests/game/mission/stage_fixture.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;
using testing_support::Harness;
using namespace stage_test;

namespace {

constexpr double kDt = 0.02;
constexpr const char* kRock = "Test/Asteroid";
constexpr const char* kBoom = "Test/Explosion";
constexpr const char* kFuelKey = "test_flight_fuel";

Rigidbody* Body(SceneObject* obj, bool kinematic) {
    auto* rb = obj->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    rb->SetUseGravity(false);
    return rb;
}

class Flight : public StageFixture {
protected:
    Flight() : StageFixture(kDt) {}
    void SetUp() override {
        StageFixture::SetUp();
        Resources::RegisterTemplate(kRock, [] {
            auto* o = SceneObject::Create("Rock");
            o->AddComponent<SphereCollider>()->SetRadius(0.5f);
            Body(o, true);
            o->AddComponent<Asteroid>();
            return o;
        });
        Resources::RegisterTemplate(kBoom, [] { return SceneObject::Create("Boom"); });
    }

    // The level as the builders leave it, with the first frame run. checkpoint 15 resumes at
    // the separation; anything else starts fresh and waits in state 2.
    void Build(int checkpoint = 1) {
        {
            BuildScope scope;
            auto* root = MakeController(checkpoint);
            auto* tank = MakeFuel(root, "Tank", "", 100);
            fuel = MakeFuel(root, "Current", kFuelKey, 0);
            auto* setter = root->AddComponent<GameControllerSetter>();
            setter->gameController = gc;
            setter->fuelTankModel = tank;
            setter->currentFuel = fuel;
            setter->fuelStationCoeffient = MakeFuel(root, "PerTap", "", 7);
            builder = root->AddComponent<BuildRocketController>();
            gc->rocketBuilder = builder;
            // The pad's assembled rocket: three variants of each section.
            auto* pad = Child("PadRocket", root)->AddComponent<DefaultRocket>();
            for (auto* section : {&pad->topDetail, &pad->centerDetail, &pad->bottomDetail})
                for (int i = 0; i < 3; ++i) section->push_back(Child("Variant", pad->gameObject()));
            builder->baseRocket = pad;
            // One special rocket, whose separation models take the chosen paint.
            auto* special = Child("Special", root)->AddComponent<InappRocket>();
            gc->abstractRocket = {pad, special};
            gc->InappMaterial = {Material::Create("Paint0"), Material::Create("Paint1")};
            MakeSections();
            BuildHud(SceneObject::Create("Hud"));
            BuildAscent(gc->gameScenes[1].Get());
            BuildSeparation(gc->gameScenes[2].Get());
            gc->timeScene4 = 30;
            gc->speedScene4 = 10;
            gc->timeScene5 = 20;
            gc->moveSpeedScene5 = 6;
            gc->asteroidSpeedScene5 = 4;
            gc->asteroids = {kRock};
            gc->explosion0 = kBoom;
        }
        h.Step();
    }

    void BuildHud(SceneObject* hud) {
        auto* cd = Child("Countdown", hud);
        gc->countdown = cd->AddComponent<Text>();
        cd->AddComponent<AlphaTween>()->duration = 0.8f;
        gc->timerLabel = Child("Timer", hud)->AddComponent<Text>();
        gc->blackout = Child("Blackout", hud)->AddComponent<FadeGroup>();
        auto* gauge = Child("Gauge", hud);
        gc->indicatorFuel = gauge->AddComponent<Slider>();
        gc->indicatorFuelAlpha = gauge->AddComponent<FadeGroup>();
        gc->tutor4 = Child("AscentHint", hud);
        gc->tutor5 = Child("FieldHint", hud);
        gc->tutor4->SetActive(false);
        gc->tutor5->SetActive(false);
    }

    void BuildAscent(SceneObject* section) {
        rocket = Child("Rocket", section);
        rocket->AddComponent<BoxCollider>()->SetSize({1, 1, 2});
        Body(rocket, true);
        mover = rocket->AddComponent<RocketMovementScene2>();
        mover->movePoinScene4 = Child("Guide", section);
        gc->rocketScene4 = rocket;
        gc->camPointScene4 = Child("CamMount", rocket);
        gc->camPointScene4->transform()->SetLocalPosition({0, 3, -8});
        gc->flameScene4 = Child("Flame", rocket)->AddComponent<ParticleEmitter>();
    }

    // A ring at (0, y, z) with a trigger the rocket can fly through.
    Hoop* AddHoop(float y, float z) {
        auto* ring = Child("Hoop", gc->gameScenes[1].Get());
        ring->transform()->SetPosition({0, y, z});
        ring->AddComponent<BoxCollider>()->SetSize({3, 3, 0.5f});
        ring->GetComponent<BoxCollider>()->SetIsTrigger(true);
        auto* hoop = ring->AddComponent<Hoop>();
        hoop->myMesh = ring->AddComponent<MeshRenderer>();
        auto* tween = ring->AddComponent<TweenAlphaCanvas>();
        tween->duration = 0.5f;
        tween->ignoreTimeScale = false;
        tween->SetEnabled(false);
        hoop->tween = tween;
        return hoop;
    }

    SceneObject* AddWall(float z) {
        auto* wall = Child("Wall", gc->gameScenes[1].Get());
        wall->transform()->SetPosition({0, 0, z});
        auto* box = wall->AddComponent<BoxCollider>();
        box->SetSize({10, 10, 1});
        box->SetIsTrigger(true);
        wall->AddComponent<Wall>();
        return wall;
    }

    void BuildSeparation(SceneObject* section) {
        auto* rocketRoot = Child("SeparationRocket", section);
        auto* s1 = Child("Stage1", rocketRoot);
        s1->transform()->SetLocalPosition({0, -4, 0});
        s1->AddComponent<BoxCollider>();
        gc->rocketStage1 = Body(s1, false);
        auto* s2 = Child("Stage2", rocketRoot);
        s2->transform()->SetLocalPosition({0, -2, 0});
        s2->AddComponent<BoxCollider>();
        gc->rocketStage2 = Body(s2, false);
        // Stages, fairing and cover never meet each other while they drop.
        for (SceneObject* o : {s1, s2}) o->SetLayer(9);
        Physics::IgnoreLayerCollision(9, 9);

        craft = Child("Craft", section);
        craft->SetTag("Player");
        craft->AddComponent<BoxCollider>();
        Body(craft, true);
        gc->playerScene5 = craft;
        gc->camPointScene5 = Child("FollowPoint", craft);
        for (const char* name : {"Left", "Right", "Cover"}) {
            auto* part = Child(name, rocketRoot);
            part->transform()->SetLocalPosition({0, 1.2f, 0});
            part->transform()->SetLocalEulerAngles({0, 90, 0});
            part->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
            part->SetLayer(9);
            Body(part, false);
        }
        gc->leftCapsule = rocketRoot->transform()->Find("Left")->gameObject();
        gc->rightCapsule = rocketRoot->transform()->Find("Right")->gameObject();
        gc->topCapsule = rocketRoot->transform()->Find("Cover")->gameObject();
        gc->topCapsule->transform()->SetLocalPosition({0, 2, 0});
        gc->topCapsule->transform()->SetLocalEulerAngles({0, 0, 0});
        RocketsInScene3 special;
        for (auto* details : {&special.topDetail, &special.midDetail, &special.botDetail}) {
            auto* o = Child("SpecialPart", rocketRoot);
            o->AddComponent<MeshRenderer>();
            o->SetActive(false);
            details->push_back(o);
        }
        gc->rocketsInScene3 = {special};
        for (auto* list : {&gc->topCapsule1, &gc->topCapsule2, &gc->topCapsule3, &gc->centerCapsule,
                           &gc->bottomCapsule, &gc->flameBottom, &gc->flameCenter, &gc->flameTop})
            for (int i = 0; i < 3; ++i) {
                auto* o = Child("Part", rocketRoot);
                o->SetActive(false);
                list->push_back(o);
            }
        auto* cam = Child("FollowCamera", section);
        cam->transform()->SetPosition({0, 5, 10});
        follow = cam->AddComponent<SmoothFollow>();
        follow->Target = gc->camPointScene5;
        follow->SetEnabled(false);
        gc->cameraScene5 = cam;
    }

    // Runs the countdown of the ascent (state 11) to "Go".
    void StartAscent() {
        gc->gameScenes[0]->SetActive(false);
        gc->gameScenes[1]->SetActive(true);
        gc->state = 11;
        ASSERT_TRUE(h.StepUntil([&] { return gc->state == 13; }, 500));
    }

    // Runs the separation from its checkpoint to the asteroid field's "Go".
    void StartField() {
        Build(15);
        ASSERT_TRUE(h.StepUntil([&] { return gc->state == 17; }, 2000));
    }

    std::vector<Asteroid*> Rocks() const { return FindObjectsOfType<Asteroid>(); }

    Fuel* fuel = nullptr;
    BuildRocketController* builder = nullptr;
    SceneObject* rocket = nullptr;
    RocketMovementScene2* mover = nullptr;
    SceneObject* craft = nullptr;
    SmoothFollow* follow = nullptr;
};

// --- Ascent ---

struct TankCase {
    float fuel;
    int endState;      // 99 when the tank runs dry first, 15 after a time-out
    float lastsAbout;  // seconds of ascent until the end, for the dry case
};

class AscentTank : public Flight, public ::testing::WithParamInterface<TankCase> {};

TEST_P(AscentTank, TheTankDecidesBetweenTheTimeOutAndALoss) {
    Build();
    fuel->SetSettableValue(GetParam().fuel);
    StartAscent();
    EXPECT_TRUE(gc->tutor4->activeSelf());
    const float start = Time::time();
    ASSERT_TRUE(h.StepUntil([&] { return gc->state != 13; }, 3000));
    const float lasted = Time::time() - start;
    const glm::vec3 mountAtEnd = gc->camPointScene4->transform()->position();
    // The camera mount stays in its section and follows the rocket no more.
    EXPECT_EQ(gc->camPointScene4->transform()->parent(), gc->gameScenes[1]->transform());

    if (GetParam().endState == 99) {
        EXPECT_EQ(gc->state, 99);
        EXPECT_NEAR(lasted, GetParam().lastsAbout, 0.05f);
        EXPECT_EQ(Checkpoint(), 10);
        const float z = rocket->transform()->position().z;
        h.StepSeconds(1.9);
        EXPECT_EQ(menu->State(), NGameMenuState::Normal);
        EXPECT_LT(rocket->transform()->position().z, z);  // it falls back
        h.StepSeconds(0.2);
        EXPECT_EQ(menu->State(), NGameMenuState::Loss);
        EXPECT_EQ(gc->lossReason, "loss_fuel");
    } else {
        EXPECT_EQ(gc->state, 14);
        EXPECT_NEAR(lasted, gc->timeScene4, 0.05f);
        EXPECT_NEAR(fuel->SettableValue(), GetParam().fuel - 1.6f * gc->timeScene4, 0.1f);
        EXPECT_TRUE(gc->isStart);
        ASSERT_TRUE(h.StepUntil([&] { return gc->state >= 15; }, 200));
        EXPECT_EQ(gc->indicatorFuelAlpha->alpha, 0);
        EXPECT_EQ(gc->blackout->alpha, 1);
        h.Step();
        EXPECT_FALSE(gc->gameScenes[1]->activeSelf());
        EXPECT_TRUE(gc->gameScenes[2]->activeSelf());
        EXPECT_EQ(Checkpoint(), 1);
        EXPECT_EQ(menu->State(), NGameMenuState::Normal);
    }
    EXPECT_EQ(gc->camPointScene4->transform()->position(), mountAtEnd);
}

// 40 units burn in 25 s; the loss comes 0.2 units (0.125 s) later.
INSTANTIATE_TEST_SUITE_P(Table, AscentTank,
                         ::testing::Values(TankCase{40, 99, 25.125f}, TankCase{100, 15, 0}));

TEST_F(Flight, AscentGaugeAndFlameFollowTheTank) {
    Build();
    fuel->SetSettableValue(80);
    gc->blackout->alpha = 1;
    StartAscent();
    EXPECT_EQ(gc->blackout->alpha, 0);
    EXPECT_EQ(gc->indicatorFuelAlpha->alpha, 1);
    h.StepSeconds(10);
    EXPECT_NEAR(fuel->SettableValue(), 64, 0.05f);
    EXPECT_NEAR(gc->indicatorFuel->value(), 0.64f, 0.001f);
    EXPECT_NEAR(gc->flameScene4->startLifetime, 64 / 1.6f + 0.1f, 0.05f);
}

struct WallCase {
    float wallZ;
    bool lost;
};

class AscentWall : public Flight, public ::testing::WithParamInterface<WallCase> {};

// A wall on the course loses the ascent at once; one met after the time-out does nothing.
TEST_P(AscentWall, EnteringAWallDuringTheAscentLosesIt) {
    Build();
    fuel->SetSettableValue(100);
    gc->timeScene4 = 2;
    AddWall(GetParam().wallZ);
    StartAscent();
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 99 || gc->state >= 15; }, 1000));
    if (!GetParam().lost) {
        EXPECT_GE(gc->state, 15);
        EXPECT_EQ(Checkpoint(), 1);
        return;
    }
    EXPECT_EQ(gc->state, 99);
    EXPECT_EQ(Checkpoint(), 10);
    EXPECT_EQ(gc->camPointScene4->transform()->parent(), gc->gameScenes[1]->transform());
    h.StepSeconds(3.9);
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);
    h.StepSeconds(0.2);
    EXPECT_EQ(menu->State(), NGameMenuState::Loss);
    EXPECT_EQ(Count("lose"), 1);
    EXPECT_EQ(gc->lossReason, "loss_wall");
}

// The rocket starts at z = 0 and flies 10 units per second; the ascent lasts 2 s here.
INSTANTIATE_TEST_SUITE_P(Table, AscentWall, ::testing::Values(WallCase{8, true}, WallCase{26, false}));

TEST_F(Flight, HoopsFadeInTurnGreenWhenFlownThroughAndFadeOutOtherwise) {
    Build();
    fuel->SetSettableValue(100);
    gc->timeScene4 = 2;
    Hoop* onCourse = AddHoop(0, 8);
    Hoop* missed = AddHoop(12, 8);
    const glm::vec4 start = onCourse->myMesh->material()->color;
    StartAscent();
    for (Hoop* hoop : {onCourse, missed}) {
        EXPECT_FALSE(hoop->tween->enabled());  // the half-opacity fade-in has run
        EXPECT_FLOAT_EQ(hoop->myMesh->material()->color.a, 0.5f);
        EXPECT_FALSE(hoop->isStart);
    }
    ASSERT_TRUE(h.StepUntil([&] { return onCourse->isStart; }, 200));
    EXPECT_EQ(glm::vec3(onCourse->myMesh->material()->color),
              glm::vec3(0, 1, 0));  // green, flashing from full
    EXPECT_GT(onCourse->myMesh->material()->color.a, 0.9f);
    EXPECT_FLOAT_EQ(onCourse->tween->from, 1);
    EXPECT_FLOAT_EQ(onCourse->tween->to, 0);
    EXPECT_TRUE(onCourse->tween->enabled());

    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 14; }, 200));
    h.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(missed->tween->from, 0.5f);  // the missed hoop fades out, untinted
    EXPECT_FLOAT_EQ(missed->myMesh->material()->color.a, 0);
    EXPECT_EQ(glm::vec3(missed->myMesh->material()->color), glm::vec3(start));
    EXPECT_FLOAT_EQ(onCourse->tween->from, 1);  // the flown-through one keeps its flash
}

TEST_F(Flight, AscentSwipesRaiseAndLowerTheGuideAgainstTheDrift) {
    Build();
    fuel->SetSettableValue(100);
    StartAscent();
    mover->randomMove = 0;
    mover->isStart = false;  // no new drift during the test
    const float y0 = mover->tempVector3.y;
    const float z0 = mover->tempVector3.z;
    h.Press({600, 300});
    h.Step();
    for (int i = 1; i <= 50; ++i) {  // 1 s sliding up, then 1 s resting
        h.Move({600, 300.0f + 40 + i});
        h.Step();
    }
    EXPECT_NEAR(mover->tempVector3.y - y0, 2.5f, 0.06f);  // speed x 0.25 per second of sliding
    h.StepSeconds(1);
    EXPECT_NEAR(mover->tempVector3.y - y0, 2.5f, 0.06f);
    h.Release({600, 391});
    h.Step();
    EXPECT_NEAR(mover->tempVector3.z - z0, 10 * 2.04f, 0.05f);
    EXPECT_EQ(mover->movePoinScene4->transform()->position(), mover->tempVector3);

    mover->randomMove = -0.1f;  // drift alone: 1 unit per second down
    const float y1 = mover->tempVector3.y;
    h.StepSeconds(1);
    EXPECT_NEAR(mover->tempVector3.y - y1, -1, 0.03f);
}

// State 14 flies level along the guide; state 99 (ascent lost) pulls the guide back and away in
// height while the rocket keeps its heading, so it falls back tail first instead of turning round.
TEST_F(Flight, AscentOverFliesLevelAndALostAscentFallsBackWithoutTurning) {
    Build();
    fuel->SetSettableValue(100);
    StartAscent();
    mover->randomMove = 0;
    mover->isStart = false;
    mover->tempVector3.y = 4;
    h.Step(20);
    auto facing = [&](const glm::vec3& target) {
        auto* probe = SceneObject::Create("Probe");
        probe->transform()->SetPosition(rocket->transform()->position());
        probe->transform()->LookAt(target);
        const glm::vec3 f = probe->transform()->Forward();
        Destroy(probe);
        return glm::dot(f, rocket->transform()->Forward());
    };

    gc->state = 14;
    const float z0 = mover->tempVector3.z;
    h.Step();
    EXPECT_EQ(mover->tempVector3.y, 0);
    EXPECT_NEAR(mover->tempVector3.z - z0, 10 * kDt, 1e-4);
    EXPECT_EQ(mover->movePoinScene4->transform()->position(), mover->tempVector3);
    EXPECT_NEAR(facing(mover->tempVector3), 1, 1e-3);

    rocket->transform()->SetPosition({0, 3, rocket->transform()->position().z});
    const glm::vec3 heading = rocket->transform()->Forward();
    const float rocketZ = rocket->transform()->position().z;
    gc->state = 99;
    float minAlignment = 1;
    for (int i = 0; i < 50; ++i) {
        const float y = mover->tempVector3.y, z = mover->tempVector3.z;
        h.Step();
        EXPECT_NEAR(mover->tempVector3.z - z, -2.5f * 10 * kDt, 1e-4);
        EXPECT_NEAR(mover->tempVector3.y - y, 10 * kDt, 1e-4);  // above 0: the guide climbs
        minAlignment = std::min(minAlignment, glm::dot(heading, rocket->transform()->Forward()));
    }
    EXPECT_GT(minAlignment, 0.99f);  // no snap round to face the guide behind it
    EXPECT_LT(rocket->transform()->position().z, rocketZ - 5);
}

// --- Separation ---

TEST_F(Flight, SeparationSubStepsDropTheStagesAndOpenTheFairing) {
    Build(15);
    EXPECT_EQ(gc->state, 16);
    EXPECT_TRUE(gc->gameScenes[2]->activeSelf());
    const float stage1 = gc->rocketStage1->transform()->position().y;
    auto at = [&](double t) { h.StepSeconds(t - Time::time()); };
    // Each delayed step lands within a frame or two of its due time.
    at(2.2);
    EXPECT_EQ(gc->tempState, 2);
    EXPECT_TRUE(gc->rocketStage1->useGravity());
    EXPECT_FALSE(gc->rocketStage2->useGravity());
    EXPECT_TRUE(gc->flameBottom[2]->activeSelf());
    at(4.2);
    EXPECT_EQ(gc->tempState, 4);
    EXPECT_TRUE(gc->rocketStage2->useGravity());
    EXPECT_LT(gc->rocketStage1->transform()->position().y, stage1 - 5);
    at(6.3);
    EXPECT_EQ(gc->tempState, 6);
    EXPECT_TRUE(gc->flameTop[0]->activeSelf());
    const glm::vec3 cover = gc->topCapsule->transform()->localPosition();
    at(7.2);
    EXPECT_NE(gc->topCapsule->transform()->localPosition(), cover);  // the cover slides open
    EXPECT_FALSE(gc->topCapsule->GetComponent<Rigidbody>()->useGravity());
    at(8.3);
    EXPECT_EQ(gc->tempState, 8);
    EXPECT_TRUE(gc->topCapsule->GetComponent<Rigidbody>()->useGravity());
    at(10.3);
    EXPECT_EQ(gc->tempState, 10);
    at(12.9);
    EXPECT_TRUE(gc->leftCapsule->GetComponent<Rigidbody>()->useGravity());
    EXPECT_TRUE(gc->rightCapsule->GetComponent<Rigidbody>()->useGravity());
    EXPECT_FALSE(follow->enabled());
    at(13.3);
    EXPECT_EQ(gc->tempState, 12);
    EXPECT_TRUE(follow->enabled());
    EXPECT_TRUE(gc->tutor5->activeSelf());
    EXPECT_FLOAT_EQ(gc->timer, gc->timeScene5);
    EXPECT_EQ(gc->state, 16);
    EXPECT_TRUE(h.StepUntil([&] { return gc->state == 17; }, 400));  // "Go" 4 + 3 s later
    EXPECT_NEAR(Time::time(), 20.2, 0.1);
    const std::vector<std::string> stages = [&] {
        std::vector<std::string> s;
        for (const auto& name : sounds)
            if (name.rfind("stage", 0) == 0) s.push_back(name);
        return s;
    }();
    EXPECT_EQ(stages, (std::vector<std::string>{"stage3", "stage2", "stage1", "stage1"}));
}

struct TopCase {
    int top;
    std::vector<bool> top1, top2, top3;
};

class SeparationRocket : public Flight, public ::testing::WithParamInterface<TopCase> {};

TEST_P(SeparationRocket, TheTopIndexShowsItsModels) {
    PlayerPrefsHelper::SetInt(BuildRocketController::kTopKey, GetParam().top);
    PlayerPrefsHelper::SetInt(BuildRocketController::kCenterKey, 2);
    Build(15);
    auto shown = [](const std::vector<ObjectRef>& v) {
        std::vector<bool> out;
        for (const auto& o : v) out.push_back(o->activeSelf());
        return out;
    };
    EXPECT_EQ(shown(gc->topCapsule1), GetParam().top1);
    EXPECT_EQ(shown(gc->topCapsule2), GetParam().top2);
    EXPECT_EQ(shown(gc->topCapsule3), GetParam().top3);
    EXPECT_EQ(shown(gc->centerCapsule), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(shown(gc->bottomCapsule), (std::vector<bool>{true, false, false}));
}

const std::vector<bool> kNone{false, false, false}, kAll{true, true, true}, kTwo{true, true, false};
INSTANTIATE_TEST_SUITE_P(Table, SeparationRocket,
                         ::testing::Values(TopCase{0, kAll, kNone, kNone}, TopCase{1, kNone, kTwo, kNone},
                                           TopCase{2, kNone, kNone, kAll}));

TEST_F(Flight, SpecialRocketSeparatesInItsPaint) {
    PlayerPrefsHelper::SetInt("inappRocketNumber", 1);
    PlayerPrefsHelper::SetInt("inappMaterialNumber", 1);
    Build(15);
    const RocketsInScene3& r = gc->rocketsInScene3[0];
    for (const auto* details : {&r.topDetail, &r.midDetail, &r.botDetail}) {
        ASSERT_TRUE((*details)[0]->activeSelf());
        EXPECT_EQ((*details)[0]->GetComponent<MeshRenderer>()->sharedMaterial(), gc->InappMaterial[1]);
    }
    for (const auto* models : {&gc->topCapsule1, &gc->centerCapsule, &gc->bottomCapsule})
        for (const ObjectRef& o : *models) EXPECT_FALSE(o->activeSelf());
}

// --- Asteroid field ---

TEST_F(Flight, AnAsteroidHittingTheCraftInTheFieldLosesTheMission) {
    StartField();
    // The first asteroid of the mission falls at x = 0, straight onto the craft.
    ASSERT_EQ(Rocks().size(), 1u);
    EXPECT_EQ(Rocks()[0]->transform()->position().x, 0);
    const Ref<Asteroid> first = Rocks()[0];
    ASSERT_TRUE(h.StepUntil([&] { return !first; }, 1000));
    EXPECT_EQ(gc->state, 17);
    EXPECT_EQ(Count("hit"), 1);
    EXPECT_EQ(Checkpoint(), 15);
    EXPECT_NE(SceneObject::Find("Boom"), nullptr);
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);
    h.StepSeconds(1.05);
    EXPECT_EQ(menu->State(), NGameMenuState::Loss);
    EXPECT_EQ(gc->lossReason, "loss_asteroid");
}

TEST_F(Flight, AfterTheFieldAsteroidsNeitherHitNorSpawn) {
    StartField();
    gc->SetTimer(0.01f);
    h.Step(2);
    ASSERT_EQ(gc->state, 18);
    const size_t before = Rocks().size();
    gc->SpawnAsteroid();
    EXPECT_EQ(Rocks().size(), before);
    // One falls onto the climbing craft during the fly-out.
    SceneObject* rock = Resources::Instantiate(kRock);
    rock->transform()->SetPosition(craft->transform()->position() + glm::vec3(0, 2, 0));
    const Ref<SceneObject> ref = rock;
    h.StepSeconds(0.6);
    EXPECT_TRUE(ref);
    EXPECT_LT(rock->transform()->position().y, craft->transform()->position().y);  // it fell through
    EXPECT_EQ(Count("hit"), 0);
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);
}

// The background source: 15 s after it starts it throws from its points in order; each rock
// takes its speed from its template's koef when it is enabled (the spawner's koef is only kept),
// and the stage is tested when the list wraps around.
TEST_F(Flight, BackgroundAsteroidsComeInOrderUntilTheFieldIsOver) {
    Resources::RegisterTemplate("Test/Far", [] {
        auto* o = SceneObject::Create("Far");
        o->AddComponent<AsteroidNew>()->koef = 2;
        return o;
    });
    Build();
    gc->state = 16;
    gc->asteroidSpeedScene5 = 3;
    auto* spawner = SceneObject::Create("Spawner")->AddComponent<SpawnAsteroids>();
    spawner->asteroids = {"Test/Far"};
    spawner->asteroidParameter = {{.SpawnPos = {-10, 50, -5}, .Koef = 5},
                                  {.SpawnPos = {12, 50, -8}, .Koef = 5}};
    spawner->delay = 1;
    auto rocks = [] { return FindObjectsOfType<AsteroidNew>(); };
    h.StepSeconds(14.9);
    EXPECT_TRUE(rocks().empty());
    h.StepSeconds(0.2);
    ASSERT_EQ(rocks().size(), 1u);
    const AsteroidNew* first = rocks()[0];
    EXPECT_EQ(first->movePoint, glm::vec3(-10, -1, -5));
    EXPECT_FLOAT_EQ(first->speed, 6);
    EXPECT_FLOAT_EQ(first->koef, 5);
    EXPECT_LT(first->transform()->position().y, 50);  // it falls whatever the stage
    h.StepSeconds(1);
    ASSERT_EQ(rocks().size(), 2u);
    EXPECT_EQ(rocks()[1]->movePoint, glm::vec3(12, -1, -8));
    gc->state = 18;  // the list wraps around after the field: no more rocks
    h.StepSeconds(3);
    EXPECT_EQ(rocks().size(), 2u);
    gc->state = 19;  // the docking clears them
    h.Step();
    h.Step();
    EXPECT_TRUE(rocks().empty());
}

TEST_F(Flight, AsteroidFallsToTheFloorAndIsGoneOnTheNextFrame) {
    Build();
    gc->state = 0;  // the rock does not depend on the stage, only on its speed
    gc->asteroidSpeedScene5 = 4;
    SceneObject* rock = Resources::Instantiate(kRock);
    rock->transform()->SetPosition({2, 50, 0});
    Ref<SceneObject> ref = rock;
    h.Step();  // the first frame takes the speed and does not move
    gc->asteroidSpeedScene5 = 9;
    EXPECT_EQ(rock->transform()->position().y, 50);
    h.StepSeconds(12.74);
    ASSERT_TRUE(ref);
    EXPECT_GT(ref->transform()->position().y, -1);
    h.Step();
    ASSERT_TRUE(ref);  // read through the handle: a rock freed early must fail here, not read freed memory
    EXPECT_EQ(ref->transform()->position(), glm::vec3(2, -1, 0));
    h.Step();
    EXPECT_FALSE(ref);
}

struct SpawnCase {
    float frequency, speed;          // before a spawn is scheduled
    float nextFrequency, nextSpeed;  // after
};

class FieldSchedule : public Flight, public ::testing::WithParamInterface<SpawnCase> {};

// Each spawn schedules the next one after the current interval, then shortens the interval by
// 0.5 s down to 1 s and speeds the rocks up by 0.2 until they reach 10.
TEST_P(FieldSchedule, EachSpawnShortensTheIntervalAndSpeedsUpTheRocks) {
    int spawned = 0;
    Resources::RegisterTemplate("Test/Counted", [&spawned] {
        ++spawned;
        return SceneObject::Create("Counted");
    });
    StartField();
    gc->tempVector3.x = 3;  // out of the first rock's way
    gc->asteroids = {"Test/Counted"};
    gc->SetTimer(100);
    gc->CancelInvoke("SpawnAsteroid");
    gc->frequencySpawnAsteroid = GetParam().frequency;
    gc->asteroidSpeedScene5 = GetParam().speed;
    gc->isStart = true;
    h.Step();
    EXPECT_FALSE(gc->isStart);
    EXPECT_FLOAT_EQ(gc->frequencySpawnAsteroid, GetParam().nextFrequency);
    EXPECT_FLOAT_EQ(gc->asteroidSpeedScene5, GetParam().nextSpeed);
    h.StepSeconds(GetParam().frequency - 0.1);
    EXPECT_EQ(spawned, 0);
    h.StepSeconds(0.2);
    EXPECT_EQ(spawned, 1);
    EXPECT_TRUE(gc->IsInvoking("SpawnAsteroid"));  // and it schedules the next
}

INSTANTIATE_TEST_SUITE_P(Table, FieldSchedule,
                         ::testing::Values(SpawnCase{5, 4, 4.5f, 4.2f}, SpawnCase{1.5f, 9.9f, 1, 10.1f},
                                           SpawnCase{1, 10.1f, 1, 10.1f}));

struct SlideCase {
    const char* name;
    float slide;      // pixels right of the start the finger slides to over 0.5 s
    float expectedX;  // where the craft is after the slide and a 0.5 s rest
};

class FieldSwipe : public Flight, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(FieldSwipe, TheCraftMovesOnlyWhileTheFingerSlidesBeyondTenPixels) {
    StartField();
    const float x0 = gc->tempVector3.x;
    h.Press({640, 200});
    h.Step();
    for (int i = 1; i <= 25; ++i) {
        h.Move({640 + GetParam().slide * static_cast<float>(i) / 25, 200});
        h.Step();
    }
    h.StepSeconds(0.5);  // the finger rests
    EXPECT_NEAR(gc->tempVector3.x - x0, GetParam().expectedX, 0.02f);
    EXPECT_EQ(craft->transform()->position(), gc->tempVector3);
    h.Release({640 + GetParam().slide, 200});
    h.Step();
}

// Beyond 10 pixels from the start (frames 7 to 25 of a 40-pixel slide) at 6 units per second;
// the lane ends at 3.
INSTANTIATE_TEST_SUITE_P(Table, FieldSwipe,
                         ::testing::Values(SlideCase{"Right", 40, 6 * 0.02f * 19},
                                           SlideCase{"Left", -40, -6 * 0.02f * 19},
                                           SlideCase{"WithinDeadZone", 10, 0},
                                           SlideCase{"PastTheLane", 2000, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flight, RescueCraftClimbsWithSwipesUpToItsCeiling) {
    Build();
    auto* rescue = SceneObject::Create("RescueCraft")->AddComponent<RocketMovementScene5>();
    rescue->tempVector3 = {0, 10.9f, 0};
    gc->scoreForWin = 5;  // the rescue goes on
    gc->SetTimer(100);
    gc->state = 25;
    h.Press({640, 200});
    h.Step();
    for (int i = 1; i <= 20; ++i) {
        h.Move({640, 220.0f + i});
        h.Step();
    }
    EXPECT_NEAR(rescue->tempVector3.y, 10.9f + 20 * 0.02f, 1e-4f);  // one step past 11, then no more
    EXPECT_NEAR(rescue->tempVector3.z, -4 * 0.02f * 21, 1e-4f);
    EXPECT_EQ(rescue->transform()->position(), rescue->tempVector3);
}

// --- Follow camera ---

TEST_F(Flight, SmoothFollowSettlesBehindAndAboveItsTargetTheShortWayRound) {
    Build();
    auto* target = SceneObject::Create("Target");
    target->transform()->SetPosition({3, 2, -4});
    target->transform()->SetEulerAngles({0, 350, 0});
    auto* cam = SceneObject::Create("Cam");
    cam->transform()->SetPosition({0, 0, 0});
    cam->transform()->SetEulerAngles({0, 10, 0});
    auto* f = cam->AddComponent<SmoothFollow>();
    f->Target = target;
    h.Step();
    // One frame turns 3 x 0.02 of the 20 degrees the short way: from 10 toward -10 (350).
    const glm::vec3 off = cam->transform()->position() - glm::vec3(3, 0, -4);
    EXPECT_NEAR(glm::degrees(std::atan2(off.x, off.z)), 10 - 0.06f * 20, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec2(off.x, off.z)), 10, 1e-4f);
    EXPECT_NEAR(cam->transform()->position().y, 0 + (7 - 0) * 2 * 0.02f, 1e-4f);
    h.StepSeconds(10);
    const glm::vec3 back = Transform::EulerToQuat({0, 350, 0}) * glm::vec3(0, 0, 1);
    const glm::vec3 want = glm::vec3(3, 2, -4) + back * 10.0f + glm::vec3(0, 5, 0);
    EXPECT_NEAR(glm::distance(cam->transform()->position(), want), 0, 1e-3f);
    EXPECT_NEAR(glm::dot(cam->transform()->Forward(), glm::normalize(glm::vec3(3, 2, -4) - want)), 1, 1e-5f);
}

}  // namespace
