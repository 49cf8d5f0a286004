#include "app/stage_shots.h"

#include <cstdio>

#include "engine/core/core.h"
#include "game/mission/game_controller.h"

using namespace engine;

namespace {
constexpr double kFirstTake = 1.2;   // seconds after a screen begins: its hint is up
constexpr double kSecondTake = 6.0;  // well into the stage
constexpr double kThirdTake = 13.0;  // late in a long one (cut-scenes, the fields)
}  // namespace

void StageShots::AfterFrame() {
    Scene* active = SceneManager::GetActiveScene();
    const std::string scene = active ? active->name() : "";
    const game::GameController* gc = game::GameController::instance.Get();
    const int state = gc ? gc->state : -1;
    const double now = Time::realtimeSinceStartup();
    if (scene != scene_ || state != state_) {
        scene_ = scene;
        state_ = state;
        since_ = now;
        taken_ = 0;
        ++count_;
    }
    if (taken_ == 0 && now - since_ >= kFirstTake)
        Save('a');
    else if (taken_ == 1 && now - since_ >= kSecondTake)
        Save('b');
    else if (taken_ == 2 && now - since_ >= kThirdTake)
        Save('c');
}

void StageShots::Save(char take) {
    ++taken_;
    char name[160];
    std::snprintf(name, sizeof name, "/%03d-%s-s%02d-%c.png", count_, scene_.c_str(), state_ < 0 ? 0 : state_,
                  take);
    backend_.SaveScreenshot(dir_ + name);
}
