// GlProgram: a linked vertex + fragment shader pair with its uniforms looked up by name
// once. Attribute locations are bound by the order of the names given, or as given.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/Gl.h"
#include "platform/core/Math.h"

namespace cr {

class GlProgram {
 public:
  // Throws BackendError with the compiler's log and `name`.
  GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
            std::initializer_list<const char*> attributes);
  struct Attribute {
    const char* name;
    GLuint location;
  };
  GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
            std::initializer_list<Attribute> attributes);
  GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
            const std::vector<Attribute>& attributes);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { gl::UseProgram(id_); }
  // -1 for a uniform the shader does not use (GL ignores it).
  GLint Uniform(const char* name);
  void Set(const char* name, int v) { gl::Uniform1i(Uniform(name), v); }
  void Set(const char* name, float v) { gl::Uniform1f(Uniform(name), v); }
  void Set(const char* name, Vec2 v) { gl::Uniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, Vec3 v) { gl::Uniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, Vec4 v) { gl::Uniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const Mat4& m) { gl::UniformMatrix4fv(Uniform(name), 1, GL_FALSE, &m[0][0]); }

 private:
  void Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
             const std::vector<Attribute>& attributes);
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

// Programs made from one pair of sources with features switched on by #define, each
// built the first time it is asked for. A software rasterizer pays for every branch of
// a shader on every pixel, taken or not, so each kind of thing drawn gets a program
// with only its own work; and as compiling is slow there, only the kinds a scene
// shows are compiled.
class ProgramVariants {
 public:
  ProgramVariants(std::string name, const char* vertexSource, const char* fragmentSource,
                  std::vector<GlProgram::Attribute> attributes, std::vector<const char*> features);
  // Bit i of `features` defines features[i]. Throws BackendError as GlProgram does.
  GlProgram& Get(unsigned features);

 private:
  std::string name_;
  const char* vertexSource_;
  const char* fragmentSource_;
  std::vector<GlProgram::Attribute> attributes_;
  std::vector<const char*> features_;
  std::map<unsigned, std::unique_ptr<GlProgram>> built_;
};

}  // namespace cr
