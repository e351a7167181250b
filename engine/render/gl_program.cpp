/*
 * Compiles the renderer's shader programs and feeds them their uniforms from a Shading. One table
 * ties uniform names to Shading members; Build looks up a location for each row, and Use walks the
 * same rows to send the values. ProgramSet builds its fixed programs in Init, which must succeed
 * before Mesh is called, because Mesh makes its variants on first request and falls back on the
 * plain program. All of it needs a current GL context.
 */
#include "engine/render/gl_program.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <variant>

#include "engine/core/log.h"
#include "engine/render/gl_shaders.h"

namespace engine {

namespace {

using Member = std::variant<Mat4 Shading::*, Vec3 Shading::*, Vec2 Shading::*, float Shading::*, bool Shading::*, int Shading::*>;

// The member pointer's type, held in the variant, later picks the matching glUniform call.
struct UniformRow {
  const char* name;
  Member value;
};

// Every uniform a pass sets from its Shading; a program looks up the rows
// its shaders declare and skips the others.
const UniformRow kShadingUniforms[] = {
    {"uViewProj", &Shading::viewProj},
    {"uInvViewProj", &Shading::invViewProj},
    {"uShadowMatrix", &Shading::shadowMatrix},
    {"uCamPos", &Shading::camPos},
    {"uLightDir", &Shading::lightDir},
    {"uLightColor", &Shading::lightColor},
    {"uAmbient", &Shading::ambient},
    {"uGroundAmbient", &Shading::groundAmbient},
    {"uFog", &Shading::fog},
    {"uFogColor", &Shading::horizon},  // haze fades into the horizon
    {"uFogStart", &Shading::fogStart},
    {"uFogDensity", &Shading::fogDensity},
    {"uZenith", &Shading::zenith},
    {"uHorizon", &Shading::horizon},
    {"uSunColor", &Shading::sunColor},
    {"uClouds", &Shading::clouds},
    {"uTone", &Shading::tone},
    {"uTime", &Shading::time},
    {"uTex", &Shading::textureUnit},
    {"uShadowMap", &Shading::shadowUnit},
    {"uTexel", &Shading::texel},
};
// Program::shading is indexed by row up to this count, so a new row needs the count raised with
// it.
static_assert(std::size(kShadingUniforms) == kShadingUniformCount);

// Visitor with one overload for each type in Member; a type added there needs one here. Matrices
// go untransposed because glm stores them by column, as OpenGL expects.
struct SetUniform {
  int location;
  const Shading& s;
  void operator()(Mat4 Shading::*m) const { glUniformMatrix4fv(location, 1, GL_FALSE, &(s.*m)[0][0]); }
  void operator()(Vec3 Shading::*m) const { glUniform3fv(location, 1, &(s.*m)[0]); }
  void operator()(Vec2 Shading::*m) const { glUniform2fv(location, 1, &(s.*m)[0]); }
  void operator()(float Shading::*m) const { glUniform1f(location, s.*m); }
  void operator()(bool Shading::*m) const { glUniform1i(location, s.*m ? 1 : 0); }
  void operator()(int Shading::*m) const { glUniform1i(location, s.*m); }
};

// Returns the shader, which the caller must delete, or 0 with the driver's log in why. The version
// line has to come before the defines and the body.
uint32_t Compile(GLenum type, const char* body, const std::string& defines, std::string& why) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {"#version 330 core\n", defines.c_str(), body};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    why = std::string("shader compile failed: ") + buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// texture: 0 none, 1 always, 2 as the batch's uUseTex says.
std::string MeshDefines(int surface, bool shadows, int texture, bool shapes = false) {
  // Surface 3 with shadows and texture 1 gives SHAPES 0, SURFACE 3, SHADOWS 1 and TEXTURE 1, each
  // on its own line as the preprocessor requires.
  return std::string("#define SHAPES ") + (shapes ? "1" : "0") + "\n#define SURFACE " + std::to_string(surface) +
         "\n#define SHADOWS " + (shadows ? "1" : "0") + "\n#define TEXTURE " + std::to_string(texture) + "\n";
}

}  // namespace

bool Program::Build(const char* vsText, const char* fsText, const std::string& defines, std::string& why) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vsText, defines, why);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fsText, defines, why);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // Attached shaders are only marked for deletion here and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(id, sizeof buf, nullptr, buf);
    why = std::string("shader link failed: ") + buf;
    // After a failed link id still names the program, so the caller has to call Release before
    // taking id as a sign of success.
    return false;
  }
  // A name the linked program does not use gives -1, which Use skips.
  for (int i = 0; i < kShadingUniformCount; ++i) shading[i] = glGetUniformLocation(id, kShadingUniforms[i].name);
  useTex = glGetUniformLocation(id, "uUseTex");
  texMetres = glGetUniformLocation(id, "uTexMetres");
  lit = glGetUniformLocation(id, "uLit");
  shape = glGetUniformLocation(id, "uShape");
  return true;
}

void Program::Release() {
  if (id) glDeleteProgram(id);
  // A zero id makes a second Release harmless and marks the program as not built.
  id = 0;
}

void Program::Use(const Shading& s) const {
  // glUniform calls act on the current program, so this has to come first.
  glUseProgram(id);
  for (int i = 0; i < kShadingUniformCount; ++i)
    if (shading[i] >= 0) std::visit(SetUniform{shading[i], s}, kShadingUniforms[i].value);
}

bool ProgramSet::Init(std::string& why) {
  // The chain stops at the first failure, leaving that program's message in why. Texture mode 2
  // leaves texturing to a uniform, so plain_ can stand in for textured and untextured variants
  // alike.
  if (!plain_.Build(glsl::kMeshVertex, glsl::kMeshFragment, MeshDefines(0, false, 2), why) ||
      !sprite_.Build(glsl::kMeshVertex, glsl::kMeshFragment, MeshDefines(0, false, 2, true), why) ||
      !depth_.Build(glsl::kDepthVertex, glsl::kDepthFragment, "", why) ||
      !sky_.Build(glsl::kSkyVertex, glsl::kSkyFragment, "", why) ||
      !smooth_.Build(glsl::kSmoothVertex, glsl::kSmoothFragment, "", why))
    return false;
  plain_.surfaceKind = 0;
  return true;
}

void ProgramSet::Release() {
  for (Program* p : {&plain_, &sprite_, &depth_, &sky_, &smooth_}) p->Release();
  for (auto& surface : mesh_)
    for (auto& shadows : surface)
      for (Program& p : shadows) p.Release();
}

// Builds a variant the first time it is asked for. A failure is remembered, so the compile and its
// log message are not repeated with each request.
const Program& ProgramSet::Mesh(int surface, bool shadows, bool textured) {
  surface = std::clamp(surface, 0, kSurfaceKinds - 1);
  Program& p = mesh_[surface][shadows ? 1 : 0][textured ? 1 : 0];
  if (!p.id && !p.failed) {
    std::string why;
    if (p.Build(glsl::kMeshVertex, glsl::kMeshFragment, MeshDefines(surface, shadows, textured ? 1 : 0), why)) {
      p.surfaceKind = surface;
      p.textured = textured ? 1 : 0;
    } else {
      Log::Error("Mesh shader unavailable, drawing plainly: " + why);
      // Clears the id a failed link leaves behind; otherwise the return below would hand out the
      // broken program instead of plain_.
      p.Release();
      p.failed = true;
    }
  }
  return p.id ? p : plain_;
}

}  // namespace engine
