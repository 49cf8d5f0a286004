// How the UI renderer turns a draw list into quads and batches (no GL needed): rounded panels of one
// colour keep the shaped program for their edges only, and quads join earlier batches only where
// every pixel still sees its quads in the draw list's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/backend/sdl/gl_ui_renderer.h"

using namespace engine;

namespace {

using Vertex = GlUiRenderer::Vertex;

UiDrawItem Panel(UiRect rect, float red, float radius) {
    UiDrawItem it;
    it.rect = rect;
    it.color = {red, 0.5f, 0.5f, 0.8f};
    it.cornerRadius = radius;
    return it;
}

// Quads of the last Build (four vertices each, in draw order) whose rectangle holds pixel centre p,
// by the rasterizer's rule for shared edges (left and bottom edges belong to the quad).
std::vector<const Vertex*> Covering(const std::vector<Vertex>& v, glm::vec2 p) {
    std::vector<const Vertex*> out;
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
        const float x0 = std::min(v[q].pos[0], v[q + 2].pos[0]), x1 = std::max(v[q].pos[0], v[q + 2].pos[0]);
        const float y0 = std::min(v[q].pos[1], v[q + 2].pos[1]), y1 = std::max(v[q].pos[1], v[q + 2].pos[1]);
        if (p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1) out.push_back(&v[q]);
    }
    return out;
}

// The rounded shape's coverage at local point p, as the shaped program works it out.
float Coverage(glm::vec2 p, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p) - half + radius;
    const float d = glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

}  // namespace

TEST(UiBatchingTest, RoundedPanelsOfOneColourShadeOnlyTheirEdgesAndEachPixelOnce) {
    const UiRect rect{10.3f, 20.6f, 301.7f, 90.2f};
    const float radius = 24;
    const UiDrawItem items[] = {Panel(rect, 0.2f, radius)};
    GlUiRenderer r;
    r.Build(items, nullptr);
    const auto& v = r.vertices();
    ASSERT_GT(v.size(), 4u);
    float shaped = 0, plain = 0;
    for (float y = std::floor(rect.y) + 0.5f; y < rect.yMax() + 1; ++y)
        for (float x = std::floor(rect.x) + 0.5f; x < rect.xMax() + 1; ++x) {
            const glm::vec2 p{x, y};
            const auto quads = Covering(v, p);
            const bool inside = rect.Contains(p);
            ASSERT_EQ(quads.size(), inside ? 1u : 0u) << x << "," << y;
            if (!inside) continue;
            if (quads[0]->shape[2] > 0) {
                ++shaped;
            } else {
                // Drawn without the shape: only where the shape covers the pixel fully.
                ++plain;
                EXPECT_EQ(Coverage(p - rect.center(), rect.size() * 0.5f, radius), 1.0f) << x << "," << y;
            }
        }
    EXPECT_GT(plain, 4 * shaped);
    // A circle, a textured panel and a turned one stay whole.
    UiDrawItem circle = Panel({0, 0, 50, 50}, 0.2f, 25), turned = Panel(rect, 0.2f, radius);
    turned.rotation = 10;
    UiDrawItem sprite = Panel(rect, 0.2f, radius);
    sprite.sprite = std::make_shared<Sprite>(Sprite{.texture = std::make_shared<Texture>()});
    for (const UiDrawItem& it : {circle, turned, sprite}) {
        r.Build({&it, 1}, nullptr);
        EXPECT_EQ(r.quadCount(), 1);
    }
}

TEST(UiBatchingTest, QuadsJoinEarlierBatchesOnlyPastQuadsTheyDoNotOverlap) {
    auto sprite = std::make_shared<Sprite>(Sprite{.texture = std::make_shared<Texture>()});
    UiDrawItem picture = Panel({150, 50, 100, 100}, 0.4f, 0);
    picture.sprite = sprite;
    const UiDrawItem items[] = {
        Panel({0, 0, 200, 100}, 0.2f, 20),
        picture,                               // over the first panel
        Panel({400, 0, 200, 100}, 0.6f, 20),   // clear of the picture: joins the first panel's batches
        Panel({200, 80, 100, 100}, 0.8f, 20),  // over the picture: drawn after it
    };
    GlUiRenderer r;
    r.Build(items, nullptr);
    EXPECT_EQ(r.batches().size(), 5u);  // 7 in the draw list's order
    // Every pixel sees its quads in the draw list's order (red tells the items apart).
    const auto& v = r.vertices();
    for (float y = 0.5f; y < 200; y += 3)
        for (float x = 0.5f; x < 620; x += 3) {
            int last = -1;
            for (const Vertex* q : Covering(v, {x, y})) {
                EXPECT_GE(q->color[0], last) << x << "," << y;
                last = q->color[0];
            }
        }
}

TEST(UiBatchingTest, AShadedImageRunsFromItsColourAtTheTopToItsBottomColour) {
    UiDrawItem shade = Panel({0, 100, 400, 50}, 0, 0);
    shade.color = {0.1f, 0.2f, 0.3f, 0.6f};
    shade.bottomColor = glm::vec4{0.1f, 0.2f, 0.3f, 0};
    GlUiRenderer r;
    r.Build({&shade, 1}, nullptr);
    ASSERT_EQ(r.quadCount(), 1);
    for (const Vertex& v : r.vertices()) {
        EXPECT_EQ(v.color[2], 77);
        EXPECT_EQ(v.color[3], v.pos[1] > 120 ? 153 : 0);
    }
}
