// The player's fingers on the screen: clicks, holds and the steering wheel
// go through the UI event system, so a control only reacts when it is
// active, laid out and not covered. Each finger holds one control at a
// time; pressing another with the same finger first lets go of the first,
// as lifting it does. Finger 0 taps dialogs and holds the helicopter's
// buttons; a road driver keeps one thumb on the pedals and one on the
// steering.
#pragma once

#include <map>
#include <string>

#include "engine/core/math.h"

namespace autoplay {

inline constexpr int kTapFinger = 0;
inline constexpr int kPedalFinger = 1;
inline constexpr int kSteerFinger = 2;

class UiPointer {
 public:
  // False (with the reason in why) when no active element has that name.
  bool Click(const std::string& name, std::string& why);
  // Holds name from the next frame on; an empty name lets go. With tap, a
  // button already held is pressed again (lifted and put down), for
  // controls that take a press for a single frame's worth.
  void Hold(const std::string& name, bool tap = false, int finger = kTapFinger);
  void LetGo(int finger = kTapFinger) { Hold("", false, finger); }
  void LetGoAll();
  const std::string& Held(int finger = kTapFinger) const;
  // Puts a finger down on name at a fraction of its size from its centre
  // and keeps it there; Slide moves it (the element sees the drag).
  bool Grab(const std::string& name, engine::Vec2 offset, int finger, std::string& why);
  void Slide(int finger, engine::Vec2 screenPos);
  // The scene changed: nothing is held any more.
  void Forget() { held_.clear(); }
  // Presses and grabs that landed, by finger, since the level started.
  int Presses(int finger) const {
    auto it = presses_.find(finger);
    return it != presses_.end() ? it->second : 0;
  }
  void ResetCounts() { presses_.clear(); }

 private:
  std::map<int, std::string> held_;
  std::map<int, int> presses_;
};

}  // namespace autoplay
