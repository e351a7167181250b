// UiSystem: lays out every canvas and routes the pointer to UI elements.
//
// It installs itself into an engine the first time a UI component wakes
// there (UiSystem::Of), and also serves scripted play: `click`, `press` and
// `release` with a target name go through ScriptHooks to Route().
//
// Frame:
//   stage 4 (ProcessInput): lay out, then each pointer event of the frame
//     (Input::PointerEvents) goes to the topmost active raycast graphic
//     under it and from there to the nearest selectable at or above it.
//   stage 8 (BeginGui): lay out again, so the renderer draws this frame's
//     state; it reads DrawList() in its Render().
//
// For the renderer:
//   if (auto* ui = UiSystem::Find(engine))
//     for (UiRect* r : ui->DrawList())   // bottom first
//       ... r->ScreenRectPx(), r->Get<UiPanel>(), r->Get<UiImage>(), r->Get<UiText>()
// Draw only graphics that are IsActiveAndEnabled(); colour = DrawColor().
// Skip rects that are no longer IsAlive() (removed by a GUI pass since).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/script_hooks.h"
#include "engine/ui/ui_types.h"

namespace engine {

class UiCanvas;
class UiRect;
class UiGraphic;
class UiSelectable;
class UiTextInput;
class UiModal;
class UiKeepClear;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  // The engine's UI system, created on first use.
  static UiSystem& Of(Engine& engine);
  static UiSystem* Find(const Engine& engine);

  // Brings every rect of every active canvas up to date (screen size read
  // now). The trees are walked again only when one changed shape
  // (Transform::HierarchyVersion); otherwise only the rects whose numbers,
  // scale or parent's frame changed are computed again.
  // forDraw: this layout is the one the renderer draws (the GUI stage).
  void UpdateLayout(bool forDraw = false);
  // Laid-out rects of active objects, in draw order (bottom first).
  const std::vector<UiRect*>& DrawList() const { return drawList_; }

  // The topmost active raycast graphic under a screen point, or null.
  UiGraphic* HitTest(Vec2 screenPos) const;
  // The selectable that a hit at screenPos reaches, or null.
  UiSelectable* HandlerAt(Vec2 screenPos) const;

  // Where scripted pointer actions land: by object name, else by the text
  // of a UiText on the object or its children (the whole text, or the
  // English part after the Chinese of a bilingual label). Acts through Input exactly
  // as a pointer at the element's centre would (the events take effect in
  // the next frame's input stage). False with a reason when nothing
  // matches, the element is not interactable or something covers it.
  bool Route(const std::string& target, PointerAction action, std::string& why);
  // The same for one finger of a touch screen, at a point offset from the
  // element's centre by a fraction of its size (-0.5..0.5 reaches its edges).
  bool Route(const std::string& target, PointerAction action, std::string& why, int finger, Vec2 offset);
  // Slides a finger that is down to a screen point (from the next frame).
  static void MoveFinger(int finger, Vec2 screenPos) { Input::FeedTouchMove(finger, screenPos); }

  // The element currently holding the pointer (between down and up).
  UiSelectable* PointerOwner() const;
  UiSelectable* FingerOwner(int finger) const;
  UiTextInput* FocusedInput() const;

  // Keyboard text for the focused text input (the window calls these).
  static void TypeText(const std::string& utf8);
  static void TypeBackspace();
  static void TypeEnter();

  // Canvases announce themselves when they wake, so layout walks only UI trees.
  void AddCanvas(UiCanvas* canvas);

  // --- modal screens (ui_modal.h) ---
  void AddModal(UiModal* modal);
  // The modal screen up now, or null; those waiting for it to close.
  UiModal* TopModal() const;
  std::vector<UiModal*> WaitingModals() const;
  // Settles which modal is up: closes a replaced one, hides a newcomer that
  // must wait, shows a waiting one once nothing is up. Runs at the input and
  // GUI stages; callers may run it sooner.
  void SyncModals();
  // --- notices that keep clear of what can be pressed or read (ui_keep_clear.h) ---
  void AddKeepClear(UiKeepClear* notice);
  // Where a notice of sizePx goes: the middle of a UiNoticeSlot it fits in
  // and covers nothing there; else of the spots (screen fractions, each the
  // anchor and pivot of a rect of sizePx), the first where such a rect
  // covers no control and no text of this layout outside `except` (nor
  // under the dialog on top, which covers them); when none
  // is clear, the one covering least of it, never one over a UiStayUncovered
  // element while another spares it.
  ScreenRect ClearSpot(Vec2 sizePx, const std::vector<Vec2>& spots, const SceneObject* except = nullptr) const;

  // Real time of the last pointer down or up, and whether a finger is down.
  double LastTouchTime() const { return lastTouch_; }
  bool AnyTouchHeld() const;

  // --- EngineSystem ---
  int Priority() const override { return -100; }
  void ProcessInput() override;
  void BeginGui() override;
  void SceneUnloading() override;

 private:
  // Maps a rect's local reference units (from its top left) to the screen.
  struct NodeFrame {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    Vec2 size{0, 0};  // local units
  };
  using RootFrame = NodeFrame;
  // What a rect's place depends on besides its parent's frame (compared
  // as bytes: keep it free of padding).
  struct LayoutInputs {
    Vec2 anchorMin, anchorMax, pivot, position, size, scale;
  };
  struct LayoutNode {
    UiRect* rect = nullptr;
    const Vec3* scale = nullptr;  // its transform's local scale (the rect's object outlives the node)
    int parent = -1;  // entry index; negative: root frame -parent - 1
    int root = -1;    // the canvas's own rect: index of its root
    LayoutInputs inputs{};
    NodeFrame frame;
    bool changed = false;
  };
  struct LayoutRoot {
    Ref<UiCanvas> canvas;
    int sortOrder = 0;
    RootFrame frame;
    bool changed = false;
  };
  static RootFrame RootFrameOf(const UiCanvas& c, float screenW, float screenH);
  void LayoutTrees(float screenW, float screenH);
  bool RelayoutNodes(float screenW, float screenH);
  static void Place(LayoutNode& n, const NodeFrame& parent, bool isRoot);
  void Dispatch(Vec2 pos, bool down, int finger, uint64_t seen);
  bool QuietFor(const UiModal& m) const;
  void CloseModal(UiModal& m);
  bool PlaceNotices();
  void Focus(UiTextInput* input);
  UiSelectable* FindTarget(const std::string& target) const;

  Engine& engine_;
  std::vector<Ref<UiCanvas>> canvases_;
  std::vector<UiRect*> drawList_;
  std::vector<Ref<UiRect>> laid_;  // last layout's rects, to clear those no longer reached
  std::vector<LayoutNode> nodes_;  // the laid rects in draw order
  std::vector<LayoutRoot> layoutRoots_;
  uint64_t layoutHierarchy_ = 0;   // the trees' version when last walked
  size_t layoutCanvases_ = 0;
  std::map<int, Ref<UiSelectable>> owners_;  // by finger; 0 is the mouse
  Ref<UiTextInput> focused_;
  std::vector<Ref<UiRect>> drawn_;  // rects of the last draw pass
  bool drawListNew_ = false;        // the trees were walked since the last draw pass
  std::vector<Ref<UiModal>> modals_;
  Ref<UiModal> top_;
  std::vector<Ref<UiModal>> waiting_;
  std::vector<Ref<UiKeepClear>> notices_;
  double lastTouch_ = -1e9;
};

}  // namespace engine
