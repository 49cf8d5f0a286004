#pragma once
// Procedural meshes: primitives, asteroid rocks and a merge helper that bakes transforms and
// colours so a model made of several primitives draws as one mesh.
//
//   auto body = content::MakeCylinder(0.4f, 2.0f);
//   auto nose = content::MakeCone(0.4f, 0.0f, 0.8f);
//   auto rocket = content::MergeMeshes({
//       {.mesh = body, .color = glm::vec4(1)},
//       {.mesh = nose, .transform = glm::translate(glm::mat4(1), {0, 1.4f, 0}), .color = red}});
//
// Every builder is centred on the origin, Y up, with counter-clockwise front faces seen from
// outside and unit normals pointing outward. Segment counts below the minimum are raised to it;
// negative sizes are treated as zero.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace game::content {

engine::MeshPtr MakeBox(glm::vec3 size = glm::vec3(1.0f));
// A flat-shaded box whose top (+Y) edges are chamfered: the top face is inset by `bevel` on every
// side and slopes down to the full sides `bevel` below it, so the block catches light on its rims.
engine::MeshPtr MakeBevelBox(glm::vec3 size = glm::vec3(1.0f), float bevel = 0.1f);
// A convex outline in the XZ plane (x, z pairs, in order round it) extruded `thickness` along Y,
// centred on y = 0, flat shaded: wings, fins, plates of any shape. Fewer than three points: empty.
engine::MeshPtr MakePrism(const std::vector<glm::vec2>& outline, float thickness);
// UV sphere: `segments` around Y (min 3), `rings` from pole to pole (min 2).
engine::MeshPtr MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Along Y from -height/2 to +height/2.
engine::MeshPtr MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24, bool caps = true);
// A cone or frustum along Y; topRadius 0 gives a pointed cone. Caps close the non-zero ends.
engine::MeshPtr MakeCone(float bottomRadius = 0.5f, float topRadius = 0.0f, float height = 1.0f,
                         int segments = 24, bool caps = true);
// Ring in the XZ plane around Y.
engine::MeshPtr MakeTorus(float majorRadius = 0.35f, float minorRadius = 0.15f, int segments = 32,
                          int sides = 16);
// Total height includes both hemispheres; a height below 2 * radius gives a sphere.
engine::MeshPtr MakeCapsule(float radius = 0.25f, float height = 1.0f, int segments = 24, int rings = 8);
// Flat in XZ facing +Y, divided into a grid of quads.
engine::MeshPtr MakePlane(glm::vec2 size = glm::vec2(1.0f), int divisionsX = 1, int divisionsZ = 1);

struct RockDesc {
    uint32_t seed = 1;
    float radius = 0.5f;      // farthest vertex from the centre
    int subdivisions = 2;     // icosphere level, 0..5
    float roughness = 0.35f;  // 0 smooth ball .. 1 very lumpy
    bool flatShaded = true;   // faceted look: one normal per triangle
};
// A lumpy asteroid: an icosphere squashed and displaced by seeded noise, with a few craters.
engine::MeshPtr MakeRock(const RockDesc& desc = {});
// `count` rocks of distinct shapes derived from one seed.
std::vector<engine::MeshPtr> MakeRocks(int count, uint32_t seed = 1, bool flatShaded = true);

struct MeshPart {
    engine::MeshPtr mesh;
    glm::mat4 transform = glm::mat4(1.0f);
    // Replaces the part's vertex colours; without it the part keeps its own (or white).
    std::optional<glm::vec4> color = std::nullopt;
};
// One mesh of all parts, transformed. Mirroring transforms keep faces outward. Parts without a
// mesh are skipped.
engine::MeshPtr MergeMeshes(const std::vector<MeshPart>& parts, const std::string& name = "merged");
// Where a mesh can be seen from, in the mesh's own space: an eye anywhere in the box [eyeMin,
// eyeMax], looking so that every point it sees lies within `spreadDegrees` of `forward` (90 or
// more: any way).
struct Viewpoints {
    glm::vec3 eyeMin{0.0f}, eyeMax{0.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    float spreadDegrees = 90.0f;
};
// A copy without the triangles no such eye sees the front of: those with the whole box behind
// their plane, and those facing so nearly along `forward` that their front lies behind every eye
// that could see them. Back faces are culled, so every frame looks the same without them. Vertices
// that only the dropped triangles used go too.
engine::MeshPtr DropUnseenFaces(const engine::Mesh& mesh, const Viewpoints& from);
// Fills the per-vertex colours with one colour.
void SetVertexColor(engine::Mesh& mesh, glm::vec4 color);
// A copy with every triangle's vertices split off and given the face normal.
engine::MeshPtr FlatShaded(const engine::Mesh& mesh);

}  // namespace game::content
