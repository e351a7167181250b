// The rewarded video: a full-screen player with a countdown; skip answers
// "no reward", and the close button, shown once the countdown ran out,
// answers the reward.
#include "sdk/native_desktop/desktop_native_sdk.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_holds_back.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "sdk/channel/pel_params.h"
#include "sdk/native_desktop/desktop_native_internal.h"

namespace Kestro {

using PelSDK::AdParams;
using PelSDK::FromAndroid;
using namespace native_desktop;

// Builds the player afresh on each call and leaves it to the player's press on Skip or Claim to
// end it through FinishVideo.
void DesktopNativeScreens::ShowRewardedVideo() {
  Discard(_video);
  engine::SceneObject& s = Screen("NativeRewardedVideo", true);
  s.Add<engine::UiHoldsBack>();  // an ad keeps the back key, as on a phone
  const double seconds = sdk ? sdk->settings.videoSeconds : 5.0;
  // Kept as a point in real time, not as a remaining count, so TickVideoCountdown only subtracts:
  // started at 100.0 with 5 seconds, the video ends at 105.0.
  _videoEnds = engine::Time::realTime + seconds;
  Node(s, "NativeVideoFrame", {0, -30}, {960, 540}).Add<engine::UiImage>().color = engine::Color(0.12f, 0.14f, 0.2f);
  Node(s, "NativeVideoScene", {0, -30}, {900, 420}).Add<engine::UiImage>().color = engine::Color(0.25f, 0.55f, 0.35f);
  Label(s, "NativeVideoTitle", "激励视频 Rewarded video", {0, -200}, {700, 70}, 46);
  Label(s, "NativeVideoText", "看完视频即可获得奖励 Watch to the end for a reward", {0, -110}, {860, 50}, 28);
  _videoCountdown = &Label(s, "NativeVideoCountdown",
                           std::to_string(static_cast<int>(std::ceil(seconds))) + " 秒后可领取奖励 Reward in " +
                               std::to_string(static_cast<int>(std::ceil(seconds))) + " s",
                           {0, 120}, {600, 50}, 32, kAccent);
  Button(s, "NativeVideoSkip", "跳过 Skip", {560, -300}, {150, 56}, kGrey, [this] { FinishVideo(false); });
  engine::SceneObject& close =
      Button(s, "NativeVideoClose", "关闭并领取 Claim", {0, 290}, {300, 64}, kBlue, [this] { FinishVideo(true); });
  // Claim stays inactive while time is left, since pressing it reports a reward; with a length of
  // zero or less it can be pressed at once.
  close.SetActive(seconds <= 0);
  _videoClose = &close;
  _video = &s;
}

// The open check makes the first press the only one that counts: a second call finds the screen
// closed and sends nothing. The screen is closed before the answers go out.
void DesktopNativeScreens::FinishVideo(bool rewarded) {
  if (!IsOpen(_video)) return;
  Close(_video);
  engine::Log::Info(std::string(kLog) + (rewarded ? "rewarded video watched" : "rewarded video skipped"));
  _videoCountdown = nullptr;
  _videoClose = nullptr;
  if (!sdk) return;
  // The result goes out before the close report, and a skipped video sends both as well, with "0"
  // as its result.
  sdk->Answer(FromAndroid::onResult, rewarded ? "1" : "0");
  sdk->AnswerAd(AdParams::AD_TYPE_VIDEO, AdParams::AD_CLOSE);
}

// Run from OnFrame on every frame. Time left is rounded up, so 3.2 seconds shows as 4 and the text
// doesn't reach 0 while Claim is still withheld.
void DesktopNativeScreens::TickVideoCountdown() {
  if (!IsOpen(_video) || !_videoCountdown) return;
  const double left = _videoEnds - engine::Time::realTime;
  if (left > 0) {
    const std::string n = std::to_string(static_cast<int>(std::ceil(left)));
    _videoCountdown->SetText(n + " 秒后可领取奖励 Reward in " + n + " s");
  } else {
    _videoCountdown->SetText("奖励已获得 Reward earned");
    if (_videoClose) _videoClose->SetActive(true);
  }
}

}  // namespace Kestro
