#include "engine/backend/sdl/gl_ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"

namespace engine {

using namespace gl;

namespace {

const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec2 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built three times: plain (texture times colour), ROUNDED (corners by signed distance) and RADIAL
// (rounded and a radial fill) with TEXTURED, plain also without. A software rasterizer works out
// both sides of a branch for every pixel, so glyphs and plain panels must not pay for shaping they
// do not use, and panels of one colour (a white texel times the colour) no texture read.
const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec2 vFill;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
#ifdef TEXTURED
    vec4 c = texture(uTex, vUv) * vColor;
#else
    vec4 c = vColor;
#endif
    float a = 1.0;
#if defined(ROUNDED) || defined(RADIAL)
    if (vShape.z > 0.0) {
        // Rounded rectangle by signed distance, one pixel of anti-aliasing.
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        a = clamp(0.5 - d, 0.0, 1.0);
    }
#endif
#ifdef RADIAL
    if (vFill.y != 0.0) {
        float ang = atan(vLocal.y, vLocal.x);
        float rel = mod((ang - vFill.x) * vFill.y, 6.2831853);
        if (rel > vShape.w * 6.2831853) a = 0.0;
    }
#endif
    oColor = vec4(c.rgb, c.a * a);
}
)";

uint8_t ToByte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

bool SameClip(const UiRect& a, const UiRect& b) { return a == b; }

}  // namespace

GlUiRenderer::~GlUiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

void GlUiRenderer::PushQuad(const UiDrawItem& item, const Texture* tex, const Quad& q, glm::vec4 color,
                            float radius, float fillAmount, glm::vec2 fill, bool textured) {
    if (q.max.x <= q.min.x || q.max.y <= q.min.y || (color.a <= 0 && !item.bottomColor)) return;
    const int shape = fill.y != 0 ? 2 : radius > 0 ? 1 : 0;
    if (shape != 0) textured = true;  // shaped panels are smaller: one program, not three, to build
    if (!textured) tex = nullptr;     // any texture does: none is read
    const glm::vec2 center = item.rect.center();
    const float rad = glm::radians(item.rotation);
    const float cs = std::cos(rad), sn = std::sin(rad);
    const glm::vec2 half = item.rect.size() * 0.5f;
    const glm::vec2 pts[4] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
    const glm::vec2 uvs[4] = {
        {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}};
    glm::vec2 local[4], corners[4];
    for (int k = 0; k < 4; ++k) {
        local[k] = pts[k] - center;
        corners[k] = item.rotation != 0 ? center + glm::vec2(local[k].x * cs - local[k].y * sn,
                                                             local[k].x * sn + local[k].y * cs)
                                        : pts[k];
    }
    const Box box{glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3])),
                  glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]))};
    quadBatch_.push_back(static_cast<uint32_t>(JoinBatch(item, tex, shape, textured, box)));
    quadBox_.push_back(box);
    for (int k = 0; k < 4; ++k) {
        // A shaded image: the colour where the vertex lies between the rectangle's bottom and top.
        const glm::vec4 c =
            item.bottomColor
                ? glm::mix(*item.bottomColor, color,
                           std::clamp((pts[k].y - item.rect.yMin()) / item.rect.height, 0.0f, 1.0f))
                : color;
        const uint8_t col[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        const glm::vec2 p = corners[k];
        verts_.push_back({{p.x, p.y},
                          {uvs[k].x, uvs[k].y},
                          {col[0], col[1], col[2], col[3]},
                          {local[k].x, local[k].y},
                          {half.x, half.y, radius, fillAmount},
                          {fill.x, fill.y}});
    }
}

size_t GlUiRenderer::JoinBatch(const UiDrawItem& item, const Texture* tex, int shape, bool textured,
                               const Box& box) {
    // A quad may join an earlier batch of its kind when no quad drawn after that batch shares a
    // pixel with it: every pixel still sees its quads in the draw list's order, in fewer draws.
    const auto Fits = [&](const Batch& b) {
        return b.texture == tex && b.textured == textured && b.clipped == item.clipped && b.shape == shape &&
               (!item.clipped || SameClip(b.clip, item.clip));
    };
    const auto Overlap = [&](const Box& o) {
        return box.min.x < o.max.x && o.min.x < box.max.x && box.min.y < o.max.y && o.min.y < box.max.y;
    };
    static constexpr size_t kLookBack = 256;  // quads looked at, at most
    size_t looked = 0;
    for (size_t b = batches_.size(); b-- > 0;) {
        if (Fits(batches_[b])) {
            ++batches_[b].quads;
            return b;
        }
        // Batch b's quads were all added since it began.
        bool blocked = false;
        for (size_t k = batches_[b].firstQuad; k < quadBatch_.size() && !blocked; ++k)
            blocked = ++looked > kLookBack || (quadBatch_[k] == b && Overlap(quadBox_[k]));
        if (blocked) break;
    }
    // firstQuad is where the batch began among the added quads until Build puts them in order.
    batches_.push_back({tex, item.clipped, item.clip, shape, textured, quadBatch_.size(), 1});
    return batches_.size() - 1;
}

void GlUiRenderer::AddImage(const UiDrawItem& item, TextSystem* text) {
    const Texture* sprite = item.sprite && item.sprite->texture ? item.sprite->texture.get() : nullptr;
    const Texture* tex = sprite;
    UiRect r = item.rect;
    if (r.width <= 0 || r.height <= 0) return;
    const float radius = std::min(item.cornerRadius, std::min(r.width, r.height) * 0.5f);
    // Texture rows run from the top: the top edge samples v = 0.
    Quad whole{r.min(), r.max(), {0, 1}, {1, 0}};
    std::optional<glm::vec2> white;
    if (!sprite && text && text->ready()) {
        // Plain colour from the glyph page's white block: panels and labels share one texture.
        white = text->atlas().WhiteUv();
        tex = text->atlas().page(0).get();
    }
    if (item.preserveAspect && sprite && item.imageType != ImageType::Sliced && sprite->width > 0 &&
        sprite->height > 0) {
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        glm::vec2 size = r.size();
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        glm::vec2 c = r.center();
        whole.min = c - size * 0.5f;
        whole.max = c + size * 0.5f;
    }
    if (item.imageType == ImageType::Sliced && sprite) {
        const Sprite& s = *item.sprite;
        const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
        float l = static_cast<float>(s.borderLeft) * item.scale,
              rr = static_cast<float>(s.borderRight) * item.scale;
        float t = static_cast<float>(s.borderTop) * item.scale,
              b = static_cast<float>(s.borderBottom) * item.scale;
        // Borders larger than the rectangle shrink together.
        if (l + rr > r.width) {
            float k = r.width / (l + rr);
            l *= k;
            rr *= k;
        }
        if (t + b > r.height) {
            float k = r.height / (t + b);
            t *= k;
            b *= k;
        }
        const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
        const float us[4] = {0, static_cast<float>(s.borderLeft) / tw,
                             1 - static_cast<float>(s.borderRight) / tw, 1};
        const float vs[4] = {1, 1 - static_cast<float>(s.borderBottom) / th,
                             static_cast<float>(s.borderTop) / th, 0};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                PushQuad(item, tex,
                         {{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}},
                         item.color, radius, 1, {0, 0});
        return;
    }
    // A mirrored sprite samples u from the other side.
    const auto FlipU = [&](Quad& q) {
        if (!item.flipX || !sprite) return;
        q.uvMin.x = 1 - q.uvMin.x;
        q.uvMax.x = 1 - q.uvMax.x;
    };
    if (item.imageType == ImageType::Filled) {
        const float a = std::clamp(item.fillAmount, 0.0f, 1.0f);
        if (a <= 0) return;
        Quad q = whole;
        glm::vec2 size = whole.max - whole.min;
        switch (item.fillMethod) {
            case FillMethod::Horizontal:
                if (item.fillOrigin == 1) {
                    q.min.x = whole.max.x - size.x * a;
                    q.uvMin.x = 1 - a;
                } else {
                    q.max.x = whole.min.x + size.x * a;
                    q.uvMax.x = a;
                }
                break;
            case FillMethod::Vertical:
                if (item.fillOrigin == 1) {
                    q.min.y = whole.max.y - size.y * a;
                    q.uvMin.y = a;  // v runs 1 (bottom) .. 0 (top)
                } else {
                    q.max.y = whole.min.y + size.y * a;
                    q.uvMax.y = 1 - a;
                }
                break;
            case FillMethod::Radial360: {
                static constexpr float kStart[4] = {-1.5707963f, 0.0f, 1.5707963f, 3.1415927f};
                float start = kStart[std::clamp(item.fillOrigin, 0, 3)];
                if (white) q.uvMin = q.uvMax = *white;
                FlipU(q);
                PushQuad(item, tex, q, item.color, radius, a, {start, item.fillClockwise ? -1.0f : 1.0f},
                         sprite != nullptr);
                return;
            }
        }
        if (white) q.uvMin = q.uvMax = *white;
        FlipU(q);
        PushPanel(item, tex, q, radius, sprite != nullptr);
        return;
    }
    if (white) whole.uvMin = whole.uvMax = *white;
    FlipU(whole);
    PushPanel(item, tex, whole, radius, sprite != nullptr);
}

void GlUiRenderer::PushPanel(const UiDrawItem& item, const Texture* tex, const Quad& q, float radius,
                             bool textured) {
    // A rounded panel of one colour is shaded by its corners only: between them, one pixel in from
    // the rectangle's edges, the shape's coverage is exactly 1 and the colour-only program draws the
    // same pixels. The pieces share their edges, so each pixel is drawn once.
    const UiRect& r = item.rect;
    const float x0 = std::max(q.min.x, r.xMin() + radius), x1 = std::min(q.max.x, r.xMax() - radius);
    const float y0 = std::max(q.min.y, r.yMin() + 1), y1 = std::min(q.max.y, r.yMax() - 1);
    if (textured || item.bottomColor || radius < 2 || item.rotation != 0 || x1 - x0 < 8 || y1 - y0 < 8) {
        PushQuad(item, tex, q, item.color, radius, 1, {0, 0}, textured);
        return;
    }
    const auto Piece = [&](float ax, float ay, float bx, float by, float pieceRadius) {
        if (bx > ax && by > ay)
            PushQuad(item, tex, {{ax, ay}, {bx, by}, q.uvMin, q.uvMax}, item.color, pieceRadius, 1, {0, 0},
                     false);
    };
    Piece(q.min.x, q.min.y, x0, q.max.y, radius);
    Piece(x1, q.min.y, q.max.x, q.max.y, radius);
    Piece(x0, q.min.y, x1, y0, radius);
    Piece(x0, y1, x1, q.max.y, radius);
    Piece(x0, y0, x1, y1, 0);
}

bool GlUiRenderer::CachedText::Matches(const UiDrawItem& item, uint32_t atlasGeneration) const {
    return generation == atlasGeneration && fontSize == item.fontSize && rect == item.rect &&
           alignment == item.alignment && wrap == item.wrap && lineSpacing == item.lineSpacing &&
           color == item.color && textAlpha == item.textAlpha && font == (item.font ? *item.font : "") &&
           std::equal(runs.begin(), runs.end(), item.runs.begin(), item.runs.end());
}

const std::vector<GlyphQuad>& GlUiRenderer::LaidOut(const UiDrawItem& item, TextSystem& text) {
    // Most texts stay as they are from frame to frame: laying one out again would cost a few
    // allocations per word.
    const uint32_t generation = text.atlasGeneration();
    for (CachedText& c : texts_)
        if (c.Matches(item, generation)) {
            c.lastUsed = frame_;
            return c.quads;
        }
    TextBlockDesc d;
    d.runs = item.runs;
    d.fontSize = item.fontSize;
    d.rect = item.rect;
    d.alignment = item.alignment;
    d.wrap = item.wrap;
    d.lineSpacing = item.lineSpacing;
    if (item.font) d.font = *item.font;
    d.color = item.color;
    d.textAlpha = item.textAlpha;
    text.Layout(d, layout_);
    // Laid out again, the atlas may have been refilled: the entry then names the new generation.
    // A full cache overwrites its oldest entry in place, keeping that entry's buffers.
    CachedText& c =
        texts_.size() < kCachedTexts
            ? texts_.emplace_back()
            : *std::min_element(texts_.begin(), texts_.end(), [](const CachedText& a, const CachedText& b) {
                  return a.lastUsed < b.lastUsed;
              });
    c.runs.assign(item.runs.begin(), item.runs.end());
    c.fontSize = item.fontSize;
    c.rect = item.rect;
    c.alignment = item.alignment;
    c.wrap = item.wrap;
    c.lineSpacing = item.lineSpacing;
    c.font = item.font ? *item.font : "";
    c.color = item.color;
    c.textAlpha = item.textAlpha;
    c.generation = text.atlasGeneration();
    c.lastUsed = frame_;
    c.quads = layout_.quads;
    return c.quads;
}

void GlUiRenderer::AddText(const UiDrawItem& item, TextSystem& text) {
    if (item.runs.empty() || item.fontSize <= 0) return;
    const std::vector<GlyphQuad>& quads = LaidOut(item, text);
    FontAtlas& atlas = text.atlas();
    for (const GlyphQuad& g : quads) {
        const Texture* page = atlas.page(g.page).get();
        PushQuad(item, page, {g.min, g.max, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}}, g.color, 0, 1,
                 {0, 0});
    }
}

void GlUiRenderer::Build(std::span<const UiDrawItem> items, TextSystem* text) {
    ++frame_;
    for (int pass = 0; pass < 2; ++pass) {
        verts_.clear();
        batches_.clear();
        quadBatch_.clear();
        quadBox_.clear();
        const uint32_t generation = text ? text->atlasGeneration() : 0;
        for (const UiDrawItem& item : items) {
            if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
            if (item.kind == UiDrawKind::Image)
                AddImage(item, text);
            else if (text && text->ready())
                AddText(item, *text);
        }
        // A refilled atlas moved glyphs laid out earlier in this frame.
        if (!text || generation == text->atlasGeneration()) break;
    }
    // The quads of each batch together, in the order they were added.
    size_t at = 0;
    for (Batch& b : batches_) {
        b.firstQuad = at;
        at += b.quads;
        b.quads = 0;
    }
    ordered_.resize(verts_.size());
    for (size_t q = 0; q < quadBatch_.size(); ++q) {
        Batch& b = batches_[quadBatch_[q]];
        std::copy_n(verts_.begin() + static_cast<std::ptrdiff_t>(q * 4), 4,
                    ordered_.begin() + static_cast<std::ptrdiff_t>((b.firstQuad + b.quads++) * 4));
    }
    verts_.swap(ordered_);
}

bool GlUiRenderer::EnsureProgram() {
    if (vao_) return true;
    if (tried_) return false;
    tried_ = true;
    std::string why;
    const char* defines[3] = {"", "#define ROUNDED\n", "#define RADIAL\n"};
    for (size_t i = 0; i < shaders_.size(); ++i)
        if (!shaders_[i].Build(
                "ui", kUiVs,
                std::string(i < 3 ? "#define TEXTURED\n" : "") + defines[i < 3 ? i : i - 3] + kUiFs, &why)) {
            Log::Error(why);
            return false;
        }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    VertexAttrib(0, 2, GL_FLOAT, false, stride, offsetof(Vertex, pos));
    VertexAttrib(1, 2, GL_FLOAT, false, stride, offsetof(Vertex, uv));
    VertexAttrib(2, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(Vertex, color));
    VertexAttrib(3, 2, GL_FLOAT, false, stride, offsetof(Vertex, local));
    VertexAttrib(4, 4, GL_FLOAT, false, stride, offsetof(Vertex, shape));
    VertexAttrib(5, 2, GL_FLOAT, false, stride, offsetof(Vertex, fill));
    glBindVertexArray(0);
    return true;
}

void GlUiRenderer::Draw(std::span<const UiDrawItem> items, GlResources& res, TextSystem* text, int width,
                        int height) {
    drawCalls_ = 0;
    Build(items, text);
    if (verts_.empty() || !EnsureProgram()) return;
    if (text) {
        FontAtlas& atlas = text->atlas();
        for (int i = 0; i < atlas.pageCount(); ++i) {
            res.TextureRows(*atlas.page(i), atlas.dirtyMin(i), atlas.dirtyMax(i));
            atlas.MarkUploaded(i);
        }
    }
    const size_t quads = verts_.size() / 4;
    glBindVertexArray(vao_);
    EnsureQuadIndices(ibo_, quads, indexCapacity_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(),
                 GL_STREAM_DRAW);

    for (GlShader& shader : shaders_) {
        shader.Use();
        glUniform2f(shader.Loc("uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(shader.Loc("uTex"), 0);
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    EnableAlphaBlend();
    glActiveTexture(GL_TEXTURE0);
    size_t program = shaders_.size() - 1;  // the one last in use
    if (!warmed_) {
        // The driver builds a program's variant when first drawn with: the colour-only ones
        // come now, in the first UI frame, not when a scene first shows such a panel.
        warmed_ = true;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        for (size_t i = 3; i < shaders_.size(); ++i) {
            shaders_[i].Use();
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        }
    }
    for (const Batch& b : batches_) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                      static_cast<GLsizei>(std::ceil(b.clip.width)),
                      static_cast<GLsizei>(std::ceil(b.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const size_t want = static_cast<size_t>(b.shape) + (b.textured ? 0 : 3);
        if (want != program) shaders_[program = want].Use();
        if (b.textured) glBindTexture(GL_TEXTURE_2D, res.Texture(b.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstQuad * 6 * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine
