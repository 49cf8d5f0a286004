#pragma once
// The screen-space UI in one batched pass over the draw list: every image and glyph goes into
// one vertex buffer, one draw call per batch of quads that share the texture, the clip rectangle
// and the kind of shaping; a quad joins an earlier such batch when nothing drawn since overlaps it.
// Rounded corners and radial fills are shaped in the fragment shader, so panels need no sprite;
// a rounded panel of one colour is shaped only along its edges.
//   GlUiRenderer ui;
//   ui.Draw(UiSystem::CollectDrawList(), resources, &text, Screen::width(), Screen::height());
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/backend/sdl/gl_resources.h"
#include "engine/backend/sdl/gl_shader.h"
#include "engine/backend/sdl/text_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

class GlUiRenderer {
public:
    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    void Draw(std::span<const UiDrawItem> items, GlResources& res, TextSystem* text, int width, int height);
    int drawCalls() const { return drawCalls_; }
    int quadCount() const { return static_cast<int>(verts_.size() / 4); }

    // Vertices of one draw list without touching GL (what Draw would upload); for tests.
    struct Vertex {
        float pos[2];
        float uv[2];
        uint8_t color[4];
        float local[2];  // from the rectangle's centre, before rotation
        float shape[4];  // half width, half height, corner radius, radial fill amount
        float fill[2];   // radial start angle, direction (0 none, 1 counter-clockwise, -1 clockwise)
    };
    struct Batch {
        const Texture* texture = nullptr;  // null: white
        bool clipped = false;
        UiRect clip;
        int shape = 0;                    // 0 plain, 1 rounded corners, 2 radial fill: which program draws it
        bool textured = true;             // false: colour alone (plain panels, the blackout), no texture read
        size_t firstQuad = 0, quads = 0;  // in vertices(), a batch's quads follow one another
    };
    void Build(std::span<const UiDrawItem> items, TextSystem* text);
    const std::vector<Vertex>& vertices() const { return verts_; }
    const std::vector<Batch>& batches() const { return batches_; }

private:
    struct Quad {
        glm::vec2 min, max;      // unrotated screen rectangle
        glm::vec2 uvMin, uvMax;  // uv at min (bottom-left) and max (top-right)
    };
    struct Box {
        glm::vec2 min, max;  // screen bounds of a quad as drawn
    };
    // The batch a new quad goes into (counted there): the last one of its state, or an earlier
    // one when no quad since overlaps it; a new batch otherwise.
    size_t JoinBatch(const UiDrawItem& item, const Texture* tex, int shape, bool textured, const Box& box);
    void AddImage(const UiDrawItem& item, TextSystem* text);
    void AddText(const UiDrawItem& item, TextSystem& text);
    // A text's glyphs, laid out again only when the text, its box, style or the atlas changed.
    struct CachedText {
        std::vector<TextRun> runs;
        float fontSize = 0;
        UiRect rect;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false;
        float lineSpacing = 1;
        std::string font;
        glm::vec4 color{1};
        float textAlpha = 1;
        uint32_t generation = 0;  // of the atlas the quads point into
        uint64_t lastUsed = 0;
        std::vector<GlyphQuad> quads;
        bool Matches(const UiDrawItem& item, uint32_t atlasGeneration) const;
    };
    static constexpr size_t kCachedTexts = 96;  // more than a screen shows; the oldest go first
    const std::vector<GlyphQuad>& LaidOut(const UiDrawItem& item, TextSystem& text);
    void PushQuad(const UiDrawItem& item, const Texture* tex, const Quad& q, glm::vec4 color, float radius,
                  float fillAmount, glm::vec2 fill, bool textured = true);
    // An image without a sprite; rounded ones split where their shape covers every pixel.
    void PushPanel(const UiDrawItem& item, const Texture* tex, const Quad& q, float radius, bool textured);
    bool EnsureProgram();

    std::array<GlShader, 4> shaders_;  // by Batch::shape, then plain without the texture
    bool tried_ = false;
    bool warmed_ = false;  // every colour-only program drawn once
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexCapacity_ = 0;
    std::vector<Vertex> verts_;
    std::vector<Batch> batches_;
    std::vector<uint32_t> quadBatch_;  // per quad added, its batch
    std::vector<Box> quadBox_;
    std::vector<Vertex> ordered_;  // the vertices again, batch by batch
    TextLayout layout_;
    std::vector<CachedText> texts_;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
