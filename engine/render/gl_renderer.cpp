#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {

const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec3 iN0;
layout(location = 9) in vec3 iN1;
layout(location = 10) in vec3 iN2;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vNormal = mat3(iN0, iN1, iN2) * aNormal;  // inverse transpose, from the CPU
  vUv = aUv;
  vColor = iColor;
  gl_Position = uViewProj * (m * vec4(aPos, 1.0));
}
)";

const char* kFragmentShader = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform int uLit;
uniform int uShape;  // 0 mesh, 1 square, 2 circle, 3 arrow
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uUseTex == 1) c *= texture(uTex, vUv);
#if SHAPES
  if (uShape == 2 && length(vUv - vec2(0.5)) > 0.5) discard;
  if (uShape == 3) {
    float t = 1.0 - vUv.y;  // 0 at the tail, 1 at the tip
    float dx = abs(vUv.x - 0.5);
    bool head = t > 0.5 && dx < (1.0 - t) * 0.9;
    bool shaft = t <= 0.5 && dx < 0.15;
    if (!head && !shaft) discard;
  }
#endif
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float d = max(dot(n, -uLightDir), 0.0);
    // Sky light from above, less from the ground below.
    float sky = 0.8 + 0.2 * n.y;
    c.rgb *= uAmbient * sky + uLightColor * d;
  }
  fragColor = c;
}
)";

uint32_t Compile(GLenum type, const char* body, bool shapes, std::string& why) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {"#version 330 core\n", shapes ? "#define SHAPES 1\n" : "#define SHAPES 0\n", body};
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

// Frustum planes from a clip matrix (each plane: n.xyz * p + w >= 0 inside).
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
  const glm::mat4 t = glm::transpose(m);
  std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& v : p) v /= glm::length(Vec3(v));
  return p;
}

bool BoxVisible(const std::array<Vec4, 6>& planes, const Bounds& b) {
  const Vec3 c = b.Center(), e = b.Extents();
  for (const Vec4& p : planes) {
    const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

MeshPtr MakeSpriteQuad() {
  // In the XZ plane facing +Y; the picture's top (v = 0) at +Z.
  auto m = std::make_shared<Mesh>();
  const Vec3 n(0, 1, 0);
  m->vertices = {{{-0.5f, 0, -0.5f}, n, {0, 1}},
                 {{0.5f, 0, -0.5f}, n, {1, 1}},
                 {{0.5f, 0, 0.5f}, n, {1, 0}},
                 {{-0.5f, 0, 0.5f}, n, {0, 0}}};
  m->indices = {0, 2, 1, 0, 3, 2};
  m->Changed();
  return m;
}

bool SameEngine(const Component* c, const Engine& e) { return &c->GetEngine() == &e; }

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  if (guiReady_) ImGui_ImplOpenGL3_Shutdown();
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (meshProgram_.id) glDeleteProgram(meshProgram_.id);
  if (spriteProgram_.id) glDeleteProgram(spriteProgram_.id);
  UseOffscreen(0, 0);
}

bool GlRenderer::Init(std::string& why) {
  if (epoxy_gl_version() < 33) {
    why = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
          std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  if (!Build(meshProgram_, false, why) || !Build(spriteProgram_, true, why)) return false;
  glGenBuffers(1, &instanceVbo_);
  spriteQuad_ = MakeSpriteQuad();
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    why = "the GUI renderer could not start";
    return false;
  }
  guiReady_ = true;
  return true;
}

bool GlRenderer::Build(Program& p, bool shapes, std::string& why) {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, shapes, why);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, shapes, why);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
    why = std::string("shader link failed: ") + buf;
    return false;
  }
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  p.useTex = glGetUniformLocation(p.id, "uUseTex");
  p.lit = glGetUniformLocation(p.id, "uLit");
  p.shape = glGetUniformLocation(p.id, "uShape");
  p.lightDir = glGetUniformLocation(p.id, "uLightDir");
  p.lightColor = glGetUniformLocation(p.id, "uLightColor");
  p.ambient = glGetUniformLocation(p.id, "uAmbient");
  p.tex = glGetUniformLocation(p.id, "uTex");
  return true;
}

void GlRenderer::Use(const Program& p, const Mat4& viewProj, const Vec3& lightDir, const Vec3& lightColor,
                     const Vec3& ambient) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniform3fv(p.lightDir, 1, &lightDir[0]);
  glUniform3fv(p.lightColor, 1, &lightColor[0]);
  glUniform3fv(p.ambient, 1, &ambient[0]);
  glUniform1i(p.tex, 0);
  current_ = &p;
}

void GlRenderer::CheckErrors() {
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (std::find(reportedErrors_.begin(), reportedErrors_.end(), e) != reportedErrors_.end()) continue;
    reportedErrors_.push_back(e);
    char buf[64];
    std::snprintf(buf, sizeof buf, "OpenGL error 0x%04x while drawing a frame", e);
    Log::Error(buf);
  }
}

void GlRenderer::FontAtlasChanged() {
  if (!guiReady_) return;
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

GlRenderer::GpuMesh* GlRenderer::MeshFor(const MeshPtr& m) {
  if (!m || m->indices.empty()) return nullptr;
  GpuMesh& g = meshes_[m.get()];
  if (g.vao && (g.owner.expired() || g.owner.lock() != m)) g.revision = 0;  // address reused
  if (g.vao && g.revision == m->Revision()) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  g.owner = m;
  g.revision = m->Revision();
  g.indexCount = static_cast<int>(m->indices.size());
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, m->vertices.size() * sizeof(Vertex), m->vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, m->indices.size() * sizeof(uint32_t), m->indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
  for (int i = 0; i < 8; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribDivisor(3 + i, 1);
  }
  glBindVertexArray(0);
  return &g;
}

uint32_t GlRenderer::TextureId(const TexturePtr& t) {
  if (!t || t->width <= 0 || t->height <= 0 || t->pixels.size() < size_t(t->width) * t->height * 4) return 0;
  GpuTexture& g = textures_[t.get()];
  if (g.id && (g.owner.expired() || g.owner.lock() != t)) g.revision = 0;
  if (g.id && g.revision == t->Revision()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  g.owner = t;
  g.revision = t->Revision();
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
  const GLint filter = t->smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (t->smooth) glGenerateMipmap(GL_TEXTURE_2D);
  return g.id;
}

void GlRenderer::Sweep() {
  batchPool_.clear();  // its keys may name meshes that are about to go
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::UseOffscreen(int w, int h) {
  if (fbo_ && (w != fboW_ || h != fboH_)) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &fboColor_);
    glDeleteRenderbuffers(1, &fboDepth_);
    fbo_ = fboColor_ = fboDepth_ = 0;
  }
  if (w <= 0 || h <= 0 || fbo_) return;
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &fboColor_);
  glGenRenderbuffers(1, &fboDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, fboColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, fboDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fboColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fboDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Offscreen target unavailable; drawing into the window");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
    return;
  }
  fboW_ = w;
  fboH_ = h;
}

void GlRenderer::DrawScene(Engine& engine, int width, int height, RenderStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (++frame_ % 300 == 0) Sweep();
  std::vector<Camera*> cams;
  for (Camera* c : RenderList<Camera>::Items())
    if (c->Active() && SameEngine(c, engine)) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->CreationSeq() < b->CreationSeq();
  });
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  if (cams.empty()) {
    // Nothing looks at the scene: a neutral background under the UI.
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  for (Camera* c : cams) DrawCamera(engine, *c, width, height, stats);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
}

void GlRenderer::SubmitBatches(std::vector<Batch*>& batches, RenderStats& stats) {
  size_t total = 0;
  for (Batch* b : batches) total += b->instances.size();
  if (!total) return;
  staging_.clear();
  staging_.reserve(total);
  for (Batch* b : batches) staging_.insert(staging_.end(), b->instances.begin(), b->instances.end());
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t bytes = total * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
  } else {
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);  // orphan
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());
  size_t offset = 0;
  int lastShape = -1, lastLit = -1, lastMirrored = -1;
  Texture* lastTex = reinterpret_cast<Texture*>(1);
  for (Batch* b : batches) {
    const size_t n = b->instances.size();
    if (!n) continue;
    if (b->shape != lastShape) glUniform1i(current_->shape, lastShape = b->shape);
    if (int(b->lit) != lastLit) glUniform1i(current_->lit, lastLit = b->lit);
    if (int(b->mirrored) != lastMirrored) glFrontFace((lastMirrored = b->mirrored) ? GL_CCW : GL_CW);
    if (b->texture != lastTex) {
      lastTex = b->texture;
      uint32_t id = 0;
      if (b->texture) {
        auto it = textures_.find(b->texture);
        id = it != textures_.end() ? it->second.id : 0;
      }
      glUniform1i(current_->useTex, id ? 1 : 0);
      glBindTexture(GL_TEXTURE_2D, id);
    }
    glBindVertexArray(b->mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = offset * sizeof(Instance);
    for (int i = 0; i < 4; ++i)
      glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + sizeof(Vec4) * i));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + offsetof(Instance, color)));
    for (int i = 0; i < 3; ++i)
      glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            (void*)(base + offsetof(Instance, normal) + sizeof(glm::vec3) * i));
    glDrawElementsInstanced(GL_TRIANGLES, b->mesh->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(n));
    ++stats.meshBatches;
    offset += n;
  }
  glBindVertexArray(0);
}

void GlRenderer::DrawCamera(Engine& engine, Camera& cam, int width, int height, RenderStats& stats) {
  const ScreenRect r = cam.PixelRect(width, height);
  if (r.width < 1 || r.height < 1) return;
  ++stats.cameras;
  const int gy = height - int(r.y + r.height);
  glViewport(int(r.x), gy, int(r.width), int(r.height));
  glScissor(int(r.x), gy, int(r.width), int(r.height));
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (cam.clear == ClearMode::Color) {
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clear == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  const Mat4 view = cam.ViewMatrix();
  const Mat4 viewProj = cam.ProjectionMatrix(r.width / r.height) * view;
  const auto planes = FrustumPlanes(viewProj);
  const Vec3 camPos = cam.GetTransform().Position();

  // The light: the first active one of this engine, else a sun from above.
  Vec3 lightDir = glm::normalize(Vec3(-0.3f, -1.0f, 0.5f)), lightColor(1.0f, 0.97f, 0.9f),
       ambient(0.35f, 0.38f, 0.42f);
  const Light* light = nullptr;
  for (Light* l : RenderList<Light>::Items())
    if (l->IsActiveAndEnabled() && SameEngine(l, engine) && (!light || l->CreationSeq() < light->CreationSeq()))
      light = l;
  if (light) {
    lightDir = glm::normalize(light->GetTransform().Forward());
    lightColor = light->color * light->intensity;
    ambient = light->ambient;
  }

  Use(meshProgram_, viewProj, lightDir, lightColor, ambient);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Outward faces are wound clockwise on screen once the view flips Z.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  for (auto& [k, b] : batchPool_) b.instances.clear();
  struct Blended {
    float distance;
    const MeshRenderer* renderer;
    GpuMesh* mesh;
    Mat4 world;
    glm::mat3 normal;
  };
  std::vector<Blended> blended;
  std::vector<Batch*> opaque;
  for (MeshRenderer* mr : RenderList<MeshRenderer>::Items()) {
    if (!mr->IsActiveAndEnabled() || !SameEngine(mr, engine)) continue;
    if (!cam.Sees(mr->Object().Layer())) continue;
    if (!mr->mesh) continue;
    const Mesh::UnitShape& unit = mr->mesh->Unit();
    GpuMesh* gm = MeshFor(unit.kind ? UnitMeshFor(unit) : mr->mesh);
    if (!gm) continue;
    if (!BoxVisible(planes, mr->WorldBounds())) continue;
    Mat4 world = mr->WorldMatrix();
    glm::mat3 normal = mr->NormalMatrix();
    if (unit.kind) {
      // The unit shape stretched to this mesh's size; normals by the inverse.
      world = world * glm::scale(Mat4(1.0f), unit.scale);
      normal = normal * glm::mat3(glm::scale(Mat4(1.0f), 1.0f / unit.scale));
    }
    ++stats.meshesDrawn;
    const Material* mat = mr->material.get();
    const Vec4 color = mat ? mat->color : Vec4(1);
    Texture* tex = mat && mat->texture && TextureId(mat->texture) ? mat->texture.get() : nullptr;
    if (mat && mat->transparent) {
      blended.push_back({glm::distance(camPos, Vec3(world[3])), mr, gm, world, normal});
      continue;
    }
    const bool lit = !mat || mat->lit;
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0;
    Batch& b = batchPool_[{gm, tex, lit, mirrored}];
    if (b.instances.empty()) {
      b.mesh = gm;
      b.texture = tex;
      b.lit = lit;
      b.mirrored = mirrored;
      b.shape = 0;
      opaque.push_back(&b);
    }
    b.instances.push_back({world, color, normal});
  }
  SubmitBatches(opaque, stats);

  // Blended surfaces (water), far to near, one at a time.
  std::sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // water and glass show from both sides
  std::vector<Batch> single(blended.size());
  std::vector<Batch*> order;
  for (size_t i = 0; i < blended.size(); ++i) {
    const Material* mat = blended[i].renderer->material.get();
    single[i].mesh = blended[i].mesh;
    single[i].texture = mat->texture && TextureId(mat->texture) ? mat->texture.get() : nullptr;
    single[i].lit = mat->lit;
    single[i].shape = 0;
    single[i].instances.push_back({blended[i].world, mat->color, blended[i].normal});
    order.push_back(&single[i]);
  }
  SubmitBatches(order, stats);

  // Sprites: blended, two-sided, over the scene.
  glDisable(GL_CULL_FACE);
  Use(spriteProgram_, viewProj, lightDir, lightColor, ambient);
  GpuMesh* quad = MeshFor(spriteQuad_);
  const Transform& ct = cam.GetTransform();
  const Vec3 cr = ct.Right(), cu = ct.Up(), cf = ct.Forward();
  std::vector<const Sprite*> sprites;
  for (Sprite* s : RenderList<Sprite>::Items())
    if (s->Visible() && SameEngine(s, engine) && cam.Sees(s->Object().Layer())) sprites.push_back(s);
  std::sort(sprites.begin(), sprites.end(), [&](const Sprite* a, const Sprite* b) {
    const float da = glm::distance(camPos, a->GetTransform().Position());
    const float db = glm::distance(camPos, b->GetTransform().Position());
    return da != db ? da > db : a->CreationSeq() < b->CreationSeq();
  });
  std::vector<Batch> sb(sprites.size());
  order.clear();
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite* s = sprites[i];
    const Transform& t = s->GetTransform();
    const Vec3 sc = t.LossyScale();
    Mat4 m;
    if (s->facing == SpriteFacing::Billboard) {
      m = Mat4(Vec4(cr * s->size.x * sc.x, 0), Vec4(-cf, 0), Vec4(cu * s->size.y * sc.y, 0), Vec4(t.Position(), 1));
    } else {
      m = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()) *
          glm::scale(Mat4(1.0f), Vec3(s->size.x * sc.x, 1, s->size.y * sc.z));
    }
    sb[i].mesh = quad;
    sb[i].texture = s->texture && TextureId(s->texture) ? s->texture.get() : nullptr;
    sb[i].lit = false;
    sb[i].shape = sb[i].texture ? 0 : int(s->shape) + 1;
    sb[i].instances.push_back({m, s->color, glm::mat3(1.0f)});
    order.push_back(&sb[i]);
    ++stats.spritesDrawn;
  }
  SubmitBatches(order, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::NewGuiFrame() {
  if (guiReady_) ImGui_ImplOpenGL3_NewFrame();
}

void GlRenderer::DrawGui(ImDrawData* data) {
  if (!guiReady_ || !data) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (!fbo_) glReadBuffer(GL_BACK);
  std::vector<uint8_t> raw(size_t(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen has no see-through parts
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
