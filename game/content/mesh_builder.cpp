/*
 * Builds meshes from numbers alone and offers tools that merge, trim, colour or flat-shade them.
 * Curved shapes, the box and the plane describe their vertices as a function of row and column and
 * let AddGrid do the joining; the bevelled box and the prism add flat faces one at a time. Both
 * routes end in AddVertex and AddTriangle, and vertices must go in first because AddTriangle reads
 * their positions. Rocks take another path: a subdivided icosahedron is displaced by noise and
 * craters, then scaled to size. Nothing is kept between calls.
 */
#include "game/content/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>

#include "game/content/rng.h"

namespace game::content {

namespace {

constexpr float kPi = 3.14159265358979f;

struct GridVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

engine::MeshPtr NewMesh(const std::string& name) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    return m;
}

// Positions, normals and uvs grow together, so one index is valid in all three. Colours stay empty
// until SetVertexColor or MergeMeshes fills them.
uint32_t AddVertex(engine::Mesh& m, const GridVertex& v) {
    m.positions.push_back(v.position);
    m.normals.push_back(v.normal);
    m.uvs.push_back(v.uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Zero-area triangles (poles, cone tips, collapsed capsule bands) are left out.
void AddTriangle(engine::Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The squared cross product is four times the squared area. The limit is absolute, not
    // relative to the mesh: a right triangle with both legs 0.0001 long is already at it and is
    // dropped. Its vertices stay in the mesh.
    if (glm::dot(n, n) <= 1e-16f) return;
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A rows x cols patch of vertices where, seen from the front, the row index grows downward and the
// column index grows leftward; this layout makes both triangles of every quad counter-clockwise.
template <class VertexAt> void AddGrid(engine::Mesh& m, int rows, int cols, VertexAt vertexAt) {
    // Indices are offset by what the mesh already holds, so several grids can share one mesh, as
    // the six sides of MakeBox do.
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) AddVertex(m, vertexAt(r, c));
    auto at = [&](int r, int c) { return base + static_cast<uint32_t>(r * cols + c); };
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < cols; ++c) {
            // For a 2 x 2 patch starting at vertex 0 the triangles are (0, 1, 2) and (1, 3, 2).
            // Vertex 0 is the top right corner and 1 the top left, so both run counter-clockwise
            // from the front.
            AddTriangle(m, at(r, c), at(r, c + 1), at(r + 1, c));
            AddTriangle(m, at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
        }
    }
}

// A disc in the plane y = `y`; `up` selects the facing (+Y or -Y).
void AddCap(engine::Mesh& m, float radius, float y, int segments, bool up) {
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const uint32_t center = AddVertex(m, {{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    // The last rim vertex repeats the first, so slice j can use rim vertices j and j + 1 without
    // wrapping round.
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(phi), s = std::sin(phi);
        AddVertex(m, {{radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int j = 0; j < segments; ++j) {
        const uint32_t a = first + static_cast<uint32_t>(j), b = a + 1;
        // The angle runs from +X toward +Z, which is clockwise seen from above, so the upward cap
        // takes the later vertex first.
        if (up)
            AddTriangle(m, center, b, a);
        else
            AddTriangle(m, center, a, b);
    }
}

// Direction on the unit sphere at latitude step `k` of `steps` (pole to pole) and longitude `phi`;
// the poles are exact so the triangles that collapse there are recognised and dropped.
glm::vec3 SphereDirection(int k, int steps, float phi) {
    if (k <= 0) return {0.0f, 1.0f, 0.0f};
    if (k >= steps) return {0.0f, -1.0f, 0.0f};
    const float theta = kPi * static_cast<float>(k) / static_cast<float>(steps);
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

// Runs from 0 to 1 with zero slope and zero curvature at both ends, so noise joins smoothly where
// two cells meet; 0.5 maps to 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Blends the hashed values of the eight lattice corners around p, first along x, then y, then z.
// At a lattice point the result is exactly that corner's value.
float ValueNoise(glm::vec3 p, uint32_t seed) {
    // Floor rather than a plain cast keeps the fraction in 0..1 for negative coordinates: -0.25
    // lies in cell -1 at 0.75, not in cell 0.
    const glm::vec3 f = glm::floor(p);
    const glm::vec3 t = p - f;
    const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
    const float u = Fade(t.x), v = Fade(t.y), w = Fade(t.z);
    auto h = [&](int dx, int dy, int dz) { return HashSigned(x + dx, y + dy, z + dz, seed); };
    const float x00 = glm::mix(h(0, 0, 0), h(1, 0, 0), u), x10 = glm::mix(h(0, 1, 0), h(1, 1, 0), u);
    const float x01 = glm::mix(h(0, 0, 1), h(1, 0, 1), u), x11 = glm::mix(h(0, 1, 1), h(1, 1, 1), u);
    return glm::mix(glm::mix(x00, x10, v), glm::mix(x01, x11, v), w);
}

// Fractal noise in about [-1, 1].
float Fbm(glm::vec3 p, uint32_t seed, int octaves) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, so the finer layers are not shrunken copies of the first.
        sum += amp * ValueNoise(p, seed + static_cast<uint32_t>(i) * 101u);
        norm += amp;
        p *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count; four
    // octaves add up to 0.9375. At least one octave is needed, or this divides by zero.
    return sum / norm;
}

struct Icosphere {
    std::vector<glm::vec3> points;  // unit length
    std::vector<uint32_t> indices;
};

// Starts from 12 points and 20 faces, and each level splits every face into four. Five levels give
// 20480 faces on 10242 shared points.
Icosphere MakeIcosphere(int subdivisions) {
    // The golden ratio, which makes the 12 corners those of a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    Icosphere s;
    const std::array<glm::vec3, 12> base = {{{-1, t, 0},
                                             {1, t, 0},
                                             {-1, -t, 0},
                                             {1, -t, 0},
                                             {0, -1, t},
                                             {0, 1, t},
                                             {0, -1, -t},
                                             {0, 1, -t},
                                             {t, 0, -1},
                                             {t, 0, 1},
                                             {-t, 0, -1},
                                             {-t, 0, 1}}};
    for (auto& p : base) s.points.push_back(glm::normalize(p));
    s.indices = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                 4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                 6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    // The table's order is checked, not trusted: each face is turned to face away from the centre.
    for (size_t i = 0; i < s.indices.size(); i += 3) {
        const glm::vec3 a = s.points[s.indices[i]], b = s.points[s.indices[i + 1]],
                        c = s.points[s.indices[i + 2]];
        // The sum of the corners points from the centre toward the face. If the normal points
        // against it, exchanging two corners turns the face round.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f)
            std::swap(s.indices[i + 1], s.indices[i + 2]);
    }
    for (int level = 0; level < subdivisions; ++level) {
        // Neighbouring faces ask for the midpoint of the same edge; the map gives both the same
        // vertex, so the surface stays joined and smooth normals can be averaged across it. Edges
        // differ from level to level, hence a fresh map each time.
        std::unordered_map<uint64_t, uint32_t> midpoints;
        auto mid = [&](uint32_t a, uint32_t b) {
            // The smaller index goes in the upper half, so edge 5-2 and edge 2-5 give the same
            // key.
            const uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) return it->second;
            // Normalising pushes the midpoint out to the unit sphere. Adding a point may move the
            // array, so points are referred to by index and not by reference.
            s.points.push_back(glm::normalize(s.points[a] + s.points[b]));
            const uint32_t index = static_cast<uint32_t>(s.points.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<uint32_t> next;
        next.reserve(s.indices.size() * 4);
        for (size_t i = 0; i < s.indices.size(); i += 3) {
            const uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
            const uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            // Three corner triangles and the middle one, each in the parent's winding order, so
            // the outward facing fixed above survives subdivision.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        s.indices = std::move(next);
    }
    return s;
}

}  // namespace

// Each side has four vertices of its own, 24 in all, because corners shared between sides could
// not hold separate normals. A negative size counts as 0, and sides without area lose their
// triangles but keep their vertices.
engine::MeshPtr MakeBox(glm::vec3 size) {
    size = glm::max(size, glm::vec3(0.0f));
    auto m = NewMesh("box");
    struct Face {
        // `down` is the direction in which AddGrid's rows grow on that side; the column direction
        // is derived from it.
        glm::vec3 normal, down;
    };
    const std::array<Face, 6> faces = {{{{1, 0, 0}, {0, -1, 0}},
                                        {{-1, 0, 0}, {0, -1, 0}},
                                        {{0, 0, 1}, {0, -1, 0}},
                                        {{0, 0, -1}, {0, -1, 0}},
                                        {{0, 1, 0}, {0, 0, 1}},
                                        {{0, -1, 0}, {0, 0, -1}}}};
    for (const Face& f : faces) {
        // For the +Z side, (0, -1, 0) x (0, 0, 1) = (-1, 0, 0), which is left when looking at that
        // side, as AddGrid requires.
        const glm::vec3 left = glm::cross(f.down, f.normal);
        AddGrid(*m, 2, 2, [&](int r, int c) {
            const float rs = static_cast<float>(2 * r - 1), cs = static_cast<float>(2 * c - 1);
            // On the +Z side, row 0 and column 0 give (0.5, 0.5, 0.5) before scaling: the top
            // right corner, with uv (1, 1).
            const glm::vec3 p = 0.5f * (f.normal + f.down * rs + left * cs);
            return GridVertex{
                p * size, f.normal, {1.0f - static_cast<float>(c), 1.0f - static_cast<float>(r)}};
        });
    }
    return m;
}

// Slopes the upper edges alone: the top rectangle is drawn in by `bevel` on each side and the
// shoulder lies `bevel` below it. The bottom edges stay square.
engine::MeshPtr MakeBevelBox(glm::vec3 size, float bevel) {
    size = glm::max(size, glm::vec3(0.0f));
    bevel = std::clamp(bevel, 0.0f, std::min({size.x, size.z}) * 0.5f);
    // Together the two limits stop the top from turning inside out and the shoulder from sinking
    // below the bottom. Size (2, 1, 4) with bevel 3 is cut to 1: the top shrinks to a ridge, the
    // upright sides vanish, and those empty faces are skipped.
    bevel = std::min(bevel, size.y);
    auto m = NewMesh("bevelBox");
    const glm::vec3 h = size * 0.5f;
    const float rim = h.y - bevel;
    // Corners of a rectangle at height y, counter-clockwise seen from above.
    auto ring = [](float y, float x, float z) {
        return std::array<glm::vec3, 4>{glm::vec3(-x, y, -z), glm::vec3(-x, y, z), glm::vec3(x, y, z),
                                        glm::vec3(x, y, -z)};
    };
    // One flat face; the shape is convex around the origin, so outward is away from it.
    auto face = [&](std::array<glm::vec3, 4> q) {
        glm::vec3 n = glm::cross(q[1] - q[0], q[2] - q[0]);
        // When the first three corners enclose no area, the other half of the quad may still give
        // the normal; if neither half does, the face is left out.
        if (glm::dot(n, n) <= 1e-16f) n = glm::cross(q[2] - q[0], q[3] - q[0]);
        if (glm::dot(n, n) <= 1e-16f) return;
        if (glm::dot(n, q[0] + q[1] + q[2] + q[3]) < 0) {
            // Exchanging the second and fourth corners reverses the order round the quad while the
            // first stays the start of both triangles.
            std::swap(q[1], q[3]);
            n = -n;
        }
        n = glm::normalize(n);
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (const glm::vec3& p : q) AddVertex(*m, {p, n, glm::vec2(0.0f)});
        AddTriangle(*m, base, base + 1, base + 2);
        AddTriangle(*m, base, base + 2, base + 3);
    };
    const auto bottom = ring(-h.y, h.x, h.z), shoulder = ring(rim, h.x, h.z),
               top = ring(h.y, h.x - bevel, h.z - bevel);
    face({bottom[0], bottom[3], bottom[2], bottom[1]});
    face({top[0], top[1], top[2], top[3]});
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        face({bottom[i], bottom[j], shoulder[j], shoulder[i]});
        face({shoulder[i], shoulder[j], top[j], top[i]});
    }
    return m;
}

// The outline's x and y become x and z, and the thickness is centred on y = 0. The outline should
// be convex: its caps are fans from one corner, and outward is judged from the mean of its points.
// Either direction round the outline works.
engine::MeshPtr MakePrism(const std::vector<glm::vec2>& outline, float thickness) {
    auto m = NewMesh("prism");
    const size_t n = outline.size();
    // Too few points for a polygon give an empty mesh, not null.
    if (n < 3) return m;
    const float h = std::max(thickness, 0.0f) * 0.5f;
    glm::vec3 centre(0.0f);
    for (glm::vec2 p : outline) centre += glm::vec3(p.x, 0.0f, p.y) / static_cast<float>(n);
    // A flat polygon of vertices (a fan from its first), wound to face away from the centre.
    auto face = [&](std::vector<glm::vec3> q) {
        glm::vec3 n3(0.0f);
        // The summed cross products of the fan give a normal weighted by area, so a few corners in
        // a straight line do not spoil it.
        for (size_t i = 1; i + 1 < q.size(); ++i) n3 += glm::cross(q[i] - q[0], q[i + 1] - q[0]);
        if (glm::dot(n3, n3) <= 1e-16f) return;
        glm::vec3 mid(0.0f);
        for (const glm::vec3& p : q) mid += p / static_cast<float>(q.size());
        if (glm::dot(n3, mid - centre) < 0) {
            // The first vertex stays in place and the others are reversed, which turns the winding
            // without moving the fan's starting corner.
            std::reverse(q.begin() + 1, q.end());
            n3 = -n3;
        }
        n3 = glm::normalize(n3);
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (const glm::vec3& p : q) AddVertex(*m, {p, n3, glm::vec2(0.0f)});
        for (uint32_t i = 1; i + 1 < q.size(); ++i) AddTriangle(*m, base, base + i, base + i + 1);
    };
    std::vector<glm::vec3> top, bottom;
    for (glm::vec2 p : outline) {
        top.emplace_back(p.x, h, p.y);
        bottom.emplace_back(p.x, -h, p.y);
    }
    face(top);
    face(bottom);
    for (size_t i = 0; i < n; ++i) {
        // The last point joins back to the first, closing the side wall.
        const size_t j = (i + 1) % n;
        face({bottom[i], bottom[j], top[j], top[i]});
    }
    return m;
}

engine::MeshPtr MakeSphere(float radius, int segments, int rings) {
    radius = std::max(radius, 0.0f);
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = NewMesh("sphere");
    // One extra column repeats the first direction, so u can reach 1 at the seam instead of
    // running back to 0. With 3 segments and 2 rings there are 12 vertices and, once the collapsed
    // pole triangles are gone, 6 triangles.
    AddGrid(*m, rings + 1, segments + 1, [&](int r, int c) {
        const float phi = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
        const glm::vec3 n = SphereDirection(r, rings, phi);
        return GridVertex{n * radius,
                          n,
                          {static_cast<float>(c) / static_cast<float>(segments),
                           1.0f - static_cast<float>(r) / static_cast<float>(rings)}};
    });
    return m;
}

// A single strip between two circles, so a cone, a truncated cone and a cylinder differ in their
// radii alone. Equal radii give horizontal side normals, which MakeCylinder relies on.
engine::MeshPtr MakeCone(float bottomRadius, float topRadius, float height, int segments, bool caps) {
    bottomRadius = std::max(bottomRadius, 0.0f);
    topRadius = std::max(topRadius, 0.0f);
    height = std::max(height, 0.0f);
    segments = std::max(segments, 3);
    auto m = NewMesh("cone");
    const float half = height * 0.5f;
    // The outward and upward parts of the side normal. Height 2 with radii 1 and 0 gives (2, 1),
    // normalised to about (0.89, 0.45). The tiny addition avoids normalising a zero vector when
    // the height is 0 and the radii are equal.
    const glm::vec2 slant =
        glm::normalize(glm::vec2(height, bottomRadius - topRadius) + glm::vec2(1e-9f, 0.0f));
    const float step = 2.0f * kPi / static_cast<float>(segments);
    AddGrid(*m, 2, segments + 1, [&](int r, int c) {
        const float radius = r == 0 ? topRadius : bottomRadius;
        float phi = step * static_cast<float>(c);
        // A tip vertex serves only the slice on one side of it, so it takes that slice's normal.
        const float normalPhi = radius > 0.0f ? phi : phi + (r == 0 ? -0.5f : 0.5f) * step;
        const glm::vec3 n(slant.x * std::cos(normalPhi), slant.y, slant.x * std::sin(normalPhi));
        const glm::vec3 p(radius * std::cos(phi), r == 0 ? half : -half, radius * std::sin(phi));
        return GridVertex{
            p, n, {static_cast<float>(c) / static_cast<float>(segments), 1.0f - static_cast<float>(r)}};
    });
    // Caps bring their own rim vertices, so their vertical normals do not blend with the side and
    // the edge stays sharp. An end of radius 0 needs none.
    if (caps && topRadius > 0.0f) AddCap(*m, topRadius, half, segments, true);
    if (caps && bottomRadius > 0.0f) AddCap(*m, bottomRadius, -half, segments, false);
    return m;
}

engine::MeshPtr MakeCylinder(float radius, float height, int segments, bool caps) {
    auto m = MakeCone(radius, radius, height, segments, caps);
    m->name = "cylinder";
    return m;
}

engine::MeshPtr MakeTorus(float majorRadius, float minorRadius, int segments, int sides) {
    majorRadius = std::max(majorRadius, 0.0f);
    minorRadius = std::max(minorRadius, 0.0f);
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    auto m = NewMesh("torus");
    // Both directions wrap round, so both the last row and the last column repeat the first with a
    // texture coordinate of 1.
    AddGrid(*m, sides + 1, segments + 1, [&](int r, int c) {
        const float theta = 2.0f * kPi * static_cast<float>(r) / static_cast<float>(sides);
        const float phi = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
        const glm::vec3 ring(std::cos(phi), 0.0f, std::sin(phi));
        // Subtracting the sine makes the rows run downward from the outer edge, as AddGrid
        // expects: angle 0 faces away from the axis and a quarter turn faces straight down.
        const glm::vec3 n = ring * std::cos(theta) - glm::vec3(0.0f, std::sin(theta), 0.0f);
        return GridVertex{ring * majorRadius + n * minorRadius,
                          n,
                          {static_cast<float>(c) / static_cast<float>(segments),
                           static_cast<float>(r) / static_cast<float>(sides)}};
    });
    return m;
}

engine::MeshPtr MakeCapsule(float radius, float height, int segments, int rings) {
    radius = std::max(radius, 0.0f);
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // The height includes both round ends: height 3 with radius 0.5 leaves 1 on each side of the
    // middle. A height below twice the radius leaves no body and the result is a sphere.
    const float halfBody = std::max(height * 0.5f - radius, 0.0f);
    auto m = NewMesh("capsule");
    const int rows = 2 * (rings + 1);
    AddGrid(*m, rows, segments + 1, [&](int r, int c) {
        // Rows 0..rings walk the top hemisphere to its equator, the rest the bottom one from its
        // equator; the step between the two equators is the cylindrical body.
        const bool top = r <= rings;
        // The equator is used twice. With 2 rings the six rows take latitude steps 0, 1, 2, 2, 3,
        // 4 out of 4.
        const int k = top ? r : r - 1;
        const float phi = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
        const glm::vec3 n = SphereDirection(k, 2 * rings, phi);
        const glm::vec3 p = n * radius + glm::vec3(0.0f, top ? halfBody : -halfBody, 0.0f);
        return GridVertex{p,
                          n,
                          {static_cast<float>(c) / static_cast<float>(segments),
                           1.0f - static_cast<float>(r) / static_cast<float>(rows - 1)}};
    });
    return m;
}

engine::MeshPtr MakePlane(glm::vec2 size, int divisionsX, int divisionsZ) {
    size = glm::max(size, glm::vec2(0.0f));
    divisionsX = std::max(divisionsX, 1);
    divisionsZ = std::max(divisionsZ, 1);
    auto m = NewMesh("plane");
    AddGrid(*m, divisionsZ + 1, divisionsX + 1, [&](int r, int c) {
        // Columns have to grow leftward for AddGrid, so u starts at 1 and x at +size.x / 2. That
        // makes the plane face +Y.
        const float u = 1.0f - static_cast<float>(c) / static_cast<float>(divisionsX);
        const float v = static_cast<float>(r) / static_cast<float>(divisionsZ);
        return GridVertex{
            {(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, {0.0f, 1.0f, 0.0f}, {u, 1.0f - v}};
    });
    return m;
}

// The generator's draws finish before the vertex loop and do not depend on the subdivision level,
// so one seed keeps its overall shape at different levels of detail. New draws belong after the
// existing ones, or rocks from known seeds will change.
engine::MeshPtr MakeRock(const RockDesc& desc) {
    Rng rng(0x5EED0000ull + desc.seed);
    const float roughness = std::clamp(desc.roughness, 0.0f, 1.0f);
    // The cap of 5 bounds the cost, since each further level would multiply the faces by four.
    const Icosphere ico = MakeIcosphere(std::clamp(desc.subdivisions, 0, 5));

    // Overall shape: a squashed, stretched and turned ball, so rocks differ beyond their surface.
    const glm::vec3 stretch(rng.Range(0.75f, 1.25f), rng.Range(0.6f, 1.0f), rng.Range(0.7f, 1.15f));
    const glm::quat turn = glm::angleAxis(
        rng.Range(0.0f, 2.0f * kPi),
        glm::normalize(glm::vec3(rng.Signed(), rng.Signed(), rng.Signed()) + glm::vec3(0.0f, 1e-3f, 0.0f)));
    // Moves each rock to another region of the noise, so its bumps do not simply follow its
    // position around the origin.
    const glm::vec3 offset(rng.Range(-50.0f, 50.0f), rng.Range(-50.0f, 50.0f), rng.Range(-50.0f, 50.0f));
    const float frequency = rng.Range(1.2f, 2.0f);
    struct Crater {
        glm::vec3 direction;
        float cosRadius, depth;
    };
    std::vector<Crater> craters(static_cast<size_t>(rng.Range(1, 5)));
    for (auto& c : craters) {
        // The small addition lets a draw of exactly zero still be normalised.
        c.direction = glm::normalize(glm::vec3(rng.Signed(), rng.Signed(), rng.Signed()) + glm::vec3(1e-3f));
        // The angular radius is kept as a cosine, so testing whether a point is inside takes one
        // dot product and no inverse cosine.
        c.cosRadius = std::cos(rng.Range(0.25f, 0.55f));
        // Scaled by roughness, so a roughness of 0 leaves no craters as well as no bumps.
        c.depth = rng.Range(0.08f, 0.18f) * roughness;
    }
    const uint32_t noiseSeed = rng.NextU32();

    auto m = NewMesh("rock_" + std::to_string(desc.seed));
    float farthest = 0.0f;
    for (const glm::vec3& u : ico.points) {
        // Noise near 1 or -1 at roughness 0.5 moves the surface to about 1.3 or 0.7 before craters
        // are applied.
        float r = 1.0f + roughness * 0.6f * Fbm(u * frequency + offset, noiseSeed, 4);
        for (const Crater& c : craters) {
            const float d = glm::dot(u, c.direction);
            // A larger cosine means a smaller angle, so points at or below the limit lie outside
            // the crater.
            if (d <= c.cosRadius) continue;
            const float x = (1.0f - d) / (1.0f - c.cosRadius);  // 0 at the centre, 1 at the rim
            // A bowl plus a raised lip. With depth 0.1 the centre sinks by 0.1, and close to the
            // rim the bowl has faded out and the lip adds nearly 0.035.
            r -= c.depth * (1.0f - x * x) - c.depth * 0.35f * std::exp(-40.0f * (x - 1.0f) * (x - 1.0f));
        }
        // The floor of 0.2 keeps overlapping craters from pulling a point through the centre.
        // Stretching comes before turning, so the squashed axis points in a different direction on
        // each rock.
        const glm::vec3 p = turn * (u * std::max(r, 0.2f) * stretch);
        farthest = std::max(farthest, glm::length(p));
        m->positions.push_back(p);
        m->uvs.push_back({0.5f + std::atan2(u.z, u.x) / (2.0f * kPi), 0.5f + 0.5f * u.y});
    }
    // The farthest point ends up exactly at the wanted radius: a reach of 1.25 and a radius of 2.5
    // give a scale of 2. The whole rock therefore fits in that sphere whatever the noise did.
    const float scale = farthest > 0.0f ? std::max(desc.radius, 0.0f) / farthest : 0.0f;
    for (auto& p : m->positions) p *= scale;
    m->indices = ico.indices;
    // Normals depend on the final positions and the index list, so this has to follow both.
    m->RecalculateNormals();
    if (!desc.flatShaded) return m;
    auto flat = FlatShaded(*m);
    flat->name = m->name;
    return flat;
}

// Roughness comes from a generator separate from those inside MakeRock, and is drawn once per rock
// in order, so raising `count` adds rocks without changing the earlier ones. A count of 0 or less
// gives an empty list.
std::vector<engine::MeshPtr> MakeRocks(int count, uint32_t seed, bool flatShaded) {
    std::vector<engine::MeshPtr> rocks;
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        RockDesc d;
        // Seed 2 gives rocks 15838, 15839 and so on, which keeps short sets from neighbouring
        // seeds apart. The multiplication wraps for large seeds, which is well defined for
        // unsigned values.
        d.seed = seed * 7919u + static_cast<uint32_t>(i);
        d.roughness = rng.Range(0.25f, 0.5f);
        d.flatShaded = flatShaded;
        rocks.push_back(MakeRock(d));
    }
    return rocks;
}

// Copies the parts into one new mesh with their transforms applied, leaving the sources untouched.
// Parts without a mesh are skipped, and with no usable part the result is an empty mesh.
engine::MeshPtr MergeMeshes(const std::vector<MeshPart>& parts, const std::string& name) {
    auto out = NewMesh(name);
    bool anyUv = false, anyColor = false;
    size_t vertices = 0, indices = 0;
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        // One part with uvs or colours is enough for the whole result to carry them; the other
        // parts get filler values below, so each array in use has one entry per vertex.
        anyUv = anyUv || !part.mesh->uvs.empty();
        anyColor = anyColor || part.color || !part.mesh->colors.empty();
        vertices += part.mesh->positions.size();
        indices += part.mesh->indices.size();
    }
    // Merged meshes are the largest ones kept: no slack from growing them.
    out->positions.reserve(vertices);
    out->normals.reserve(vertices);
    if (anyUv) out->uvs.reserve(vertices);
    if (anyColor) out->colors.reserve(vertices);
    out->indices.reserve(indices);
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        const engine::Mesh& src = *part.mesh;
        // Taken before this part's vertices are added; its indices are shifted by this amount.
        const uint32_t base = static_cast<uint32_t>(out->positions.size());
        const glm::mat3 linear(part.transform);
        // The inverse transpose keeps normals perpendicular under uneven scaling: doubling x has
        // to halve a normal's x part, not double it. The length is restored afterwards.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        // A negative determinant means a mirroring transform, which reverses the winding;
        // exchanging two indices below turns the faces outward again.
        const bool mirrored = glm::determinant(linear) < 0.0f;
        const size_t n = src.positions.size();
        for (size_t i = 0; i < n; ++i) {
            out->positions.push_back(glm::vec3(part.transform * glm::vec4(src.positions[i], 1.0f)));
            const glm::vec3 normal =
                i < src.normals.size() ? normalMatrix * src.normals[i] : glm::vec3(0, 1, 0);
            const float len = glm::length(normal);
            out->normals.push_back(len > 1e-12f ? normal / len : glm::vec3(0, 1, 0));
            if (anyUv) out->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : glm::vec2(0.0f));
            // The part's own colour replaces the mesh's colours; with neither, the vertex is
            // white.
            if (anyColor)
                out->colors.push_back(part.color ? *part.color
                                                 : (i < src.colors.size() ? src.colors[i] : glm::vec4(1.0f)));
        }
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            const uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;  // a broken triangle is dropped, not drawn wild
            if (mirrored)
                out->indices.insert(out->indices.end(), {base + a, base + c, base + b});
            else
                out->indices.insert(out->indices.end(), {base + a, base + b, base + c});
        }
    }
    return out;
}

// Removes triangles whose front cannot be seen from an eye inside the given box looking within
// `spread` of `forward`. It judges facing alone, so a face hidden behind another is kept.
// `forward` must not be zero.
engine::MeshPtr DropUnseenFaces(const engine::Mesh& mesh, const Viewpoints& from) {
    auto out = NewMesh(mesh.name);
    const size_t n = mesh.positions.size();
    const glm::vec3 forward = glm::normalize(from.forward);
    // A face seen within `spread` (under 90) of the view faces the eye only if it turns more than
    // 90 - spread away from the view; one turned less has its front toward where the eye cannot see.
    const float alongView =
        from.spreadDegrees < 90.0f ? std::sin(glm::radians(std::max(from.spreadDegrees, 0.0f))) : 2.0f;
    auto seen = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        const glm::vec3 cr = glm::cross(b - a, c - a);
        const float len = glm::length(cr);
        // A triangle without area has no normal to test and would draw nothing, so it counts as
        // unseen.
        if (len <= 1e-12f) return false;
        const glm::vec3 normal = cr / len;
        // With a spread of 30 the limit is sin 30 = 0.5, so a face whose normal lies within 60
        // degrees of the view direction goes. From 90 degrees up the limit is 2, which a product
        // of unit vectors cannot reach, so this test is off.
        if (glm::dot(normal, forward) >= alongView) return false;
        // The eye's height above the plane is linear over the box, so a corner holds its highest.
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of `corner` pick the high or low end of each axis: 5 takes maximum x,
            // minimum y and maximum z.
            const glm::vec3 eye(corner & 1 ? from.eyeMax.x : from.eyeMin.x,
                                corner & 2 ? from.eyeMax.y : from.eyeMin.y,
                                corner & 4 ? from.eyeMax.z : from.eyeMin.z);
            // Strictly above the plane: an eye lying in it sees the face edge-on.
            if (glm::dot(normal, eye - a) > 0.0f) return true;
        }
        return false;
    };
    // An attribute is carried over when it covers each vertex; a partly filled array is left out,
    // so indexing it below stays in range.
    const bool hasNormals = mesh.normals.size() == n, hasUv = mesh.uvs.size() == n,
               hasColor = mesh.colors.size() == n;
    // Maps old vertex numbers to new ones, with UINT32_MAX meaning not copied yet. Vertices are
    // copied on first use, so the ones left without a face disappear and shared ones stay shared.
    std::vector<uint32_t> remap(n, UINT32_MAX);
    auto keep = [&](uint32_t i) {
        if (remap[i] == UINT32_MAX) {
            remap[i] = static_cast<uint32_t>(out->positions.size());
            out->positions.push_back(mesh.positions[i]);
            if (hasNormals) out->normals.push_back(mesh.normals[i]);
            if (hasUv) out->uvs.push_back(mesh.uvs[i]);
            if (hasColor) out->colors.push_back(mesh.colors[i]);
        }
        return remap[i];
    };
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t t[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        // Checked before the positions are read, since a bad index would reach outside the arrays.
        if (t[0] >= n || t[1] >= n || t[2] >= n) continue;
        if (!seen(mesh.positions[t[0]], mesh.positions[t[1]], mesh.positions[t[2]])) continue;
        for (uint32_t k : t) out->indices.push_back(keep(k));
    }
    return out;
}

// Changes the mesh in place and raises its version. Call it after the last vertex is added,
// because the colour array takes its length from the positions at this moment.
void SetVertexColor(engine::Mesh& mesh, glm::vec4 color) {
    mesh.colors.assign(mesh.positions.size(), color);
    ++mesh.version;
}

// Gives each triangle three vertices of its own carrying the face normal, so light changes sharply
// at the edges. An icosahedron of 12 shared vertices and 20 faces becomes 60 vertices.
engine::MeshPtr FlatShaded(const engine::Mesh& mesh) {
    auto out = NewMesh(mesh.name);
    const size_t n = mesh.positions.size();
    const bool hasUv = mesh.uvs.size() == n, hasColor = mesh.colors.size() == n;
    // Rounded down to whole triangles, so 14 indices count as 12. It is an upper limit for
    // reserving, as broken and empty triangles are skipped below.
    const size_t most = mesh.indices.size() / 3 * 3;
    out->positions.reserve(most);
    out->normals.reserve(most);
    if (hasUv) out->uvs.reserve(most);
    if (hasColor) out->colors.reserve(most);
    out->indices.reserve(most);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t t[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        if (t[0] >= n || t[1] >= n || t[2] >= n) continue;
        const glm::vec3 a = mesh.positions[t[0]], b = mesh.positions[t[1]], c = mesh.positions[t[2]];
        const glm::vec3 cr = glm::cross(b - a, c - a);
        const float len = glm::length(cr);
        // Also guards the division by `len` when the normal is stored.
        if (len <= 1e-12f) continue;
        for (uint32_t k : t) {
            out->positions.push_back(mesh.positions[k]);
            out->normals.push_back(cr / len);
            if (hasUv) out->uvs.push_back(mesh.uvs[k]);
            if (hasColor) out->colors.push_back(mesh.colors[k]);
            out->indices.push_back(static_cast<uint32_t>(out->positions.size() - 1));
        }
    }
    return out;
}

}  // namespace game::content
