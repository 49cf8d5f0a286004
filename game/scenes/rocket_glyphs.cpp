/*
 * Draws small pictures in code from signed distance functions. Shapes are joined by taking the
 * smallest distance, cut by a maximum with the negated hole, and turned into alpha over a ramp one
 * pixel wide. The Make functions scale a design grid to the wanted size and return a sprite whose
 * texture carries a painter; the pixels are written when that painter runs, not when the sprite is
 * made. Painters therefore own copies of everything they use.
 */
#include "game/scenes/rocket_glyphs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace game::scenes {

namespace {
// Signed distances in pixels (negative inside).
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r = 0) {
    // The radius rounds the corners inward, so the outer size stays 2 * half. For half 10, r 2 and
    // a point 30 to the right of the centre, d is (22, -8), and 22 + 0 - 2 gives the true distance
    // of 20.
    glm::vec2 d = glm::abs(p - c) - half + glm::vec2(r);
    return glm::length(glm::max(d, glm::vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - r;
}
float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
float Ellipse(glm::vec2 p, glm::vec2 c, glm::vec2 r) {
    // An approximation: exact on the outline, but too small away from it along the longer axis.
    // With radii 24 and 44, a point 55 above the centre gives (1.25 - 1) * 24 = 6 instead of 11.
    // Both radii must be non-zero.
    const glm::vec2 q = (p - c) / r;
    return (glm::length(q) - 1) * std::min(r.x, r.y);
}
// Triangle a, b, c (any winding).
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Squared distance from p to the segment u-v. The clamp keeps the nearest point between the
    // ends; the ends must differ, as the projection divides by the squared length. Staying squared
    // leaves a single root for the end.
    auto edge = [&](glm::vec2 u, glm::vec2 v) {
        glm::vec2 e = v - u, w = p - u;
        glm::vec2 q = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        return glm::dot(q, q);
    };
    float d = std::min({edge(a, b), edge(b, c), edge(c, a)});
    auto side = [&](glm::vec2 u, glm::vec2 v) {
        return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    // Each value tells on which side of an edge p lies. Inside, all three agree, and accepting
    // either sign is what makes the winding irrelevant.
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

// Painted on first use (and again whenever the renderer dropped the pixels).
engine::SpritePtr Paint(const std::string& name, int w, int h, const std::function<float(glm::vec2)>& sdf,
                        const std::function<float(glm::vec2)>& holes = {}) {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = name;
    tex->width = w;
    tex->height = h;
    // Captured by value, since the painter is kept in the texture and runs after this function's
    // arguments are gone.
    tex->painter = [w, h, sdf, holes](engine::Texture& t) {
        // All four channels start at 255 and only alpha is changed later, so even transparent
        // pixels are white and a tint colours soft edges evenly.
        t.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // y up inside the shapes, rows from the top in the texture.
                const glm::vec2 p(x + 0.5f, h - y - 0.5f);
                float d = sdf(p);
                // Removes the holes: inside one, holes(p) is negative, so its negation is positive
                // and pushes the point outside the shape.
                if (holes) d = std::max(d, -holes(p));
                // A distance of -0.5 or less is opaque, 0.5 or more is clear, and a pixel centre
                // exactly on the outline gets half, stored as 128.
                const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
                t.Pixel(x, y)[3] = static_cast<uint8_t>(std::lround(a * 255));
            }
    };
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->texture = tex;
    return s;
}
}  // namespace

// Shapes are given on a grid 128 high and 96 wide, with x measured from the centre line and y up
// from the bottom. A height of 128 makes k equal 1 and the picture 96 wide; heights below 16 are
// raised to 16.
engine::SpritePtr MakeRocketGlyph(RocketGlyph kind, int height) {
    const int h = std::max(16, height);
    const int w = h * 3 / 4;
    const float k = h / 128.0f;
    const float cx = w * 0.5f;
    auto at = [cx, k](float x, float y) { return glm::vec2(cx + x * k, y * k); };
    switch (kind) {
        case RocketGlyph::Classic:
            return Paint(
                "rocket_classic", w, h,
                [=](glm::vec2 p) {
                    // The body reaches 62 + 40 = 102, two units past the nose's base at 100, so
                    // the two overlap instead of just meeting.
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
    // Reached only by a value outside the enum, so callers passing a named kind get a sprite.
    return nullptr;
}

namespace {
// One flat-coloured shape; its position in the list decides what it covers, as later layers are
// painted over earlier ones.
struct Layer {
    std::function<float(glm::vec2)> sdf;
    glm::vec3 color;
};

// Coloured layers painted in order over a dark outline of them all.
engine::SpritePtr PaintLayers(const std::string& name, int s, const std::vector<Layer>& layers,
                              float outline) {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = name;
    tex->width = tex->height = s;
    tex->painter = [s, layers, outline](engine::Texture& t) {
        t.rgba.assign(static_cast<size_t>(s) * s * 4, 0);
        const glm::vec3 ink(0.07f, 0.08f, 0.16f);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                const glm::vec2 p(x + 0.5f, s - y - 0.5f);
                // Starts far outside, so an empty layer list gives a fully transparent picture.
                float all = 1e9f;
                for (const Layer& l : layers) all = std::min(all, l.sdf(p));
                // Subtracting the outline width grows the joined silhouette by that many pixels.
                // What the layers leave uncovered in that margin stays in the ink colour.
                float alpha = std::clamp(0.5f - (all - outline), 0.0f, 1.0f);
                glm::vec3 c = ink;
                // Each layer is blended over the result so far by its own coverage, so the edges
                // between two layers are smoothed too.
                for (const Layer& l : layers)
                    c = glm::mix(c, l.color, std::clamp(0.5f - l.sdf(p), 0.0f, 1.0f));
                uint8_t* q = t.Pixel(x, y);
                q[0] = static_cast<uint8_t>(std::lround(c.r * 255));
                q[1] = static_cast<uint8_t>(std::lround(c.g * 255));
                q[2] = static_cast<uint8_t>(std::lround(c.b * 255));
                q[3] = static_cast<uint8_t>(std::lround(alpha * 255));
            }
    };
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = tex;
    return sprite;
}
}  // namespace

engine::SpritePtr MakeSectionGlyph(int section, int variant, int size) {
    const int s = std::max(24, size);
    const float k = s / 96.0f;
    // Clamped before the switch, so section * 3 + variant stays within 0 to 8; section 2, variant
    // 1 is case 7. The default label therefore stands for case 8 alone, and the name built at the
    // end uses the clamped numbers.
    section = std::clamp(section, 0, 2);
    variant = std::clamp(variant, 0, 2);
    // The rocket models' paints.
    const glm::vec3 white(0.93f, 0.94f, 0.96f), red(0.86f, 0.18f, 0.18f), blue(0.16f, 0.36f, 0.86f),
        silver(0.70f, 0.73f, 0.78f), dark(0.22f, 0.23f, 0.27f), orange(1.0f, 0.55f, 0.12f),
        glass(0.35f, 0.75f, 1.0f);
    // Shapes on a 96 x 96 grid, y up, centred on x = 48.
    auto at = [k](float x, float y) { return glm::vec2((48 + x) * k, y * k); };
    // These helpers return closures that are stored in the layers and run later. The inner lambda
    // copies its captures for that reason; capturing by reference there would leave it pointing at
    // dead locals.
    auto box = [&](float x, float y, float hw, float hh, float r = 0) {
        return [=](glm::vec2 p) { return Box(p, at(x, y), glm::vec2(hw, hh) * k, r * k); };
    };
    auto tri = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return [=](glm::vec2 p) { return Triangle(p, at(a.x, a.y), at(b.x, b.y), at(c.x, c.y)); };
    };
    auto circle = [&](float x, float y, float r) {
        return [=](glm::vec2 p) { return Circle(p, at(x, y), r * k); };
    };
    // Split along the diagonal a-c, so the corners must be listed in order around the outline; a
    // crossed order would fill a different shape.
    auto quad = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
        return [=](glm::vec2 p) {
            return std::min(Triangle(p, at(a.x, a.y), at(b.x, b.y), at(c.x, c.y)),
                            Triangle(p, at(a.x, a.y), at(c.x, c.y), at(d.x, d.y)));
        };
    };
    std::vector<Layer> l;
    switch (section * 3 + variant) {
        case 0:  // a red nose cone
            l = {{tri({-24, 10}, {24, 10}, {0, 88}), red}, {box(0, 10, 24, 4, 1), white}};
            break;
        case 1:  // a white shoulder with a blue tip
            l = {{quad({-24, 8}, {24, 8}, {14, 40}, {-14, 40}), white},
                 {tri({-14, 40}, {14, 40}, {0, 82}), blue}};
            break;
        case 2:  // a capsule with its escape tower
            // The tower comes first so that the capsule hides its foot: the tower spans 26 to 74
            // and the capsule covers up to 38.
            l = {{box(0, 50, 2.5f, 24), red},
                 {tri({-6, 66}, {6, 66}, {0, 84}), red},
                 {quad({-24, 8}, {24, 8}, {13, 38}, {-13, 38}), silver},
                 {circle(0, 22, 6), glass}};
            break;
        case 3:  // white with two red bands
            // The bands are half a unit wider on each side than the body, so they cover its edge.
            l = {{box(0, 48, 22, 40, 2), white}, {box(0, 24, 22.5f, 5), red}, {box(0, 72, 22.5f, 5), red}};
            break;
        case 4:  // silver with portholes and a blue ring
            l = {{box(0, 48, 22, 40, 2), silver},
                 {box(0, 84, 23, 4), blue},
                 {circle(0, 22, 7), glass},
                 {circle(0, 44, 7), glass},
                 {circle(0, 66, 7), glass}};
            break;
        case 5:  // white and dark segments
            l = {{box(0, 18, 22, 10, 2), white},
                 {box(0, 38, 22, 10), dark},
                 {box(0, 58, 22, 10), white},
                 {box(0, 78, 22, 10, 2), dark}};
            break;
        case 6:  // a body with red fins and a bell
            l = {{quad({-20, 56}, {-38, 14}, {-38, 6}, {-20, 26}), red},
                 {quad({20, 56}, {20, 26}, {38, 6}, {38, 14}), red},
                 {box(0, 50, 20, 38, 2), white},
                 {quad({-14, 12}, {14, 12}, {18, 0}, {-18, 0}), dark}};
            break;
        case 7:  // a silver skirt with an orange band and three bells
            l = {{box(0, 52, 22, 36, 2), silver},
                 {box(0, 78, 23, 4), orange},
                 {quad({-22, 16}, {-8, 16}, {-4, 4}, {-26, 4}), dark},
                 {quad({-7, 16}, {7, 16}, {10, 4}, {-10, 4}), dark},
                 {quad({8, 16}, {22, 16}, {26, 4}, {4, 4}), dark}};
            break;
        default:  // a core with two orange boosters
            l = {{box(0, 50, 16, 40, 2), white},
                 {box(-28, 38, 10, 26, 2), orange},
                 {tri({-38, 64}, {-18, 64}, {-28, 82}), orange},
                 {box(28, 38, 10, 26, 2), orange},
                 {tri({18, 64}, {38, 64}, {28, 82}), orange},
                 {quad({-10, 10}, {10, 10}, {13, 0}, {-13, 0}), dark},
                 {quad({-34, 12}, {-22, 12}, {-20, 4}, {-36, 4}), dark},
                 {quad({22, 12}, {34, 12}, {36, 4}, {20, 4}), dark}};
            break;
    }
    return PaintLayers("section_" + std::to_string(section) + "_" + std::to_string(variant), s, l, 3 * k);
}

// Sizes follow the tile: at 128 the corner radius is about 28 pixels and the rim 7.68 when
// selected or 3.2 when not. Sizes below 16 are raised to 16.
engine::SpritePtr MakeTypeTile(bool selected, int size) {
    const int s = std::max(16, size);
    const float r = s * 0.22f;
    const float rim = s * (selected ? 0.06f : 0.025f);
    // Colours live in the texture (the image stays white): navy with a faint rim, or amber
    // with a white rim when chosen.
    const glm::vec3 body = selected ? glm::vec3(1.0f, 0.60f, 0.16f) : glm::vec3(0.17f, 0.21f, 0.44f);
    const glm::vec3 edge = selected ? glm::vec3(1.0f, 1.0f, 1.0f) : glm::vec3(0.36f, 0.45f, 0.86f);
    // The box stops one pixel short of the texture's border, which leaves room for the soft edge.
    auto tile = Paint(selected ? "type_tile_selected" : "type_tile", s, s,
                      [=](glm::vec2 p) { return Box(p, glm::vec2(s * 0.5f), glm::vec2(s * 0.5f - 1), r); });
    // Wraps the painter made by Paint. The old one is moved into the capture before the assignment
    // replaces it, so the new painter calls the old and not itself.
    tile->texture->painter = [shape = std::move(tile->texture->painter), s, r, rim, body,
                              edge](engine::Texture& tex) {
        // Has to run first: it sizes the buffer and writes the alpha. The loop below then replaces
        // only red, green and blue.
        shape(tex);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                const glm::vec2 p(x + 0.5f, s - y - 0.5f);
                // The same box shrunk by the rim on each side, with the corner radius reduced by
                // the same amount to keep the rim even around the corners.
                const float inner =
                    Box(p, glm::vec2(s * 0.5f), glm::vec2(s * 0.5f - 1 - rim), std::max(1.0f, r - rim));
                const float t = std::clamp(0.5f - inner, 0.0f, 1.0f);  // 1 inside the body
                const glm::vec3 c = glm::mix(edge, body, t) * 255.0f;
                uint8_t* q = &tex.rgba[(static_cast<size_t>(y) * s + x) * 4];
                q[0] = static_cast<uint8_t>(c.r);
                q[1] = static_cast<uint8_t>(c.g);
                q[2] = static_cast<uint8_t>(c.b);
            }
    };
    // The borders take in the whole rounded corner with a little to spare: 28 + 2 = 30 pixels at
    // size 128.
    tile->borderLeft = tile->borderRight = tile->borderTop = tile->borderBottom = static_cast<int>(r) + 2;
    return tile;
}

}  // namespace game::scenes
