#pragma once
// A linked GLSL program. Sources are written once for both GLSL 3.30 core and GLSL ES 3.00: the
// version line and precision defaults are prepended here.
//   GlShader s;
//   if (!s.Build("mesh", kVertex, kFragment, &why)) Log::Error(why);
//   s.Use(); glUniform4f(s.Loc("uColor"), 1, 0, 0, 1);
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/backend/sdl/gl_api.h"

namespace engine {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string* error);
    // The version header for the current context ("#version 330 core" or "#version 300 es").
    static std::string Header(bool gles);
    bool valid() const { return program_ != 0; }
    void Use() const;
    // Uniform location, cached; -1 when the program has no such uniform.
    GLint Loc(const char* name);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
