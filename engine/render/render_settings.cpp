/*
 * Puts the scene-wide look back to its starting values; the numbers repeat the header's
 * initialisers, so change both together.
 */
#include "engine/render/render_settings.h"

namespace engine {

void RenderSettings::Reset() {
    ambientColor = {0.35f, 0.37f, 0.42f};
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f};
    fogMode = FogMode::Exponential;
    fogDensity = 0.01f;
    fogStart = 0;
    fogEnd = 300;
    skyTopColor = {0.16f, 0.32f, 0.62f};
    skyBottomColor = {0.62f, 0.76f, 0.92f};
    stars = false;
    starDensity = 1;
}

}  // namespace engine
