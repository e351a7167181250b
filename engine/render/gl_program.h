// GL programs: the shader sources of gl_shaders.h compiled with their
// defines, and the uniforms a pass sets from its Shading.
//
//   Program p;
//   if (!p.Build(glsl::kSkyVertex, glsl::kSkyFragment, "", why)) ...;
//   p.Use(shading);  // every uniform p declares, from the table in gl_program.cpp
//
// Sections: Shading (what a pass shades with), Program, ProgramSet (the
// renderer's programs, the mesh variants built on first use).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace engine {

// What a pass shades with: view, light, sky and shadow settings. A program
// takes the members it declares; the table of uniform names and members is
// in gl_program.cpp.
struct Shading {
  Mat4 viewProj{1.0f};
  Mat4 invViewProj{1.0f};    // the sky's view rays
  Mat4 shadowMatrix{1.0f};   // world to the sun's shadow map
  Vec3 camPos{0}, lightDir{0, -1, 0}, lightColor{1}, ambient{0.35f}, groundAmbient{0.21f};
  bool sky = false, fog = false, shadows = false, tone = false;
  Vec3 zenith{0}, horizon{0}, sunColor{1};
  float fogStart = 0, fogDensity = 0, clouds = 0;
  float time = 0;  // seconds, wrapped every hour (waves, clouds)
  Vec2 texel{0};   // one pixel of the picture a post pass reads, in its texture coordinates
  int textureUnit = 0, shadowUnit = 1;
};

inline constexpr int kShadingUniformCount = 21;
// Surface patterns, each a mesh program of its own (Surface in material.h).
inline constexpr int kSurfaceKinds = 4;

struct Program {
  uint32_t id = 0;
  std::array<int, kShadingUniformCount> shading{};  // locations, by the table's rows
  int useTex = -1, texMetres = -1, lit = -1, shape = -1;  // set per batch
  int surfaceKind = -1;  // the mesh programs' Surface; -1 for the others
  int textured = -1;     // mesh programs: 1 samples the texture, 0 does not; -1 either, by uUseTex
  bool failed = false;

  // Compiles and links; false (with why) when the driver refuses them.
  bool Build(const char* vs, const char* fs, const std::string& defines, std::string& why);
  void Release();
  // glUseProgram and every Shading uniform this program declares.
  void Use(const Shading& s) const;
};

class ProgramSet {
 public:
  ~ProgramSet() { Release(); }
  // The programs every frame may need; false (with why) when one fails.
  bool Init(std::string& why);
  void Release();
  // The mesh program for a surface pattern, with or without the sun's
  // shadows and a texture, built on first use (most scenes need a few of
  // the sixteen); the plain one when a variant cannot be built.
  const Program& Mesh(int surface, bool shadows, bool textured);
  const Program& Plain() const { return plain_; }
  const Program& Sprite() const { return sprite_; }
  const Program& Depth() const { return depth_; }
  const Program& Sky() const { return sky_; }
  const Program& Smooth() const { return smooth_; }

 private:
  // Meshes: no discard in the shader, so depth tests run before shading.
  Program mesh_[kSurfaceKinds][2][2];  // by surface, shadows, texture
  Program plain_;   // any plain piece, textured or not: the fallback
  Program sprite_;  // the built-in shapes cut themselves out
  Program depth_;   // shadow casters
  Program sky_;
  Program smooth_;  // edge smoothing after the scene (high)
};

}  // namespace engine
