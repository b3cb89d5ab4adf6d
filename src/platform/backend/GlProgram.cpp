/*
 * Turns GLSL source pairs into linked programs and hands out their uniform locations. The three
 * constructors end in Build, which compiles both stages, fixes the attribute locations, links, and
 * throws with the driver's log on failure. ProgramVariants::Get writes #define lines into both
 * sources and keeps each resulting program under its feature mask. Every step calls GL, so a
 * context must be current, also when a program is destroyed.
 */
#include "platform/backend/GlProgram.h"

#include <vector>

#include "platform/backend/Window.h"

namespace cr {
namespace {

GLuint Compile(const std::string& name, GLenum kind, const char* source) {
  const GLuint s = gl::CreateShader(kind);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, zero-filled, so the log is a valid string even when the driver reports a
    // length of 0.
    std::vector<char> log(size_t(std::max(length, 1)));
    gl::GetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
    gl::DeleteShader(s);
    throw BackendError("the " + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                       " shader does not compile: " + log.data());
  }
  return s;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                     std::initializer_list<const char*> attributes) {
  std::vector<Attribute> bound;
  // The size is read before the push, so the names get 0, 1, 2 in turn.
  for (const char* a : attributes) bound.push_back({a, GLuint(bound.size())});
  Build(name, vertexSource, fragmentSource, bound);
}

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                     std::initializer_list<Attribute> attributes) {
  Build(name, vertexSource, fragmentSource, attributes);
}

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                     const std::vector<Attribute>& attributes) {
  Build(name, vertexSource, fragmentSource, attributes);
}

void GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      const std::vector<Attribute>& attributes) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  id_ = gl::CreateProgram();
  gl::AttachShader(id_, vs);
  gl::AttachShader(id_, fs);
  // Bound locations take effect at the next link, so this has to come before LinkProgram.
  for (const Attribute& a : attributes) gl::BindAttribLocation(id_, a.location, a.name);
  gl::LinkProgram(id_);
  // The shaders are still attached, so GL only marks them here and frees them along with the
  // program.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetProgramInfoLog(id_, sizeof log, nullptr, log);
    // The destructor does not run for a constructor that throws, so the program is deleted here,
    // after its log is read.
    gl::DeleteProgram(id_);
    throw BackendError("the " + name + " shaders do not link: " + log);
  }
}

GlProgram::~GlProgram() { gl::DeleteProgram(id_); }

// The sources, attribute names and feature names are kept as bare pointers, so their strings must
// outlive this object.
ProgramVariants::ProgramVariants(std::string name, const char* vertexSource, const char* fragmentSource,
                                 std::vector<GlProgram::Attribute> attributes,
                                 std::vector<const char*> features)
    : name_(std::move(name)),
      vertexSource_(vertexSource),
      fragmentSource_(fragmentSource),
      attributes_(std::move(attributes)),
      features_(std::move(features)) {}

// With features {"LIT", "TEXTURED"}, mask 3 defines both and 2 only TEXTURED. The returned
// reference lasts as long as this object, since entries are never removed. A build that throws
// stores nothing, so the next call tries again.
GlProgram& ProgramVariants::Get(unsigned features) {
  auto it = built_.find(features);
  if (it != built_.end()) return *it->second;
  // The defines go right after the #version line, which must stay first.
  std::string defines, name = name_;
  for (size_t i = 0; i < features_.size(); ++i)
    if (features & (1u << i)) {
      defines += std::string("#define ") + features_[i] + " 1\n";
      name += std::string(" ") + features_[i];
    }
  auto withDefines = [&](const char* source) {
    std::string s = source;
    const size_t line = s.find('\n');
    s.insert(line == std::string::npos ? s.size() : line + 1, defines);
    return s;
  };
  const std::string vs = withDefines(vertexSource_), fs = withDefines(fragmentSource_);
  auto program = std::make_unique<GlProgram>(name, vs.c_str(), fs.c_str(), attributes_);
  return *built_.emplace(features, std::move(program)).first->second;
}

// A location of -1 is cached too, so an absent uniform is also looked up only once.
GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it == uniforms_.end()) it = uniforms_.emplace(name, gl::GetUniformLocation(id_, name)).first;
  return it->second;
}

}  // namespace cr
