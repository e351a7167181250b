// The one pointer the driver plays with, as a player's finger on the
// screen: clicks and holds go through the UI event system, so a button only
// reacts when it is active, laid out and not covered. One button is held at
// a time; pressing another lets go of the first, as lifting the finger does.
#pragma once

#include <string>

namespace autoplay {

class UiPointer {
 public:
  // False (with the reason in why) when no active element has that name.
  bool Click(const std::string& name, std::string& why);
  // Holds name from the next frame on; an empty name lets go. With tap, a
  // button already held is pressed again (lifted and put down), for
  // controls that take a press for a single frame's worth.
  void Hold(const std::string& name, bool tap = false);
  void LetGo() { Hold(""); }
  const std::string& Held() const { return held_; }
  // The scene changed: nothing is held any more.
  void Forget() { held_.clear(); }

 private:
  std::string held_;
};

}  // namespace autoplay
