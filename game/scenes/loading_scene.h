#pragma once
// "Loading", the start-up loading scene the application opens on: title art, a progress bar,
// a spinner, and the start-up controller with its conditions (localization ready, mandatory).
namespace engine {
class Scene;
}

namespace game {

class LoadingScene {
public:
    static constexpr const char* kName = "Loading";
    static void Build(engine::Scene& scene);
};

}  // namespace game
