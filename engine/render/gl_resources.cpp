#include "engine/render/gl_resources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

namespace {

void Free(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ebo);
}

}  // namespace

void GpuResources::Release() {
  for (auto& [k, m] : meshes_) Free(m);
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
  meshes_.clear();
  textures_.clear();
}

GpuMesh* GpuResources::MeshFor(const MeshPtr& m) {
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
  // The instance attributes (locations 3 to 10); their buffer is bound per batch.
  for (int i = 0; i < 8; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribDivisor(3 + i, 1);
  }
  glBindVertexArray(0);
  return &g;
}

uint32_t GpuResources::TextureId(const TexturePtr& t) {
  if (t) t->WaitForPixels();
  if (!t || t->width <= 0 || t->height <= 0 || t->pixels.size() < size_t(t->width) * t->height * 4) return 0;
  GpuTexture& g = textures_[t.get()];
  if (g.id && (g.owner.expired() || g.owner.lock() != t)) g.revision = 0;
  if (g.id && g.revision == t->Revision()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  g.owner = t;
  g.revision = t->Revision();
  ++uploads_;
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
  const GLint filter = t->smooth ? GL_LINEAR : GL_NEAREST;
  // Surface textures laid by metres cover most of a frame: where they
  // shrink, one texel of the nearest mipmap level is an eighth of the reads
  // of a trilinear sample on a software rasteriser, and their grain hides
  // it; close up they are still magnified smoothly.
  const GLint minify = !t->smooth ? GL_NEAREST : t->metres > 0 ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (!t->smooth) return g.id;
  // The levels below, made here: glGenerateMipmap costs a software
  // rasteriser a compiled program and a draw per level.
  std::vector<uint8_t> level;
  for (int i = 1, w = t->width, h = t->height; w > 1 || h > 1; ++i) {
    level = HalfSize(i == 1 ? t->pixels : level, w, h);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
  return g.id;
}

uint32_t GpuResources::UploadedTexture(const Texture* t) const {
  if (!t) return 0;
  auto it = textures_.find(t);
  return it != textures_.end() ? it->second.id : 0;
}

void GpuResources::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      Free(it->second);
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

}  // namespace engine
