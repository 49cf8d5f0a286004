#pragma once
// The level controller: one numbered stage machine for the whole mission, stepped once per
// frame while the in-level menu is Normal. Level actors read GameController::instance and its
// `state`; stage groups live in their own files:
//   launch_stages.cpp   states 1-10   (rocket choice, fuelling, symbol task, lift-off)
//   flight_stages.cpp   states 11-18, 99 (ascent, separation, asteroid field)
//   return_stages.cpp   states 19-34  (docking, rescue, re-entry, landing)
// Field names follow the designers' scene numbers (Scene4 is the ascent section, ...).
#include <array>
#include <chrono>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/mission/i_change_value.h"
#include "game/mission/i_fuel.h"
#include "game/mission/interface_ref.h"
#include "game/mission/stage.h"

namespace engine {
class Camera;
class FadeGroup;
class Image;
class Light;
class MeshRenderer;
class ParticleEmitter;
class Rigidbody;
class RotationTween;
class Slider;
class Text;
class WorldText;
}  // namespace engine

namespace game {

class AbstractRocket;
class BuildRocketController;
class SmoothFollow;
class SpawnCosmonaut;
class SpawnWreckage;

using ObjectRef =
    engine::Ref<engine::SceneObject>;  // fields the designers call "transform" or "scene object"

struct RocketsInScene2 {
    std::vector<ObjectRef> rocketDetail;
};
struct RocketsInScene3 {
    std::vector<ObjectRef> topDetail, midDetail, botDetail;
};

class GameController : public engine::Component {
public:
    // Constants of the mission.
    static constexpr int FULL_FUEL = 100;
    static constexpr float timeTap0 = 12;
    static constexpr int tapForWin = 10;
    static constexpr float RASHOD_TOPLIVA = 1.6f;
    static constexpr float timeScene8 = 60;
    // Re-entry: past this temperature or acceleration the warning shows (1 ends the mission).
    static constexpr float kReentryWarning = 0.6f;

    // The controller of the loaded level; empty once it is destroyed.
    static inline engine::Ref<GameController> instance;

    // --- Core ---
    InterfaceRef<IFuel> MaxFuelTank;
    InterfaceRef<IChangeValue> CurrentFuel;
    InterfaceRef<IFuel> FuelStationCoeficent;
    int state = stage::kRocketChoiceSetUp;  // see stage.h
    std::array<ObjectRef, 7> gameScenes;
    engine::RoutineHandle countdownDelay;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Text> timerLabel;
    float timer = 0;
    std::chrono::milliseconds ts{0};
    engine::Ref<BuildRocketController> rocketBuilder;
    int tempState = 0;
    engine::Ref<engine::FadeGroup> blackout;
    glm::vec2 swipeStartPos{0}, swipeVect{0};
    glm::vec3 tempVector3{0};
    bool isStart = false;
    int numberAction = 0;
    ObjectRef cameraScene1;

    // --- Rocket choice (states 1, 2) ---
    bool isPaidRocket = false;
    std::vector<engine::Ref<AbstractRocket>> abstractRocket;
    int inappRocketNumber = 0;
    std::vector<engine::MaterialPtr> InappMaterial;
    int inappMaterialNumber = 0;
    ObjectRef startButton;
    std::vector<engine::Ref<engine::Image>> RocketImage;
    std::vector<engine::SpritePtr> DisactiveButtonSprite, ActiveButtonSprite;
    ObjectRef ChooseRocketsPanel, ChooseColorPanel, ChooseColorPanel2;
    std::vector<ObjectRef> tutor1;
    int numberTutor1 = 0;

    // --- Fuel stage (states 3-5) ---
    engine::Ref<engine::Slider> indicatorFuel;
    engine::Ref<engine::FadeGroup> indicatorFuelAlpha;
    ObjectRef movePoint1Scene2;
    glm::vec3 rotatePosition1{16, 0, 0};
    ObjectRef parentTapIndicator;
    std::string tapIndicatorTemplate;  // object template path

    // --- Symbol stage (states 6-9) ---
    engine::Ref<engine::Image> monitor;
    ObjectRef tutor3;
    float timeTap1 = 6;
    float timeTap1Lessening = 0;
    engine::Ref<engine::WorldText> tempIndicator;
    int tempScore = 1;
    std::vector<engine::SpritePtr> symbols;
    std::vector<ObjectRef> buttons;
    int randomSymbols = 0;
    ObjectRef rocketScene3;
    std::vector<engine::Ref<engine::MeshRenderer>> lamps;
    ObjectRef timerSlider;
    glm::vec3 tempTimerSlider{1, 1, 1};
    engine::Ref<engine::ParticleEmitter> flameScene3;

    // --- Ascent (states 10-14, 99) ---
    std::vector<ObjectRef> topRoketScene4, centerRoketScene4, bottomRoketScene4;
    std::vector<RocketsInScene2> rocketsInScene2;
    ObjectRef rocketScene4;
    ObjectRef camPointScene4;
    int speedScene4 = 0;
    float timeScene4 = 0;
    ObjectRef tutor4;
    engine::Ref<engine::ParticleEmitter> flameScene4;
    std::string explosion0;  // object template path

    // --- Separation and asteroid field (states 15-18) ---
    engine::Ref<engine::Rigidbody> rocketStage1, rocketStage2;
    ObjectRef cameraScene5;
    ObjectRef leftCapsule, rightCapsule, topCapsule;
    std::vector<ObjectRef> topCapsule1, topCapsule2, topCapsule3;
    std::vector<ObjectRef> centerCapsule, bottomCapsule;
    std::vector<RocketsInScene3> rocketsInScene3;
    std::vector<ObjectRef> flameBottom, flameCenter, flameTop;
    engine::Ref<SmoothFollow> cameraScene5SmoothFollow;
    int moveSpeedScene5 = 0;
    float asteroidSpeedScene5 = 0;
    float frequencySpawnAsteroid = 5;
    bool isFirstSpawnAsteroid = true;
    ObjectRef playerScene5;
    float timeScene5 = 0;
    std::vector<std::string> asteroids;  // object template paths
    ObjectRef camPointScene5;
    ObjectRef tutor5;

    // --- Docking (states 19-22) ---
    ObjectRef capsuleRocketScene6, shuttleScene6, cameraScene6;
    ObjectRef startPoint, movePoint1Scene6, movePoint2Scene6;
    ObjectRef dockedViewScene6;  // watches the capsule meet the port (none: from startPoint)
    ObjectRef bayViewScene6;     // cut to after the capsule settles: the shuttle in its bay
    bool cutToBayScene6 = false;
    ObjectRef doorL, doorR;
    ObjectRef aim;
    std::vector<ObjectRef> tutorScene6;
    int numberTutorScene6 = 0;
    float speedScene6 = 0;
    float timeScene6 = 0;
    engine::Ref<engine::Light> pointLight;
    float randomX = 0, randomY = 0;
    float driftScene6 = 0.2f;  // the largest drift a second on each axis
    engine::Ref<engine::ParticleEmitter> glowShuttleScene6;
    std::array<engine::Ref<engine::ParticleEmitter>, 3> flameShuttleScene6;
    engine::Ref<engine::ParticleEmitter> flameRocketScene6;

    // --- Rescue (states 23-27) ---
    ObjectRef tutor0Scene5;
    engine::Ref<SpawnWreckage> spawnWreckage;
    engine::Ref<SpawnCosmonaut> spawnCosmonaut;
    ObjectRef cameraPointScene7;
    float timeScene7 = 0;
    glm::vec3 moveCameraPoint{0, 0, -20};
    int score = 0;
    int scoreForWin = 0;
    engine::Ref<engine::Text> labelScore;
    engine::Ref<engine::FadeGroup> cosmonautLabelAlpha;

    // --- Re-entry (states 28-32) ---
    engine::Ref<engine::Slider> temperatureSlider, accelerationSlider;
    float temperature = 0, acceleration = 0;
    engine::Ref<engine::FadeGroup> temperatureSliderAlpha, accelerationSliderAlpha;
    ObjectRef explosion1;
    float speedScene8 = 0.5f;
    ObjectRef shuttleScene8;
    engine::Ref<engine::RotationTween> tweenShuttleScene8;
    engine::Ref<engine::Camera> cameraScene8;
    engine::Ref<engine::Light> derectionalLight;
    glm::u8vec4 color1{255, 255, 255, 255};
    glm::u8vec4 color2{236, 167, 104, 255};
    ObjectRef tutor0Scene8;
    engine::Ref<engine::FadeGroup> tutor1Scene8, tutor2Scene8;
    bool isLose = false;
    engine::Ref<engine::ParticleEmitter> flameShuttleScene8;
    // What ended the mission, as a string key ("loss_wall"): the loss panel tells the player. The
    // first cause counts (a hit craft may still run out of time before the panel opens).
    std::string lossReason;
    void NoteLossReason(const char* key) {
        if (lossReason.empty()) lossReason = key;
    }
    // What the win panel rates: whether this run resumed from a checkpoint, and when it began.
    bool resumedRun = false;
    float runStartTime = 0;

    // --- Landing (states 33, 34) ---
    ObjectRef shuttleScene9;
    engine::Ref<engine::ParticleEmitter> flameScene9;
    ObjectRef trails;

    // --- Operations: the controller's contract with scenes and actors ---
    void RestartGame();
    void CheckState();
    void State1();
    void State3();
    void State4();
    void State5();
    void ShowTimer();
    void NextState();
    void NextTempState();
    void Lose();
    engine::Routine CountdownDelay(float delay);
    engine::Routine LoseDelay(float delay);
    // Writes `timer` and refreshes `ts`.
    void SetTimer(float seconds);

    // Launch stages.
    void LoadRocket();
    void ChangeRocketType(int value);
    void ChooseRocketColor(int value);
    void DoRoket();
    void ActiveStartButton();
    void ActiveTutor1();
    void ActionState4();
    void AfterInputState4();
    void CreateTapIndicator(glm::vec2 position);
    void ActionState6();
    void NewRandomSymbols();
    void NewRandomSymbolsStart();
    void NewLamps();
    // Flight stages.
    void SpawnAsteroid();
    void ActionState16_17();
    // Return stages.
    void ActionState20_21();
    void ActiveTutorScene6();
    void RandomMoveScene6();
    void FlashingPoint();

    // Starts the countdown unless one runs.
    void StartCountdown(float delay);
    // Starts LoseDelay(delay) on this controller (for actors that report a loss).
    void StartLoseDelay(float delay);
    // Plays "lose" and reports the loss to the in-level menu at once.
    void LoseNow();
    // Writes the checkpoint a lost mission resumes at.
    static void WriteCheckpoint(int value);
    // Schedules one of the controller's by-name methods ("NextState", "SpawnAsteroid", ...);
    // CancelInvoke(name) cancels every pending call of it.
    void InvokeMethod(std::string_view method, float delay);
    void InvokeMethodRepeating(std::string_view method, float delay, float rate);
    // "mm:ss" of a time span: minutes and seconds parts, whole seconds truncated.
    static std::string TimerText(std::chrono::milliseconds span);
    // The states whose time the HUD timer shows (others count on the desk or not at all).
    static bool ShowsTimer(int state);
    // The checkpoint key (progress entry, scrambled).
    static constexpr const char* kCheckpointKey = "Save_DeathLvl";

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // State 34: the mission's one win.
    void Win();
    void RestartCountdownTween();
    std::function<void()> MethodByName(std::string_view method);

    // One frame of the current state's branch; each group lives in its own file.
    void StepLaunch();
    // Launch-stage steps (launch_stages.cpp).
    void StepCameraToPanel(float dt);
    void StepSymbolSetUp();
    void StepSymbolAnswer(float dt);
    void AnswerKey(engine::SceneObject* hit);
    void ResetLaunchFlame();
    void StepLiftOff(float dt);
    void StepFlight();
    void StepReturn();
    // Return-stage steps (return_stages.cpp).
    void StepDockingSetUp();
    void StepDockingApproach(float dt);
    void StepDocking(float dt);
    void StepDocked(float dt);
    void StepRescueSetUp();
    void StepRescue(float dt);
    void StepReentrySetUp();
    void StepReentry(float dt);
    void StepReentryOver(float dt);
    void StepToLanding(float dt);
    void StepLanding(float dt);
};

}  // namespace game
