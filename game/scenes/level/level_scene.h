#pragma once
// The mission level scene. Its builder makes the shared pieces — camera, HUD canvas, the
// in-level menu (pause button, pause, win and loss panels), the launch pad with the rocket
// builder and every rocket model, and the rocket-choice panel bound to the builder and the
// level controller — then hands a LevelContext to each registered section builder in order:
//   LevelScene::AddSectionBuilder([](LevelContext& ctx) { ... ctx.sections[1] ... });
// Register before the level first builds (a start-up hook, or a static initializer in a
// translation unit the level links anyway, such as the controller's).
#include <cstddef>

#include "game/scenes/level/level_context.h"

namespace engine {
class Scene;
}

namespace game {

class LevelScene {
public:
    // The first level's alias; the levels are Campaign::LevelName(1..5), each built by Build with
    // its own settings file (the level is read from the scene's name).
    static constexpr const char* kName = "mission";
    // The in-level menu's scene settings (assets/settings/level_menu.json).
    static constexpr const char* kMenuSettings = "level_menu";

    static void Build(engine::Scene& scene);

    static void AddSectionBuilder(SectionBuilder builder);
    static size_t SectionBuilderCount();
    static void ClearSectionBuilders();
};

}  // namespace game
