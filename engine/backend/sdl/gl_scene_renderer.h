#pragma once
// Forward rendering of one RenderFrame: sky gradient and stars (or a clear colour), opaque meshes
// lit by one directional light plus ambient with fog, transparent meshes back to front, additive
// billboard particles, world texts and debug lines. Programs are compiled on first need, so a
// scene without particles or text never pays for theirs.
//   GlSceneRenderer scene;
//   scene.Draw(frame, worldTexts, resources, text, seconds);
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
        int particles = 0;
        int glyphs = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct MeshProgram {
        GlShader shader;
        GLint model, viewProj, normalMat, color, emission, unlit, hasTex, lightDir, lightColor, ambient,
            camPos, fogMode, fogColor, fogParams;
    };
    bool Ensure(GlShader& s, const char* name, const char* vs, const char* fs);
    bool EnsureMesh();
    void Clear(const RenderFrame& f, double seconds);
    void DrawSky(const RenderFrame& f);
    void DrawStars(const RenderFrame& f, double seconds);
    void DrawMeshes(const RenderFrame& f, const std::vector<MeshDraw>& draws, GlResources& res);
    void DrawParticles(const RenderFrame& f, GlResources& res);
    void DrawWorldTexts(const RenderFrame& f, const std::vector<WorldText*>& texts, GlResources& res,
                        TextSystem& text);
    void DrawDebugLines(const RenderFrame& f);
    void EnsureQuadIndices(size_t quads);
    void StreamSprites(size_t quadCount);

    MeshProgram mesh_;
    bool meshTried_ = false;
    GlShader sky_, stars_, sprite_, lines_;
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
    TextLayout layout_;
    Stats stats_;
};

}  // namespace engine
