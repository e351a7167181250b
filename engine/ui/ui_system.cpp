/*
 * Lays out the canvases' rect trees, decides which modal screen is up, and turns pointer,
 * keyboard, gamepad and scripted input into calls on UI elements. ProcessInput lays out first,
 * then dispatches the frame's touches and typing, settles the modals and sends drags. BeginGui
 * settles the modals again and makes the layout that gets drawn, stamping each newly shown rect
 * with the frame it appears in. HitTest reads the draw list that layout leaves behind, and
 * Dispatch compares those stamps with what the person had seen when touching. Scripted actions go
 * through the same hit test, but only feed Input, so they take effect when ProcessInput next runs.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/core/time.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_holds_back.h"
#include "engine/ui/ui_keep_clear.h"
#include "engine/ui/ui_modal.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_input.h"

namespace engine {

namespace {

// The flag is shared by the whole process, so the hook is set once however many engines are made.
// The hook captures no engine and looks up the current one at each call.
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

// Disabled selectables are passed over and the search goes on upward. One that is enabled but not
// interactable is still returned, which is how it blocks those above it.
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

// The origin is in screen pixels and the size in the canvas's own units. At scale 2 a 1280x720
// screen gives a 640x360 frame. The scale divides, so it must not be zero.
UiSystem::RootFrame UiSystem::RootFrameOf(const UiCanvas& c, float sw, float sh) {
  RootFrame root;
  const float s = c.Scale();
  root.scale = {s, s};
  root.size = {sw / s, sh / s};
  if (c.fitSafeArea) {
    const ScreenRect safe = Platform::SafeArea();
    root.origin = {safe.x, safe.y};
    root.size = {safe.width / s, safe.height / s};
  }
  return root;
}

void UiSystem::UpdateLayout(bool forDraw) {
  // Dead canvases go first: LayoutTrees uses each entry without a null check, and the changed
  // count forces a new walk below.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [](const Ref<UiCanvas>& c) { return !c.Get(); }),
                  canvases_.end());
  const float sw = static_cast<float>(Platform::ScreenWidth());
  const float sh = static_cast<float>(Platform::ScreenHeight());
  // RelayoutNodes runs only when hierarchy version and canvas count both match. If it gives up
  // halfway, the full walk replaces whatever it had updated.
  if (Transform::HierarchyVersion() != layoutHierarchy_ || canvases_.size() != layoutCanvases_ ||
      !RelayoutNodes(sw, sh))
    LayoutTrees(sw, sh);
  // Until the trees are walked again, the draw list is the one last drawn,
  // every rect of it marked already.
  if (!forDraw || !drawListNew_) return;
  drawListNew_ = false;
  // What this pass draws is on screen from the next presented frame on.
  const uint64_t now = Input::FramesPresented() + 1;
  // Rects drawn last time but not reached by the new walk are off screen now. The largest possible
  // stamp makes them newer than any touch until they are drawn again.
  for (auto& ref : drawn_)
    if (UiRect* r = ref.Get(); r && !r->laid_) {
      r->drawn_ = false;
      r->shownSince_ = ~uint64_t{0};
    }
  drawn_.clear();
  for (UiRect* r : drawList_) {
    // Only a rect that was not on screen gets a new stamp; one that stays keeps its old one. With
    // 41 frames presented the stamp is 42, so Dispatch refuses a touch whose seen value is 41 and
    // accepts 42.
    if (!r->drawn_) r->shownSince_ = now;
    r->drawn_ = true;
    drawn_.emplace_back(r);
  }
}

namespace {
// Bit for bit, as a copy of the numbers would compare (no float rules).
uint64_t Bits(const Vec2& v) {
  // Needs a Vec2 of two packed floats, eight bytes. By bits, 0 and -0 differ, while a NaN equals
  // itself and so does not force a new placement every time.
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
}  // namespace

// The trees as they were last walked: every laid rect in draw order, with
// its parent's entry. When no tree changed shape since, only the rects
// whose own numbers (or whose parent's frame) changed are computed again.
bool UiSystem::RelayoutNodes(float sw, float sh) {
  // Every canvas is checked before anything is written, so the next loop can dereference them all.
  for (size_t i = 0; i < layoutRoots_.size(); ++i) {
    const LayoutRoot& r = layoutRoots_[i];
    UiCanvas* c = r.canvas.Get();
    if (!c || c->sortOrder != r.sortOrder) return false;  // the draw order changes
  }
  for (LayoutRoot& r : layoutRoots_) {
    const RootFrame f = RootFrameOf(*r.canvas.Get(), sw, sh);
    r.changed = f.origin != r.frame.origin || f.scale != r.frame.scale || f.size != r.frame.size;
    r.frame = f;
  }
  // Parents come before their children in nodes_, so a parent's frame and changed flag are already
  // settled when a child reads them.
  for (size_t i = 0; i < nodes_.size(); ++i) {
    LayoutNode& n = nodes_[i];
    UiRect* r = n.rect;
    if (!r->IsAlive()) return false;
    if (n.root >= 0) {
      // A canvas's rect covers its screen whatever its own numbers say.
      n.changed = layoutRoots_[static_cast<size_t>(n.root)].changed;
      if (n.changed) Place(n, layoutRoots_[static_cast<size_t>(n.root)].frame, true);
      continue;
    }
    // A negative parent encodes a root index: -1 is root 0, -3 is root 2.
    const bool parentChanged = n.parent >= 0 ? nodes_[static_cast<size_t>(n.parent)].changed
                                             : layoutRoots_[static_cast<size_t>(-n.parent - 1)].changed;
    const Vec2 scale{n.scale->x, n.scale->y};
    const LayoutInputs& was = n.inputs;
    // XOR leaves a set bit wherever two values differ, and OR gathers them, so the result is zero
    // only if all six inputs are identical.
    const uint64_t moved = (Bits(r->anchorMin) ^ Bits(was.anchorMin)) | (Bits(r->anchorMax) ^ Bits(was.anchorMax)) |
                           (Bits(r->pivot) ^ Bits(was.pivot)) | (Bits(r->position) ^ Bits(was.position)) |
                           (Bits(r->size) ^ Bits(was.size)) | (Bits(scale) ^ Bits(was.scale));
    // A moved parent marks its children changed, and they mark theirs, so a change travels down
    // the whole subtree in one pass.
    n.changed = parentChanged || moved != 0;
    if (!n.changed) continue;
    n.inputs = {r->anchorMin, r->anchorMax, r->pivot, r->position, r->size, scale};
    Place(n,
          n.parent >= 0 ? nodes_[static_cast<size_t>(n.parent)].frame
                        : layoutRoots_[static_cast<size_t>(-n.parent - 1)].frame,
          false);
  }
  return true;
}

// For a 1280x720 parent at scale 1, anchors and pivot at 0.5, position 0 and size 200x100, the
// pivot lands on (640,360) and the origin on (540,310). With a local scale of 2 the origin becomes
// (440,260) and the screen rect 400x200.
void UiSystem::Place(LayoutNode& n, const NodeFrame& parent, bool isRoot) {
  UiRect* r = n.rect;
  NodeFrame f = parent;
  if (!isRoot) {
    const LayoutInputs& in = n.inputs;
    const Vec2 amin = in.anchorMin * parent.size;
    const Vec2 amax = in.anchorMax * parent.size;
    // The size is added to the span between the anchors: anchors 0 and 1 across a 1280 parent with
    // size -20 give a width of 1260.
    const Vec2 size = (amax - amin) + in.size;
    const Vec2 pivotAt = amin + (amax - amin) * in.pivot + in.position;
    // The pivot offset is multiplied by the rect's own scale, so scaling grows the rect around its
    // pivot and the pivot stays put.
    f.origin = parent.origin + parent.scale * (pivotAt - in.pivot * size * in.scale);
    f.scale = parent.scale * in.scale;
    f.size = size;
  }
  // The frame keeps its size in unscaled local units because children resolve their anchors
  // against it; only screen_ is in final pixels.
  n.frame = f;
  r->screen_ = ScreenRect{f.origin.x, f.origin.y, f.size.x * f.scale.x, f.size.y * f.scale.y};
  r->pixelScale_ = f.scale;
}

// Clears every old laid_ mark before walking, so a rect that is not reached again reads as not
// laid out. The recorded version and canvas count are what UpdateLayout compares next time.
void UiSystem::LayoutTrees(float sw, float sh) {
  for (auto& r : laid_)
    if (UiRect* rect = r.Get()) rect->laid_ = false;
  laid_.clear();
  drawList_.clear();
  nodes_.clear();
  layoutRoots_.clear();
  layoutHierarchy_ = Transform::HierarchyVersion();
  layoutCanvases_ = canvases_.size();
  drawListNew_ = true;

  std::vector<UiCanvas*> roots;
  for (auto& ref : canvases_) {
    UiCanvas* c = ref.Get();
    if (!c->IsActiveAndEnabled()) continue;
    SceneObject* p = c->Object().Parent();
    if (p && p->GetInParent<UiCanvas>()) continue;  // nested: laid out as part of its parent
    roots.push_back(c);
  }
  // Canvases of equal sortOrder are drawn in order of creation, so the later one is on top.
  std::stable_sort(roots.begin(), roots.end(), [](UiCanvas* a, UiCanvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->CreationSeq() < b->CreationSeq();
  });

  // Depth first, parents before children: a child draws over its parent and
  // later siblings over earlier ones. parent: the entry whose frame this
  // object's rect hangs on (negative: the root frame of canvas -parent - 1).
  auto visit = [&](auto&& self, SceneObject* o, int parent, int root, UiCanvas* canvas,
                   bool isRoot) -> void {
    // An inactive object drops its whole subtree from layout, drawing and hit tests.
    if (!o->ActiveInHierarchy()) return;
    // An object without a UiRect passes its parent's entry on, so its children hang on the nearest
    // rect above.
    int mine = parent;
    if (UiRect* r = o->Get<UiRect>()) {
      LayoutNode n;
      n.rect = r;
      n.scale = &o->GetTransform().LocalScale();
      n.parent = parent;
      n.root = isRoot ? root : -1;
      const Vec3& ls = o->GetTransform().LocalScale();
      n.inputs = {r->anchorMin, r->anchorMax, r->pivot, r->position, r->size, {ls.x, ls.y}};
      const NodeFrame& pf = parent >= 0 ? nodes_[static_cast<size_t>(parent)].frame
                                        : layoutRoots_[static_cast<size_t>(root)].frame;
      Place(n, pf, isRoot);
      r->laid_ = true;
      // drawList_ and nodes_ grow together, so this index fits both. HitTest compares it with the
      // modal's index.
      r->drawIndex_ = static_cast<int>(drawList_.size());
      r->canvas_ = canvas;
      drawList_.push_back(r);
      laid_.emplace_back(r);
      mine = static_cast<int>(nodes_.size());
      nodes_.push_back(n);
    }
    for (int i = 0; i < o->ChildCount(); ++i) self(self, o->Child(i), mine, root, canvas, false);
  };

  for (UiCanvas* c : roots) {
    LayoutRoot lr;
    lr.canvas = c;
    lr.sortOrder = c->sortOrder;
    lr.frame = RootFrameOf(*c, sw, sh);
    // The root must be stored before the visit, which reads its frame from layoutRoots_.
    layoutRoots_.push_back(lr);
    const int root = static_cast<int>(layoutRoots_.size()) - 1;
    visit(visit, &c->Object(), -root - 1, root, c, true);
  }
}

// ------------------------------------------------------------------ modals

void UiSystem::AddModal(UiModal* modal) {
  for (auto& m : modals_)
    if (m.Get() == modal) return;
  modals_.emplace_back(modal);
}

UiModal* UiSystem::TopModal() const { return top_.Get(); }

// Gives them in the order they were put on hold, not by priority.
std::vector<UiModal*> UiSystem::WaitingModals() const {
  std::vector<UiModal*> out;
  for (auto& w : waiting_)
    if (UiModal* m = w.Get()) out.push_back(m);
  return out;
}

// Dispatch makes an entry for each finger it handles and keeps it after the up, so a finger whose
// press was swallowed is checked too.
bool UiSystem::AnyTouchHeld() const {
  for (auto& [finger, ref] : owners_)
    if (Input::TouchHeld(finger)) return true;
  return Input::PointerHeld();
}

// With quietSeconds 2 and the last touch at 10.0, the answer is false at 11.9 and true from 12.0,
// provided no finger is down. Since lastTouch_ starts at -1e9, a session without touches counts as
// quiet.
bool UiSystem::QuietFor(const UiModal& m) const {
  if (m.quietSeconds <= 0) return true;
  return !AnyTouchHeld() && Time::realTime - lastTouch_ >= m.quietSeconds;
}

// A modal that is only deactivated stays registered, and counts as a newcomer again once something
// reactivates it.
void UiSystem::CloseModal(UiModal& m) {
  if (m.removeWhenReplaced) engine_.Remove(&m.Object());
  else m.Object().SetActive(false);
}

// First drops dead entries and a top modal that was deactivated elsewhere, then lets active
// newcomers compete for the top, and only if nothing is up takes one from waiting_. Newcomers are
// walked over a copy, so one added meanwhile cannot upset the loop.
void UiSystem::SyncModals() {
  auto dead = [](const Ref<UiModal>& m) { return !m.Get(); };
  modals_.erase(std::remove_if(modals_.begin(), modals_.end(), dead), modals_.end());
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), dead), waiting_.end());
  if (UiModal* t = top_.Get(); !t || !t->Object().ActiveInHierarchy()) top_.Reset();
  auto isWaiting = [&](UiModal* m) {
    for (auto& w : waiting_)
      if (w.Get() == m) return true;
    return false;
  };
  // Newcomers, in the order they were made.
  for (auto& ref : std::vector<Ref<UiModal>>(modals_)) {
    UiModal* m = ref.Get();
    if (!m || m == top_.Get() || !m->Enabled() || !m->Object().ActiveInHierarchy()) continue;
    UiModal* top = top_.Get();
    // A modal with waits set gives way to any top modal and to recent touches. Others give way
    // only to a strictly higher priority: against a top of 5, a newcomer of 5 replaces it and one
    // of 4 is held back.
    const bool holdBack = m->waits ? (top || !QuietFor(*m)) : (top && top->priority > m->priority);
    if (holdBack) {
      // Being inactive keeps it from being taken for a newcomer on the next run.
      m->Object().SetActive(false);
      if (!isWaiting(m)) waiting_.emplace_back(m);
      continue;
    }
    if (top) CloseModal(*top);
    // A modal on hold may have been reactivated from outside; without this it would be both on top
    // and waiting.
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [m](const Ref<UiModal>& w) { return w.Get() == m; }),
                   waiting_.end());
    top_ = m;
  }
  if (top_.Get()) return;
  // Nothing is up: the first waiting one of the highest rank comes up.
  UiModal* next = nullptr;
  // The strict comparison keeps the earliest of equals: priorities 1, 3, 3 pick the second. One
  // whose quiet time has not passed is skipped, even if it ranks highest.
  for (auto& w : waiting_)
    if (UiModal* m = w.Get(); m && QuietFor(*m) && (!next || m->priority > next->priority)) next = m;
  if (!next) return;
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                [next](const Ref<UiModal>& w) { return w.Get() == next; }),
                 waiting_.end());
  // Set before activation, so a SyncModals call made while it wakes already finds it on top.
  top_ = next;
  next->Object().SetActive(true);
}

// ------------------------------------------------------------------ hits

UiGraphic* UiSystem::HitTest(Vec2 pos) const {
  // The modal on top covers everything drawn before it.
  int floor = -1;
  // A modal that has no laid out rect leaves the floor at -1 and blocks nothing.
  if (UiModal* m = top_.Get(); m && m->Object().ActiveInHierarchy())
    if (UiRect* mr = m->Object().Get<UiRect>(); mr && mr->Laid()) floor = mr->DrawIndex();
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    UiRect* r = *it;
    // With the modal at index 12, rects from 12 up can be hit and index 11 ends the search.
    if (r->DrawIndex() < floor) return nullptr;
    // The list dates from the last layout; objects may have been removed or deactivated since.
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
  // The new focus is stored before EndEdit runs, so code called from there sees the new state.
  focused_ = input;
  if (old) old->EndEdit();
}

// Handles one down or up of one finger. A down picks the owner and stores it in the finger's slot;
// the matching up goes to that owner wherever the finger is by then.
void UiSystem::Dispatch(Vec2 pos, bool down, int finger, uint64_t seen) {
  lastTouch_ = Time::realTime;
  Ref<UiSelectable>& slot = owners_[finger];
  if (down) {
    UiGraphic* hit = HitTest(pos);
    UiSelectable* h = hit ? SelectableAtOrAbove(&hit->Object()) : nullptr;
    // A touch that began before this part of the screen was drawn was meant
    // for what the person saw there: nothing that opened since takes it.
    for (SceneObject* o = hit ? &hit->Object() : nullptr; o && h; o = o->Parent())
      if (UiRect* r = o->Get<UiRect>(); r && r->ShownSince() > seen) h = nullptr;
    // A press anywhere but on the focused input ends its editing, even when the press itself is
    // swallowed below.
    if (focused_.Get() && focused_.Get() != h) Focus(nullptr);
    // A second down without an up (a lost event): let go of the first.
    if (UiSelectable* old = slot.Get(); old && old != h) old->PointerUp(pos);
    // Emptied before the early return, so the up that follows a swallowed press finds no owner and
    // does nothing.
    slot.Reset();
    if (!h || !h->interactable) return;  // swallowed
    // Stored before the call, so FingerOwner already answers with this element inside PointerDown.
    slot = h;
    h->PointerDown(pos);
    return;
  }
  UiSelectable* owner = slot.Get();
  slot.Reset();
  if (!owner || !owner->IsActiveAndEnabled()) return;
  owner->PointerUp(pos);
  // PointerUp may have removed or disabled the element; it then gets no click.
  if (!owner->IsAlive() || !owner->IsActiveAndEnabled()) return;
  // A finger that slid off, or an element covered since the down, ends the hold without a click.
  if (HandlerAt(pos) != owner) return;
  owner->Click(pos);
  if (auto* input = ClassCast<UiTextInput>(owner); input && input->Focused()) Focus(input);
}

void UiSystem::ProcessInput() {
  // Hit tests must see this frame's positions, so layout comes before the touches.
  UpdateLayout();
  if (Input::KeyDown(Key::Back) && !engine_.FindAll<UiHoldsBack>().empty()) Input::TakeKeyDown(Key::Back);
  // Copied: a binding may feed more input, which lands in the next frame.
  const std::vector<Input::PointerEvent> events = Input::PointerEvents();
  for (const auto& e : events) Dispatch(e.pos, e.down, e.finger, e.seen);
  // Typing follows the touches, so text arriving in the same frame as a tap on an input reaches
  // that input.
  for (const std::string& t : Input::Typed()) {
    if (t == Input::kTypedBackspace) TypeBackspace();
    else if (t == Input::kTypedEnter) TypeEnter();
    else TypeText(t);
  }
  // After the touches, so a prompt sees the finger that just lifted.
  SyncModals();
  // The topmost usable submit button takes the press. The hit test at its centre passes over
  // buttons that are covered or under the modal. It gets Click alone, without a down or up.
  if (Input::ButtonDown("pad:a"))
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
      auto* b = (*it)->Object().Get<UiButton>();
      if (!b || !b->submit || !b->IsActiveAndEnabled() || !b->interactable) continue;
      const Vec2 c = (*it)->ScreenCenter();
      if (HandlerAt(c) != b) continue;
      b->Click(c);
      break;
    }
  // Runs after Dispatch, so a finger that went down this frame already drags its new owner.
  // Swallowed presses have no owner and are skipped.
  for (auto& [finger, ref] : owners_)
    if (UiSelectable* owner = ref.Get(); owner && Input::TouchHeld(finger))
      if (owner->IsActiveAndEnabled()) owner->PointerDrag(Input::TouchPosition(finger));
}

void UiSystem::BeginGui() {
  // The order matters: modals settle before the layout that shows them, and moved notices need a
  // second layout. The frame is marked presented last, so both passes stamp new rects with the
  // same number.
  SyncModals();
  UpdateLayout(true);
  if (PlaceNotices()) UpdateLayout(true);
  Input::MarkFramePresented();
}

// Holds are dropped without PointerUp or EndEdit calls. Canvases and modals stay listed until
// their next update drops the dead ones.
void UiSystem::SceneUnloading() {
  owners_.clear();
  focused_.Reset();
  top_.Reset();
  waiting_.clear();
}

// ------------------------------------------------------------------ typing

void UiSystem::TypeText(const std::string& utf8) {
  // Uses Find rather than Of, so typing never creates a UI system; without a focused input the
  // text is dropped.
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
  // Enter adds no text: clearing the focus makes the input end its edit.
  if (Engine* e = Engine::CurrentOrNull())
    if (UiSystem* s = Find(*e)) s->Focus(nullptr);
}

// ------------------------------------------------------------------ scripted play

namespace {

// Labels carry Chinese first and English after a space ("开门 Open doors"):
// either the whole text or its English part names the element.
bool TextNames(const std::string& text, const std::string& target) {
  if (text == target) return true;
  // Guarantees at least two bytes before the target, one of them the space, so text[cut - 1] is in
  // range.
  if (target.empty() || text.size() <= target.size() + 1) return false;
  const size_t cut = text.size() - target.size();
  if (text.compare(cut, std::string::npos, target) != 0 || text[cut - 1] != ' ') return false;
  // For the label above and the target "Open doors", cut is 7: six bytes of Chinese and the space.
  // Some byte before the space must be non-ASCII, so "Close doors" does not answer to "doors".
  for (size_t i = 0; i + 1 < cut; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
  return false;
}

// Looks through the children too, so a selectable also matches by the label of one nested in it.
// Route goes topmost first and so tries the nested one earlier.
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
  // The script may have changed the UI since the last layout, and the checks below need current
  // positions.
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
        // Finger 0 is released at the element's centre, other fingers where they are now, so one
        // that slid off does not click.
        const Vec2 at = finger == 0 ? s->Rect()->ScreenCenter() : Input::TouchPosition(finger);
        Input::FeedTouch(finger, at, false);
        return true;
      }

  std::string firstWhy;
  // The first candidate that can be reached wins, so a blocked one does not stop a usable one of
  // the same name. If all fail, the reason given is that of the first.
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
      // For a 200x100 rect centred on (640,360), an offset of (0.25,0) aims at (690,360).
      const Vec2 c = r->ScreenCenter() + Vec2{px.width, px.height} * offset;
      UiGraphic* hit = HitTest(c);
      UiSelectable* h = hit ? SelectableAtOrAbove(&hit->Object()) : nullptr;
      // Dispatch would swallow a touch on a rect that has not been presented, so the script is
      // told the reason here instead.
      if (h == s && r->ShownSince() > Input::FramesPresented()) {
        reason = name + " has not been drawn yet";
      } else if (h != s) {
        if (!hit && top_.Get())
          reason = name + " is under the modal screen \"" + top_.Get()->Object().Name() + "\"";
        else if (!hit)
          reason = name + " has nothing the pointer can hit at its centre";
        else
          reason = name + " is covered by \"" + hit->Object().Name() + "\"";
      } else {
        // A click feeds both events, down before up, since Dispatch clicks only an element that
        // already owns the finger.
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
