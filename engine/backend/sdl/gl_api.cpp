/*
 * Defines the function pointers listed in RM_GL_FUNCTIONS, fills them in LoadGl, and adds a few
 * set-up helpers that call through them and so must run after it.
 */
#include "engine/backend/sdl/gl_api.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::gl {

#define RM_GL_DEFINE(type, name) type name = nullptr;
RM_GL_FUNCTIONS(RM_GL_DEFINE)
#undef RM_GL_DEFINE

namespace {
bool gles = false;
}

// Goes on after a failure, so the other pointers are still looked up; only the first missing name
// is reported.
bool LoadGl(std::string* missing) {
    bool ok = true;
#define RM_GL_LOAD(type, name)                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name && ok) {                                           \
        ok = false;                                              \
        if (missing) *missing = #name;                           \
    }
    RM_GL_FUNCTIONS(RM_GL_LOAD)
#undef RM_GL_LOAD
    return ok;
}

bool IsGles() { return gles; }
void SetGles(bool on) { gles = on; }

// The offset counts from the start of the buffer bound to GL_ARRAY_BUFFER at this call, so that
// buffer must be bound first.
void VertexAttrib(GLuint index, GLint n, GLenum type, bool normalized, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, n, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
}

void EnableAlphaBlend() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// With enough capacity it returns without binding ibo. Otherwise the room doubles from 1024, so
// 3000 quads get 4096, and the whole buffer is written anew; quad 1 becomes 4 5 6, 4 6 7.
void EnsureQuadIndices(GLuint ibo, size_t quads, size_t& capacity) {
    if (quads <= capacity) return;
    size_t cap = std::max<size_t>(1024, capacity);
    while (cap < quads) cap *= 2;
    std::vector<uint32_t> idx(cap * 6);
    for (size_t q = 0; q < cap; ++q) {
        const auto b = static_cast<uint32_t>(q * 4);
        uint32_t* o = &idx[q * 6];
        o[0] = b;
        o[1] = b + 1;
        o[2] = b + 2;
        o[3] = b;
        o[4] = b + 2;
        o[5] = b + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    capacity = cap;
}

}  // namespace engine::gl
