/*
 * Paints the icon pixel by pixel into a square RGBA texture that starts fully transparent. The
 * first pass lays down a disc with a vertical gradient and a ring just inside its edge. The second
 * pass scales the rocket glyph and blends it over the disc, so the order of the passes matters.
 * Sizes derive from `size`, which is raised to at least 16.
 */
#include "game/scenes/app_icon.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "game/scenes/rocket_glyphs.h"

namespace game::scenes {

namespace {
// Alpha keeps the larger of the old and new coverage, so a faint layer such as the ring's soft
// edge cannot make an opaque disc pixel see-through.
void Blend(uint8_t* dst, glm::vec3 color, float alpha) {
    for (int c = 0; c < 3; ++c)
        dst[c] = static_cast<uint8_t>(std::lround(dst[c] * (1 - alpha) + color[c] * 255 * alpha));
    dst[3] = static_cast<uint8_t>(std::max<float>(dst[3], alpha * 255));
}
}  // namespace

engine::TexturePtr MakeAppIcon(int size) {
    size = std::max(16, size);
    auto icon = std::make_shared<engine::Texture>();
    icon->name = "app_icon";
    icon->width = icon->height = size;
    icon->rgba.assign(static_cast<size_t>(size) * size * 4, 0);
    const float r = size * 0.5f;
    const glm::vec3 top{0.10f, 0.12f, 0.38f}, bottom{0.36f, 0.16f, 0.48f}, rim{1.0f, 0.80f, 0.25f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f - r, y + 0.5f - r));
            const float disc = std::clamp(r - d, 0.0f, 1.0f);  // anti-aliased edge
            if (disc <= 0) continue;
            uint8_t* p = icon->Pixel(x, y);
            Blend(p, glm::mix(top, bottom, static_cast<float>(y) / size), disc);
            // Strength peaks at the ring's centre line and falls linearly to zero on both sides.
            // At size 256 the centre is at d = 117.76 and the ring fades out 6.4 pixels either
            // way.
            const float ring = std::clamp(1 - std::abs(d - (r - size * 0.04f)) / (size * 0.025f), 0.0f, 1.0f);
            Blend(p, rim, ring * disc);
        }
    // The rocket, upright in the middle, sampled from its silhouette.
    const engine::SpritePtr glyph = MakeRocketGlyph(RocketGlyph::Classic, size);
    const engine::Texture& g = *glyph->texture;
    const float scale = 0.66f * size / g.height;
    const int w = static_cast<int>(g.width * scale), h = static_cast<int>(g.height * scale);
    const int x0 = (size - w) / 2, y0 = (size - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Nearest-pixel lookup back into the glyph; the min guards against rounding past its
            // last column.
            const int gx = std::min(g.width - 1, static_cast<int>(x / scale));
            const int gy = std::min(g.height - 1, static_cast<int>(y / scale));
            const uint8_t* s = g.Pixel(gx, gy);
            const glm::vec3 tint = glm::vec3(s[0], s[1], s[2]) / 255.0f;
            Blend(icon->Pixel(x0 + x, y0 + y), tint, s[3] / 255.0f);
        }
    return icon;
}

}  // namespace game::scenes
