#pragma once
// What the level scene's builders hand each other. The level scene builder (level_scene.cpp)
// makes the shared pieces — camera rig, HUD canvas, in-level menu, rocket builder and rocket
// models on the pad — then calls every registered section builder in order. Section builders
// add their objects below `sections[i]` and fill the controller's fields.
//   LevelScene::AddSectionBuilder([](LevelContext& ctx) { ... ctx.controller->tutor4 = ...; });
#include <array>
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class Canvas;
}

namespace game {

class BuildRocketController;
class GameController;
class NGameMenu;

struct LevelContext {
    engine::Scene* scene = nullptr;
    GameController* controller = nullptr;  // on its own object, fields set by the builders
    NGameMenu* menu = nullptr;             // the in-level menu (pause, win, loss)
    BuildRocketController* rocketBuilder = nullptr;
    engine::SceneObject* hud = nullptr;              // screen canvas for stage HUD (below the menu canvas)
    std::array<engine::SceneObject*, 7> sections{};  // gameScenes[0..6] roots, inactive except 0
    engine::SceneObject* mainCamera = nullptr;
};

using SectionBuilder = std::function<void(LevelContext&)>;

}  // namespace game
