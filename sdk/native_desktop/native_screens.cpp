// The screens' common ground: the stand-in's own canvas above the game's,
// the queue of answers due after some real time, their delivery to
// "PelReceive", and the open/closed life every screen shares. Each screen's
// layout lives in a screen_*.cpp of its own.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/host_bridge.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "sdk/channel/pel_params.h"
#include "sdk/core/log_mask.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

namespace native_desktop {

engine::SceneObject& Node(engine::SceneObject& parent, const std::string& name, engine::Vec2 pos,
                          engine::Vec2 size) {
  engine::SceneObject& o = engine::CreateObject(name, &parent);
  o.Add<engine::UiRect>().SetCentered(pos, size);
  return o;
}

engine::UiText& Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                      engine::Vec2 pos, engine::Vec2 size, float fontSize, engine::Color color) {
  auto& t = Node(parent, name, pos, size).Add<engine::UiText>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

engine::SceneObject& Button(engine::SceneObject& parent, const std::string& name,
                            const std::string& text, engine::Vec2 pos, engine::Vec2 size,
                            engine::Color color, std::function<void()> onClick) {
  engine::SceneObject& o = Node(parent, name, pos, size);
  o.Add<engine::UiImage>().color = color;
  o.Add<engine::UiButton>().onClick.Add(std::move(onClick));
  Label(o, name + "Label", text, {0, 0}, size, 26);
  return o;
}

}  // namespace native_desktop

using PelSDK::FromAndroid;
using namespace native_desktop;

void DesktopNativeScreens::After(double seconds, std::function<void()> fn) {
  _timed.push_back({engine::Time::realTime + seconds, std::move(fn)});
}

void DesktopNativeScreens::Deliver(const std::string& json) { engine::HostAnswers::Pass(json); }

// Where every answer lands, live or replayed.
void DesktopNativeScreens::Receive(const std::string& json) {
  engine::SceneObject* receiver = engine::FindByName("PelReceive");
  if (!receiver) {
    engine::Log::Warning(std::string(kLog) + "no PelReceive; answer lost: " + MaskSecrets(json));
    return;
  }
  engine::Send(receiver, "recieveMessageFromAndroid", json);
}

void DesktopNativeScreens::OnFrame() {
  if (!_initSent && engine::FindByName("PelReceive") && sdk) {
    _initSent = true;
    if (sdk->settings.outcome == DesktopNativeSdk::Outcome::Fail) sdk->Answer(FromAndroid::InitSDKFail, "");
    else if (sdk->settings.outcome != DesktopNativeSdk::Outcome::Never)
      sdk->Answer(FromAndroid::InitSDKSuccessful, "");
  }
  // Due calls run in the order they were asked for; a call may ask for more.
  std::vector<Timed> due;
  for (auto it = _timed.begin(); it != _timed.end();) {
    if (it->due <= engine::Time::realTime) {
      due.push_back(std::move(*it));
      it = _timed.erase(it);
    } else {
      ++it;
    }
  }
  for (Timed& t : due) t.fn();
  TickVideoCountdown();
}

engine::SceneObject& DesktopNativeScreens::Root() {
  if (engine::SceneObject* r = _root.Get()) return *r;
  engine::SceneObject& r = engine::CreateObject("NativeSdkCanvas", &Object());
  r.Add<engine::UiRect>().SetStretch();
  r.Add<engine::UiCanvas>().sortOrder = 10000;
  _root = &r;
  return r;
}

engine::SceneObject& DesktopNativeScreens::Screen(const std::string& name, bool fullScreen) {
  engine::SceneObject& s = engine::CreateObject(name, &Root());
  auto& rect = s.Add<engine::UiRect>();
  rect.SetStretch();
  // A full-screen ad or dialog takes every touch: nothing of the game under
  // it may be pressed through it.
  if (fullScreen) {
    auto& dim = s.Add<engine::UiPanel>();
    dim.color = engine::Color(0, 0, 0, 0.82f);
    dim.raycastTarget = true;
  }
  return s;
}

// A closed screen stays as an inactive object until the next one of its
// kind replaces it, so scripts can see that it went away.
void DesktopNativeScreens::Close(engine::Ref<engine::SceneObject>& screen) {
  if (engine::SceneObject* s = screen.Get()) s->SetActive(false);
}

void DesktopNativeScreens::Discard(engine::Ref<engine::SceneObject>& screen) {
  if (engine::SceneObject* s = screen.Get()) engine::Remove(s);
  screen = nullptr;
}

bool DesktopNativeScreens::IsOpen(const engine::Ref<engine::SceneObject>& screen) {
  engine::SceneObject* s = screen.Get();
  return s && s->ActiveSelf();
}

}  // namespace Kestro
