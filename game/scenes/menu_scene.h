#pragma once
// "menu" (also reached as "Menu"): title, play, settings and exit over a space backdrop; the
// settings dialog holds the sound and music switches, both volumes and the language.
namespace engine {
class Scene;
}

namespace game {

class MenuScene {
public:
    static constexpr const char* kName = "menu";
    static constexpr const char* kAlias = "Menu";
    static void Build(engine::Scene& scene);
};

}  // namespace game
