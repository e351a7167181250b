// UiModal: marks a screen that must have the player to itself (a dialog, a
// pause panel, a result screen). Put it on the object that is shown and
// hidden; the UI system keeps one modal up at a time:
//
//   auto& m = pauseScreen.Add<UiModal>();
//   m.priority = 1;        // results (2) are never covered by a pause (1)
//
// When a modal is shown while another is up, the newcomer replaces the one
// on top (which is hidden, or removed when it was spawned for the moment)
// unless the one on top ranks higher or the newcomer `waits`: then the
// newcomer is hidden and shown once nothing is up. Only the modal on top
// takes touches; everything drawn under it is covered. A modal that
// `waits` and asks for `quietSeconds` also holds back while a finger is
// down or was lifted less than that long ago (real time), so it never opens
// under a tap meant for the screen below.
#pragma once

#include "engine/core/component.h"

namespace engine {

class UiModal : public Component {
 public:
  int priority = 1;
  bool waits = false;
  float quietSeconds = 0;
  // Spawned dialogs go away for good when replaced; scene screens are hidden.
  bool removeWhenReplaced = false;

  void OnCreated() override;
};

}  // namespace engine
