// DoubleCoinsOffer: "×2 看视频 Watch video" on the level-complete screen.
// Watching the channel's rewarded video to the end doubles the coins the
// level paid, once; a skipped or failed video, no video ready or the
// bridge's watchdog pay nothing and say so in a toast, and the button comes
// back for another try. The button shows only while a rewarded video is
// available (asked again every second while it is hidden) and the level
// paid coins that are not doubled yet. Whatever the
// answer, the world goes back to the pace the screen had (the bridge holds
// it still while the video plays).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "frontend/rewards/level_earnings.h"

class DoubleCoinsOffer : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Button;
  engine::Ref<LevelEarnings> Earnings;

  // Button: asks for the video.
  void WatchVideo();
  // The video's outcome (watched to the end or not).
  void VideoAnswered(bool watched);

  bool Doubled() const { return _doubled; }

  void OnEnabled() override;
  void OnFrame() override;
  const engine::Operations* GetOperations() const override;

 private:
  void Refresh();
  bool _doubled = false;
  bool _waiting = false;
  int _offered = 0;        // the coins a watched video adds
  float _screenScale = 1;  // the time scale when the video was asked for
  bool _restoreScale = false;
  static constexpr double kRecheckSeconds = 1.0;  // real time between availability checks
  double _lastCheck = -1e9;
};
