#pragma once
// Scene-wide look: ambient light, fog, the sky behind everything. Scene builders set these;
// the renderer reads them every frame; Engine::ResetForTests restores the defaults.
//   RenderSettings::ambientColor = {0.25f, 0.27f, 0.35f};
//   RenderSettings::fog = true; RenderSettings::fogMode = FogMode::Linear;
//   RenderSettings::fogStart = 20; RenderSettings::fogEnd = 120;
//   RenderSettings::skyTopColor = {0.01f, 0.02f, 0.08f}; RenderSettings::stars = true;
#include <glm/glm.hpp>

namespace engine {

enum class FogMode {
    Linear,       // none before fogStart, full at fogEnd (view distance)
    Exponential,  // 1 - exp(-fogDensity * distance)
};

class RenderSettings {
public:
    static inline glm::vec3 ambientColor{0.35f, 0.37f, 0.42f};

    static inline bool fog = false;
    static inline glm::vec3 fogColor{0.5f, 0.5f, 0.5f};
    static inline FogMode fogMode = FogMode::Exponential;
    static inline float fogDensity = 0.01f;
    static inline float fogStart = 0;
    static inline float fogEnd = 300;

    // Vertical gradient behind a camera that clears to the sky.
    static inline glm::vec3 skyTopColor{0.16f, 0.32f, 0.62f};
    static inline glm::vec3 skyBottomColor{0.62f, 0.76f, 0.92f};
    static inline bool stars = false;
    static inline float starDensity = 1;  // relative amount of stars (1 = the renderer's default)

    // The defaults above.
    static void Reset();
};

}  // namespace engine
