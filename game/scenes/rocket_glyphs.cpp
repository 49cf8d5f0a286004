#include "game/scenes/rocket_glyphs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>

namespace game::scenes {

namespace {
// Signed distances in pixels (negative inside).
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r = 0) {
    glm::vec2 d = glm::abs(p - c) - half + glm::vec2(r);
    return glm::length(glm::max(d, glm::vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - r;
}
float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
float Ellipse(glm::vec2 p, glm::vec2 c, glm::vec2 r) {
    const glm::vec2 q = (p - c) / r;
    return (glm::length(q) - 1) * std::min(r.x, r.y);
}
// Triangle a, b, c (any winding).
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto edge = [&](glm::vec2 u, glm::vec2 v) {
        glm::vec2 e = v - u, w = p - u;
        glm::vec2 q = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        return glm::dot(q, q);
    };
    float d = std::min({edge(a, b), edge(b, c), edge(c, a)});
    auto side = [&](glm::vec2 u, glm::vec2 v) {
        return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

engine::SpritePtr Paint(const std::string& name, int w, int h, const std::function<float(glm::vec2)>& sdf,
                        const std::function<float(glm::vec2)>& holes = {}) {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = name;
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // y up inside the shapes, rows from the top in the texture.
            const glm::vec2 p(x + 0.5f, h - y - 0.5f);
            float d = sdf(p);
            if (holes) d = std::max(d, -holes(p));
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            tex->Pixel(x, y)[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->texture = tex;
    return s;
}
}  // namespace

engine::SpritePtr MakeRocketGlyph(RocketGlyph kind, int height) {
    const int h = std::max(16, height);
    const int w = h * 3 / 4;
    const float k = h / 128.0f;
    const float cx = w * 0.5f;
    auto at = [&](float x, float y) { return glm::vec2(cx + x * k, y * k); };
    switch (kind) {
        case RocketGlyph::Classic:
            return Paint(
                "rocket_classic", w, h,
                [=](glm::vec2 p) {
                    float d = Box(p, at(0, 62), glm::vec2(17, 40) * k, 4 * k);
                    d = std::min(d, Triangle(p, at(-17, 100), at(17, 100), at(0, 124)));
                    d = std::min(d, Triangle(p, at(-17, 44), at(-36, 14), at(-17, 26)));
                    d = std::min(d, Triangle(p, at(17, 44), at(36, 14), at(17, 26)));
                    d = std::min(d, Box(p, at(0, 16), glm::vec2(10, 6) * k, 2 * k));
                    return d;
                },
                [=](glm::vec2 p) { return Circle(p, at(0, 76), 7 * k); });
        case RocketGlyph::Arrow:
            return Paint(
                "rocket_arrow", w, h,
                [=](glm::vec2 p) {
                    float d = Box(p, at(0, 56), glm::vec2(11, 42) * k, 5 * k);
                    d = std::min(d, Triangle(p, at(-11, 96), at(11, 96), at(0, 126)));
                    d = std::min(d, Triangle(p, at(-11, 58), at(-40, 8), at(-11, 18)));
                    d = std::min(d, Triangle(p, at(11, 58), at(40, 8), at(11, 18)));
                    return d;
                },
                [=](glm::vec2 p) { return Ellipse(p, at(0, 74), glm::vec2(5, 9) * k); });
        case RocketGlyph::Retro:
            return Paint(
                "rocket_retro", w, h,
                [=](glm::vec2 p) {
                    float d = Ellipse(p, at(0, 64), glm::vec2(24, 44) * k);
                    d = std::min(d, Triangle(p, at(-9, 100), at(9, 100), at(0, 126)));
                    d = std::min(d, Box(p, at(-26, 22), glm::vec2(4, 18) * k, 3 * k));
                    d = std::min(d, Box(p, at(26, 22), glm::vec2(4, 18) * k, 3 * k));
                    d = std::min(d, Circle(p, at(-28, 8), 7 * k));
                    d = std::min(d, Circle(p, at(28, 8), 7 * k));
                    return d;
                },
                [=](glm::vec2 p) { return Circle(p, at(0, 74), 10 * k); });
    }
    return nullptr;
}

engine::SpritePtr MakeTypeTile(bool selected, int size) {
    const int s = std::max(16, size);
    const float r = s * 0.22f;
    const float rim = s * (selected ? 0.06f : 0.025f);
    // Colours live in the texture (the image stays white): navy with a faint rim, or amber
    // with a white rim when chosen.
    const glm::vec3 body = selected ? glm::vec3(1.0f, 0.60f, 0.16f) : glm::vec3(0.17f, 0.21f, 0.44f);
    const glm::vec3 edge = selected ? glm::vec3(1.0f, 1.0f, 1.0f) : glm::vec3(0.36f, 0.45f, 0.86f);
    auto tile = Paint(selected ? "type_tile_selected" : "type_tile", s, s,
                      [=](glm::vec2 p) { return Box(p, glm::vec2(s * 0.5f), glm::vec2(s * 0.5f - 1), r); });
    auto& px = tile->texture->rgba;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const glm::vec2 p(x + 0.5f, s - y - 0.5f);
            const float inner =
                Box(p, glm::vec2(s * 0.5f), glm::vec2(s * 0.5f - 1 - rim), std::max(1.0f, r - rim));
            const float t = std::clamp(0.5f - inner, 0.0f, 1.0f);  // 1 inside the body
            const glm::vec3 c = glm::mix(edge, body, t) * 255.0f;
            uint8_t* q = &px[(static_cast<size_t>(y) * s + x) * 4];
            q[0] = static_cast<uint8_t>(c.r);
            q[1] = static_cast<uint8_t>(c.g);
            q[2] = static_cast<uint8_t>(c.b);
        }
    tile->borderLeft = tile->borderRight = tile->borderTop = tile->borderBottom = static_cast<int>(r) + 2;
    return tile;
}

}  // namespace game::scenes
