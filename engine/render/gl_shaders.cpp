// The GLSL sources of the renderer's programs (gl_program.h builds them
// with a "#version" line and the program's defines in front).
#include "engine/render/gl_shaders.h"

namespace engine::glsl {

// Instance matrices arrive as columns, so the lengths of iM0 to iM2 are the scale along each axis;
// that turns aPos into metres. A unit box scaled to 6 along x, with uTexMetres at 3, gets u from
// -1 to 1 across its z face: two repeats. Non-uniform scale leaves vNormal at some other length,
// hence the normalize before lighting. The hemisphere mix gives pure uAmbient at n.y = 1, half of
// each at 0 and pure ground light at -1. Unlit pieces keep ambient 1 and sun 0, which leaves
// iColor unchanged. Outputs depend on SURFACE and SHADOWS, so kMeshFragment must be built with the
// same values.
const char* const kMeshVertex = R"(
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
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform float uTexMetres;  // > 0: the texture laid by faces, one repeat per this many metres
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
// The light per vertex: every face of the generated shapes is flat, so this
// is what each pixel would have worked out, at a fraction of the cost on a
// software rasteriser. vSun is the sun's part, which shadows darken. Only
// the facades shade their light per pixel (the occlusion at the wall's
// foot); the other surfaces get their colour lit already, fewer values for
// the rasteriser to interpolate across every triangle.
#if SURFACE == 1
out vec3 vAmbientLight;
#endif
#if SURFACE == 1 || SHADOWS
out vec3 vSun;
#endif
#if SURFACE == 1
out vec3 vLocal;   // metres from the mesh's centre, in its own axes
out vec3 vLocalN;
out vec3 vSize;    // the mesh's size along its own axes (unit shapes)
flat out vec2 vOrigin;  // where the piece stands (its own pattern variations)
#endif
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vNormal = mat3(iN0, iN1, iN2) * aNormal;  // inverse transpose, from the CPU
  vUv = aUv;
  if (uTexMetres > 0.0) {
    // Metres along the face, in the mesh's own axes: a texture keeps its
    // scale on a box of any size. Side faces stand upright. Linear over a
    // flat face, so working it out per vertex is exact.
    vec3 p = aPos * vec3(length(iM0.xyz), length(iM1.xyz), length(iM2.xyz));
    vec3 an = abs(aNormal);
    vUv = (an.y > 0.5 ? p.xz : vec2(an.x > 0.5 ? p.z : p.x, -p.y)) / uTexMetres;
  }
  vec3 n = normalize(vNormal);
  vec3 ambientLight = vec3(1.0), sun = vec3(0.0);
  if (uLit == 1) {
    // Sky light from above, less from the ground below.
    ambientLight = mix(uGroundAmbient, uAmbient, 0.5 + 0.5 * n.y);
    sun = uLightColor * max(dot(n, -uLightDir), 0.0);
  }
#if SURFACE == 1
  vColor = iColor;
  vAmbientLight = ambientLight;
  vSun = sun;
#elif SHADOWS
  vColor = vec4(iColor.rgb * ambientLight, iColor.a);
  vSun = iColor.rgb * sun;
#else
  vColor = vec4(iColor.rgb * (ambientLight + sun), iColor.a);
#endif
#if SURFACE == 1
  vSize = vec3(length(iM0.xyz), length(iM1.xyz), length(iM2.xyz));
  vLocal = aPos * vSize;
  vLocalN = aNormal;
  vOrigin = iM3.xz;
#endif
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  gl_Position = uViewProj * w;
}
)";

// Facades are computed from metres, with no geometry for windows. A wall 10 m wide and 10 m high
// of type 0 gets floor(10 / 3.2) = 3 bays, stretched to 3.33 m to fill it, and floor(9.2 / 3.2) =
// 2 floors: shops, then one row of windows under blank wall. The detail fades out as a pixel spans
// from about 0.10 to 0.31 of a bay or floor, before it can shimmer. The clamp on type and the
// factor 5.999 keep both table indexes in range. Points outside the shadow map count as sunlit.
// Tone turns 1.0 into 0.9 and stays below 1.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
#if SURFACE == 1
in vec3 vAmbientLight;
#endif
#if SURFACE == 1 || SHADOWS
in vec3 vSun;
#endif
#if SURFACE == 1
in vec3 vLocal;
in vec3 vLocalN;
in vec3 vSize;
flat in vec2 vOrigin;
#endif
uniform sampler2D uTex;
uniform int uUseTex;
uniform float uTexMetres;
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

// TEXTURE: 0 untextured, 1 textured, 2 by uUseTex (sprites). A program per
// case, as with the patterns: untextured pieces need not pay for a sample.
#if TEXTURE == 1
#define HAS_TEX true
#elif TEXTURE == 2
#define HAS_TEX (uUseTex == 1)
#else
#define HAS_TEX false
#endif

// Multiplies and fract only: the software rasteriser's sine is a long polynomial.
float Hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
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
  vec3 x = over * 5.0;
  return min(c, 0.8) + 0.2 * x / (1.0 + x);  // a division instead of three exponentials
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
  // The colour comes lit from the vertices: the texture multiplies both parts.
  vec4 tex = HAS_TEX ? texture(uTex, vUv) : vec4(1.0);
  c *= tex;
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
#if SURFACE != 0 || SHADOWS
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#endif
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
    vec3 wallTex = HAS_TEX ? texture(uTex, vec2(u, -v) / uTexMetres).rgb : vec3(1.0);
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
      vec2 origin = floor(vOrigin + 0.5);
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
  } else if (HAS_TEX) {
    c.rgb *= texture(uTex, vLocal.xz / uTexMetres).r;  // flat roofs: plaster grain
  }
#endif
  // Unlit pieces come with a light of exactly one from the vertices.
#if SURFACE == 1 && SHADOWS
  c.rgb *= vAmbientLight * ao + vSun * SunShadow(n) * (0.7 + 0.3 * ao);
#elif SURFACE == 1
  c.rgb *= vAmbientLight * ao + vSun * (0.7 + 0.3 * ao);
#elif SHADOWS
  c.rgb += vSun * tex.rgb * SunShadow(n);
#endif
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
    float k = 1.0 - max(dot(n, -view), 0.0);
    float k2 = k * k;
    float fres = 0.04 + 0.96 * k2 * k2 * k;  // Schlick's fifth power, without pow
    vec3 r = reflect(view, n);
    vec3 env = r.y >= 0.0 ? (uFog == 1 ? SkyAt(r) : uAmbient + 0.35) : uGroundAmbient * 1.4;
    c.rgb = mix(c.rgb, env, clamp(fres * style * 1.2 + style * 0.12, 0.0, 1.0));
    float glint = pow(max(dot(r, -uLightDir), 0.0), mix(6.0, 160.0, style)) * SunShadow(n);
    c.rgb += uLightColor * glint * style * 1.2;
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

// Positions and instance matrices use the same locations as in kMeshVertex, 0 and 3 to 6, so one
// vertex layout can serve both programs; a location moved in one must move in the other.
// DrawShadowMap passes the sun's matrix as the view-projection. The world transform has to match
// the one in kMeshVertex, or the depths stored here would not line up with the points SunShadow
// looks up, and shadows would drift off their casters. Normals, colours and texture coordinates
// are left out because depth needs none of them; the batches carry a white colour and an identity
// normal matrix just to fill those fields.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// The body is empty because the rasteriser writes depth from gl_Position by itself, and
// MakeShadowMap's framebuffer has no colour attachment to write to. With no discard here, a caster
// blocks light with its whole triangles, whatever its texture's alpha or uShape would cut away in
// kMeshFragment; transparent and unlit materials are already skipped by DrawShadowMap. The stored
// depth is pushed away from the sun by the polygon offset set there, and SunShadow adds its own
// small shifts along the normal and in depth. These work together against surfaces shadowing
// themselves, so tune them together: too much detaches shadows from their casters.
const char* const kDepthFragment = R"(
void main() {}
)";

// Needs no vertex buffer: vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1,
// 3), one triangle that covers the whole screen with no diagonal seam. The corners are unprojected
// at the far plane. Dividing by w.w would give the world point, but that quotient is not linear
// across the screen; subtracting uCamPos * w.w instead keeps the same direction, scaled by w.w,
// and stays linear. The fragment shader must therefore normalize vRay. Depth comes out as exactly
// 1, the same as a buffer cleared to 1, so the depth test must let equal values pass or the sky
// vanishes.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
// The view ray before its length is set: linear across the screen, so the
// corners' rays interpolate to every pixel's.
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = w.xyz - uCamPos * w.w;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

// The gradient repeats SkyAt and the last step repeats Tone from kMeshFragment; change them
// together, or reflections in glass and water will no longer match the sky. Below the horizon the
// colour darkens to 0.7 of uHorizon straight down. The glow's exponents add up: 8 + 4 = 12 and 256
// + 32 + 8 + 4 = 300. The disc is full within about 1.4 degrees of the sun and gone by 2.1. Adding
// 0.08 to h keeps the cloud coordinates finite at the horizon. Noise weights sum to 1, so uClouds
// = 0.5 starts clouds at n = 0.5 and makes them solid at 0.75.
const char* const kSkyFragment = R"(
in vec3 vRay;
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
  vec3 d = normalize(vRay);
  float h = d.y;
  vec3 c = mix(uHorizon, uZenith, sqrt(clamp(h, 0.0, 1.0)));
  if (h < 0.0) c = uHorizon * (1.0 + 0.3 * h);
  float s = max(dot(d, -uLightDir), 0.0);
  // s to the 12th and 300th power by squaring: pow is two long polynomials here.
  float s4 = (s * s) * (s * s), s8 = s4 * s4, s32 = (s8 * s8) * (s8 * s8);
  float s256 = (s32 * s32) * (s32 * s32) * (s32 * s32) * (s32 * s32);
  c += uSunColor * (0.25 * s8 * s4 + 0.6 * s256 * s32 * s8 * s4);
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
    vec3 x = over * 5.0;
    c = min(c, 0.8) + 0.2 * x / (1.0 + x);
  }
  fragColor = vec4(c, 1.0);
}
)";

// Uses the same oversized triangle as kSkyVertex. vUv runs from 0 to 2, but the part beyond 1 lies
// off screen, so visible pixels map onto the scene texture exactly once. kSmoothFragment steps
// from vUv in units of uTexel, which must be the size of one texel. It leaves a pixel alone when
// the contrast is under 0.04 or an eighth of the brightest sample: at 0.8 the limit is 0.1.
// Otherwise it blends along the edge, reaching at most 8 texels in its direction vector, and falls
// back to the two inner samples when the wider blend leaves the local brightness range, a sign
// that it crossed another edge.
const char* const kSmoothVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing of the finished scene (instead of multisampling, which
// costs the software rasteriser more than the rest of the frame): where
// the brightness of the four diagonal neighbours changes sharply, the pixel
// is blended along the edge, between two and four samples.
const char* const kSmoothFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  vec3 m = texture(uTex, vUv).rgb;
  float lnw = Luma(texture(uTex, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
  float lne = Luma(texture(uTex, vUv + vec2(1.0, -1.0) * uTexel).rgb);
  float lsw = Luma(texture(uTex, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
  float lse = Luma(texture(uTex, vUv + vec2(1.0, 1.0) * uTexel).rgb);
  float lm = Luma(m);
  float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
  float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
  if (hi - lo < max(0.04, hi * 0.125)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
  float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uTex, vUv - dir * (1.0 / 6.0)).rgb + texture(uTex, vUv + dir * (1.0 / 6.0)).rgb);
  vec3 b = 0.5 * a + 0.25 * (texture(uTex, vUv - dir * 0.5).rgb + texture(uTex, vUv + dir * 0.5).rgb);
  float lb = Luma(b);
  fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

}  // namespace engine::glsl
