// A small UI world for the tests of this folder: a 1280x720 screen, one
// canvas, and builders for the usual elements.
#pragma once

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace engine::uitest {

// Writes down every operation called on it, as "Op" or "Op=value".
class Recorder : public Component {
 public:
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void HoldOn() { held = true; calls.push_back("HoldOn"); }
  void HoldOff() { held = false; calls.push_back("HoldOff"); }
  void Flag(bool v) { calls.push_back(std::string("Flag=") + (v ? "True" : "False")); }
  // std::to_string prints six decimals, so 0.5 is written as Amount=0.500000.
  void Amount(float v) { calls.push_back("Amount=" + std::to_string(v)); }
  void Words(const std::string& s) { calls.push_back("Words=" + s); }
  // Leaves no entry in calls, since it throws before anything is recorded.
  void Throw() { throw std::runtime_error("binding failed"); }
  bool held = false;
  const Operations* GetOperations() const override {
    // Bindings name an operation by string, so a method missing here can't be reached by one.
    // Static, because callers get a pointer to it.
    static const OpTable<Recorder> ops{{"Hit", &Recorder::Hit},     {"HoldOn", &Recorder::HoldOn},
                                       {"HoldOff", &Recorder::HoldOff}, {"Flag", &Recorder::Flag},
                                       {"Amount", &Recorder::Amount}, {"Words", &Recorder::Words},
                                       {"Throw", &Recorder::Throw}};
    return &ops;
  }
};

struct UiWorld {
  UiWorld() {
    Platform::SetScreenSize(1280, 720);
    canvas = &w.engine.CreateObject("Canvas");
    canvas->Add<UiCanvas>();
    canvas->Add<UiRect>();
    recorder = &w.engine.CreateObject("Recorder").Add<Recorder>();
  }
  // The screen size is global, so a test that changed it must not pass it on to the next.
  ~UiWorld() { Platform::SetScreenSize(1280, 720); }

  // A rect at a reference-pixel position (its top left), of a size.
  SceneObject& Rect(const std::string& name, Vec2 topLeft, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = w.engine.CreateObject(name, parent ? parent : canvas);
    auto& r = o.Add<UiRect>();
    // With anchor and pivot both at (0, 0), the position is the rect's top left in its parent.
    r.SetAnchored({0, 0}, topLeft, size);
    return o;
  }
  UiButton& Button(const std::string& name, Vec2 topLeft, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = Rect(name, topLeft, size, parent);
    // A hit test looks for graphics, so without the image the pointer would find nothing to press
    // here.
    o.Add<UiImage>();
    return o.Add<UiButton>();
  }
  UiText& Label(SceneObject& on, const std::string& text) {
    // A child of the element, so Route finds its text as the element's label, while its own name,
    // such as OkButtonLabel, stays different.
    SceneObject& o = w.engine.CreateObject(on.Name() + "Label", &on);
    o.Add<UiRect>().SetStretch();
    auto& t = o.Add<UiText>();
    t.text = text;
    return t;
  }

  // A person's pointer: each call is one frame. A person touches what was
  // drawn, so a press first lets the screen be drawn.
  void Down(Vec2 p) { w.Frame(); Input::FeedPointer(p, true); w.Frame(); }
  void Up(Vec2 p) { Input::FeedPointer(p, false); w.Frame(); }
  void Tap(Vec2 p) {
    w.Frame();
    Input::FeedPointer(p, true);
    Input::FeedPointer(p, false);
    w.Frame();
  }

  // Holds the engine whose objects the two pointers below refer to.
  TestWorld w;
  SceneObject* canvas = nullptr;
  Recorder* recorder = nullptr;
};

}  // namespace engine::uitest
