#include "engine/ui/ui_keep_clear.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/platform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"

namespace engine {

void UiKeepClear::OnCreated() { UiSystem::Of(GetEngine()).AddKeepClear(this); }

// The UI system's side: where each notice goes, once a frame before drawing.

void UiSystem::AddKeepClear(UiKeepClear* notice) {
  for (auto& n : notices_)
    if (n.Get() == notice) return;
  notices_.emplace_back(notice);
}

namespace {
bool Within(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->Parent())
    if (o == root) return true;
  return false;
}
float Covered(const ScreenRect& a, const ScreenRect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0.0f;
}
}  // namespace

ScreenRect UiSystem::ClearSpot(Vec2 size, const std::vector<Vec2>& spots, const SceneObject* except) const {
  const float sw = static_cast<float>(Platform::ScreenWidth());
  const float sh = static_cast<float>(Platform::ScreenHeight());
  // What a notice must not cover: whatever can be pressed or read; above
  // all what the player is reading to play on.
  struct Keep {
    ScreenRect rect;
    bool uncovered;
  };
  std::vector<Keep> keep;
  // What the dialog on top dims behind a backdrop of its own over the whole
  // screen can be neither pressed nor read for now. (A dialog without one,
  // like the objective panel, leaves the readouts beside it in view.)
  int floor = -1;
  if (UiModal* m = top_.Get(); m && m->Object().ActiveInHierarchy())
    if (UiRect* mr = m->Object().Get<UiRect>(); mr && mr->Laid()) {
      const ScreenRect b = mr->ScreenRectPx();
      bool backdrop = false;
      for (UiGraphic* g : m->Object().GetAll<UiGraphic>()) backdrop |= g->IsActiveAndEnabled();
      if (backdrop && b.width >= sw * 0.95f && b.height >= sh * 0.95f) floor = mr->DrawIndex();
    }
  for (UiRect* r : drawList_) {
    SceneObject& o = r->Object();
    if (r->DrawIndex() < floor) continue;
    // Other notices count too: two never lie on each other.
    if (!r->IsAlive() || !o.ActiveInHierarchy() || (except && Within(&o, except))) continue;
    bool matters = false;
    for (UiSelectable* s : o.GetAll<UiSelectable>()) matters |= s->IsActiveAndEnabled();
    if (UiText* t = o.Get<UiText>(); t && t->Visible() && !t->text.empty()) matters = true;
    if (!matters) continue;
    bool uncovered = false;
    for (const SceneObject* p = &o; p && !uncovered; p = p->Parent())
      if (UiStayUncovered* u = p->Get<UiStayUncovered>()) uncovered = u->IsActiveAndEnabled();
    keep.push_back({r->ScreenRectPx(), uncovered});
  }
  auto covers = [&](const ScreenRect& c, float& uncovered, float& cover) {
    uncovered = cover = 0;
    for (const Keep& k : keep) (k.uncovered ? uncovered : cover) += Covered(c, k.rect);
  };
  // The room the screen keeps for notices, where the notice fits in it.
  for (UiRect* r : drawList_) {
    UiNoticeSlot* slot = r->IsAlive() ? r->Object().Get<UiNoticeSlot>() : nullptr;
    if (!slot || !slot->IsActiveAndEnabled() || !r->Object().ActiveInHierarchy()) continue;
    const ScreenRect s = r->ScreenRectPx();
    if (size.x > s.width + 0.5f || size.y > s.height + 0.5f) continue;
    const ScreenRect c{s.x + (s.width - size.x) * 0.5f, s.y + (s.height - size.y) * 0.5f, size.x, size.y};
    float uncovered, cover;
    covers(c, uncovered, cover);
    if (uncovered <= 0 && cover <= 0) return c;
  }
  ScreenRect best{};
  float bestUncovered = -1, bestCover = -1;
  for (Vec2 f : spots) {
    ScreenRect c{sw * f.x - size.x * f.x, sh * f.y - size.y * f.y, size.x, size.y};
    float uncovered, cover;
    covers(c, uncovered, cover);
    if (bestCover < 0 || uncovered < bestUncovered || (uncovered == bestUncovered && cover < bestCover)) {
      best = c;
      bestUncovered = uncovered;
      bestCover = cover;
    }
    if (uncovered <= 0 && cover <= 0) break;
  }
  return best;
}

bool UiSystem::PlaceNotices() {
  notices_.erase(std::remove_if(notices_.begin(), notices_.end(), [](const Ref<UiKeepClear>& n) { return !n.Get(); }),
                 notices_.end());
  bool moved = false;
  for (auto& n : notices_) {
    UiKeepClear* k = n.Get();
    if (!k->IsActiveAndEnabled() || k->spots.empty()) continue;
    UiRect* r = k->Object().Get<UiRect>();
    if (!r || !r->Laid()) continue;
    const ScreenRect px = r->ScreenRectPx();
    const ScreenRect at = ClearSpot({px.width, px.height}, k->spots, &k->Object());
    const float sw = static_cast<float>(Platform::ScreenWidth());
    const float sh = static_cast<float>(Platform::ScreenHeight());
    // Back from pixels to the screen fraction used as anchor and pivot:
    // x = f * (sw - width), and so for y.
    const Vec2 f{px.width < sw ? at.x / (sw - px.width) : 0.5f, px.height < sh ? at.y / (sh - px.height) : 0.5f};
    auto same = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; };
    if (same(r->anchorMin, f) && same(r->anchorMax, f) && same(r->pivot, f) && r->position.x == 0 &&
        r->position.y == 0)
      continue;
    r->anchorMin = r->anchorMax = r->pivot = f;
    r->position = {0, 0};
    moved = true;
  }
  return moved;
}

}  // namespace engine
