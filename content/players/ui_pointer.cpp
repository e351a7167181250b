/*
 * Sends named presses, releases and clicks to the running engine's UI and records which control
 * each finger holds. The record changes to a new name only when the UI accepts the press, so a
 * refused hold can simply be asked for again.
 */
#include "content/players/ui_pointer.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"

namespace autoplay {

namespace {
bool Route(const std::string& name, engine::PointerAction a, std::string& why, int finger,
           engine::Vec2 offset = {0, 0}) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) {
    why = "no engine is running";
    return false;
  }
  return engine::UiSystem::Of(*e).Route(name, a, why, finger, offset);
}
}  // namespace

bool UiPointer::Click(const std::string& name, std::string& why) {
  held_.erase(kTapFinger);
  return Route(name, engine::PointerAction::Click, why, kTapFinger);
}

const std::string& UiPointer::Held(int finger) const {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string none;
  auto it = held_.find(finger);
  return it != held_.end() ? it->second : none;
}

void UiPointer::Hold(const std::string& name, bool tap, int finger) {
  const std::string held = Held(finger);
  // Callers may repeat the same hold every frame without a new press; only tap with a real name
  // goes on.
  if (name == held && !(tap && !name.empty())) return;
  std::string why;
  // Lifting the finger works whatever has happened to the control since.
  if (!held.empty() && name.empty() && !Route(held, engine::PointerAction::Release, why, finger))
    engine::Input::FeedTouch(finger, engine::Input::TouchPosition(finger), false);
  // Cleared before the new press, so a failed one leaves the finger empty.
  held_.erase(finger);
  if (name.empty()) return;
  // A press on another control first lets go of the held one (the UI does it).
  if (Route(name, engine::PointerAction::Press, why, finger)) {
    held_[finger] = name;
    ++presses_[finger];
  }
  else
    engine::Log::Warning("autoplay: cannot hold \"" + name + "\": " + why);
}

void UiPointer::LetGoAll() {
  // LetGo erases from held_, which would break a loop running over the map itself.
  std::map<int, std::string> held = held_;
  for (auto& [finger, name] : held) LetGo(finger);
}

bool UiPointer::Grab(const std::string& name, engine::Vec2 offset, int finger, std::string& why) {
  // Any earlier hold ends here even if the grab then fails.
  LetGo(finger);
  if (!Route(name, engine::PointerAction::Press, why, finger, offset)) return false;
  held_[finger] = name;
  ++presses_[finger];
  return true;
}

void UiPointer::Slide(int finger, engine::Vec2 screenPos) { engine::UiSystem::MoveFinger(finger, screenPos); }

}  // namespace autoplay
