#pragma once
// What the stage suites share: the harness, the sounds the mission played, and the level's menu
// and controller with its seven sections, built the way the scene builders leave them.
//   class Launch : public stage_test::StageFixture { ... };
//   BuildScope scope;  auto* root = MakeController(checkpoint);  MakeSections();
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/flow/n_game_menu.h"
#include "game/mission/fuel.h"
#include "game/mission/game_controller.h"
#include "game/mission/mission_sound.h"
#include "game/persistence/player_prefs_helper.h"
#include "tests/support/harness.h"

namespace stage_test {

inline engine::SceneObject* Child(const std::string& name, engine::SceneObject* parent) {
    return engine::SceneObject::Create(name, parent->transform());
}

inline game::Fuel* MakeFuel(engine::SceneObject* root, const char* name, const char* key, float def) {
    auto* f = Child(name, root)->AddComponent<game::Fuel>();
    f->fuelKey = key;
    f->defaultValue = def;
    return f;
}

inline int Checkpoint() { return game::PlayerPrefsHelper::GetInt(game::GameController::kCheckpointKey, 0); }

class StageFixture : public ::testing::Test {
protected:
    explicit StageFixture(double dt = 1.0 / 60.0) : h(dt) {}

    void SetUp() override {
        game::MissionSound::played().Subscribe([this](const std::string& s) { sounds.push_back(s); });
    }

    // The menu and the controller, the stored checkpoint written first; returns the controller's
    // object. Call inside a BuildScope.
    engine::SceneObject* MakeController(int checkpoint) {
        game::PlayerPrefsHelper::SetInt(game::GameController::kCheckpointKey, checkpoint);
        menu = engine::SceneObject::Create("Menu")->AddComponent<game::NGameMenu>();
        auto* root = engine::SceneObject::Create("GameController");
        gc = root->AddComponent<game::GameController>();
        return root;
    }

    // The seven section roots of the level, only the launch pad's active.
    void MakeSections() {
        for (int i = 0; i < 7; ++i) {
            auto* s = engine::SceneObject::Create("Section" + std::to_string(i));
            s->SetActive(i == 0);
            gc->gameScenes[static_cast<size_t>(i)] = s;
        }
    }

    int Count(const std::string& name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }

    testing_support::Harness h;
    game::NGameMenu* menu = nullptr;
    game::GameController* gc = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace stage_test
