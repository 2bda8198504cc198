// GlProgram: compile, link, uniform lookup.
#include "engine/render/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

// Turns GLSL source into a linked program and feeds it uniforms. Build compiles both stages
// through Compile, which logs the driver's message and returns 0 on failure, then links them. It
// stores the program name and context generation only once linking succeeds, so a failed Build
// leaves Valid() false. Setters go through Location, which caches what GL reports until the next
// Build.
GLuint Compile(GLenum kind, const std::string& label, const std::string& source) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("render: shader \"" + label + "\" (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    // Program names belong to the context that made them; after a context change the same number
    // could name another program, so only a matching generation is deleted.
    if (program && generation == GlApi::Generation() && GlApi::Live()) glDeleteProgram(program);
}

bool GlProgram::Build(const std::string& programLabel, const std::string& defines, const char* vertexSource,
                      const char* fragmentSource) {
    label = programLabel;
    // Locations are only meaningful for the program they were queried from.
    locations.clear();
    program = 0;
    if (!GlApi::Live()) return false;
    // GLSL ES requires #version on the very first line, so the defines follow it.
    const std::string head = "#version 300 es\n" + defines + "\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, label, head + vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, label, head + "precision highp float;\n" + fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute bindings take effect only at link time, so they must precede glLinkProgram.
    glBindAttribLocation(p, kAttrPosition, "aPosition");
    glBindAttribLocation(p, kAttrNormal, "aNormal");
    glBindAttribLocation(p, kAttrUv, "aUv");
    glBindAttribLocation(p, kAttrColor, "aColor");
    glLinkProgram(p);
    // Attached shaders are merely flagged here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::Error("render: shader \"" + label + "\" does not link: " + log.data());
        glDeleteProgram(p);
        return false;
    }
    program = p;
    generation = GlApi::Generation();
    return true;
}

GLint GlProgram::Location(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    const GLint loc = glGetUniformLocation(program, name);
    // A -1 is cached too, and glUniform calls ignore that location.
    locations.emplace(name, loc);
    return loc;
}

void GlProgram::Set(const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
