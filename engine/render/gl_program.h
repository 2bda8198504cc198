// GlProgram: a compiled and linked GLSL ES 3.00 program with its uniform
// locations cached by name. Private to the render module.
// Depends on: gl_api.h.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/gl_api.h"
#include "engine/math/math_types.h"

namespace engine {

/// Fixed attribute slots shared by every program.
enum GlAttribute : GLuint { kAttrPosition = 0, kAttrNormal = 1, kAttrUv = 2, kAttrColor = 3 };

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links (the `#version` line and `defines` are prepended);
    /// false with the compiler log written to the engine log on failure.
    bool Build(const std::string& label, const std::string& defines, const char* vertexSource,
               const char* fragmentSource);
    /// True when built in the current context.
    bool Valid() const { return program != 0 && generation == GlApi::Generation(); }
    void Use() const { glUseProgram(program); }
    /// Uniform location by name (cached by the string's address: pass literals); -1 when none.
    GLint Location(const char* name);

    void Set(const char* name, float v) { glUniform1f(Location(name), v); }
    void Set(const char* name, int v) { glUniform1i(Location(name), v); }
    void Set(const char* name, const Vector2& v) { glUniform2f(Location(name), v.x, v.y); }
    void Set(const char* name, const Vector3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
    void Set(const char* name, const Vector4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const Color& c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
    void Set(const char* name, const Matrix4x4& m);

private:
    GLuint program = 0;
    unsigned generation = 0;
    std::string label;
    std::unordered_map<const char*, GLint> locations;  ///< keyed by the literal's address
};

}  // namespace engine
