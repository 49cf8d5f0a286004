#pragma once
// "startup-cube": the start-up benchmark's scene, exactly one perspective camera, one
// directional light and one 1x1x1 cube with a plain coloured material.
//   rocket-mission --scene startup-cube --frames 1
#include "engine/core/scene.h"

namespace game {

class StartupCubeScene {
public:
    static constexpr const char* kName = "startup-cube";
    static void Build(engine::Scene& scene);
};

}  // namespace game
