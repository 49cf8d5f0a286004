#pragma once
// GPU copies of meshes and textures, uploaded on first use and again when their version (or
// identity) changes; entries not drawn for a while are freed. Keys are the model's addresses, so
// each entry also remembers what it was made from to notice a new object at an old address.
//   const GlResources::MeshBuffers* mb = res.Mesh(*draw.mesh);   glBindVertexArray(mb->vao);
//   glBindTexture(GL_TEXTURE_2D, res.Texture(draw.texture));     // null: plain white
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/gl_api.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class GlResources {
public:
    // One vertex as the mesh programs read it.
    struct MeshVertex {
        float pos[3];
        float normal[3];
        uint8_t color[4];
        float uv[2];
    };
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        // A sphere around every vertex, in the mesh's own space: what the camera cannot see is
        // not sent at all.
        glm::vec3 center{0};
        float radius = 0;
        bool drawn = false;  // sent at least once since the upload
    };

    GlResources() = default;
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Null when the mesh has nothing to draw.
    MeshBuffers* Mesh(const engine::Mesh& mesh);
    // The texture's GL name; a 1x1 white texture for null or empty ones.
    GLuint Texture(const engine::Texture* texture);
    // Uploads rows [rowMin, rowMax) of a texture already known (glyph pages), else all of it.
    GLuint TextureRows(const engine::Texture& texture, int rowMin, int rowMax);
    GLuint White();

    // Once per frame: frees what was not used for a few seconds of frames.
    void EndFrame();
    void Clear();

private:
    struct MeshEntry {
        MeshBuffers buffers;
        uint32_t version = 0;
        const void* positions = nullptr;
        size_t vertexCount = 0, indexCount = 0;
        uint64_t lastUsed = 0;
    };
    struct TextureEntry {
        GLuint name = 0;
        uint32_t version = 0;
        uint64_t serial = 0;
        const void* pixels = nullptr;  // the pixels it was made from, null when they were released
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    void Upload(MeshEntry& e, const engine::Mesh& mesh);
    void Upload(TextureEntry& e, const engine::Texture& tex);
    // The entry was made from this texture (in any version when asked: rows can be re-sent).
    static bool Current(const TextureEntry& e, const engine::Texture& tex, bool anyVersion = false);

    using MeshMap = std::unordered_map<const engine::Mesh*, MeshEntry>;
    using TextureMap = std::unordered_map<const engine::Texture*, TextureEntry>;
    MeshMap meshes_;
    TextureMap textures_;
    std::vector<MeshMap::node_type> spareMeshes_;  // nodes of freed entries, for new ones
    std::vector<TextureMap::node_type> spareTextures_;
    // Upload scratch, kept so a mesh uploaded in play allocates nothing once these have grown.
    std::vector<MeshVertex> uploadVerts_;
    std::vector<uint32_t> uploadIndices_;
    GLuint white_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace engine
