/*
 * Holds the two ready-made section looks and copies a component's look into the global
 * RenderSettings. Each preset starts from the struct's defaults and overrides what differs.
 */
#include "game/scenes/level/section_look.h"

#include "engine/render/render_settings.h"

namespace game {

SectionLook::Look SectionLook::Daylight() {
    Look l;
    l.skyTop = {0.20f, 0.42f, 0.78f};
    l.skyBottom = {0.78f, 0.86f, 0.94f};
    l.ambient = {0.42f, 0.44f, 0.48f};
    l.fog = true;
    l.fogColor = {0.74f, 0.82f, 0.92f};
    l.fogStart = 60;
    l.fogEnd = 260;
    return l;
}

SectionLook::Look SectionLook::Space() {
    Look l;
    l.skyTop = {0.0f, 0.0f, 0.02f};
    l.skyBottom = {0.02f, 0.03f, 0.10f};
    l.ambient = {0.28f, 0.30f, 0.40f};
    l.stars = true;
    return l;
}

// Writes every field, even the fog values while fog is off, because RenderSettings is global and
// would otherwise keep values from the previously active section.
void SectionLook::Apply() const {
    using engine::RenderSettings;
    RenderSettings::skyTopColor = look.skyTop;
    RenderSettings::skyBottomColor = look.skyBottom;
    RenderSettings::ambientColor = look.ambient;
    RenderSettings::stars = look.stars;
    RenderSettings::fog = look.fog;
    RenderSettings::fogColor = look.fogColor;
    RenderSettings::fogMode = engine::FogMode::Linear;
    RenderSettings::fogStart = look.fogStart;
    RenderSettings::fogEnd = look.fogEnd;
}

}  // namespace game
