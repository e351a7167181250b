#include "engine/render/ui_drawer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/platform/resources.h"

#ifdef T3D_HAVE_UI
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_input.h"
#endif

#include "engine/core/time.h"
#include "engine/render/gui.h"

namespace engine {

namespace {
// Created on first use, so it is ready even for a call made during static initialisation.
std::map<std::string, TexturePtr>& SpriteCache() {
  static std::map<std::string, TexturePtr> cache;
  return cache;
}
}  // namespace

UiSkin& CurrentUiSkin() {
  static UiSkin skin;
  return skin;
}

// An entry set here wins over a resource of the same name, because UiSprite looks in the cache
// first.
void SetUiSprite(const std::string& name, TexturePtr texture) { SpriteCache()[name] = std::move(texture); }

// Looks without loading: a name not asked for yet gives false, and so does one cached as null.
bool HasUiSprite(const std::string& name) {
  auto it = SpriteCache().find(name);
  return it != SpriteCache().end() && it->second;
}

TexturePtr UiSprite(const std::string& name) {
  auto& cache = SpriteCache();
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  TexturePtr t = Texture::FromResource(name);  // logs once when missing
  // A failed load is stored as null too, so a missing sprite is not searched for again on every
  // frame.
  cache[name] = t;
  return t;
}

#ifdef T3D_HAVE_UI

namespace {

constexpr float kPi = 3.14159265358979f;

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The rect a picture of aspect w/h takes inside r when kept undistorted.
ScreenRect Fit(const ScreenRect& r, const TexturePtr& t) {
  // Without a picture or a height there is no aspect to keep, and the divisions below would fail.
  if (!t || t->height <= 0 || r.height <= 0) return r;
  // A 200 by 100 picture in a 100 by 100 rect has ta 2 and ra 1, so its height becomes 50 and y
  // moves down by 25.
  const float ta = float(t->width) / t->height, ra = r.width / r.height;
  ScreenRect o = r;
  if (ta > ra) {
    o.height = r.width / ta;
    o.y = r.y + (r.height - o.height) * 0.5f;
  } else {
    o.width = r.height * ta;
    o.x = r.x + (r.width - o.width) * 0.5f;
  }
  return o;
}

// A part of a picture: the sub-rect sub of full, with matching UVs.
void DrawPart(ImDrawList* dl, const ScreenRect& full, const ScreenRect& sub, uint32_t texId, uint32_t col) {
  const ImVec2 p0(sub.x, sub.y), p1(sub.x + sub.width, sub.y + sub.height);
  if (!texId) {
    dl->AddRectFilled(p0, p1, col);
    return;
  }
  // UVs are fractions of full, so a partial fill crops the picture instead of squeezing it: the
  // left half of full gets u from 0 to 0.5.
  const ImVec2 uv0((sub.x - full.x) / full.width, (sub.y - full.y) / full.height);
  const ImVec2 uv1((sub.x + sub.width - full.x) / full.width, (sub.y + sub.height - full.y) / full.height);
  dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texId)), p0, p1, uv0, uv1, col);
}

// How a graphic stands: held down, switched on, and the reference scale.
struct SkinState {
  bool pressed = false, selected = false, flat = false;
  float scale = 1.0f;  // screen pixels per reference pixel
};

uint32_t WithAlpha(float r, float g, float b, float a) {
  return gui_internal::PackColor(Vec4(r, g, b, std::clamp(a, 0.0f, 1.0f)));
}

// Unpacks an ImGui colour (8 bits a channel) to 0..1.
Vec4 Unpack(uint32_t c) {
  return Vec4(float(c & 255), float((c >> 8) & 255), float((c >> 16) & 255), float(c >> 24)) / 255.0f;
}

// The layers of a plain rect in the skin, back to front: shadow, rounded
// fill, light top, thin border.
struct SkinLayers {
  float x0, y0, x1, y1, rad, off, top;  // top: where the light top half ends
  uint32_t shadowWide = 0, shadowTight = 0, fill, light, border, ring = 0;
  bool shadow = false, selected = false;
  float ringGap = 0, ringWidth = 0, borderWidth = 0;

  SkinLayers(ScreenRect r, uint32_t col, float alpha, const SkinState& st) : fill(col) {
    const UiSkin& k = CurrentUiSkin();
    const float s = st.scale;
    if (st.pressed) r.y += k.pressedSink * s;
    x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    rad = std::min(k.cornerRadius * s, std::min(r.width, r.height) * 0.5f);
    off = (st.pressed ? k.shadowOffset * 0.35f : k.shadowOffset) * s;
    top = y0 + r.height * 0.48f;
    // Two layers: a tight dark one and a wider faint one read as a soft shadow.
    shadow = alpha >= 0.25f;
    shadowWide = WithAlpha(0, 0, 0, k.shadowAlpha * alpha * 0.45f);
    shadowTight = WithAlpha(0, 0, 0, k.shadowAlpha * alpha);
    light = WithAlpha(1, 1, 1, k.highlightAlpha * alpha);
    border = WithAlpha(1, 1, 1, k.borderAlpha * alpha);
    borderWidth = k.borderWidth * s;
    selected = st.selected;
    ringGap = (k.selectedWidth + 1) * s;
    ringWidth = k.selectedWidth * s;
    ring = gui_internal::PackColor(Vec4(k.accent[0], k.accent[1], k.accent[2], k.accent[3] * std::max(alpha, 0.6f)));
  }

  void Draw(ImDrawList* dl) const {
    if (shadow) {
      dl->AddRectFilled(ImVec2(x0 - off * 0.5f, y0 + off * 0.5f), ImVec2(x1 + off * 0.5f, y1 + off * 2.0f), shadowWide,
                        rad + off);
      dl->AddRectFilled(ImVec2(x0, y0 + off), ImVec2(x1, y1 + off), shadowTight, rad);
    }
    dl->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), fill, rad);
    dl->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, top), light, rad, ImDrawFlags_RoundCornersTop);
    dl->AddRect(ImVec2(x0 + 0.5f, y0 + 0.5f), ImVec2(x1 - 0.5f, y1 - 0.5f), border, rad, 0, borderWidth);
    if (selected)
      dl->AddRect(ImVec2(x0 - ringGap, y0 - ringGap), ImVec2(x1 + ringGap, y1 + ringGap), ring, rad + ringGap, 0,
                  ringWidth);
  }

  // The colour of the layers over one pixel of the inside, as one layer:
  // what blending them one after another (source alpha) leaves there.
  uint32_t Blended(bool withLight) const {
    Vec3 c(0);
    float keep = 1;  // how much of what was under them shows through
    auto over = [&](uint32_t layer) {
      const Vec4 v = Unpack(layer);
      c = c * (1 - v.a) + Vec3(v) * v.a;
      keep *= 1 - v.a;
    };
    if (shadow) {
      over(shadowWide);
      over(shadowTight);
    }
    over(fill);
    if (withLight) over(light);
    const float a = 1 - keep;
    return gui_internal::PackColor(a > 0 ? Vec4(c / a, a) : Vec4(0));
  }
};

// A plain rect in the skin. A big one (a dialog's panel) would blend four
// layers over most of its pixels, which on a software rasteriser costs more
// than the 3D scene under it: its inside, where every layer is flat, is one
// quad of their blended colour instead, and the layers are drawn only round
// it, clipped to the rim and to the seam under the light top half.
void SkinnedRect(ImDrawList* dl, ScreenRect r, uint32_t col, float alpha, const SkinState& st) {
  const SkinLayers layers(r, col, alpha, st);
  // The inside: clear of the corners, the shadows' top edges, the border and
  // every layer's soft edge, on whole pixels.
  const float ix0 = std::ceil(layers.x0 + layers.rad + layers.off * 0.5f + 1);
  const float ix1 = std::floor(layers.x1 - layers.rad - layers.off * 0.5f - 1);
  const float iy0 = std::ceil(layers.y0 + layers.off + layers.borderWidth + 2);
  const float iy1 = std::floor(layers.y1 - layers.borderWidth - 2);
  const float sy0 = std::floor(layers.top - 1), sy1 = std::ceil(layers.top + 1);
  const float kMinInside = 40000;  // px: smaller rects are drawn layer by layer
  if (ix1 <= ix0 || sy0 <= iy0 || iy1 <= sy1 || (ix1 - ix0) * (iy1 - iy0) < kMinInside) {
    layers.Draw(dl);
    return;
  }
  constexpr float kFar = 1e5f;
  const ImVec2 clips[][2] = {
      {{-kFar, -kFar}, {kFar, iy0}}, {{-kFar, iy1}, {kFar, kFar}},  // above and below the inside
      {{-kFar, iy0}, {ix0, iy1}},    {{ix1, iy0}, {kFar, iy1}},     // left and right of it
      {{ix0, sy0}, {ix1, sy1}},                                     // the light top half's lower edge
  };
  for (const auto& c : clips) {
    dl->PushClipRect(c[0], c[1], true);
    layers.Draw(dl);
    dl->PopClipRect();
  }
  dl->AddRectFilled(ImVec2(ix0, iy0), ImVec2(ix1, sy0), layers.Blended(true));
  dl->AddRectFilled(ImVec2(ix0, sy1), ImVec2(ix1, iy1), layers.Blended(false));
}

// A picture (or a plain colour) turned by degrees clockwise round the rect's centre.
void DrawRotated(ImDrawList* dl, const ScreenRect& r, uint32_t texId, uint32_t col, float degrees) {
  const float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
  const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f, hx = r.width * 0.5f, hy = r.height * 0.5f;
  auto at = [&](float dx, float dy) { return ImVec2(cx + dx * c - dy * s, cy + dx * s + dy * c); };
  const ImVec2 p[4] = {at(-hx, -hy), at(hx, -hy), at(hx, hy), at(-hx, hy)};
  if (texId)
    dl->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texId)), p[0], p[1], p[2], p[3],
                     ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), col);
  else
    dl->AddQuadFilled(p[0], p[1], p[2], p[3], col);
}

// A pie of the rect, clockwise from the origin edge, as a triangle fan.
void DrawRadial(ImDrawList* dl, const ScreenRect& r, float amount, UiFillOrigin origin, uint32_t texId,
                uint32_t col) {
  if (amount <= 0) return;
  const ImVec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  // Screen angles: 0 points right, growing clockwise (y down).
  float start = -kPi / 2;
  if (origin == UiFillOrigin::Right) start = 0;
  if (origin == UiFillOrigin::Bottom) start = kPi / 2;
  if (origin == UiFillOrigin::Left) start = kPi;
  // A full circle takes 64 triangles and a small pie at least two. An amount of 0.25 gives 16,
  // each 5.625 degrees wide.
  const int steps = std::max(2, int(std::ceil(64 * amount)));
  const float sweep = 2 * kPi * std::min(amount, 1.0f);
  // Points on the rect's border, so the pie fills the corners too.
  auto border = [&](float a) {
    const float dx = std::cos(a), dy = std::sin(a);
    // The ray leaves through the side it reaches first, hence the smaller scale. A component near
    // zero never reaches its side, so that scale is made huge instead of dividing by it.
    const float sx = std::abs(dx) > 1e-6f ? (r.width * 0.5f) / std::abs(dx) : 1e9f;
    const float sy = std::abs(dy) > 1e-6f ? (r.height * 0.5f) / std::abs(dy) : 1e9f;
    const float s = std::min(sx, sy);
    return ImVec2(c.x + dx * s, c.y + dy * s);
  };
  // Untextured triangles still sample the font atlas; its white pixel leaves col unchanged.
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  auto uvOf = [&](ImVec2 p) {
    return texId ? ImVec2((p.x - r.x) / r.width, (p.y - r.y) / r.height) : white;
  };
  if (texId) dl->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texId)));
  // Must match what the loop writes: three vertices and three indices per step.
  dl->PrimReserve(steps * 3, steps * 3);
  for (int i = 0; i < steps; ++i) {
    const ImVec2 a = border(start + sweep * i / steps), b = border(start + sweep * (i + 1) / steps);
    // Read before the vertices are written, since each PrimWriteVtx advances the counter.
    const ImDrawIdx base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(c, uvOf(c), col);
    dl->PrimWriteVtx(a, uvOf(a), col);
    dl->PrimWriteVtx(b, uvOf(b), col);
    dl->PrimWriteIdx(base);
    dl->PrimWriteIdx(base + 1);
    dl->PrimWriteIdx(base + 2);
  }
  if (texId) dl->PopTextureID();
}

void DrawImage(ImDrawList* dl, const UiImage& img, const ScreenRect& rect, const gui_internal::TextureIdFn& texFn,
               const SkinState& st) {
  TexturePtr tex = img.sprite.empty() ? nullptr : UiSprite(img.sprite);
  const uint32_t texId = tex && texFn ? texFn(tex) : 0;
  const Color drawColor = img.DrawColor();
  const uint32_t col = gui_internal::PackColor(ToVec4(drawColor));
  const ScreenRect full = img.preserveAspect ? Fit(rect, tex) : rect;
  if (img.rotation != 0.0f && img.fillMode == UiFillMode::None) {
    DrawRotated(dl, full, texId, col, img.rotation);
    return;
  }
  if (!texId && !img.round && img.fillMode == UiFillMode::None && !st.flat) {
    SkinnedRect(dl, full, col, drawColor.a, st);
    return;
  }
  if (img.round && !texId && img.fillMode == UiFillMode::None) {
    if (full.width <= 0 || full.height <= 0) return;
    const float cx = full.x + full.width * 0.5f, cy = full.y + full.height * 0.5f;
    if (drawColor.a >= 0.25f && !st.flat) {
      const float off = CurrentUiSkin().shadowOffset * st.scale;
      dl->PathClear();
      for (int i = 0; i < 48; ++i) {
        const float a = 2 * kPi * i / 48;
        dl->PathLineTo(ImVec2(cx + std::cos(a) * full.width * 0.5f, cy + off + std::sin(a) * full.height * 0.5f));
      }
      dl->PathFillConvex(WithAlpha(0, 0, 0, CurrentUiSkin().shadowAlpha * drawColor.a));
    }
    dl->PathClear();
    for (int i = 0; i < 48; ++i) {
      const float a = 2 * kPi * i / 48;
      dl->PathLineTo(ImVec2(cx + std::cos(a) * full.width * 0.5f, cy + std::sin(a) * full.height * 0.5f));
    }
    dl->PathFillConvex(col);
    return;
  }
  switch (img.fillMode) {
    case UiFillMode::None:
      if (texId && tex->bottomUp)  // a camera's picture: its rows run from the bottom
        dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texId)), ImVec2(full.x, full.y),
                     ImVec2(full.x + full.width, full.y + full.height), ImVec2(0, 1), ImVec2(1, 0), col);
      else
        DrawPart(dl, full, full, texId, col);
      break;
    case UiFillMode::Horizontal:
    case UiFillMode::Vertical: {
      ScreenRect sub = img.FilledRectPx();
      if (img.preserveAspect) {
        // Map the filled fraction of the rect onto the fitted picture.
        const float fx0 = (sub.x - rect.x) / rect.width, fx1 = (sub.x + sub.width - rect.x) / rect.width;
        const float fy0 = (sub.y - rect.y) / rect.height, fy1 = (sub.y + sub.height - rect.y) / rect.height;
        sub = {full.x + fx0 * full.width, full.y + fy0 * full.height, (fx1 - fx0) * full.width,
               (fy1 - fy0) * full.height};
      }
      if (sub.width > 0 && sub.height > 0) DrawPart(dl, full, sub, texId, col);
      break;
    }
    case UiFillMode::Radial360:
      DrawRadial(dl, full, img.FillAmount(), img.fillOrigin, texId, col);
      break;
  }
}

TextAlign ToAlign(UiHAlign a) {
  return a == UiHAlign::Left ? TextAlign::Left : a == UiHAlign::Right ? TextAlign::Right : TextAlign::Center;
}
TextVAlign ToVAlign(UiVAlign a) {
  return a == UiVAlign::Top ? TextVAlign::Top : a == UiVAlign::Bottom ? TextVAlign::Bottom : TextVAlign::Middle;
}

// A blinking bar after the typed text of the focused field.
void DrawCaret(ImDrawList* dl, const UiTextInput& in) {
  const UiText* label = in.label.Get();
  if (!label || !label->Rect() || !label->Rect()->Laid()) return;
  // The whole part of realTime * 2 changes parity every 0.5: at 1.2 it is 2 and the bar shows, at
  // 1.6 it is 3 and the bar is hidden.
  if (static_cast<int64_t>(Time::realTime * 2) % 2) return;
  const ScreenRect& r = label->Rect()->ScreenRectPx();
  const float size = label->PixelFontSize();
  const float w = in.Text().empty() ? 0 : Gui::MeasureText(in.Text(), size).x;
  float x = r.x + 2 + w;
  // Centred text ends at half of rect plus text width: 200 and 60 give 130, then 1 pixel of gap.
  // Empty text puts the bar at the middle.
  if (label->hAlign == UiHAlign::Center) x = r.x + (r.width + w) * 0.5f + 1;
  if (label->hAlign == UiHAlign::Right) x = r.x + r.width - 1;
  float y = r.y + (r.height - size) * 0.5f;
  if (label->vAlign == UiVAlign::Top) y = r.y;
  if (label->vAlign == UiVAlign::Bottom) y = r.y + r.height - size;
  dl->AddLine(ImVec2(x, y), ImVec2(x, y + size), gui_internal::PackColor(ToVec4(label->DrawColor())), 2.0f);
}

}  // namespace

void RequestUiGlyphs(Engine& engine) {
  UiSystem* ui = UiSystem::Find(engine);
  if (!ui) return;
  for (UiRect* r : ui->DrawList()) {
    if (!r->IsAlive() || !r->Laid()) continue;
    for (UiText* t : r->Object().GetAll<UiText>())
      if (t->Visible()) gui_internal::NoteGlyphs(t->text);
  }
}

int DrawUiCanvas(Engine& engine, ImDrawList* dl, const gui_internal::TextureIdFn& textureId) {
  UiSystem* ui = UiSystem::Find(engine);
  if (!ui) return 0;
  int drawn = 0;
  const ImVec2 screen = dl ? ImGui::GetIO().DisplaySize : ImVec2(0, 0);
  const float scale = screen.y > 0 ? screen.y / 720.0f : 1.0f;
  for (UiRect* r : ui->DrawList()) {
    if (!r->IsAlive() || !r->Laid() || !r->Object().ActiveInHierarchy()) continue;
    const ScreenRect& rect = r->ScreenRectPx();
    SceneObject& o = r->Object();
    SkinState st;
    st.scale = scale;
    // Whatever covers the screen (dimmers, black-outs) stays square and flat.
    st.flat = rect.width >= screen.x * 0.95f && rect.height >= screen.y * 0.95f;
    if (const UiSelectable* sel = o.Get<UiSelectable>()) st.pressed = sel->Pressed() && sel->Interactable();
    if (const UiToggle* toggle = o.Get<UiToggle>()) st.selected = toggle->IsOn();
    for (UiPanel* p : o.GetAll<UiPanel>()) {
      if (!p->IsActiveAndEnabled()) continue;
      const Color c = p->DrawColor();
      TexturePtr tex = p->sprite.empty() ? nullptr : UiSprite(p->sprite);
      const uint32_t id = tex && textureId ? textureId(tex) : 0;
      if (c.a <= 0 && !id) continue;
      ++drawn;
      if (!dl) continue;
      if (!id && !st.flat)
        SkinnedRect(dl, rect, gui_internal::PackColor(ToVec4(c)), c.a, st);
      else
        DrawPart(dl, rect, rect, id, gui_internal::PackColor(ToVec4(c)));
    }
    for (UiImage* img : o.GetAll<UiImage>()) {
      if (!img->IsActiveAndEnabled()) continue;
      ++drawn;
      if (dl) DrawImage(dl, *img, rect, textureId, st);
    }
    for (UiText* t : o.GetAll<UiText>()) {
      if (!t->Visible()) continue;
      ++drawn;
      gui_internal::AddText(dl, rect, t->text, t->PixelFontSize(), gui_internal::PackColor(ToVec4(t->DrawColor())),
                            ToAlign(t->hAlign), ToVAlign(t->vAlign), t->wrap ? rect.width : 0.0f);
    }
    if (dl)
      for (UiTextInput* in : o.GetAll<UiTextInput>())
        if (in->IsActiveAndEnabled() && in->Focused()) DrawCaret(dl, *in);
  }
  return drawn;
}

#else

int DrawUiCanvas(Engine&, ImDrawList*, const gui_internal::TextureIdFn&) { return 0; }
void RequestUiGlyphs(Engine&) {}

#endif

}  // namespace engine
