/*
 * Compiles a vertex and a fragment source, links them into one program and remembers its uniform
 * locations. Build replaces the held program only once the new one has linked, so a failed rebuild
 * leaves the earlier program and its cached locations in use. Use must come before uniforms are
 * set, since glUniform calls act on the current program, while Loc needs only a built one.
 */
#include "engine/backend/sdl/gl_shader.h"

namespace engine {

using namespace gl;

namespace {

// Returns 0 on failure and only then writes the log, cut to what fits the buffer; on success the
// caller owns the shader.
GLuint Compile(GLenum type, const std::string& src, std::string* log) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buf, &n, buf);
        *log = std::string(buf, static_cast<size_t>(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlShader::~GlShader() {
    if (program_ && glDeleteProgram) glDeleteProgram(program_);
}

// GLSL wants the version line first, so Build puts this ahead of the source, which must not bring
// its own.
std::string GlShader::Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump "
                  "sampler2D;\n"
                : "#version 330 core\n";
}

bool GlShader::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                     std::string* error) {
    const std::string header = Header(IsGles());
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + std::string(vertex), &log);
    if (!vs) {
        *error = "shader " + std::string(name) + " (vertex): " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + std::string(fragment), &log);
    if (!fs) {
        // The vertex shader has no other owner yet and would leak on this return.
        glDeleteShader(vs);
        *error = "shader " + std::string(name) + " (fragment): " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A shader still attached lives on with the program, with its compiled form: the linked
    // program needs neither.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        GLsizei n = 0;
        glGetProgramInfoLog(p, sizeof buf, &n, buf);
        glDeleteProgram(p);
        *error = "shader " + std::string(name) + " (link): " + std::string(buf, static_cast<size_t>(n));
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = p;
    // Locations belong to one linked program; those of the old one could name other uniforms in
    // the new.
    locations_.clear();
    return true;
}

void GlShader::Use() const { glUseProgram(program_); }

GLint GlShader::Loc(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint l = glGetUniformLocation(program_, name);
    // A -1 is cached too, so an absent uniform is asked for once; glUniform calls ignore that
    // location.
    locations_.emplace(name, l);
    return l;
}

}  // namespace engine
