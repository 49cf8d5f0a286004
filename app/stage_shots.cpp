#include "app/stage_shots.h"

#include <cstdio>

#include "engine/core/core.h"
#include "game/mission/game_controller.h"

using namespace engine;

namespace {
constexpr double kFirstTake = 1.2;   // seconds after a screen begins: its hint is up
constexpr double kSecondTake = 6.0;  // well into the stage
constexpr double kLaterTakes = 6;    // and then every so often while a long stage lasts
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
    else if (taken_ >= 1 && taken_ < 26 && now - since_ >= kSecondTake + kLaterTakes * (taken_ - 1))
        Save(static_cast<char>('a' + taken_));
}

void StageShots::Save(char take) {
    ++taken_;
    char name[160];
    std::snprintf(name, sizeof name, "/%03d-%s-s%02d-%c.png", count_, scene_.c_str(), state_ < 0 ? 0 : state_,
                  take);
    backend_.SaveScreenshot(dir_ + name);
}
