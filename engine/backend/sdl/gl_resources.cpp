/*
 * Looks up the GL copy of a mesh or texture by address, compares what the entry was made from with
 * the model as it is now, and uploads again on a difference. Each lookup stamps the entry with
 * frame_, which EndFrame advances and compares when it sweeps out old entries. Map nodes of swept
 * entries wait in spare lists for the next new key. Uploads change the bound texture or vertex
 * array, so callers bind the returned name themselves.
 */
#include "engine/backend/sdl/gl_resources.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

using namespace gl;

namespace {
// The sweep runs at every 60th frame, so an unused entry goes 301 to 360 frames after its last
// use: one used at frame 60 is 300 old at frame 360 and stays, then goes at frame 420.
constexpr uint64_t kKeepFrames = 300;

using Vertex = GlResources::MeshVertex;

size_t PixelBytes(const engine::Texture& t) {
    return static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * t.bytesPerPixel();
}

// Clamps, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

// The entry of `key`, a new one made from a node that a freed entry left when there is one: meshes
// and pictures that come and go in play cost no allocation here.
template <class Map>
typename Map::mapped_type& EntryFor(Map& map, std::vector<typename Map::node_type>& spare,
                                    typename Map::key_type key) {
    if (auto it = map.find(key); it != map.end()) return it->second;
    if (spare.empty()) return map[key];
    auto node = std::move(spare.back());
    spare.pop_back();
    node.key() = key;
    // The old value still holds deleted GL names. Without the reset, Upload would take them for
    // live ones and not generate new names.
    node.mapped() = {};
    return map.insert(std::move(node)).position->second;
}

// Keeps the node of an entry being freed; returns the entry after it.
template <class Map>
typename Map::iterator Free(Map& map, std::vector<typename Map::node_type>& spare,
                            typename Map::iterator it) {
    // Taken before the extraction, after which `it` no longer leads on through the map.
    auto next = std::next(it);
    spare.push_back(map.extract(it));
    return next;
}

// Rows [rowMin, rowMax) of a texture into the bound GL texture; `allocate` makes its storage first.
// Alpha-only pixels are kept one byte a texel and read as (1, 1, 1, a) where the GL can swizzle;
// WebGL cannot, so there they are widened to RGBA a few rows at a time.
void PutRows(const engine::Texture& t, int rowMin, int rowMax, bool allocate) {
    // GL assumes rows padded to 4 bytes by default; an alpha-only row of 5 texels would be read as
    // 8 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t w = static_cast<size_t>(t.width);
    // Start of the first row to send: row 10 of an alpha-only page 256 wide is at byte 2560.
    const uint8_t* from = t.rgba.data() + static_cast<size_t>(rowMin) * w * t.bytesPerPixel();
#ifndef __EMSCRIPTEN__
    if (t.alphaOnly) {
        if (allocate) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width, t.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         t.rgba.data());
            // The swizzle is state of the texture object, so later row updates need not set it
            // again.
            for (GLenum c : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B})
                glTexParameteri(GL_TEXTURE_2D, c, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowMin, t.width, rowMax - rowMin, GL_RED, GL_UNSIGNED_BYTE,
                            from);
        }
        return;
    }
#endif
    // Alpha-only storage is made without data, since one-byte texels do not fit the RGBA layout;
    // the loop below fills it.
    if (allocate)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.alphaOnly ? nullptr : t.rgba.data());
    if (!t.alphaOnly) {
        if (!allocate)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowMin, t.width, rowMax - rowMin, GL_RGBA, GL_UNSIGNED_BYTE,
                            from);
        return;
    }
    constexpr int kRows = 16;
    // Kept between calls to save the allocation. Being shared by all calls, it ties this path to
    // one thread.
    static std::vector<uint8_t> wide;
    wide.resize(w * kRows * 4);
    for (int y = rowMin; y < rowMax; y += kRows) {
        // The last strip may be shorter: 40 rows go as 16, 16 and 8.
        const int rows = std::min(kRows, rowMax - y);
        const uint8_t* a = t.rgba.data() + static_cast<size_t>(y) * w;
        for (size_t i = 0; i < w * static_cast<size_t>(rows); ++i) {
            wide[i * 4] = wide[i * 4 + 1] = wide[i * 4 + 2] = 255;
            wide[i * 4 + 3] = a[i];
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, t.width, rows, GL_RGBA, GL_UNSIGNED_BYTE, wide.data());
    }
}
}  // namespace

GlResources::~GlResources() { Clear(); }

// The GL context must still be current here and in the destructor. Pointers from Mesh() dangle
// afterwards; the next lookup uploads afresh.
void GlResources::Clear() {
    for (auto& [k, e] : meshes_) {
        glDeleteVertexArrays(1, &e.buffers.vao);
        glDeleteBuffers(1, &e.buffers.vbo);
        glDeleteBuffers(1, &e.buffers.ibo);
    }
    meshes_.clear();
    spareMeshes_.clear();
    for (auto& [k, e] : textures_) glDeleteTextures(1, &e.name);
    textures_.clear();
    spareTextures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

// Interleaves the mesh's separate lists into one vertex buffer. The position list sets the vertex
// count; where another list is shorter, the vertex gets an upward normal, white, or a uv of 0.
// Existing GL names are reused, so a changed mesh keeps its vertex array.
void GlResources::Upload(MeshEntry& e, const engine::Mesh& m) {
    if (!e.buffers.vao) {
        glGenVertexArrays(1, &e.buffers.vao);
        glGenBuffers(1, &e.buffers.vbo);
        glGenBuffers(1, &e.buffers.ibo);
    }
    const size_t n = m.positions.size();
    std::vector<Vertex>& verts = uploadVerts_;
    verts.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = verts[i];
        v.pos[0] = m.positions[i].x;
        v.pos[1] = m.positions[i].y;
        v.pos[2] = m.positions[i].z;
        glm::vec3 nn = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0);
        v.normal[0] = nn.x;
        v.normal[1] = nn.y;
        v.normal[2] = nn.z;
        glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1);
        v.color[0] = ToByte(c.r);
        v.color[1] = ToByte(c.g);
        v.color[2] = ToByte(c.b);
        v.color[3] = ToByte(c.a);
        glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0);
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
    }
    // Indices past the vertex list would read out of bounds on the GPU: drop those triangles.
    std::vector<uint32_t>& idx = uploadIndices_;
    idx.clear();
    idx.reserve(m.indices.size());
    // A trailing incomplete triangle is ignored as well: 7 indices give two triangles. With 4
    // vertices, the triangle (2, 3, 4) is dropped.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        if (m.indices[t] < n && m.indices[t + 1] < n && m.indices[t + 2] < n)
            idx.insert(idx.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    // Bound before the buffers, because the vertex array records the index buffer and the
    // attribute layout set while it is bound.
    glBindVertexArray(e.buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.buffers.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.buffers.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    VertexAttrib(0, 3, GL_FLOAT, false, stride, offsetof(Vertex, pos));
    VertexAttrib(1, 3, GL_FLOAT, false, stride, offsetof(Vertex, normal));
    VertexAttrib(2, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(Vertex, color));
    VertexAttrib(3, 2, GL_FLOAT, false, stride, offsetof(Vertex, uv));
    // Otherwise a later index buffer binding would replace the one recorded in this vertex array.
    glBindVertexArray(0);
    e.buffers.indexCount = static_cast<GLsizei>(idx.size());
    e.buffers.drawn = false;
    // The sphere sits at the centre of the bounding box, but its radius is measured to the
    // vertices and so fits closer than the box corners: for six points at distance 1 along the
    // axes it is about 1 instead of 1.73.
    e.buffers.center = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
    float r2 = 0;
    for (const glm::vec3& p : m.positions) {
        const glm::vec3 d = p - e.buffers.center;
        r2 = std::max(r2, glm::dot(d, d));
    }
    e.buffers.radius = std::sqrt(r2) * 1.0001f + 1e-5f;  // never short of the farthest vertex
    e.version = m.version;
    e.positions = m.positions.data();
    e.vertexCount = n;
    // The model's own count, not the filtered one: Mesh() compares it with the model, and a mesh
    // with dropped triangles would otherwise be uploaded on every lookup.
    e.indexCount = m.indices.size();
}

// The pointer stays good while the entry lives, as map nodes do not move when the table grows. A
// mesh whose triangles were all dropped keeps its entry and returns null without another upload.
GlResources::MeshBuffers* GlResources::Mesh(const engine::Mesh& m) {
    if (m.positions.empty() || m.indices.empty()) return nullptr;
    MeshEntry& e = EntryFor(meshes_, spareMeshes_, &m);
    if (!e.buffers.vao || e.version != m.version || e.positions != m.positions.data() ||
        e.vertexCount != m.positions.size() || e.indexCount != m.indices.size())
        Upload(e, m);
    e.lastUsed = frame_;
    return e.buffers.indexCount > 0 ? &e.buffers : nullptr;
}

GLuint GlResources::White() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The default minifying filter needs mipmaps; with a single level the texture would be
        // incomplete and not show white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

void GlResources::Upload(TextureEntry& e, const engine::Texture& t) {
    if (!e.name) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    PutRows(t, 0, t.height, /*allocate=*/true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.version = t.version;
    e.serial = t.serial.value;
    e.width = t.width;
    e.height = t.height;
    // Painted pictures are painted again if this copy is ever freed; others keep their pixels.
    e.pixels = t.ReleasePixels() ? nullptr : t.rgba.data();
}

// Tells a new object at a reused address from the old one by serial and size. The pixel address is
// compared only while the texture kept its pixels; once they were released there is nothing to
// compare.
bool GlResources::Current(const TextureEntry& e, const engine::Texture& t, bool anyVersion) {
    if (!e.name || (!anyVersion && e.version != t.version) || e.serial != t.serial.value ||
        e.width != t.width || e.height != t.height)
        return false;
    return !e.pixels || (e.pixels == t.rgba.data() && t.rgba.size() >= PixelBytes(t));
}

GLuint GlResources::Texture(const engine::Texture* t) {
    if (!t || t->width <= 0 || t->height <= 0) return White();
    // Looked up before painting, so a texture that released its pixels is not painted again while
    // its GL copy is good.
    if (auto it = textures_.find(t); it != textures_.end() && Current(it->second, *t)) {
        it->second.lastUsed = frame_;
        return it->second.name;
    }
    t->EnsurePainted();
    // Checked before an entry is made: a texture with too few pixels leaves nothing in the map,
    // and the upload cannot read past its buffer.
    if (t->rgba.size() < PixelBytes(*t)) return White();
    TextureEntry& e = EntryFor(textures_, spareTextures_, t);
    Upload(e, *t);
    e.lastUsed = frame_;
    return e.name;
}

GLuint GlResources::TextureRows(const engine::Texture& t, int rowMin, int rowMax) {
    auto it = textures_.find(&t);
    // A new page, or one whose size or identity changed, has no storage to update in part and is
    // sent whole.
    if (it == textures_.end() || !Current(it->second, t, /*anyVersion=*/true)) return Texture(&t);
    TextureEntry& e = it->second;
    e.lastUsed = frame_;
    if (rowMax > rowMin && e.version != t.version) {
        t.EnsurePainted();
        glBindTexture(GL_TEXTURE_2D, e.name);
        PutRows(t, rowMin, rowMax, /*allocate=*/false);
        t.ReleasePixels();
    }
    // The entry counts as current from here even after an empty range, so the caller has to pass
    // every row changed since the last call.
    e.version = t.version;
    return e.name;
}

void GlResources::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteVertexArrays(1, &it->second.buffers.vao);
            glDeleteBuffers(1, &it->second.buffers.vbo);
            glDeleteBuffers(1, &it->second.buffers.ibo);
            // The GL names are deleted first, since the entry leaves the map here and only its
            // node is kept.
            it = Free(meshes_, spareMeshes_, it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.name);
            it = Free(textures_, spareTextures_, it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
