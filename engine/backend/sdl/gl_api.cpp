#include "engine/backend/sdl/gl_api.h"

#include <SDL.h>

namespace engine::gl {

#define RM_GL_DEFINE(type, name) type name = nullptr;
RM_GL_FUNCTIONS(RM_GL_DEFINE)
#undef RM_GL_DEFINE

namespace {
bool gles = false;
}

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

bool IsGles() {
    return gles;
}
void SetGles(bool on) {
    gles = on;
}

}  // namespace engine::gl
