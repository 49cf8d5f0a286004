#pragma once
// "backend-test": what the desktop backend can show and play, in one scene. A lit rocket made of
// primitives spins in a starry sky with an exhaust of particles, a see-through shield ring and
// far rocks in fog; a UI panel shows text in six scripts, a slider for the spin speed and a
// button that plays a sound. The windowed smoke test renders it; the headless test drives it.
//   SceneManager::SetBuildList({{.name = BackendTestScene::kName, .build = BackendTestScene::Build}});
#include "engine/core/scene.h"

namespace game {

class BackendTestScene {
public:
    static constexpr const char* kName = "backend-test";
    static void Build(engine::Scene& scene);

    // Objects tests find by name (SceneObject::Find).
    static constexpr const char* kRocket = "Rocket";
    static constexpr const char* kExhaust = "Exhaust";
    static constexpr const char* kPanel = "Panel";
    static constexpr const char* kSoundButton = "SoundButton";
    static constexpr const char* kSpinSlider = "SpinSlider";
    static constexpr const char* kController = "BackendTest";
    // One row per script, "Row <script>", holding the sample text "Text <script>", in this order.
    static constexpr const char* kScripts[] = {"Latin",   "Cyrillic", "Arabic",
                                               "Chinese", "Japanese", "Korean"};
};

}  // namespace game
