#pragma once
// "loading", the level loader's scene between the menu and a level: it initialises
// localization once, reclaims memory and loads what the menus asked for ("menu" by default).
namespace engine {
class Scene;
}

namespace game {

class LevelLoadingScene {
public:
    static constexpr const char* kName = "loading";
    static void Build(engine::Scene& scene);
};

}  // namespace game
