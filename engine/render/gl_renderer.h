// The OpenGL 3.3 core side of the render system: GPU copies of meshes and
// textures, the scene pass of each camera and the ImGui draw data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

struct ImDrawData;

namespace engine {

class Camera;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  // False (with why) when the context lacks what the renderer needs.
  bool Init(std::string& why);

  // Draws every active camera of engine into the current target.
  void DrawScene(Engine& engine, int width, int height, RenderStats& stats);
  void NewGuiFrame();  // the GUI back end's device objects, made on first use
  void DrawGui(ImDrawData* data);
  uint32_t TextureId(const TexturePtr& t);
  // Offscreen target of the given size; 0 size: the window's framebuffer.
  void UseOffscreen(int width, int height);
  bool Offscreen() const { return fbo_ != 0; }
  bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
  void FontAtlasChanged();
  void SetQuality(RenderQuality q) { quality_ = q; }
  // Logs GL errors raised since the last call, each code once per run.
  void CheckErrors();

 private:
  struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t revision = 0;
    uint32_t vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
  };
  struct GpuTexture {
    std::weak_ptr<Texture> owner;
    uint64_t revision = 0;
    uint32_t id = 0;
  };
  struct Instance {
    Mat4 model;
    Vec4 color;
    glm::mat3 normal;
  };
  struct Batch {
    GpuMesh* mesh;
    Texture* texture;
    bool lit;
    bool mirrored = false;  // negative scale: the winding turns round
    int shape;
    int surface = 0;  // Surface of the material
    std::vector<Instance> instances;
  };
  GpuMesh* MeshFor(const MeshPtr& m);
  void Sweep();
  void DrawCamera(Engine& engine, Camera& cam, int width, int height, RenderStats& stats, bool shadows);
  void SubmitBatches(std::vector<Batch*>& batches, RenderStats& stats);

  struct Program {
    uint32_t id = 0;
    int viewProj = -1, useTex = -1, texMetres = -1, lit = -1, lightDir = -1, lightColor = -1, ambient = -1, shape = -1, tex = -1;
    int groundAmbient = -1, camPos = -1, surface = -1, fog = -1, fogColor = -1, fogStart = -1, fogDensity = -1;
    int shadows = -1, shadowMap = -1, shadowMatrix = -1, time = -1, zenith = -1, horizon = -1, tone = -1;
    int invViewProj = -1, sunColor = -1, clouds = -1;
    int surfaceKind = -1;  // the mesh programs' Surface; -1 for the others
    bool failed = false;
  };
  // What a camera's pass shades with: light, sky and shadow settings.
  struct Shading {
    Mat4 viewProj{1.0f};
    Vec3 camPos{0}, lightDir{0, -1, 0}, lightColor{1}, ambient{0.35f}, groundAmbient{0.21f};
    bool sky = false, fog = false, shadows = false, tone = false;
    Vec3 zenith{0}, horizon{0}, sunColor{1};
    float fogStart = 0, fogDensity = 0, clouds = 0;
  };
  bool Build(Program& p, const char* vs, const char* fs, const char* defines, std::string& why);
  void Use(const Program& p, const Shading& s);
  // The mesh program for a surface pattern, with or without the sun's shadows.
  const Program& MeshProgram(int surface, bool shadows);
  // The sun's depth map around what cam looks at; false when nothing casts.
  bool DrawShadowMap(Engine& engine, Camera& cam, const Vec3& lightDir, RenderStats& stats);
  void DrawSky(const Shading& s, const Mat4& invViewProj);
  // Multisampled target of the given size (0 samples: none).
  void PrepareMultisample(int width, int height, int samples);
  // Meshes: no discard in the shader, so depth tests run before shading.
  // One program per surface pattern and shadows off/on.
  Program meshPrograms_[4][2];
  Shading shading_;  // what the current program was set up with
  // Sprites: the built-in shapes cut themselves out.
  Program spriteProgram_;
  Program depthProgram_;  // shadow casters
  Program skyProgram_;
  uint32_t skyVao_ = 0;
  uint32_t shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  Mat4 shadowMatrix_{1.0f};
  bool shadowReady_ = false;
  bool shadowValid_ = false;  // the map holds the view of shadowCamSeen_
  const Camera* shadowCamSeen_ = nullptr;
  Vec3 shadowEye_{0}, shadowDir_{0};
  int shadowAge_ = 0;
  bool shadowDeferred_ = false;
  std::map<std::tuple<const void*, bool>, Batch> shadowPool_;
  uint32_t msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int msW_ = 0, msH_ = 0, msSamples_ = 0;
  RenderQuality quality_ = RenderQuality::High;
  const Program* current_ = nullptr;
  uint32_t instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  MeshPtr spriteQuad_;
  std::map<std::tuple<const void*, const void*, bool, bool, int>, Batch> batchPool_;
  std::vector<Instance> staging_;
  uint32_t fbo_ = 0, fboColor_ = 0, fboDepth_ = 0;
  int fboW_ = 0, fboH_ = 0;
  int frame_ = 0;
  bool guiReady_ = false;
  std::vector<uint32_t> reportedErrors_;
};

}  // namespace engine
