#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace engine::gl {

namespace {

std::string header() {
    // Desktop OpenGL 3.3 core here; OpenGL ES 3.0 (WebGL 2) has no default precision for floats and
    // shadow samplers in fragment shaders, and a uniform both stages read must have one precision
    // in both: high everywhere, which every OpenGL ES 3.0 device offers.
    return desktopGl() ? "#version 330 core\n"
                       : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         "precision highp sampler2DShadow;\n";
}

unsigned compile(const char* name, GLenum type, const std::string& body) {
    const std::string src = header() + body;
    const char* p = src.c_str();
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char msg[1024] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        Log::error("Shader {} did not compile: {}", name, msg);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

unsigned buildProgram(const char* name, const std::string& vs, const std::string& fs) {
    const GLuint v = compile(name, GL_VERTEX_SHADER, vs), f = compile(name, GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char msg[1024] = {};
        glGetProgramInfoLog(p, sizeof msg, nullptr, msg);
        Log::error("Shader {} did not link: {}", name, msg);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace engine::gl
