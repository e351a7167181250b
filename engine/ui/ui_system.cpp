#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_input.h"

namespace engine {

namespace {

// Maps this rect's local reference units (from its top left) to the screen.
struct Frame {
  Vec2 origin{0, 0};
  Vec2 scale{1, 1};
  Vec2 size{0, 0};  // local units
};

void InstallScriptRoute() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ScriptHooks::SetPointerRoute([](const std::string& target, PointerAction a, std::string& why) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) {
      why = "no engine is running";
      return false;
    }
    return UiSystem::Of(*e).Route(target, a, why);
  });
}

UiSelectable* SelectableAtOrAbove(SceneObject* o) {
  for (; o; o = o->Parent())
    for (UiSelectable* s : o->GetAll<UiSelectable>())
      if (s->IsActiveAndEnabled()) return s;
  return nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) { InstallScriptRoute(); }
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Engine& engine) {
  if (UiSystem* s = engine.FindSystem<UiSystem>()) return *s;
  return engine.OwnSystem<UiSystem>(engine);
}

UiSystem* UiSystem::Find(const Engine& engine) { return engine.FindSystem<UiSystem>(); }

// ------------------------------------------------------------------ layout

void UiSystem::AddCanvas(UiCanvas* canvas) {
  for (auto& c : canvases_)
    if (c.Get() == canvas) return;
  canvases_.emplace_back(canvas);
}

void UiSystem::UpdateLayout() {
  for (auto& r : laid_)
    if (UiRect* rect = r.Get()) rect->laid_ = false;
  laid_.clear();
  drawList_.clear();

  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [](const Ref<UiCanvas>& c) { return !c.Get(); }),
                  canvases_.end());
  std::vector<UiCanvas*> roots;
  for (auto& ref : canvases_) {
    UiCanvas* c = ref.Get();
    if (!c->IsActiveAndEnabled()) continue;
    SceneObject* p = c->Object().Parent();
    if (p && p->GetInParent<UiCanvas>()) continue;  // nested: laid out as part of its parent
    roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](UiCanvas* a, UiCanvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->CreationSeq() < b->CreationSeq();
  });

  const float sw = static_cast<float>(Platform::ScreenWidth());
  const float sh = static_cast<float>(Platform::ScreenHeight());
  int index = 0;

  // Depth first, parents before children: a child draws over its parent and
  // later siblings over earlier ones.
  auto visit = [&](auto&& self, SceneObject* o, const Frame& parent, UiCanvas* canvas,
                   bool isRoot) -> void {
    if (!o->ActiveInHierarchy()) return;
    Frame f = parent;
    if (UiRect* r = o->Get<UiRect>()) {
      if (!isRoot) {
        const Vec2 amin = r->anchorMin * parent.size;
        const Vec2 amax = r->anchorMax * parent.size;
        const Vec2 size = (amax - amin) + r->size;
        const Vec2 pivotAt = amin + (amax - amin) * r->pivot + r->position;
        const Vec3 ls = o->GetTransform().LocalScale();
        const Vec2 scale{ls.x, ls.y};
        f.origin = parent.origin + parent.scale * (pivotAt - r->pivot * size * scale);
        f.scale = parent.scale * scale;
        f.size = size;
      }
      r->laid_ = true;
      r->screen_ = ScreenRect{f.origin.x, f.origin.y, f.size.x * f.scale.x, f.size.y * f.scale.y};
      r->pixelScale_ = f.scale;
      r->drawIndex_ = index++;
      r->canvas_ = canvas;
      drawList_.push_back(r);
      laid_.emplace_back(r);
    }
    for (int i = 0; i < o->ChildCount(); ++i) self(self, o->Child(i), f, canvas, false);
  };

  for (UiCanvas* c : roots) {
    Frame root;
    const float s = c->Scale();
    root.scale = {s, s};
    root.size = {sw / s, sh / s};
    if (c->fitSafeArea) {
      const ScreenRect safe = Platform::SafeArea();
      root.origin = {safe.x, safe.y};
      root.size = {safe.width / s, safe.height / s};
    }
    visit(visit, &c->Object(), root, c, true);
  }
}

// ------------------------------------------------------------------ hits

UiGraphic* UiSystem::HitTest(Vec2 pos) const {
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    UiRect* r = *it;
    if (!r->IsAlive() || !r->Object().ActiveInHierarchy()) continue;
    if (!Contains(r->ScreenRectPx(), pos)) continue;
    for (UiGraphic* g : r->Object().GetAll<UiGraphic>())
      if (g->raycastTarget && g->IsActiveAndEnabled()) return g;
  }
  return nullptr;
}

UiSelectable* UiSystem::HandlerAt(Vec2 pos) const {
  UiGraphic* g = HitTest(pos);
  return g ? SelectableAtOrAbove(&g->Object()) : nullptr;
}

UiSelectable* UiSystem::PointerOwner() const { return FingerOwner(0); }
UiSelectable* UiSystem::FingerOwner(int finger) const {
  auto it = owners_.find(finger);
  return it != owners_.end() ? it->second.Get() : nullptr;
}
UiTextInput* UiSystem::FocusedInput() const { return focused_.Get(); }

void UiSystem::Focus(UiTextInput* input) {
  UiTextInput* old = focused_.Get();
  if (old == input) return;
  focused_ = input;
  if (old) old->EndEdit();
}

void UiSystem::Dispatch(Vec2 pos, bool down, int finger) {
  Ref<UiSelectable>& slot = owners_[finger];
  if (down) {
    UiSelectable* h = HandlerAt(pos);
    if (focused_.Get() && focused_.Get() != h) Focus(nullptr);
    // A second down without an up (a lost event): let go of the first.
    if (UiSelectable* old = slot.Get(); old && old != h) old->PointerUp(pos);
    slot.Reset();
    if (!h || !h->interactable) return;  // swallowed
    slot = h;
    h->PointerDown(pos);
    return;
  }
  UiSelectable* owner = slot.Get();
  slot.Reset();
  if (!owner || !owner->IsActiveAndEnabled()) return;
  owner->PointerUp(pos);
  if (!owner->IsAlive() || !owner->IsActiveAndEnabled()) return;
  if (HandlerAt(pos) != owner) return;
  owner->Click(pos);
  if (auto* input = dynamic_cast<UiTextInput*>(owner); input && input->Focused()) Focus(input);
}

void UiSystem::ProcessInput() {
  UpdateLayout();
  // Copied: a binding may feed more input, which lands in the next frame.
  const std::vector<Input::PointerEvent> events = Input::PointerEvents();
  for (const auto& e : events) Dispatch(e.pos, e.down, e.finger);
  for (const std::string& t : Input::Typed()) {
    if (t == Input::kTypedBackspace) TypeBackspace();
    else if (t == Input::kTypedEnter) TypeEnter();
    else TypeText(t);
  }
  if (Input::ButtonDown("pad:a"))
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
      auto* b = (*it)->Object().Get<UiButton>();
      if (!b || !b->submit || !b->IsActiveAndEnabled() || !b->interactable) continue;
      const Vec2 c = (*it)->ScreenCenter();
      if (HandlerAt(c) != b) continue;
      b->Click(c);
      break;
    }
  for (auto& [finger, ref] : owners_)
    if (UiSelectable* owner = ref.Get(); owner && Input::TouchHeld(finger))
      if (owner->IsActiveAndEnabled()) owner->PointerDrag(Input::TouchPosition(finger));
}

void UiSystem::BeginGui() { UpdateLayout(); }

void UiSystem::SceneUnloading() {
  owners_.clear();
  focused_.Reset();
}

// ------------------------------------------------------------------ typing

void UiSystem::TypeText(const std::string& utf8) {
  if (Engine* e = Engine::CurrentOrNull())
    if (UiSystem* s = Find(*e))
      if (UiTextInput* in = s->FocusedInput()) in->TypeText(utf8);
}

void UiSystem::TypeBackspace() {
  if (Engine* e = Engine::CurrentOrNull())
    if (UiSystem* s = Find(*e))
      if (UiTextInput* in = s->FocusedInput()) in->TypeBackspace();
}

void UiSystem::TypeEnter() {
  if (Engine* e = Engine::CurrentOrNull())
    if (UiSystem* s = Find(*e)) s->Focus(nullptr);
}

// ------------------------------------------------------------------ scripted play

namespace {

// Labels carry Chinese first and English after a space ("开门 Open doors"):
// either the whole text or its English part names the element.
bool TextNames(const std::string& text, const std::string& target) {
  if (text == target) return true;
  if (target.empty() || text.size() <= target.size() + 1) return false;
  const size_t cut = text.size() - target.size();
  if (text.compare(cut, std::string::npos, target) != 0 || text[cut - 1] != ' ') return false;
  for (size_t i = 0; i + 1 < cut; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
  return false;
}

bool LabelMatches(SceneObject* o, const std::string& target) {
  for (UiText* t : o->GetAllInChildren<UiText>())
    if (t->IsActiveAndEnabled() && TextNames(t->text, target)) return true;
  return false;
}

}  // namespace

bool UiSystem::Route(const std::string& target, PointerAction action, std::string& why) {
  return Route(target, action, why, 0, {0, 0});
}

bool UiSystem::Route(const std::string& target, PointerAction action, std::string& why, int finger,
                     Vec2 offset) {
  UpdateLayout();
  // Topmost first; object names before label texts.
  std::vector<UiSelectable*> byName, byLabel;
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    SceneObject& o = (*it)->Object();
    for (UiSelectable* s : o.GetAll<UiSelectable>()) {
      if (!s->IsActiveAndEnabled()) continue;
      if (o.Name() == target) byName.push_back(s);
      else if (LabelMatches(&o, target)) byLabel.push_back(s);
    }
  }
  std::vector<UiSelectable*> candidates = byName;
  candidates.insert(candidates.end(), byLabel.begin(), byLabel.end());
  if (candidates.empty()) {
    why = "no active UI element is named or labelled \"" + target + "\"";
    return false;
  }

  // Letting go of the element that holds the pointer always works, as a
  // mouse button's up does, even if something has covered it since.
  if (action == PointerAction::Release)
    for (UiSelectable* s : candidates)
      if (s == FingerOwner(finger) && s->Rect() && s->Rect()->Laid()) {
        const Vec2 at = finger == 0 ? s->Rect()->ScreenCenter() : Input::TouchPosition(finger);
        Input::FeedTouch(finger, at, false);
        return true;
      }

  std::string firstWhy;
  for (UiSelectable* s : candidates) {
    UiRect* r = s->Rect();
    const std::string name = "\"" + s->Object().Name() + "\"";
    std::string reason;
    if (!r || !r->Laid()) {
      reason = name + " is not laid out on a canvas";
    } else if (!s->interactable) {
      reason = name + " is not interactable";
    } else {
      const ScreenRect px = r->ScreenRectPx();
      const Vec2 c = r->ScreenCenter() + Vec2{px.width, px.height} * offset;
      UiGraphic* hit = HitTest(c);
      UiSelectable* h = hit ? SelectableAtOrAbove(&hit->Object()) : nullptr;
      if (h != s) {
        if (!hit)
          reason = name + " has nothing the pointer can hit at its centre";
        else
          reason = name + " is covered by \"" + hit->Object().Name() + "\"";
      } else {
        if (action == PointerAction::Press || action == PointerAction::Click)
          Input::FeedTouch(finger, c, true);
        if (action == PointerAction::Release || action == PointerAction::Click)
          Input::FeedTouch(finger, c, false);
        return true;
      }
    }
    if (firstWhy.empty()) firstWhy = reason;
  }
  why = firstWhy;
  return false;
}

}  // namespace engine
