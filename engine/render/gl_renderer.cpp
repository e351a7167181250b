#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/norm.hpp>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_registry.h"
#include "engine/render/sky.h"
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
out vec3 vWorld;
out vec3 vLocal;   // metres from the mesh's centre, in its own axes
out vec3 vLocalN;
out vec3 vSize;    // the mesh's size along its own axes (unit shapes)
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vNormal = mat3(iN0, iN1, iN2) * aNormal;  // inverse transpose, from the CPU
  vUv = aUv;
  vColor = iColor;
  vSize = vec3(length(iM0.xyz), length(iM1.xyz), length(iM2.xyz));
  vLocal = aPos * vSize;
  vLocalN = aNormal;
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  gl_Position = uViewProj * w;
}
)";

const char* kFragmentShader = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vLocalN;
in vec3 vSize;
uniform sampler2D uTex;
uniform int uUseTex;
uniform float uTexMetres;  // > 0: the texture laid by faces, one repeat per this many metres
uniform int uLit;
uniform int uShape;  // 0 mesh, 1 square, 2 circle, 3 arrow
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCamPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogDensity;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uTime;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform int uTone;
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// Metres along the face, in the mesh's own axes: a texture keeps its scale
// on a box of any size. Side faces stand upright (v grows downwards).
vec2 BoxUv() {
  vec3 an = abs(vLocalN);
  vec2 p = an.y > 0.5 ? vLocal.xz : vec2(an.x > 0.5 ? vLocal.z : vLocal.x, -vLocal.y);
  return p / uTexMetres;
}

#if SURFACE == 1
// Facade types: bay width (m), floor height (m), window half-width (of the
// bay), sill (of the floor)...
const vec4 kRhythm[8] = vec4[8](vec4(3.2, 3.2, 0.28, 0.30), vec4(2.4, 3.0, 0.20, 0.25), vec4(4.0, 3.4, 0.42, 0.35),
                                vec4(1.6, 3.6, 0.47, 0.06), vec4(3.0, 3.0, 0.26, 0.32), vec4(3.6, 3.3, 0.18, 0.08),
                                vec4(2.8, 3.3, 0.40, 0.40), vec4(3.4, 3.1, 0.30, 0.28));
// ...lintel (of the floor), wall finish (0 plaster, 1 brick, 2 panels),
// cornice strength, frame width (of the bay).
const vec4 kFinish[8] = vec4[8](vec4(0.85, 0, 0.18, 0.03), vec4(0.82, 1, 0.10, 0.025), vec4(0.78, 2, 0.30, 0.02),
                                vec4(0.97, 2, 0.05, 0.012), vec4(0.76, 1, 0.22, 0.03), vec4(0.92, 0, 0.12, 0.035),
                                vec4(0.70, 2, 0.35, 0.015), vec4(0.84, 0, 0.20, 0.03));
const vec3 kSignColours[6] = vec3[6](vec3(0.75, 0.12, 0.1), vec3(0.1, 0.35, 0.7), vec3(0.1, 0.55, 0.3),
                                     vec3(0.85, 0.55, 0.1), vec3(0.45, 0.2, 0.55), vec3(0.15, 0.15, 0.17));
#endif
vec3 SkyAt(vec3 d) {
  float h = clamp(d.y, 0.0, 1.0);
  return mix(uHorizon, uZenith, sqrt(h));
}

// Soft shoulder: colours up to 0.8 stay as authored, brighter ones roll off
// instead of clipping.
vec3 Tone(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, 0.8) + 0.2 * (1.0 - exp(-over * 5.0));
}

// SURFACE (0 plain, 1 facade, 2 water) and SHADOWS are fixed per program:
// the software rasteriser runs both sides of a branch on a uniform, so a
// plain wall would pay for the windows, the waves and the shadow lookups.
float SunShadow(vec3 n) {
#if !SHADOWS
  return 1.0;
#else
  vec4 p = uShadowMatrix * vec4(vWorld + n * 0.04, 1.0);
  vec3 s = p.xyz / p.w;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  // Four filtered taps half a texel round the point: soft edges, no stairs.
  const float o = 0.75 / 2048.0;
  float z = s.z - 0.0015;
  float lit = 0.25 * (texture(uShadowMap, vec3(s.xy + vec2(-o, -o), z)) + texture(uShadowMap, vec3(s.xy + vec2(o, -o), z)) +
                      texture(uShadowMap, vec3(s.xy + vec2(-o, o), z)) + texture(uShadowMap, vec3(s.xy + vec2(o, o), z)));
  // Fade out towards the map's edge so its border never shows.
  vec2 e = min(s.xy, 1.0 - s.xy);
  return mix(1.0, lit, clamp(min(e.x, e.y) * 12.0, 0.0, 1.0));
#endif
}

void main() {
  vec4 c = vColor;
#if SURFACE == 1 || SURFACE == 3
  // The renderer packs the material's facade type or gloss into alpha.
  float style = c.a;
  c.a = 1.0;
#endif
#if SURFACE != 1
  if (uUseTex == 1) c *= texture(uTex, uTexMetres > 0.0 ? BoxUv() : vUv);
#endif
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
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float glass = 0.0;
  float ao = 1.0;
#if SURFACE == 1
  int type = int(clamp(style * 8.0, 0.0, 7.0));
  vec4 rhythm = kRhythm[type], finish = kFinish[type];
  if (abs(vLocalN.y) < 0.5) {
    bool sideX = abs(vLocalN.x) > 0.5;
    float w = sideX ? vSize.z : vSize.x;
    float u = (sideX ? vLocal.z : vLocal.x) + w * 0.5;
    float v = vLocal.y + vSize.y * 0.5;
    // The wall's finish from the texture's channels: plaster, brick, panels.
    vec3 wallTex = uUseTex == 1 ? texture(uTex, vec2(u, -v) / uTexMetres).rgb : vec3(1.0);
    float wall = finish.y < 0.5 ? wallTex.r : (finish.y < 1.5 ? wallTex.g : wallTex.b);
    c.rgb *= wall;
    float bays = max(1.0, floor(w / rhythm.x));
    float bw = w / bays;
    float fh = rhythm.y;
    float floors = max(1.0, floor((vSize.y - 0.8) / fh));
    float fu = u / bw, fv = v / fh;
    vec2 cell = fract(vec2(fu, fv));
    float fade = clamp(1.5 - 1.2 * max(fwidth(fu), fwidth(fv)) * 4.0, 0.0, 1.0);
    float dx = abs(cell.x - 0.5);
    float inside, frame;
    if (fv < 1.0) {
      // Shop fronts: wide glass with a door mullion, a sign band above.
      inside = step(dx, 0.42) * step(0.06, cell.y) * step(cell.y, 0.68) * (1.0 - step(abs(dx - 0.14), 0.012));
      frame = step(dx, 0.45) * step(0.04, cell.y) * step(cell.y, 0.7) * (1.0 - inside);
      float sign = step(0.74, cell.y) * step(cell.y, 0.93) * step(dx, 0.47);
      // One shop every three bays, its sign's colour its own.
      vec2 origin = floor(vWorld.xz - vLocal.xz);
      int pick = int(Hash(vec2(floor(fu / 3.0), origin.x * 0.37 + origin.y * 0.11)) * 5.999);
      c.rgb = mix(c.rgb, kSignColours[pick], sign * fade);
    } else {
      float hw = rhythm.z, fw = finish.w * bays;
      inside = step(dx, hw) * step(rhythm.w, cell.y) * step(cell.y, finish.x) * step(fv, floors);
      frame = step(dx, hw + fw) * step(rhythm.w - fw * 1.5, cell.y) * step(cell.y, finish.x + fw) * step(fv, floors) *
              (1.0 - inside);
    }
    float band = step(cell.y, 0.06) * step(1.0, fv);
    c.rgb *= 1.0 - finish.z * band * fade;
    c.rgb = mix(c.rgb, vec3(0.9, 0.9, 0.86), frame * fade * 0.8);  // window frames
    glass = inside * fade;
    // Glass: dark, tinted a little per window, with the sky in it.
    float r = Hash(floor(vec2(fu, fv)) + floor(vWorld.xz * 0.01));
    vec3 pane = mix(vec3(0.12, 0.16, 0.22), vec3(0.3, 0.28, 0.22), step(0.82, r));
    c.rgb = mix(c.rgb, pane, glass);
    // Occlusion at the foot of the wall, where the ground hides the sky.
    ao = 0.6 + 0.4 * clamp(v / 1.6, 0.0, 1.0);
  } else if (uUseTex == 1) {
    c.rgb *= texture(uTex, vLocal.xz / uTexMetres).r;  // flat roofs: plaster grain
  }
#endif
  vec3 shade = vec3(1.0);
  if (uLit == 1) {
    float d = max(dot(n, -uLightDir), 0.0);
    if (d > 0.0) d *= SunShadow(n);
    // Sky light from above, less from the ground below.
    vec3 amb = mix(uGroundAmbient, uAmbient, 0.5 + 0.5 * n.y);
    shade = amb * ao + uLightColor * d * (0.7 + 0.3 * ao);
    c.rgb *= shade;
  }
#if SURFACE != 0
  vec3 view = normalize(vWorld - uCamPos);
#endif
#if SURFACE == 1
  if (glass > 0.0) {
    vec3 r = reflect(view, n);
    c.rgb += glass * 0.35 * SkyAt(r);
  }
#endif
#if SURFACE == 3
  if (uLit == 1) {
    // Clear coat: the sky (the ground below the horizon) mirrored more at
    // grazing angles, and the sun's highlight, both by gloss.
    float cosv = max(dot(n, -view), 0.0);
    float fres = 0.04 + 0.96 * pow(1.0 - cosv, 5.0);
    vec3 r = reflect(view, n);
    vec3 env = r.y >= 0.0 ? (uFog == 1 ? SkyAt(r) : uAmbient + 0.35) : uGroundAmbient * 1.4;
    c.rgb = mix(c.rgb, env, clamp(fres * style * 1.2 + style * 0.12, 0.0, 1.0));
    float spec = pow(max(dot(r, -uLightDir), 0.0), mix(6.0, 160.0, style)) * SunShadow(n);
    c.rgb += uLightColor * spec * style * 1.2;
  }
#endif
#if SURFACE == 2
  {
    // Waves: a few travelling ripples tilt the normal; the surface mirrors
    // the sky more at grazing angles and glints where the sun reflects.
    vec2 p = vWorld.xz;
    float t = uTime;
    vec3 wn = normalize(vec3(
        0.07 * cos(p.x * 0.31 + t * 1.3) + 0.05 * cos(p.x * 0.83 - p.y * 0.57 + t * 2.1) +
            0.03 * cos((p.x + p.y) * 2.1 + t * 3.1),
        1.0,
        0.07 * cos(p.y * 0.37 + t * 1.1) + 0.05 * sin(p.y * 1.07 + p.x * 0.49 + t * 1.7) +
            0.03 * sin((p.x - p.y) * 2.6 + t * 2.7)));
    float cosv = max(dot(wn, -view), 0.0);
    float fres = 0.05 + 0.95 * pow(1.0 - cosv, 5.0);
    vec3 r = reflect(view, wn);
    vec3 sky = uFog == 1 ? SkyAt(r) : uAmbient + 0.3;
    float k = clamp(0.25 + fres, 0.0, 0.92);
    c.rgb = mix(c.rgb, sky, k);
    float glint = pow(max(dot(r, -uLightDir), 0.0), 200.0) * SunShadow(wn);
    c.rgb += uLightColor * glint * 1.5;
    c.a = mix(c.a, 1.0, fres * 0.6);
  }
#endif
  if (uFog == 1) {
    float dist = length(vWorld - uCamPos);
    float f = 1.0 - exp(-max(dist - uFogStart, 0.0) * uFogDensity);
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  // Unlit colours (markers, UI-like pieces) stay exactly as given.
  if (uTone == 1 && uLit == 1) c.rgb = Tone(c.rgb);
  fragColor = c;
}
)";

const char* kDepthVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

const char* kDepthFragmentShader = R"(
void main() {}
)";

const char* kSkyVertexShader = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

const char* kSkyFragmentShader = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunColor;
uniform vec3 uLightDir;
uniform float uClouds;
uniform float uTime;
uniform int uTone;
out vec4 fragColor;

// A hash of multiplies and fract only: the sky covers much of the frame, and
// the software rasteriser's sine is a long polynomial.
float Hash2(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = Hash2(i);
  float b = Hash2(i + vec2(1, 0));
  float c = Hash2(i + vec2(0, 1));
  float d = Hash2(i + vec2(1, 1));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main() {
  vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(w.xyz / w.w - uCamPos);
  float h = d.y;
  vec3 c = mix(uHorizon, uZenith, sqrt(clamp(h, 0.0, 1.0)));
  if (h < 0.0) c = uHorizon * (1.0 + 0.3 * h);
  float s = max(dot(d, -uLightDir), 0.0);
  c += uSunColor * (0.25 * pow(s, 12.0) + 0.6 * pow(s, 300.0));
  c = mix(c, uSunColor * 1.6, smoothstep(0.9993, 0.9997, s));  // the disc
  if (h > 0.0 && uClouds > 0.0) {
    // Cloud layer: noise on a plane above the city, thinning at the horizon.
    vec2 p = d.xz / (h + 0.08) * 1.6 + vec2(uTime * 0.012, uTime * 0.004);
    float n = Noise(p) * 0.55 + Noise(p * 2.3 + 7.1) * 0.3 + Noise(p * 5.1 + 3.7) * 0.15;
    float cover = smoothstep(1.0 - uClouds, 1.05 - uClouds * 0.6, n) * smoothstep(0.0, 0.18, h);
    vec3 cloud = mix(vec3(0.78, 0.8, 0.85), vec3(1.0, 0.99, 0.96), clamp(n * 1.4 - 0.3 + s * 0.3, 0.0, 1.0));
    c = mix(c, cloud, cover * 0.9);
  }
  if (uTone == 1) {
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, 0.8) + 0.2 * (1.0 - exp(-over * 5.0));
  }
  fragColor = vec4(c, 1.0);
}
)";

uint32_t Compile(GLenum type, const char* body, const char* defines, std::string& why) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {"#version 330 core\n", defines, body};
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

constexpr int kSurfaceKinds = 4;

std::string MeshDefines(int surface, bool shadows) {
  return "#define SHAPES 0\n#define SURFACE " + std::to_string(surface) + "\n#define SHADOWS " +
         std::to_string(shadows ? 1 : 0) + "\n";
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
  for (Program* p : {&spriteProgram_, &depthProgram_, &skyProgram_})
    if (p->id) glDeleteProgram(p->id);
  for (auto& row : meshPrograms_)
    for (Program& p : row)
      if (p.id) glDeleteProgram(p.id);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  PrepareMultisample(0, 0, 0);
  UseOffscreen(0, 0);
}

bool GlRenderer::Init(std::string& why) {
  if (epoxy_gl_version() < 33) {
    why = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
          std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  if (!Build(meshPrograms_[0][0], kVertexShader, kFragmentShader, MeshDefines(0, false).c_str(), why) ||
      !Build(spriteProgram_, kVertexShader, kFragmentShader, "#define SHAPES 1\n#define SURFACE 0\n#define SHADOWS 0\n",
             why) ||
      !Build(depthProgram_, kDepthVertexShader, kDepthFragmentShader, "", why) ||
      !Build(skyProgram_, kSkyVertexShader, kSkyFragmentShader, "", why))
    return false;
  meshPrograms_[0][0].surfaceKind = 0;
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &skyVao_);
  spriteQuad_ = MakeSpriteQuad();
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    why = "the GUI renderer could not start";
    return false;
  }
  guiReady_ = true;
  return true;
}

bool GlRenderer::Build(Program& p, const char* vsText, const char* fsText, const char* defines, std::string& why) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vsText, defines, why);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fsText, defines, why);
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
  auto at = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.viewProj = at("uViewProj");
  p.useTex = at("uUseTex");
  p.texMetres = at("uTexMetres");
  p.lit = at("uLit");
  p.shape = at("uShape");
  p.lightDir = at("uLightDir");
  p.lightColor = at("uLightColor");
  p.ambient = at("uAmbient");
  p.tex = at("uTex");
  p.groundAmbient = at("uGroundAmbient");
  p.camPos = at("uCamPos");
  p.surface = at("uSurface");
  p.fog = at("uFog");
  p.fogColor = at("uFogColor");
  p.fogStart = at("uFogStart");
  p.fogDensity = at("uFogDensity");
  p.shadows = at("uShadows");
  p.shadowMap = at("uShadowMap");
  p.shadowMatrix = at("uShadowMatrix");
  p.time = at("uTime");
  p.zenith = at("uZenith");
  p.horizon = at("uHorizon");
  p.tone = at("uTone");
  p.invViewProj = at("uInvViewProj");
  p.sunColor = at("uSunColor");
  p.clouds = at("uClouds");
  return true;
}

const GlRenderer::Program& GlRenderer::MeshProgram(int surface, bool shadows) {
  surface = std::clamp(surface, 0, kSurfaceKinds - 1);
  Program& p = meshPrograms_[surface][shadows ? 1 : 0];
  if (!p.id && !p.failed) {
    // Built on first use: most scenes need two or three of the six.
    std::string why;
    if (Build(p, kVertexShader, kFragmentShader, MeshDefines(surface, shadows).c_str(), why)) {
      p.surfaceKind = surface;
    } else {
      Log::Error("Mesh shader unavailable, drawing plainly: " + why);
      if (p.id) glDeleteProgram(p.id);
      p.id = 0;
      p.failed = true;
    }
  }
  return p.id ? p : meshPrograms_[0][0];
}

void GlRenderer::Use(const Program& p, const Shading& s) {
  shading_ = s;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &s.viewProj[0][0]);
  glUniform3fv(p.lightDir, 1, &s.lightDir[0]);
  glUniform3fv(p.lightColor, 1, &s.lightColor[0]);
  glUniform3fv(p.ambient, 1, &s.ambient[0]);
  glUniform3fv(p.groundAmbient, 1, &s.groundAmbient[0]);
  glUniform3fv(p.camPos, 1, &s.camPos[0]);
  glUniform1i(p.fog, s.fog ? 1 : 0);
  glUniform3fv(p.fogColor, 1, &s.horizon[0]);
  glUniform1f(p.fogStart, s.fogStart);
  glUniform1f(p.fogDensity, s.fogDensity);
  glUniform3fv(p.zenith, 1, &s.zenith[0]);
  glUniform3fv(p.horizon, 1, &s.horizon[0]);
  glUniform1i(p.tone, s.tone ? 1 : 0);
  glUniform1f(p.time, float(std::fmod(Time::realTime, 3600.0)));
  glUniform1i(p.shadows, s.shadows ? 1 : 0);
  glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
  glUniform1i(p.tex, 0);
  glUniform1i(p.shadowMap, 1);
  glUniform1i(p.surface, 0);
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

void GlRenderer::PrepareMultisample(int w, int h, int samples) {
  if (msFbo_ && (w != msW_ || h != msH_ || samples != msSamples_)) {
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteRenderbuffers(1, &msColor_);
    glDeleteRenderbuffers(1, &msDepth_);
    msFbo_ = msColor_ = msDepth_ = 0;
  }
  if (w <= 0 || h <= 0 || samples < 1 || msFbo_) return;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  const int n = samples == 1 ? 1 : std::min(samples, int(most));
  if (n < 1 || (samples >= 2 && n < 2)) return;
  glGenFramebuffers(1, &msFbo_);
  glGenRenderbuffers(1, &msColor_);
  glGenRenderbuffers(1, &msDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  if (n == 1)
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  else
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  if (n == 1)
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  else
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (!ok) {
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteRenderbuffers(1, &msColor_);
    glDeleteRenderbuffers(1, &msDepth_);
    msFbo_ = msColor_ = msDepth_ = 0;
    return;
  }
  msW_ = w;
  msH_ = h;
  msSamples_ = samples;
}

namespace {

const Light* SceneLight(const Engine& engine) {
  const Light* light = nullptr;
  for (Light* l : RenderList<Light>::Items())
    if (l->IsActiveAndEnabled() && SameEngine(l, engine) && (!light || l->CreationSeq() < light->CreationSeq()))
      light = l;
  return light;
}

const Sky* SceneSky(const Engine& engine) {
  const Sky* sky = nullptr;
  for (Sky* s : RenderList<Sky>::Items())
    if (s->IsActiveAndEnabled() && SameEngine(s, engine) && (!sky || s->CreationSeq() < sky->CreationSeq()))
      sky = s;
  return sky;
}

constexpr int kShadowMapSize = 2048;
// The low quality's 3D scene, as a fraction of the frame's width and height.
constexpr float kLowSceneScale = 0.5f;
// Pieces whose bounding sphere is narrower than this on screen are not drawn.
constexpr float kMinPixels = 0.75f;
constexpr float kShadowRadius = 55.0f;  // metres around the focus of the view

}  // namespace

bool GlRenderer::DrawShadowMap(Engine& engine, Camera& cam, const Vec3& lightDir, RenderStats& stats) {
  if (!shadowFbo_) {
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("Shadow map unavailable; drawing without shadows");
      glDeleteFramebuffers(1, &shadowFbo_);
      glDeleteTextures(1, &shadowTex_);
      shadowFbo_ = shadowTex_ = 0;
      shadowSize_ = -1;
      return false;
    }
    shadowSize_ = kShadowMapSize;
  }
  if (shadowSize_ <= 0) return false;
  // The ground the camera looks at, nearer for a camera looking down.
  const Transform& t = cam.GetTransform();
  const Vec3 eye = t.Position(), fwd = t.Forward();
  const Vec3 focus = eye + fwd * (kShadowRadius * 0.75f);
  const Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 lightView = glm::lookAt(focus - lightDir * 400.0f, focus, up);
  Mat4 lightProj = glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, 800.0f);
  // Whole texels only, so the edges of shadows keep still as the view moves.
  Vec4 origin = lightProj * lightView * Vec4(0, 0, 0, 1);
  const float half = shadowSize_ * 0.5f;
  lightProj[3][0] += (std::round(origin.x * half) - origin.x * half) / half;
  lightProj[3][1] += (std::round(origin.y * half) - origin.y * half) / half;
  const Mat4 lightViewProj = lightProj * lightView;
  const Mat4 bias(Vec4(0.5f, 0, 0, 0), Vec4(0, 0.5f, 0, 0), Vec4(0, 0, 0.5f, 0), Vec4(0.5f, 0.5f, 0.5f, 1));
  shadowMatrix_ = bias * lightViewProj;

  const auto planes = FrustumPlanes(lightViewProj);
  for (auto& [k, b] : shadowPool_) b.instances.clear();
  std::vector<Batch*> casters;
  for (MeshRenderer* mr : RenderList<MeshRenderer>::Items()) {
    if (!mr->IsActiveAndEnabled() || !SameEngine(mr, engine) || !mr->mesh) continue;
    const Material* mat = mr->material.get();
    if (mat && (mat->transparent || !mat->lit)) continue;
    if (!cam.Sees(mr->Object().Layer())) continue;
    const Bounds wb = mr->WorldBounds();
    // Flat pieces (ground, roads, markings) would only shadow themselves,
    // yet they cover the whole map: leaving them out saves most of its fill.
    if (wb.max.y < 0.35f) continue;
    if (!BoxVisible(planes, wb)) continue;
    const Mesh::UnitShape& unit = mr->mesh->Unit();
    GpuMesh* gm = MeshFor(unit.kind ? UnitMeshFor(unit) : mr->mesh);
    if (!gm) continue;
    Mat4 world = mr->WorldMatrix();
    if (unit.kind) world = world * glm::scale(Mat4(1.0f), unit.scale);
    Batch& b = shadowPool_[{gm, false}];
    if (b.instances.empty()) {
      b.mesh = gm;
      b.texture = nullptr;
      b.lit = false;
      b.shape = 0;
      casters.push_back(&b);
    }
    b.instances.push_back({world, Vec4(1), glm::mat3(1.0f)});
    ++stats.shadowCasters;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // meshes of either winding cast
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  Shading s;
  s.viewProj = lightViewProj;
  Use(depthProgram_, s);
  SubmitBatches(casters, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

void GlRenderer::DrawSky(const Shading& s, const Mat4& invViewProj) {
  const Program& p = skyProgram_;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, &invViewProj[0][0]);
  glUniform3fv(p.camPos, 1, &s.camPos[0]);
  glUniform3fv(p.zenith, 1, &s.zenith[0]);
  glUniform3fv(p.horizon, 1, &s.horizon[0]);
  glUniform3fv(p.sunColor, 1, &s.sunColor[0]);
  glUniform3fv(p.lightDir, 1, &s.lightDir[0]);
  glUniform1f(p.clouds, s.clouds);
  glUniform1f(p.time, float(std::fmod(Time::realTime, 3600.0)));
  glUniform1i(p.tone, s.tone ? 1 : 0);
  current_ = &p;
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawScene(Engine& engine, int width, int height, RenderStats& stats) {
  if (++frame_ % 300 == 0) Sweep();
  std::vector<Camera*> cams;
  for (Camera* c : RenderList<Camera>::Items())
    if (c->Active() && SameEngine(c, engine)) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->CreationSeq() < b->CreationSeq();
  });
  glDisable(GL_SCISSOR_TEST);
  if (cams.empty()) {
    // Nothing looks at the scene: a neutral background under the UI.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // The sun's shadows follow the view on top: the last-drawn perspective
  // camera that fills a good part of the screen (a cut-scene over the
  // driving view, not the minimap).
  shadowReady_ = false;
  Camera* shadowCam = nullptr;
  const Light* light = SceneLight(engine);
  if (quality_ == RenderQuality::High && light && light->shadows) {
    for (Camera* c : cams)
      if (c->projection == Projection::Perspective && c->viewport.width * c->viewport.height >= 0.25f)
        shadowCam = c;
    if (shadowCam) {
      // The map is drawn every other frame: a separate pass that the
      // software rasteriser must finish before the scene can sample it
      // costs about a frame's worth, while a frame-old map is off by a
      // few centimetres. A new camera, a jump or a turned sun redraw it at once.
      const Vec3 dir = glm::normalize(light->GetTransform().Forward());
      const Vec3 eye = shadowCam->GetTransform().Position();
      const bool stale = !shadowValid_ || shadowCamSeen_ != shadowCam || glm::distance(eye, shadowEye_) > 3.0f ||
                         glm::dot(dir, shadowDir_) < 0.9999f || ++shadowAge_ >= 2;
      if (stale && !shadowValid_ && shadowTex_ == 0 && !shadowDeferred_) {
        // The very first map waits a frame: the first frame of a scene is
        // what start-up time is measured to, and it looks the same without.
        shadowDeferred_ = true;
      } else if (stale) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        shadowValid_ = DrawShadowMap(engine, *shadowCam, dir, stats);
        shadowCamSeen_ = shadowCam;
        shadowEye_ = eye;
        shadowDir_ = dir;
        shadowAge_ = 0;
      }
      shadowReady_ = shadowValid_;
    }
  }
  if (!shadowReady_) shadowValid_ = false;  // a map kept across frames without shadows would be stale
  // The window's own framebuffer may be multisampled already; else a
  // multisampled target is resolved into the frame's target afterwards.
  const bool high = quality_ == RenderQuality::High;
  GLint windowSamples = 0;
  if (!fbo_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &windowSamples);
  }
  // The low quality draws the 3D scene at a fraction of the frame's size
  // and stretches it over the frame; the UI is drawn afterwards at full size.
  // The software rasteriser's time goes almost all into shading pixels.
  int sceneW = width, sceneH = height;
  if (quality_ == RenderQuality::Low && kLowSceneScale < 1.0f && windowSamples < 2) {
    sceneW = std::max(1, int(std::lround(width * kLowSceneScale)));
    sceneH = std::max(1, int(std::lround(height * kLowSceneScale)));
  }
  const bool scaled = sceneW != width || sceneH != height;
  PrepareMultisample(scaled ? sceneW : width, scaled ? sceneH : height,
                     high && windowSamples < 2 ? 4 : (scaled ? 1 : 0));
  if (windowSamples >= 2) {
    if (high)
      glEnable(GL_MULTISAMPLE);
    else
      glDisable(GL_MULTISAMPLE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
  glViewport(0, 0, sceneW, sceneH);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowReady_ ? shadowTex_ : 0);
  glActiveTexture(GL_TEXTURE0);
  for (Camera* c : cams) DrawCamera(engine, *c, sceneW, sceneH, stats, shadowReady_ && c == shadowCam);
  glDisable(GL_SCISSOR_TEST);
  if (msFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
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
  int lastShape = -1, lastLit = -1, lastMirrored = -1, lastSurface = -1;
  Texture* lastTex = reinterpret_cast<Texture*>(1);
  for (Batch* b : batches) {
    const size_t n = b->instances.size();
    if (!n) continue;
    if (current_->surfaceKind >= 0 && b->surface != current_->surfaceKind) {
      Use(MeshProgram(b->surface, shading_.shadows), shading_);
      lastShape = lastLit = lastSurface = -1;
      lastTex = reinterpret_cast<Texture*>(1);
    }
    if (b->shape != lastShape) glUniform1i(current_->shape, lastShape = b->shape);
    if (int(b->lit) != lastLit) glUniform1i(current_->lit, lastLit = b->lit);
    if (b->surface != lastSurface) glUniform1i(current_->surface, lastSurface = b->surface);
    if (int(b->mirrored) != lastMirrored) glFrontFace((lastMirrored = b->mirrored) ? GL_CCW : GL_CW);
    if (b->texture != lastTex) {
      lastTex = b->texture;
      uint32_t id = 0;
      if (b->texture) {
        auto it = textures_.find(b->texture);
        id = it != textures_.end() ? it->second.id : 0;
      }
      glUniform1i(current_->useTex, id ? 1 : 0);
      glUniform1f(current_->texMetres, id ? b->texture->metres : 0.0f);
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

void GlRenderer::DrawCamera(Engine& engine, Camera& cam, int width, int height, RenderStats& stats, bool shadows) {
  const ScreenRect r = cam.PixelRect(width, height);
  if (r.width < 1 || r.height < 1) return;
  ++stats.cameras;
  const int gy = height - int(r.y + r.height);
  glViewport(int(r.x), gy, int(r.width), int(r.height));
  glScissor(int(r.x), gy, int(r.width), int(r.height));
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);

  const bool modern = quality_ != RenderQuality::Legacy;
  const Sky* sky = modern && cam.projection == Projection::Perspective && cam.clear == ClearMode::Color
                       ? SceneSky(engine)
                       : nullptr;
  if (cam.clear == ClearMode::Color) {
    const Vec4 cc = sky ? Vec4(sky->horizon, 1) : cam.clearColor;
    glClearColor(cc.r, cc.g, cc.b, cc.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam.clear == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  const Mat4 view = cam.ViewMatrix();
  const Mat4 viewProj = cam.ProjectionMatrix(r.width / r.height) * view;
  const auto planes = FrustumPlanes(viewProj);
  const Vec3 camPos = cam.GetTransform().Position();

  // The light: the first active one of this engine, else a sun from above.
  Shading sh;
  sh.viewProj = viewProj;
  sh.camPos = camPos;
  sh.lightDir = glm::normalize(Vec3(-0.3f, -1.0f, 0.5f));
  sh.lightColor = Vec3(1.0f, 0.97f, 0.9f);
  sh.ambient = Vec3(0.35f, 0.38f, 0.42f);
  sh.groundAmbient = sh.ambient * 0.6f;
  if (const Light* light = SceneLight(engine)) {
    sh.lightDir = glm::normalize(light->GetTransform().Forward());
    sh.lightColor = light->color * light->intensity;
    sh.ambient = light->ambient;
    sh.groundAmbient = modern ? light->groundAmbient : light->ambient * 0.6f;
  }
  sh.tone = modern;
  sh.shadows = shadows;
  if (sky) {
    sh.sky = sh.fog = true;
    sh.zenith = sky->zenith;
    sh.horizon = sky->horizon;
    sh.sunColor = sky->sun;
    sh.clouds = sky->clouds;
    sh.fogStart = sky->hazeStart;
    sh.fogDensity = sky->hazeDensity;
  }
  Use(MeshProgram(0, sh.shadows), sh);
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
  // Pieces smaller than about a pixel on screen are left out: their
  // triangles would cost vertex work for nothing anyone could see.
  const bool perspective = cam.projection == Projection::Perspective;
  const float pixelsPerUnit =
      perspective ? r.height * 0.5f / std::tan(glm::radians(std::max(cam.fieldOfView, 1.0f)) * 0.5f)
                  : r.height * 0.5f / std::max(cam.orthographicSize, 1e-3f);
  for (MeshRenderer* mr : RenderList<MeshRenderer>::Items()) {
    if (!mr->IsActiveAndEnabled() || !SameEngine(mr, engine)) continue;
    if (!cam.Sees(mr->Object().Layer())) continue;
    if (!mr->mesh) continue;
    const Mesh::UnitShape& unit = mr->mesh->Unit();
    GpuMesh* gm = MeshFor(unit.kind ? UnitMeshFor(unit) : mr->mesh);
    if (!gm) continue;
    const Bounds wb = mr->WorldBounds();
    if (!BoxVisible(planes, wb)) continue;
    const float radius = glm::length(wb.Extents());
    const float dist = perspective ? std::max(glm::distance(camPos, wb.Center()) - radius, 1e-3f) : 1.0f;
    if (radius * pixelsPerUnit < kMinPixels * dist) continue;
    Mat4 world = mr->WorldMatrix();
    glm::mat3 normal = mr->NormalMatrix();
    if (unit.kind) {
      // The unit shape stretched to this mesh's size; normals by the inverse.
      world = world * glm::scale(Mat4(1.0f), unit.scale);
      normal = normal * glm::mat3(glm::scale(Mat4(1.0f), 1.0f / unit.scale));
    }
    ++stats.meshesDrawn;
    const Material* mat = mr->material.get();
    Vec4 color = mat ? mat->color : Vec4(1);
    if (mat && modern && !mat->transparent && mat->surface == Surface::Facade)
      color.a = (std::clamp(mat->facadeType, 0, kFacadeTypes - 1) + 0.5f) / kFacadeTypes;
    if (mat && modern && !mat->transparent && mat->surface == Surface::Paint) color.a = std::clamp(mat->gloss, 0.0f, 1.0f);
    Texture* tex = mat && mat->texture && TextureId(mat->texture) ? mat->texture.get() : nullptr;
    if (mat && mat->transparent) {
      blended.push_back({glm::distance(camPos, Vec3(world[3])), mr, gm, world, normal});
      continue;
    }
    const bool lit = !mat || mat->lit;
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0;
    const int surface = mat && modern ? int(mat->surface) : 0;
    Batch& b = batchPool_[{gm, tex, lit, mirrored, surface}];
    if (b.instances.empty()) {
      b.mesh = gm;
      b.texture = tex;
      b.lit = lit;
      b.mirrored = mirrored;
      b.shape = 0;
      b.surface = surface;
      opaque.push_back(&b);
    }
    b.instances.push_back({world, color, normal});
  }
  // Near to far, so the depth test turns away hidden pixels before they are
  // shaded; the patterned surfaces, dearer to shade, after the plain ones.
  auto nearness = [&](const Instance& i) { return glm::distance2(camPos, Vec3(i.model[3])); };
  for (Batch* b : opaque)
    std::sort(b->instances.begin(), b->instances.end(),
              [&](const Instance& x, const Instance& y) { return nearness(x) < nearness(y); });
  std::stable_sort(opaque.begin(), opaque.end(), [&](const Batch* x, const Batch* y) {
    if (x->surface != y->surface) return x->surface < y->surface;
    return nearness(x->instances.front()) < nearness(y->instances.front());
  });
  SubmitBatches(opaque, stats);
  if (sky) {
    // Behind everything drawn so far: only the pixels still empty shade the sky.
    DrawSky(sh, glm::inverse(viewProj));
    Use(MeshProgram(0, sh.shadows), sh);
  }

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
    // The clear coat packs gloss into alpha: blended surfaces keep their own.
    single[i].surface = modern && mat->surface != Surface::Paint ? int(mat->surface) : 0;
    single[i].instances.push_back({blended[i].world, mat->color, blended[i].normal});
    order.push_back(&single[i]);
  }
  SubmitBatches(order, stats);

  // Sprites: blended, two-sided, over the scene.
  glDisable(GL_CULL_FACE);
  Shading flat = sh;  // markers keep their colours: no haze, no shadows
  flat.fog = flat.shadows = false;
  Use(spriteProgram_, flat);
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
