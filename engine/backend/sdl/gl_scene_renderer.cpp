/*
 * Turns a collected frame into GL draws in a fixed order: clear, opaque meshes, sky and stars
 * where no mesh was drawn, then blended meshes, particles, world texts and debug lines, tested
 * against the depth the opaque meshes left. Draw first advances a frame counter, by which each
 * mesh program knows whether its per-frame uniforms are set, and works out the planes used for
 * culling. Programs and buffers are made on first use, and a pass whose program fails is skipped.
 * Particles and texts share one vertex list and one streamed buffer, so each is drawn before the
 * other refills it.
 */
#include "engine/backend/sdl/gl_scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/world_text.h"

namespace engine {

using namespace gl;

namespace {

// The world position goes on to the fragment stage for lighting and fog. Normals have a matrix of
// their own, of which only the upper 3x3 part is read, so that uneven scaling does not tilt them
// off the surface.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uNormalMat) * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

// Compiled once per combination of TEXTURED, LIT and FOG (0 none, 1 linear, 2 exponential): a
// software rasterizer runs both sides of a branch for every pixel, so what a draw does not use
// is left out rather than skipped.
const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // start, end, density
out vec4 oColor;
void main() {
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
    vec3 rgb = base.rgb;
    // Lighting and fog share one square root of the distance to the eye.
    vec3 toEye = uCamPos - vWorld;
    float eye2 = dot(toEye, toEye);
    float invEye = inversesqrt(eye2);
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    vec3 v = toEye * invEye;
    vec3 h = normalize(l + v);
    // The 40th power by squaring: a general pow is a logarithm and an exponential per pixel.
    float s = max(dot(n, h), 0.0);
    float s2 = s * s;
    float s4 = s2 * s2;
    float s8 = s4 * s4;
    float s32 = s8 * s8;
    s32 *= s32;
    float specular = diffuse > 0.0 ? s32 * s8 * 0.3 : 0.0;
    // A soft rim keeps silhouettes readable against a dark sky.
    float r = 1.0 - max(dot(n, v), 0.0);
    float rim = r * r * r * 0.15;
    rgb = rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular + rgb * rim * uAmbient;
#endif
#if FOG == 1
    float d = eye2 * invEye;
    rgb = mix(rgb, uFogColor, clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0));
#elif FOG == 2
    rgb = mix(rgb, uFogColor, 1.0 - exp(-uFogParams.z * eye2 * invEye));
#endif
    oColor = vec4(rgb + uEmission, base.a);
}
)";

// One triangle covers the screen without a vertex buffer: vertex ids 0, 1 and 2 give the corners
// (-1, -1), (3, -1) and (-1, 3). vRay must stay unnormalized here, since only the undivided ray
// interpolates correctly; the fragment stage normalizes it.
const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec2 vNdc;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // Before the divide the far point is linear across the screen, so is this ray.
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz - uCamPos * far.w;
    // On the far plane: drawn after the opaque meshes, it fills only what they left uncovered.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The blend follows the height of the view ray: straight up is all uTop, y = 0.25 is half and
// half, and the horizon has about 21 percent of uTop. An orthographic view has parallel rays, so
// there the height on the screen decides. The noise stays within half an 8-bit step either way.
const char* kSkyFs = R"(
in vec2 vNdc;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform int uOrtho;
out vec4 oColor;
void main() {
    float t = uOrtho == 1 ? vNdc.y * 0.5 + 0.5 : smoothstep(-0.35, 0.85, normalize(vRay).y);
    // Interleaved gradient noise hides the banding of 8-bit gradients.
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    oColor = vec4(mix(uBottom, uTop, t) + (n - 0.5) / 255.0, 1.0);
}
)";

// Only the rotation of the view is applied, so stars do not shift as the camera moves. The sky
// colour behind a star is worked out with the same smoothstep limits as in kSkyFs; change both
// together. Stars are full at a luminance up to 0.2, half at 0.375 and gone from 0.55. At a point
// scale of 1.6, a brightness of 0.25 gives a point of 1.82 pixels and 1.0 one of 5.12.
const char* kStarsVs = R"(
layout(location = 0) in vec4 aStar;  // direction, brightness
uniform mat4 uViewRot;
uniform mat4 uProj;
uniform float uDist;
uniform float uTime;
uniform float uPointScale;
uniform vec3 uTop;
uniform vec3 uBottom;
out float vBright;
void main() {
    vec3 v = mat3(uViewRot) * aStar.xyz;
    gl_Position = uProj * vec4(v * uDist, 1.0);
    gl_Position.z = gl_Position.w;  // behind everything, like the sky
    float twinkle = 0.75 + 0.25 * sin(uTime * (1.0 + fract(aStar.w * 17.0) * 3.0) + aStar.w * 100.0);
    // Stars show where the sky is dark.
    vec3 sky = mix(uBottom, uTop, smoothstep(-0.35, 0.85, aStar.y));
    float lum = dot(sky, vec3(0.3, 0.59, 0.11));
    vBright = aStar.w * twinkle * (1.0 - smoothstep(0.2, 0.55, lum));
    gl_PointSize = uPointScale * (1.0 + 2.2 * aStar.w * aStar.w);
}
)";

// Brightness falls to 0 at the rim of the inscribed circle and is clamped in the corners, so the
// square point looks round. The falloff is multiplied into the colour because DrawStars blends
// with GL_ONE, GL_ONE and ignores alpha as a weight.
const char* kStarsFs = R"(
in float vBright;
out vec4 oColor;
void main() {
    vec2 c = gl_PointCoord * 2.0 - 1.0;
    float a = clamp(1.0 - dot(c, c), 0.0, 1.0);
    oColor = vec4(vec3(1.0, 0.96, 0.88) * vBright * a, 1.0);
}
)";

// Corners arrive in world space, already transformed on the CPU, so quads from different emitters
// or texts can share one draw.
const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Textured, or with DOT a soft round dot (built as two programs: see kMeshFs).
const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec4 c = vColor;
#ifdef DOT
    vec2 p = vUv * 2.0 - 1.0;
    float a = clamp(1.0 - dot(p, p), 0.0, 1.0);
    c.a *= a * a;
#else
    c *= texture(uTex, vUv);
#endif
    oColor = c;
}
)";

// Line ends are in world space too; one matrix serves the whole list.
const char* kLinesVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kLinesFs = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Colours brighter than 1 are cut to 255 here, so particles, texts and lines cannot carry values
// beyond that range in their vertices.
uint8_t ToByte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

// Deterministic star field: directions on the sphere, mostly faint.
std::vector<float> MakeStars(int count) {
    std::vector<float> out;
    out.reserve(static_cast<size_t>(count) * 4);
    // A fixed seed gives the same sky on every run. It must not be 0, a state that these shifts
    // and xors would never leave.
    uint32_t s = 0x9E3779B9u;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
        return static_cast<float>(s & 0xFFFFFF) / static_cast<float>(0x1000000);
    };
    for (int i = 0; i < count; ++i) {
        // An even height and an even angle spread points evenly over a sphere; two even angles
        // would crowd them at the poles. The max guards the root against a slightly negative value
        // from rounding.
        float z = next() * 2 - 1, a = next() * 6.2831853f, r = std::sqrt(std::max(0.0f, 1 - z * z));
        float b = next();
        // The height goes into y, the axis the sky gradient uses. Cubing favours faint stars: b =
        // 0.5 gives 0.25 + 0.75 * 0.125 = 0.34, so about half the stars are fainter than that.
        out.insert(out.end(), {r * std::cos(a), z, r * std::sin(a), 0.25f + 0.75f * b * b * b});
    }
    return out;
}

}  // namespace

// Names still 0 were never made, as each pass creates its own on first use. The GL context must
// still be current.
GlSceneRenderer::~GlSceneRenderer() {
    GLuint vaos[] = {emptyVao_, starVao_, spriteVao_, lineVao_};
    GLuint bufs[] = {starVbo_, spriteVbo_, quadIbo_, lineVbo_};
    for (GLuint v : vaos)
        if (v) glDeleteVertexArrays(1, &v);
    for (GLuint b : bufs)
        if (b) glDeleteBuffers(1, &b);
}

// Builds a program the first time it is needed. A failure is logged once and its name kept, so
// later frames get false at once instead of compiling and logging again.
bool GlSceneRenderer::Ensure(GlShader& s, const char* name, const char* vs, const char* fs) {
    if (s.valid()) return true;
    if (std::find(failed_.begin(), failed_.end(), name) != failed_.end()) return false;
    std::string why;
    if (s.Build(name, vs, fs, &why)) return true;
    Log::Error(why);
    failed_.push_back(name);
    return false;
}

GlSceneRenderer::MeshProgram* GlSceneRenderer::MeshVariant(bool textured, bool lit, int fog) {
    // Packs the three choices into an index from 0 to 11: textured, lit and exponential fog is 1 +
    // 2 + 8 = 11.
    const size_t i = (textured ? 1u : 0u) + (lit ? 2u : 0u) + static_cast<size_t>(std::clamp(fog, 0, 2)) * 4u;
    MeshProgram& p = meshes_[i];
    if (p.shader.valid()) return &p;
    if (p.tried) return nullptr;
    // Set before the build, so a failed variant counts as tried too; from then on it yields null
    // and DrawMeshes passes over its draws.
    p.tried = true;
    // The defines have to precede the source that tests them. FOG is defined in every variant
    // because the shader compares its value.
    std::string fs = std::string(textured ? "#define TEXTURED\n" : "") + (lit ? "#define LIT\n" : "") +
                     "#define FOG " + std::to_string(std::clamp(fog, 0, 2)) + "\n" + kMeshFs;
    if (!Ensure(p.shader, "mesh", kMeshVs, fs.c_str())) return nullptr;
    GlShader& s = p.shader;
    // Not every variant uses all of these. GL reports -1 for a uniform that a program lacks and
    // ignores values set at -1, so UseMeshVariant can set them all without asking which variant it
    // has.
    p.model = s.Loc("uModel");
    p.viewProj = s.Loc("uViewProj");
    p.normalMat = s.Loc("uNormalMat");
    p.color = s.Loc("uColor");
    p.emission = s.Loc("uEmission");
    p.lightDir = s.Loc("uLightDir");
    p.lightColor = s.Loc("uLightColor");
    p.ambient = s.Loc("uAmbient");
    p.camPos = s.Loc("uCamPos");
    p.fogColor = s.Loc("uFogColor");
    p.fogParams = s.Loc("uFogParams");
    s.Use();
    // Uniform values stay with the program, so the texture unit is set just once; it matches the
    // GL_TEXTURE0 that DrawMeshes selects.
    glUniform1i(s.Loc("uTex"), 0);
    return &p;
}

void GlSceneRenderer::UseMeshVariant(const RenderFrame& f, MeshProgram& p) {
    p.shader.Use();
    // Camera, light and fog are the same for the whole frame and stay in the program, so switching
    // back to a variant within the frame costs only the Use().
    if (p.frameSet == frameCount_) return;
    p.frameSet = frameCount_;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(f.camera.viewProjection));
    // Only the first light counts, and only if it is directional. Otherwise the light is black,
    // which cancels the diffuse and specular terms and leaves ambient, rim and emission.
    glm::vec3 lightDir(0, -1, 0), lightColor(0);
    if (!f.lights.empty() && f.lights[0].type == LightType::Directional) {
        lightDir = glm::normalize(f.lights[0].direction);
        lightColor = f.lights[0].color;
    }
    glUniform3fv(p.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(f.ambient));
    glUniform3fv(p.camPos, 1, glm::value_ptr(f.camera.position));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(f.fog.color));
    glUniform3f(p.fogParams, f.fog.start, f.fog.end, f.fog.density);
}

// Returns true when the colour buffer was left as it was and DrawSky has to fill it after the
// opaque meshes. If the sky program cannot be built, the screen is cleared to the sky's bottom
// colour instead; without a camera it is black.
bool GlSceneRenderer::Clear(const RenderFrame& f) {
    // glClear obeys the depth mask: with writes off, the depth of the last frame would remain.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    if (f.hasCamera && f.camera.clearMode == CameraClear::SolidColor) {
        const glm::vec4& c = f.camera.clearColor;
        glClearColor(c.r, c.g, c.b, 1);
    }
    const bool sky = f.hasCamera && f.camera.clearMode == CameraClear::Sky;
    const bool skyLater = sky && Ensure(sky_, "sky", kSkyVs, kSkyFs);
    if (sky && !skyLater) glClearColor(f.sky.bottom.r, f.sky.bottom.g, f.sky.bottom.b, 1);
    // The sky covers every pixel the opaque meshes leave: clearing colour first would only be
    // overwritten.
    glClear(skyLater ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return skyLater;
}

void GlSceneRenderer::DrawSky(const RenderFrame& f) {
    // Core profile GL refuses to draw without a vertex array bound, even when the shader reads no
    // attributes.
    if (!emptyVao_) glGenVertexArrays(1, &emptyVao_);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at depth 1.0, exactly the cleared value, so GL_LESS would reject all of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_.Use();
    glm::mat4 inv = glm::inverse(f.camera.viewProjection);
    glUniformMatrix4fv(sky_.Loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_.Loc("uCamPos"), 1, glm::value_ptr(f.camera.position));
    glUniform3fv(sky_.Loc("uTop"), 1, glm::value_ptr(f.sky.top));
    glUniform3fv(sky_.Loc("uBottom"), 1, glm::value_ptr(f.sky.bottom));
    glUniform1i(sky_.Loc("uOrtho"), f.camera.orthographic ? 1 : 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Sets no depth state of its own: it relies on the depth test and GL_LEQUAL left by DrawSky and so
// has to follow it.
void GlSceneRenderer::DrawStars(const RenderFrame& f, double seconds) {
    if (!Ensure(stars_, "stars", kStarsVs, kStarsFs)) return;
    // The buffer is made again only when the density changes; twinkling and rotation happen in the
    // shader.
    if (starDensity_ != f.sky.starDensity) {
        starDensity_ = f.sky.starDensity;
        // A density of 1 gives 1600 stars and 0.5 gives 800; the cap of 20000 is reached at 12.5.
        // A negative density gives none.
        starCount_ = std::clamp(static_cast<int>(1600 * std::max(0.0f, starDensity_)), 0, 20000);
        std::vector<float> data = MakeStars(starCount_);
        if (!starVao_) {
            glGenVertexArrays(1, &starVao_);
            glGenBuffers(1, &starVbo_);
        }
        glBindVertexArray(starVao_);
        glBindBuffer(GL_ARRAY_BUFFER, starVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        VertexAttrib(0, 4, GL_FLOAT, false, 4 * sizeof(float), 0);
        glBindVertexArray(0);
    }
    if (starCount_ == 0) return;
    // GL ES takes the point size from the shader without this switch; desktop GL needs it.
    if (!IsGles()) glEnable(GL_PROGRAM_POINT_SIZE);
    glEnable(GL_BLEND);
    // Adding light gives the same result in any order, so stars need no sorting.
    glBlendFunc(GL_ONE, GL_ONE);
    stars_.Use();
    // Going through a 3x3 matrix drops the camera's translation.
    glm::mat4 rot = glm::mat4(glm::mat3(f.camera.view));
    glUniformMatrix4fv(stars_.Loc("uViewRot"), 1, GL_FALSE, glm::value_ptr(rot));
    glUniformMatrix4fv(stars_.Loc("uProj"), 1, GL_FALSE, glm::value_ptr(f.camera.projection));
    // Keeps the stars between the clip planes: near 0.1 and far 1000 give 0.4, while near 1 and
    // far 2 would give 4, beyond the far plane, and take the midpoint 1.5.
    glUniform1f(stars_.Loc("uDist"),
                std::min(f.camera.nearClip * 4.0f, (f.camera.nearClip + f.camera.farClip) * 0.5f));
    glUniform1f(stars_.Loc("uTime"), static_cast<float>(seconds));
    // Points grow with the picture above 720 rows: 1440 rows give 2 * 1.6 = 3.2. Smaller pictures
    // stay at 1.6, so stars do not shrink away.
    glUniform1f(stars_.Loc("uPointScale"), std::max(1.0f, static_cast<float>(f.height) / 720.0f) * 1.6f);
    glUniform3fv(stars_.Loc("uTop"), 1, glm::value_ptr(f.sky.top));
    glUniform3fv(stars_.Loc("uBottom"), 1, glm::value_ptr(f.sky.bottom));
    glBindVertexArray(starVao_);
    glDrawArrays(GL_POINTS, 0, starCount_);
    ++stats_.drawCalls;
    glDisable(GL_BLEND);
}

// Draws the list in the order given, which matters for blended meshes. The caller sets blending,
// depth writes and culling beforehand; `blended` only takes part in telling the kinds of draw
// apart.
void GlSceneRenderer::DrawMeshes(const RenderFrame& f, const std::vector<MeshDraw>& draws, GlResources& res,
                                 bool blended) {
    if (draws.empty()) return;
    // The numbers match the FOG values that the fragment shader tests.
    const int fog = f.fog.enabled ? (f.fog.mode == FogMode::Linear ? 1 : 2) : 0;
    glActiveTexture(GL_TEXTURE0);
    // 0 stands for an unknown binding, so the first textured draw always binds.
    GLuint boundTex = 0;
    MeshProgram* current = nullptr;
    for (const MeshDraw& d : draws) {
        MeshProgram* p = MeshVariant(d.texture != nullptr, !d.unlit, fog);
        if (!p) continue;
        GlResources::MeshBuffers* mb = res.Mesh(*d.mesh);
        if (!mb) continue;
        // A software rasterizer transforms, clips and bins every triangle sent, seen or not. What
        // cannot show is skipped: outside the view, or blended at alpha 0 (a ring not yet faded
        // in), which leaves every pixel as it was. The driver builds a variant of a program for
        // each blending and texture format on first use: a new mesh, or a new such kind for its
        // program, is still drawn once, so that happens while the scene loads as it always did.
        // A skipped mesh's texture is kept on the GPU, so it is not painted again when it shows.
        const uint8_t kind =
            static_cast<uint8_t>(1u << ((blended ? 2 : 0) + (d.texture && d.texture->alphaOnly ? 1 : 0)));
        // Each kind is one bit: opaque with an RGBA texture or none is 1, opaque alpha-only 2,
        // blended 4, blended alpha-only 8. Skipping takes both marks, on the mesh and on the
        // program, so either one being new forces a draw.
        if (mb->drawn && (p->kindsDrawn & kind) && (d.color.a <= 0 || !InView(d, *mb))) {
            if (d.texture) {
                res.Texture(d.texture);
                boundTex = 0;  // an upload binds
            }
            ++stats_.culled;
            continue;
        }
        mb->drawn = true;
        p->kindsDrawn |= kind;
        if (p != current) UseMeshVariant(f, *(current = p));
        glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(d.world));
        // Normals need the inverse transpose: a mesh stretched by 2 along x has its normals scaled
        // by 0.5 there and they stay perpendicular to the surface. The shader restores their
        // length.
        glm::mat4 nm = glm::mat4(glm::inverseTranspose(glm::mat3(d.world)));
        glUniformMatrix4fv(p->normalMat, 1, GL_FALSE, glm::value_ptr(nm));
        glUniform4fv(p->color, 1, glm::value_ptr(d.color));
        glUniform3fv(p->emission, 1, glm::value_ptr(d.emission));
        if (d.texture) {
            // An upload inside Texture binds the same name it returns, so the comparison with
            // boundTex still holds afterwards.
            GLuint t = res.Texture(d.texture);
            if (t != boundTex) glBindTexture(GL_TEXTURE_2D, boundTex = t);
        }
        glBindVertexArray(mb->vao);
        glDrawElements(GL_TRIANGLES, mb->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.meshes;
    }
    glBindVertexArray(0);
}

// Tests the mesh's bounding sphere in world space against the planes that Draw set up for this
// frame. It can keep a mesh that lies just outside near a corner of the view, which costs a draw
// but loses no picture.
bool GlSceneRenderer::InView(const MeshDraw& d, const GlResources::MeshBuffers& mb) const {
    const glm::vec3 c = glm::vec3(d.world * glm::vec4(mb.center, 1));
    // The longest axis decides, so uneven scaling does not make the sphere too small: radius 2
    // under a scale of (1, 3, 1) is tested as 6.
    const float scale = std::max({glm::length(glm::vec3(d.world[0])), glm::length(glm::vec3(d.world[1])),
                                  glm::length(glm::vec3(d.world[2]))});
    const float r = mb.radius * scale;
    // Out only when the whole sphere is behind one plane: with r = 6, a centre 5 behind stays and
    // one 7 behind goes.
    for (const glm::vec4& p : frustum_)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

void GlSceneRenderer::EnsureQuadIndices(size_t quads) {
    if (!quadIbo_) glGenBuffers(1, &quadIbo_);
    // The index buffer binding is recorded in the bound vertex array, so spriteVao_ must exist and
    // be bound first.
    glBindVertexArray(spriteVao_);
    // The qualifier is needed: inside the class, the bare name would find this member instead.
    gl::EnsureQuadIndices(quadIbo_, quads, quadIndexCapacity_);
}

// Uploads spriteVerts_, four vertices a quad, and leaves spriteVao_ bound for the draws that
// follow. quadCount must cover the whole list, as later batches index from the start of the
// buffer.
void GlSceneRenderer::StreamSprites(size_t quadCount) {
    if (!spriteVao_) {
        glGenVertexArrays(1, &spriteVao_);
        glGenBuffers(1, &spriteVbo_);
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        const GLsizei stride = sizeof(SpriteVertex);
        VertexAttrib(0, 3, GL_FLOAT, false, stride, offsetof(SpriteVertex, pos));
        VertexAttrib(1, 2, GL_FLOAT, false, stride, offsetof(SpriteVertex, uv));
        VertexAttrib(2, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(SpriteVertex, color));
    }
    glBindVertexArray(spriteVao_);
    EnsureQuadIndices(quadCount);
    // The array buffer binding is not part of the vertex array, so it has to be set again on each
    // call.
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    // A fresh store each time: the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVerts_.size() * sizeof(SpriteVertex)),
                 spriteVerts_.data(), GL_STREAM_DRAW);
}

void GlSceneRenderer::DrawParticles(const RenderFrame& f, GlResources& res) {
    if (f.particles.empty() || !Ensure(sprite_, "sprite", kSpriteVs, kSpriteFs)) return;
    // The variant's source is put together only while it is still to be built.
    if (!dot_.valid() && !Ensure(dot_, "dot", kSpriteVs, (std::string("#define DOT\n") + kSpriteFs).c_str()))
        return;
    const glm::mat4 invView = glm::inverse(f.camera.view);
    // The first two columns of the inverse view are the camera's right and up in world space;
    // quads built on them face the camera.
    const glm::vec3 right = glm::vec3(invView[0]), up = glm::vec3(invView[1]);
    spriteVerts_.clear();
    std::vector<SpriteBatch>& batches = spriteBatches_;
    batches.clear();
    for (const ParticleBatch& b : f.particles) {
        // Batches count in quads, not vertices, because the shared index buffer has six indices
        // for each quad.
        size_t first = spriteVerts_.size() / 4;
        for (const Particle& p : *b.particles) {
            // Only the centre goes through the emitter's matrix; the size is used as it is, so a
            // scaled emitter spreads its particles without enlarging them.
            glm::vec3 c = glm::vec3(b.toWorld * glm::vec4(p.position, 1));
            float h = p.size * 0.5f;
            uint8_t col[4] = {ToByte(p.color.r), ToByte(p.color.g), ToByte(p.color.b), ToByte(p.color.a)};
            const glm::vec3 corners[4] = {c + (-right - up) * h, c + (right - up) * h, c + (right + up) * h,
                                          c + (-right + up) * h};
            // v is 1 at the lower corners, which puts the first row of the picture at the top.
            const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int k = 0; k < 4; ++k)
                spriteVerts_.push_back({{corners[k].x, corners[k].y, corners[k].z},
                                        {uvs[k][0], uvs[k][1]},
                                        {col[0], col[1], col[2], col[3]}});
        }
        batches.push_back({b.texture, 0, first, spriteVerts_.size() / 4 - first});
    }
    if (spriteVerts_.empty()) return;
    StreamSprites(spriteVerts_.size() / 4);
    // The order matters: sprite_ comes last and is left in use, which is what `used` assumes
    // below.
    for (GlShader* s : {&dot_, &sprite_}) {
        s->Use();
        glUniformMatrix4fv(s->Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.camera.viewProjection));
        glUniform1i(s->Loc("uTex"), 0);
    }
    const GlShader* used = &sprite_;
    glEnable(GL_BLEND);
    // Additive, weighted by alpha: the result does not depend on the order, so particles are not
    // sorted.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by opaque meshes but must not hide one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    for (const SpriteBatch& b : batches) {
        const GlShader* want = b.texture ? &sprite_ : &dot_;
        if (want != used) (used = want)->Use();
        if (b.texture) glBindTexture(GL_TEXTURE_2D, res.Texture(b.texture));
        // The last argument is a byte offset into the index buffer: a batch starting at quad 10
        // begins at 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstQuad * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.particles += static_cast<int>(b.quads);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Lays out each text, moves its glyph quads into world space, sends changed atlas pages and then
// draws one batch for each run of quads on the same page.
void GlSceneRenderer::DrawWorldTexts(const RenderFrame& f, const std::vector<WorldText*>& texts,
                                     GlResources& res, TextSystem& text) {
    if (texts.empty() || !Ensure(sprite_, "sprite", kSpriteVs, kSpriteFs)) return;
    spriteVerts_.clear();
    std::vector<SpriteBatch>& batches = spriteBatches_;
    // Laying out may refill the atlas, which makes the uvs of quads already collected point at
    // other glyphs. The generation number shows this, and everything is then collected once more;
    // there are at most two passes.
    for (int pass = 0; pass < 2; ++pass) {
        const uint32_t generation = text.atlasGeneration();
        spriteVerts_.clear();
        batches.clear();
        for (const WorldText* wt : texts) {
            const auto& runs = wt->runs();
            if (runs.empty()) continue;
            TextBlockDesc d;
            d.runs = runs;
            d.fontSize = static_cast<float>(std::clamp(wt->fontSize, 4, 256));
            d.rect = {0, 0, 0, 0};
            d.alignment = static_cast<TextAnchor>(HorizontalIndex(wt->alignment));  // upper row
            d.wrap = false;
            d.lineSpacing = wt->lineSpacing;
            d.font = wt->font;
            d.color = wt->color;
            d.textAlpha = wt->color.a;
            d.pixelSnap = false;
            text.Layout(d, layout_);
            if (layout_.quads.empty()) continue;
            // The block spans x by alignment around 0 and y from 0 down; move its anchor to 0.
            const int ha = HorizontalIndex(wt->alignment), hn = HorizontalIndex(wt->anchor);
            const int vn = VerticalIndex(wt->anchor);
            const float w = layout_.size.x, h = layout_.size.y;
            // Finds where the anchor lies in the block. Centred text 10 wide spans -5 to 5; with a
            // right anchor ax is 5, and subtracting it moves the text to -10 to 0. A middle anchor
            // on a block 4 high gives ay = -2, so y runs from 2 to -2.
            const float left = ha == 0 ? 0 : ha == 1 ? -w * 0.5f : -w;
            const float ax = hn == 0 ? left : hn == 1 ? left + w * 0.5f : left + w;
            const float ay = vn == 0 ? 0 : vn == 1 ? -h * 0.5f : -h;
            const float lineHeight =
                layout_.lineCount > 0 ? h / static_cast<float>(layout_.lineCount) : d.fontSize;
            const float s = wt->characterSize / std::max(lineHeight, 1.0f);
            const glm::mat4 m = wt->transform()->localToWorldMatrix();
            for (const GlyphQuad& q : layout_.quads) {
                // A batch may run on across texts, since the vertices no longer depend on a text's
                // own matrix.
                if (batches.empty() || batches.back().page != q.page)
                    batches.push_back({nullptr, q.page, spriteVerts_.size() / 4, 0});
                uint8_t col[4] = {ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a)};
                const glm::vec2 pts[4] = {
                    {q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
                // y points up in the world while v grows down the page, so the lower corners take
                // uvMax.y.
                const glm::vec2 uvs[4] = {{q.uvMin.x, q.uvMax.y},
                                          {q.uvMax.x, q.uvMax.y},
                                          {q.uvMax.x, q.uvMin.y},
                                          {q.uvMin.x, q.uvMin.y}};
                for (int k = 0; k < 4; ++k) {
                    glm::vec3 p = glm::vec3(m * glm::vec4((pts[k].x - ax) * s, (pts[k].y - ay) * s, 0, 1));
                    spriteVerts_.push_back(
                        {{p.x, p.y, p.z}, {uvs[k].x, uvs[k].y}, {col[0], col[1], col[2], col[3]}});
                }
                ++batches.back().quads;
            }
        }
        if (generation == text.atlasGeneration()) break;  // else the atlas was refilled: lay out again
    }
    if (spriteVerts_.empty()) return;
    // New glyphs reach the GPU before drawing.
    FontAtlas& atlas = text.atlas();
    // Runs after all layouts, when no more glyphs can be added, and marks a page only once its
    // rows were sent. A page without changed rows is merely stamped as used, which keeps it from
    // being swept.
    for (int i = 0; i < atlas.pageCount(); ++i) {
        res.TextureRows(*atlas.page(i), atlas.dirtyMin(i), atlas.dirtyMax(i));
        atlas.MarkUploaded(i);
    }
    StreamSprites(spriteVerts_.size() / 4);
    sprite_.Use();
    glUniformMatrix4fv(sprite_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.camera.viewProjection));
    glUniform1i(sprite_.Loc("uTex"), 0);
    EnableAlphaBlend();
    glEnable(GL_DEPTH_TEST);
    // A glyph quad is mostly transparent; if it wrote depth, its empty parts would cut holes into
    // texts drawn behind it later.
    glDepthMask(GL_FALSE);
    // Texts can be seen from behind as well, mirrored.
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    for (const SpriteBatch& b : batches) {
        // TextureRows has just brought the entry up to date, so this only looks up the name.
        glBindTexture(GL_TEXTURE_2D, res.Texture(atlas.page(b.page).get()));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstQuad * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.glyphs += static_cast<int>(b.quads);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Copies the lines into a vertex list and draws them in one call. A null or empty list costs
// nothing, not even the building of the program.
void GlSceneRenderer::DrawDebugLines(const RenderFrame& f) {
    if (!f.debugLines || f.debugLines->empty() || !Ensure(lines_, "lines", kLinesVs, kLinesFs)) return;
    struct LineVertex {
        float pos[3];
        uint8_t color[4];
    };
    std::vector<LineVertex> verts;
    verts.reserve(f.debugLines->size() * 2);
    for (const DebugLines::Line& l : *f.debugLines) {
        uint8_t c[4] = {ToByte(l.color.r), ToByte(l.color.g), ToByte(l.color.b), ToByte(l.color.a)};
        // Both ends carry the line's colour; GL_LINES takes the vertices in pairs, so they must
        // stay next to each other.
        verts.push_back({{l.from.x, l.from.y, l.from.z}, {c[0], c[1], c[2], c[3]}});
        verts.push_back({{l.to.x, l.to.y, l.to.z}, {c[0], c[1], c[2], c[3]}});
    }
    if (!lineVao_) {
        glGenVertexArrays(1, &lineVao_);
        glGenBuffers(1, &lineVbo_);
        glBindVertexArray(lineVao_);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
        VertexAttrib(0, 3, GL_FLOAT, false, sizeof(LineVertex), offsetof(LineVertex, pos));
        VertexAttrib(1, 4, GL_UNSIGNED_BYTE, true, sizeof(LineVertex), offsetof(LineVertex, color));
    }
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(LineVertex)), verts.data(),
                 GL_STREAM_DRAW);
    lines_.Use();
    glUniformMatrix4fv(lines_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.camera.viewProjection));
    EnableAlphaBlend();
    // Lines behind opaque meshes are hidden. Blended meshes wrote no depth, so lines show through
    // them.
    glEnable(GL_DEPTH_TEST);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(verts.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
}

// Expects the target framebuffer to be bound already. `text` may be null or not ready, in which
// case world texts are left out and the rest is drawn as usual.
void GlSceneRenderer::Draw(const RenderFrame& f, const std::vector<WorldText*>& texts, GlResources& res,
                           TextSystem* text, double seconds) {
    stats_ = {};
    // Makes every mesh program's frameSet stale, so each takes the new camera, light and fog at
    // its first use in this frame.
    ++frameCount_;
    glViewport(0, 0, f.width, f.height);
    // A scissor rectangle left on would confine the clear as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    const bool sky = Clear(f);
    if (!f.hasCamera) return;
    // Clip-space planes w +- x, w +- y, w +- z, scaled to unit normals so that distances compare
    // with radii. A degenerate plane (zero normal) culls nothing.
    const glm::mat4& vp = f.camera.viewProjection;
    // glm stores columns, so vp[c][r] is gathered across the columns to get the rows.
    const glm::vec4 row[4] = {{vp[0][0], vp[1][0], vp[2][0], vp[3][0]},
                              {vp[0][1], vp[1][1], vp[2][1], vp[3][1]},
                              {vp[0][2], vp[1][2], vp[2][2], vp[3][2]},
                              {vp[0][3], vp[1][3], vp[2][3], vp[3][3]}};
    for (int i = 0; i < 6; ++i) {
        // Even i adds the row and odd i subtracts it: with an identity matrix, i = 0 gives (1, 0,
        // 0, 1), which is x >= -1, and i = 1 gives x <= 1.
        glm::vec4 p = row[3] + (i % 2 ? -row[i / 2] : row[i / 2]);
        const float len = glm::length(glm::vec3(p));
        frustum_[static_cast<size_t>(i)] = len > 0 ? p / len : glm::vec4(0, 0, 0, 1);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawMeshes(f, f.opaque, res, false);
    // Starts the driver on the opaque meshes while this thread goes on with the remaining passes.
    if (flushAfterOpaque_ && stats_.drawCalls > 0) glFlush();
    if (sky) {
        DrawSky(f);
        if (f.sky.stars && !f.camera.orthographic) DrawStars(f, seconds);
    }

    EnableAlphaBlend();
    // Blended meshes are still tested against the opaque depth but do not write their own, or a
    // near one drawn first would hide those behind it.
    glDepthMask(GL_FALSE);
    DrawMeshes(f, f.transparent, res, true);
    glDepthMask(GL_TRUE);

    DrawParticles(f, res);
    if (text && text->ready()) DrawWorldTexts(f, texts, res, *text);
    DrawDebugLines(f);

    // Leaves plain state for what is drawn after the scene, such as the UI.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
