#pragma once
// Forward rendering of one RenderFrame: sky gradient and stars (or a clear colour), opaque meshes
// lit by one directional light plus ambient with fog, transparent meshes back to front, additive
// billboard particles, world texts and debug lines. Programs are compiled on first need, so a
// scene without particles or text never pays for theirs.
//   GlSceneRenderer scene;
//   scene.Draw(frame, worldTexts, resources, text, seconds);
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/gl_resources.h"
#include "engine/backend/sdl/gl_shader.h"
#include "engine/backend/sdl/text_system.h"
#include "engine/render/render_queue.h"

namespace engine {

class WorldText;

class GlSceneRenderer {
public:
    GlSceneRenderer() = default;
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    // Draws into the bound framebuffer (already sized to frame.width x frame.height).
    void Draw(const RenderFrame& frame, const std::vector<WorldText*>& texts, GlResources& res,
              TextSystem* text, double seconds);
    // Counters of the last Draw, for benchmarks and tests.
    struct Stats {
        int drawCalls = 0;
        int meshes = 0;
        int culled = 0;  // meshes that could not show (outside the view, alpha 0), not drawn
        int particles = 0;
        int glyphs = 0;
    };
    const Stats& stats() const { return stats_; }
    // Hands the opaque meshes to the driver before the sky, blended meshes and the rest are sent:
    // a software rasterizer then shades them on its threads while this one goes on.
    void SetFlushAfterOpaque(bool on) { flushAfterOpaque_ = on; }

private:
    struct MeshProgram {
        GlShader shader;
        bool tried = false;
        uint64_t frameSet = 0;   // the frame whose camera, light and fog it holds
        uint8_t kindsDrawn = 0;  // bits of blended x alpha-only texture drawn with it so far
        GLint model = -1, viewProj = -1, normalMat = -1, color = -1, emission = -1, lightDir = -1,
              lightColor = -1, ambient = -1, camPos = -1, fogColor = -1, fogParams = -1;
    };
    bool Ensure(GlShader& s, const char* name, const char* vs, const char* fs);
    // The mesh program for one kind of draw, built on first need; null when it does not build.
    MeshProgram* MeshVariant(bool textured, bool lit, int fog);
    void UseMeshVariant(const RenderFrame& f, MeshProgram& p);
    // True when the sky is to be drawn (after the opaque meshes) instead of a clear colour.
    bool Clear(const RenderFrame& f);
    void DrawSky(const RenderFrame& f);
    void DrawStars(const RenderFrame& f, double seconds);
    void DrawMeshes(const RenderFrame& f, const std::vector<MeshDraw>& draws, GlResources& res, bool blended);
    // False when the mesh's bounding sphere lies wholly outside the camera's view.
    bool InView(const MeshDraw& d, const GlResources::MeshBuffers& mb) const;
    void DrawParticles(const RenderFrame& f, GlResources& res);
    void DrawWorldTexts(const RenderFrame& f, const std::vector<WorldText*>& texts, GlResources& res,
                        TextSystem& text);
    void DrawDebugLines(const RenderFrame& f);
    void EnsureQuadIndices(size_t quads);
    void StreamSprites(size_t quadCount);

    std::array<MeshProgram, 12> meshes_;
    std::array<glm::vec4, 6> frustum_{};  // planes of this frame's view, inside where >= 0
    uint64_t frameCount_ = 0;
    GlShader sky_, stars_, sprite_, dot_, lines_;
    std::vector<std::string> failed_;  // programs that would not build (reported once)
    GLuint emptyVao_ = 0;
    GLuint starVao_ = 0, starVbo_ = 0;
    int starCount_ = 0;
    float starDensity_ = -1;
    GLuint spriteVao_ = 0, spriteVbo_ = 0, quadIbo_ = 0;
    size_t quadIndexCapacity_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0;
    struct SpriteVertex {
        float pos[3];
        float uv[2];
        uint8_t color[4];
    };
    std::vector<SpriteVertex> spriteVerts_;
    struct SpriteBatch {
        const Texture* texture = nullptr;  // particles
        int page = 0;                      // world texts: the glyph page
        size_t firstQuad = 0, quads = 0;
    };
    std::vector<SpriteBatch> spriteBatches_;  // kept between frames so drawing allocates nothing
    TextLayout layout_;
    Stats stats_;
    bool flushAfterOpaque_ = false;
};

}  // namespace engine
