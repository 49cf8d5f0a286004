/*
 * Checks generated meshes by their geometry, not against stored data: winding, normals,
 * closedness, volume and bounds are computed from vertices and indices and compared with formulas.
 * Face normals and centroids together show whether a triangle faces outward, and welded edges show
 * whether the surface has holes. An enclosed volume means something only for a closed surface, so
 * an open shape skips that part. Rocks, merged parts and a box with unseen faces removed go
 * through the same helpers.
 */
#include "game/content/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

using namespace game::content;

namespace {

constexpr float kPi = 3.14159265f;

// Left unnormalised on purpose: the direction follows from the corner order, and a length of zero
// reveals a degenerate triangle.
glm::vec3 FaceNormal(const engine::Mesh& m, size_t tri) {
    const glm::vec3 a = m.positions[m.indices[tri * 3]], b = m.positions[m.indices[tri * 3 + 1]],
                    c = m.positions[m.indices[tri * 3 + 2]];
    return glm::cross(b - a, c - a);
}

// A point inside the triangle, used as the place where its facing is tested.
glm::vec3 Centroid(const engine::Mesh& m, size_t tri) {
    return (m.positions[m.indices[tri * 3]] + m.positions[m.indices[tri * 3 + 1]] +
            m.positions[m.indices[tri * 3 + 2]]) /
           3.0f;
}

// Divergence theorem: positive and equal to the enclosed volume when all faces point outward.
float SignedVolume(const engine::Mesh& m) {
    double v = 0;
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin, six times
    // over until the final division. On a closed surface the parts outside the body cancel, so it
    // need not contain the origin.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        v += glm::dot(m.positions[m.indices[i]],
                      glm::cross(m.positions[m.indices[i + 1]], m.positions[m.indices[i + 2]]));
    return static_cast<float>(v / 6.0);
}

// Closed and consistently wound: after welding equal positions, every directed edge is matched by
// exactly one edge running the other way.
bool ClosedAndConsistent(const engine::Mesh& m) {
    // Rounds to a grid of 0.0001 so that vertices doubled for separate normals or texture seams
    // count as one point.
    auto key = [](glm::vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> weld(m.positions.size());
    // A new position gets the current map size as its id, giving 0, 1, 2 and so on; a known
    // position returns the id it already has.
    for (size_t i = 0; i < m.positions.size(); ++i)
        weld[i] = ids.emplace(key(m.positions[i]), ids.size()).first->second;
    // Counts edges by direction. Two neighbours wound alike cross their shared edge in opposite
    // directions, so a count of 2 means one of them is flipped, and a missing reverse edge means a
    // hole.
    std::map<std::pair<int, int>, int> edges;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) ++edges[{weld[m.indices[i + k]], weld[m.indices[i + (k + 1) % 3]]}];
    for (auto& [e, count] : edges) {
        if (count != 1) return false;
        auto back = edges.find({e.second, e.first});
        if (back == edges.end() || back->second != 1) return false;
    }
    return true;
}

// A failed ASSERT leaves only this helper, and the calling test carries on. Array sizes and index
// ranges are checked before the loops that look up vertices through the indices.
void ExpectWellFormed(const engine::Mesh& m) {
    ASSERT_FALSE(m.positions.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    if (!m.uvs.empty()) {
        EXPECT_EQ(m.uvs.size(), m.positions.size());
    }
    if (!m.colors.empty()) {
        EXPECT_EQ(m.colors.size(), m.positions.size());
    }
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (auto& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const glm::vec3 f = FaceNormal(m, t);
        ASSERT_GT(glm::length(f), 0.0f) << "degenerate triangle " << t;
        // Smooth normals may lean away from the face, but each corner's normal must stay less than
        // 90 degrees from it.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(f, m.normals[m.indices[t * 3 + k]]), 0.0f)
                << "triangle " << t << " winds against its normals";
    }
}

// One shape with its expected measures. The volume doubles as a flag: 0 skips the closedness and
// volume checks.
struct Case {
    const char* name;
    std::function<engine::MeshPtr()> build;
    glm::vec3 halfExtent;  // symmetric bounds
    float volume;          // 0: open surface
    // Reference outward direction at a surface point.
    std::function<glm::vec3(glm::vec3)> outward;
};

// Works for a convex body around the origin, where each outward face has its centroid on the
// positive side.
glm::vec3 FromCentre(glm::vec3 p) { return p; }

}  // namespace

TEST(MeshBuilder, PrimitivesAreWellFormedOutwardAndTheRightSize) {
    // The total height is 1.0 and the radius 0.25, so a cylinder of height 0.5 remains between two
    // half spheres that make one full sphere.
    const float capsuleVolume = kPi * 0.25f * 0.25f * 0.5f + 4.0f / 3.0f * kPi * 0.25f * 0.25f * 0.25f;
    // The squat capsule asks for a height of 0.2, less than its diameter of 1.0, and is expected
    // to come out as a plain sphere of radius 0.5.
    const std::vector<Case> cases = {
        {"box",
         [] {
             return MakeBox({1.0f, 2.0f, 0.5f});
         },
         {0.5f, 1.0f, 0.25f},
         1.0f,
         FromCentre},
        {"bevelled box",
         [] {
             // Only one rim is chamfered. The upright part is 2.0 x 0.8 x 0.8 = 1.28 and the rim
             // adds about 0.219, so the volume is about 1.499.
             return MakeBevelBox({2.0f, 1.0f, 0.8f}, 0.2f);
         },
         {1.0f, 0.5f, 0.4f},
         // The upright part and the chamfered rim (a prismatoid: h/6 (base + 4 middle + top)).
         2.0f * 0.8f * 0.8f + 0.2f / 6.0f * (2.0f * 0.8f + 4 * 1.8f * 0.6f + 1.6f * 0.4f),
         FromCentre},
        {"prism",
         [] {
             // The outline is a rhombus with diagonals 2 and 1, so its area is 1 and a height of
             // 0.2 gives the volume 0.2. The second outline coordinate runs along z.
             return MakePrism({{-1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 0.0f}, {0.0f, -0.5f}}, 0.2f);
         },
         {1.0f, 0.1f, 0.5f},
         0.2f,
         FromCentre},
        {"sphere",
         [] { return MakeSphere(0.5f, 32, 20); },
         {0.5f, 0.5f, 0.5f},
         4.0f / 3.0f * kPi * 0.125f,
         FromCentre},
        {"cylinder",
         [] { return MakeCylinder(0.5f, 1.0f, 48); },
         {0.5f, 0.5f, 0.5f},
         kPi * 0.25f,
         FromCentre},
        {"cone",
         [] { return MakeCone(0.5f, 0.0f, 1.0f, 48); },
         {0.5f, 0.5f, 0.5f},
         kPi * 0.25f / 3.0f,
         FromCentre},
        {"frustum",
         [] { return MakeCone(0.5f, 0.25f, 1.0f, 48); },
         {0.5f, 0.5f, 0.5f},
         kPi / 3.0f * (0.25f + 0.125f + 0.0625f),
         FromCentre},
        {"upside-down cone",
         [] { return MakeCone(0.0f, 0.5f, 1.0f, 48); },
         {0.5f, 0.5f, 0.5f},
         kPi * 0.25f / 3.0f,
         FromCentre},
        {"capsule",
         [] { return MakeCapsule(0.25f, 1.0f, 32, 8); },
         {0.25f, 0.5f, 0.25f},
         capsuleVolume,
         FromCentre},
        {"squat capsule",
         [] { return MakeCapsule(0.5f, 0.2f, 24, 6); },
         {0.5f, 0.5f, 0.5f},
         4.0f / 3.0f * kPi * 0.125f,
         FromCentre},
        {"torus",
         [] { return MakeTorus(0.35f, 0.15f, 48, 24); },
         {0.5f, 0.15f, 0.5f},
         2.0f * kPi * kPi * 0.35f * 0.15f * 0.15f,
         [](glm::vec3 p) {
             // The nearest point on the circle through the middle of the tube. Outward is measured
             // from there, because faces around the hole point towards the origin and would fail
             // the plain centre test.
             const glm::vec3 ring = glm::normalize(glm::vec3(p.x, 0, p.z)) * 0.35f;
             return p - ring;
         }},
        {"plane",
         [] {
             return MakePlane({2.0f, 1.0f}, 4, 3);
         },
         {1.0f, 0.0f, 0.5f},
         0.0f,
         [](glm::vec3) { return glm::vec3(0, 1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::MeshPtr m = c.build();
        ASSERT_TRUE(m);
        ExpectWellFormed(*m);
        for (size_t t = 0; t < m->triangleCount(); ++t)
            ASSERT_GT(glm::dot(FaceNormal(*m, t), c.outward(Centroid(*m, t))), 0.0f)
                << "triangle " << t << " faces inward";
        const glm::vec3 lo = m->BoundsMin(), hi = m->BoundsMax();
        for (int k = 0; k < 3; ++k) {
            // Checking both ends of each axis also shows that the shape is centred on the origin.
            EXPECT_NEAR(hi[k], c.halfExtent[k], 0.02f) << "axis " << k;
            EXPECT_NEAR(lo[k], -c.halfExtent[k], 0.02f) << "axis " << k;
        }
        if (c.volume > 0.0f) {
            EXPECT_TRUE(ClosedAndConsistent(*m));
            // Flat facets enclose a little less than the ideal round body, about 0.3 percent less
            // for a cylinder of 48 sides, so the check allows 3 percent.
            EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * 0.03f);
        }
    }
}

TEST(MeshBuilder, SegmentCountsBelowTheMinimumGiveTheCoarsestClosedShape) {
    const auto m = MakeSphere(1.0f, 1, 0);  // raised to 3 segments, 2 rings: a double triangle pyramid
    ExpectWellFormed(*m);
    // With two rings every triangle touches a pole, so 3 segments give 3 triangles above and 3
    // below.
    EXPECT_EQ(m->triangleCount(), 6u);
    EXPECT_TRUE(ClosedAndConsistent(*m));
    EXPECT_GT(SignedVolume(*m), 0.0f);
    // A negative count has to be raised to the minimum as well, and must not give an empty mesh.
    const auto cone = MakeCone(0.5f, 0.0f, 1.0f, -5);
    ExpectWellFormed(*cone);
    EXPECT_TRUE(ClosedAndConsistent(*cone));
}

TEST(MeshBuilder, PlaneIsSubdividedAndFacesUp) {
    const auto m = MakePlane({1.0f, 1.0f}, 5, 2);
    // 5 by 2 cells share a grid of 6 by 3 corners, 18 vertices in all, and each cell is split into
    // two triangles, 20 in all.
    EXPECT_EQ(m->positions.size(), 6u * 3u);
    EXPECT_EQ(m->triangleCount(), 5u * 2u * 2u);
    for (size_t t = 0; t < m->triangleCount(); ++t) EXPECT_GT(FaceNormal(*m, t).y, 0.0f);
}

TEST(MeshBuilder, RocksAreClosedOutwardDistinctAndReproducible) {
    const auto rocks = MakeRocks(5, 42);
    ASSERT_EQ(rocks.size(), 5u);
    for (size_t i = 0; i < rocks.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Mesh& m = *rocks[i];
        ExpectWellFormed(m);
        EXPECT_TRUE(ClosedAndConsistent(m));
        EXPECT_GT(SignedVolume(m), 0.05f);
        // A rock is scaled so that its farthest vertex lies 0.5 from the origin, which lets rocks
        // of any roughness stand in for each other in size.
        float farthest = 0;
        for (auto& p : m.positions) farthest = std::max(farthest, glm::length(p));
        EXPECT_NEAR(farthest, 0.5f, 1e-3f);
        for (size_t t = 0; t < m.triangleCount(); ++t) {
            // Seen from the origin, each face must show its back. A bump strong enough to fold the
            // surface over would turn this product negative.
            ASSERT_GT(glm::dot(FaceNormal(m, t), Centroid(m, t)), 0.0f) << "fold at triangle " << t;
            // Flat shading: every corner carries the face normal.
            ASSERT_GT(glm::dot(glm::normalize(FaceNormal(m, t)), m.normals[m.indices[t * 3]]), 0.999f);
        }
        // Compares each rock with those before it, so every pair is tested once. The shift of the
        // upper bounds corner and the difference in volume together must exceed 0.02.
        for (size_t j = 0; j < i; ++j) {
            const glm::vec3 d = rocks[i]->BoundsMax() - rocks[j]->BoundsMax();
            EXPECT_GT(glm::length(d) + std::abs(SignedVolume(m) - SignedVolume(*rocks[j])), 0.02f)
                << "rocks " << i << " and " << j << " look alike";
        }
    }
    // Two calls with equal parameters must match exactly, so the result may not depend on random
    // state left by an earlier call.
    const auto again = MakeRock({.seed = 42u * 7919u, .roughness = 0.3f});
    const auto same = MakeRock({.seed = 42u * 7919u, .roughness = 0.3f});
    EXPECT_EQ(again->positions, same->positions);
    // Without flat shading, neighbouring faces can use one vertex with a common normal, which flat
    // faces cannot do.
    const auto smooth = MakeRock({.seed = 3, .flatShaded = false});
    ExpectWellFormed(*smooth);
    EXPECT_TRUE(ClosedAndConsistent(*smooth));
    EXPECT_LT(smooth->positions.size(), smooth->indices.size());  // shared corners
}

TEST(MeshBuilder, MergeBakesTransformsColoursAndKeepsMirroredPartsOutward) {
    const glm::vec4 red(1, 0, 0, 1);
    // The scale applies first and the shift second. The factor -1 on x mirrors the cone and would
    // turn its faces inside out, so the merge has to reverse their winding; the factor 2 on y
    // makes it 2 high.
    const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1), {2, 0, 0}), {-1.0f, 2.0f, 1.0f});
    // The part without a mesh has to be skipped. The box gives no colour and the cone does, so the
    // merged mesh needs colours for all vertices, with white for the box.
    const auto merged =
        MergeMeshes({{.mesh = MakeBox()},
                     {.mesh = MakeCone(0.5f, 0.0f, 1.0f, 48), .transform = mirrored, .color = red},
                     {.mesh = nullptr}},
                    "rocket");
    EXPECT_EQ(merged->name, "rocket");
    ExpectWellFormed(*merged);
    ASSERT_EQ(merged->colors.size(), merged->positions.size());
    const size_t boxVertices = MakeBox()->positions.size();
    EXPECT_EQ(merged->colors.front(), glm::vec4(1));
    EXPECT_EQ(merged->colors.back(), red);
    // The cone is centred at x = 2 with radius 0.5, so it reaches 2.5, and its doubled height runs
    // from -1 to 1.
    EXPECT_NEAR(merged->BoundsMax().x, 2.5f, 1e-4f);
    EXPECT_NEAR(merged->BoundsMax().y, 1.0f, 1e-4f);
    // The box adds 1. The cone adds its own volume, about 0.262, doubled by the scale, for a total
    // of about 1.524. A cone left inside out would be subtracted instead.
    EXPECT_NEAR(SignedVolume(*merged), 1.0f + 2.0f * kPi * 0.25f / 3.0f, 0.03f);
    for (size_t t = 0; t < merged->triangleCount(); ++t) {
        // Parts are appended in order, so an index below the box's vertex count belongs to the
        // box. Each part is tested from its own centre.
        const glm::vec3 centre = merged->indices[t * 3] < boxVertices ? glm::vec3(0) : glm::vec3(2, 0, 0);
        ASSERT_GT(glm::dot(FaceNormal(*merged, t), Centroid(*merged, t) - centre), 0.0f);
    }
}

TEST(MeshBuilder, DropUnseenFacesKeepsWhatSomeEyeSeesTheFrontOf) {
    auto box = MakeBox();
    SetVertexColor(*box, {0.2f, 0.4f, 0.6f, 1});
    constexpr float kFar = 1e6f;
    // A row gives the region the eye may be in, how far the view may turn from its forward
    // direction, and the faces that must remain.
    struct Row {
        const char* name;
        Viewpoints from;
        std::vector<glm::vec3> kept;  // the faces' outward normals
    };
    // A face goes when no eye position lies in front of its plane: with eyes on x = 0, neither
    // side at x = 0.5 or -0.5 is ever seen from outside. It also goes when the view cannot turn
    // far enough: looking within 86 degrees of +z never meets the front of the +z face, while the
    // upper and lower faces can still be seen at a slant.
    const std::vector<Row> rows = {
        {"anywhere, any way",
         {.eyeMin = glm::vec3(-kFar), .eyeMax = glm::vec3(kFar), .spreadDegrees = 180},
         {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}}},
        {"on the plane x = 0",
         {.eyeMin = {0, -kFar, -kFar}, .eyeMax = {0, kFar, kFar}, .spreadDegrees = 180},
         {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}}},
        {"on it, looking along +z",
         {.eyeMin = {0, -kFar, -kFar}, .eyeMax = {0, kFar, kFar}, .forward = {0, 0, 1}, .spreadDegrees = 86},
         {{0, 0, -1}, {0, 1, 0}, {0, -1, 0}}},
        // Just above the top face's plane, out to every side: only the bottom faces away.
        {"a thin slab above",
         {.eyeMin = {-kFar, 0.51f, -kFar}, .eyeMax = {kFar, 0.52f, kFar}, .spreadDegrees = 90},
         {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}}},
        {"one point in front",
         {.eyeMin = {0.3f, 0.2f, -5}, .eyeMax = {0.3f, 0.2f, -5}, .spreadDegrees = 90},
         {{0, 0, -1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the same full box, so dropping faces must leave the input mesh as
        // it was.
        const auto seen = DropUnseenFaces(*box, row.from);
        ExpectWellFormed(*seen);
        ASSERT_EQ(seen->triangleCount(), 2 * row.kept.size());
        // Each face keeps its own four corners, nothing else, with their colours.
        EXPECT_EQ(seen->positions.size(), 4 * row.kept.size());
        EXPECT_EQ(seen->colors, std::vector<glm::vec4>(seen->positions.size(), {0.2f, 0.4f, 0.6f, 1}));
        // Two triangles make one face, so triangles 0 and 1 belong to the first kept normal, 2 and
        // 3 to the second. The normals in each row must therefore follow the box's own face order.
        for (size_t t = 0; t < seen->triangleCount(); ++t)
            EXPECT_EQ(glm::normalize(FaceNormal(*seen, t)), row.kept[t / 2]) << "triangle " << t;
    }
}
