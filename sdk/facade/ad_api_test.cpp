// The facade's advertising operations: forwarding, the callbacks the facade
// keeps, deprecation lines, pivot conversion and the life-cycle handlers.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "sdk/core/ad_listener.h"
#include "sdk/testing/sdk_test_fixture.h"

using namespace Kestro;
using Kestro::testing::RecordingSdk;
using Kestro::testing::SdkTestWorld;

namespace {
// A facade that was never bound, as after a failed binding.
KestroSdk& UnboundFacade(SdkTestWorld& s) {
  // Added directly as a component, so Init never runs: _sdk stays null and the class-wide instance
  // pointer is not set to this object.
  return s.w.engine.CreateObject("Unbound").Add<KestroSdk>();
}
}  // namespace

// Runs a table of facade calls against the default implementation, whose log lines repeat the
// arguments. A matching line therefore proves both that the call arrived and that its arguments
// came through in order.
TEST(AdApi, EveryOperationReachesTheImplementation) {
  SdkTestWorld s;
  // The SDK log writes only in debug mode; with it off, the expected lines would not appear.
  KestroSdk::LOG_MODE = true;
  KestroSdk& sdk = KestroSdk::Instance();  // DemoSdk: the defaults show what arrived
  // op labels a failure, call makes one facade call, and line is the expected text without the
  // "[KESTRO_CORE] " prefix, which the loop adds.
  struct Row {
    const char* op;
    std::function<void()> call;
    const char* line;
  } rows[] = {
      {"ShowVideo", [&] { sdk.ShowVideo("v", nullptr); },
       "[BaseSdk] ShowVideo 空实现！sceneName：v 触发失败回调"},
      {"GetVideoFlag", [&] { sdk.GetVideoFlag(); }, "[BaseSdk] HasVideo 默认返回:false"},
      {"IsClickTriggerVideo", [&] { sdk.IsClickTriggerVideo(); },
       "[BaseSdk] IsClickTriggerVideo 默认返回:false"},
      {"GetIntersFlag", [&] { sdk.GetIntersFlag(); }, "[BaseSdk] HasInters 默认返回:false"},
      {"ShowInters", [&] { sdk.ShowInters(); },
       "[BaseSdk] ShowInters  空实现！ sceneName：unknown"},
      {"ShowInterstitial", [&] { sdk.ShowInterstitial("i", nullptr); },
       "[BaseSdk] ShowInterstitial 空实现！sceneName：i"},
      {"ShowRewardInters", [&] { sdk.ShowRewardInters("r", nullptr); },
       "[BaseSdk] ShowRewardInters 空实现！sceneName：r 触发失败回调"},
      {"GetRewardIntersFlag", [&] { sdk.GetRewardIntersFlag(); },
       "[BaseSdk] HasRewardInters 默认返回:false"},
      {"HasRewardInters", [&] { sdk.HasRewardInters(); },
       "[BaseSdk] HasRewardInters 默认返回:false"},
      {"ShowBanner", [&] { sdk.ShowBanner(BannerType::Bottom); },
       "[BaseSdk] ShowBanner  空实现！ bannerType：Bottom"},
      {"HideBanner", [&] { sdk.HideBanner(); }, "[BaseSdk] HideBanner  空实现！"},
      {"GetNativeFlag", [&] { sdk.GetNativeFlag(); }, "[BaseSdk] HasNative  默认返回:false"},
      {"ShowNativeAd", [&] { sdk.ShowNativeAd("n"); }, "[BaseSdk] showNative 空实现！ scene：n"},
      {"HideNative", [&] { sdk.HideNative(); }, "[BaseSdk] HideNative 空实现！"},
      {"GetBigNativeFlag", [&] { sdk.GetBigNativeFlag(); },
       "[BaseSdk] HasBigNative  默认返回:false"},
      {"ShowBigNative()", [&] { sdk.ShowBigNative(); },
       "[BaseSdk] ShowBigNative  空实现！scene:unknown "},
      {"ShowBigNative", [&] { sdk.ShowBigNative("b"); },
       "[BaseSdk] ShowBigNative  空实现！scene:b "},
      {"HideBigNative", [&] { sdk.HideBigNative(); }, "[BaseSdk] HideBigNative  空实现！"},
      {"ShowFloatIconAd", [&] { sdk.ShowFloatIconAd(1, 2); },
       "[BaseSdk] ShowFloatIconAd  空实现！posX:1 posY:2"},
      {"HideFloatIcon", [&] { sdk.HideFloatIcon(); }, "[BaseSdk] HideFloatIcon  空实现！"},
      {"ShowCustomAd", [&] { sdk.ShowCustomAd(4, 1, 2); },
       "[BaseSdk] ShowCustomAd  空实现！ type:4 x:1 y:2"},
      {"HideCustomAd", [&] { sdk.HideCustomAd(4); }, "[BaseSdk] HideCustomAd  空实现！ type:4 "},
      {"ShowCustomAdPos", [&] { sdk.ShowCustomAdPos("s", 0.5f, 0.5f, 3, 4); },
       "[BaseSdk] ShowCustomAdPos  空实现！ sceneId:s pivot：0.5 pivotY:0.5 x:3 y:4"},
      {"HideCustomAdPos", [&] { sdk.HideCustomAdPos("s"); },
       "[BaseSdk] HideCustomAdPos  空实现！ sceneId:s"},
      {"GetTemplateAdFlag", [&] { sdk.GetTemplateAdFlag(); },
       "[BaseSdk] GetTemplateAdFlag  不支持！返回false"},
      {"ShowTemplateAd", [&] { sdk.ShowTemplateAd("t"); },
       "[BaseSdk] ShowTemplateAd  空实现！ scene:t"},
      {"HideTemplateAd", [&] { sdk.HideTemplateAd(); }, "[BaseSdk] HideTemplateAd  空实现！"},
      {"GetNativeIconFlag", [&] { sdk.GetNativeIconFlag(); },
       "[BaseSdk] GetNativeIconFlag 默认返回false"},
      {"ShowNativeIcon", [&] { sdk.ShowNativeIcon("i", 1, 2); },
       "[BaseSdk] ShowNativeIcon 空实现！scene:i spx:1  spy:2"},
      {"HideNativeIcon", [&] { sdk.HideNativeIcon(); }, "[BaseSdk] HideNativeIcon 空实现！"},
      {"GetNativeIcon2Flag", [&] { sdk.GetNativeIcon2Flag(); },
       "[BaseSdk] GetNativeIcon2Flag 默认返回false"},
      {"ShowNativeIcon2", [&] { sdk.ShowNativeIcon2("i", 1, 2); },
       "[BaseSdk] ShowNativeIcon2 空实现！scene:i spx:1  spy:2"},
      {"HideNativeIcon2", [&] { sdk.HideNativeIcon2(); }, "[BaseSdk] HideNativeIcon2 空实现！"},
      {"GetBlockFlag", [&] { sdk.GetBlockFlag(); }, "[BaseSdk] GetBlockFlag 默认返回:false"},
      {"ShowBlock", [&] { sdk.ShowBlock("k"); }, "[BaseSdk] ShowBlock 空实现！ scene：k"},
      {"HideBlock", [&] { sdk.HideBlock(); }, "[BaseSdk] HideBlock 空实现！"},
      {"GetNavigateBoxBannerFlag", [&] { sdk.GetNavigateBoxBannerFlag(); },
       "[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false"},
      {"ShowNavigateBoxBanner", [&] { sdk.ShowNavigateBoxBanner("v"); },
       "[BaseSdk] ShowNavigateBoxBanner 空实现！ scene:v"},
      {"HideNavigateBoxBanner", [&] { sdk.HideNavigateBoxBanner(); },
       "[BaseSdk] HideNavigateBoxBanner 空实现！"},
      {"GetPatchAdFlag", [&] { sdk.GetPatchAdFlag(); },
       "[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false"},
      {"ShowPatchAd", [&] { sdk.ShowPatchAd("p", PatchAdType::Center, 0, 0, 1, 1); },
       "[BaseSdk] ShowPatchAd 空实现！ scene：p type：Center xNormalize：0 yNormalize：0 "
       "widthNormalize：1 heightNormalize：1"},
      {"HidePatchAd", [&] { sdk.HidePatchAd(); }, "[BaseSdk] HidePatchAd 空实现！"},
      {"SetADLoadingState", [&] { sdk.SetADLoadingState(false); },
       "[BaseSdk] SetADLoadingState 不支持！ isOn:False"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.op);
    // Cleared for each row, because some rows expect the same text: GetRewardIntersFlag and
    // HasRewardInters both end in HasRewardInters, and the second would otherwise count 2.
    s.w.log.Clear();
    r.call();
    // Exactly one line: 0 means the call did not arrive, 2 that it was forwarded twice.
    EXPECT_EQ(s.w.log.Count(std::string("[KESTRO_CORE] ") + r.line), 1);
  }
}

// The PivotType overload turns the enum into two fractions and passes x and y on unchanged. The
// first fraction runs from 0 at the left to 1 at the right, the second from 0 at the top to 1 at
// the bottom, so BottomCenter becomes 0.5,1 and UpperRight 1,0.
TEST(AdApi, PivotPlacementConvertsToCoordinates) {
  SdkTestWorld s;
  s.BindRecording();
  KestroSdk& sdk = KestroSdk::Instance();
  auto* rec = RecordingSdk::last;
  sdk.ShowCustomAdPos("slot", PivotType::BottomCenter, 10, 20);
  sdk.ShowCustomAdPos("slot", PivotType::UpperRight, 10, 20);
  sdk.ShowCustomAdPos("slot", PivotType::MiddleLeft, 0, 0);
  // The whole list is compared, so the order counts and one extra recorded call would fail the
  // test.
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"ShowCustomAdPos(slot,0.5,1,10,20)",
                                                  "ShowCustomAdPos(slot,1,0,10,20)",
                                                  "ShowCustomAdPos(slot,0,0.5,0,0)"}));
  try {
    // The cast produces a value that is no member of the enum; the error text carries its number.
    sdk.ShowCustomAdPos("slot", static_cast<PivotType>(9), 1, 1);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "未处理的类型:9");
  }
  // Still three calls: the conversion throws before anything is forwarded.
  EXPECT_EQ(rec->calls.size(), 3u);
  // An invalid pivot throws even with nothing bound, so the conversion must stay ahead of the
  // check for an implementation. In the other order this call would return quietly.
  EXPECT_THROW(UnboundFacade(s).ShowCustomAdPos("s", static_cast<PivotType>(-1), 0, 0),
               std::invalid_argument);
}

// A deprecated query writes its notice and then gives the answer of its replacement. The notices
// carry no "[KESTRO_CORE] " prefix and appear with debug mode off, so they must not be routed
// through KestroSdk::Log.
TEST(AdApi, DeprecatedQueriesAnswerTheSameAndAlwaysLog) {
  SdkTestWorld s;  // debug mode off
  s.BindRecording();
  // Makes the interstitial answer true, so the comparison below is not merely false against false.
  RecordingSdk::script.intersReady = true;
  KestroSdk& sdk = KestroSdk::Instance();
  EXPECT_EQ(sdk.HasVideo(), sdk.GetVideoFlag());
  EXPECT_EQ(sdk.HasInters(), sdk.GetIntersFlag());
  EXPECT_TRUE(sdk.HasInters());
  EXPECT_EQ(sdk.HasBigNative(), sdk.GetBigNativeFlag());
  EXPECT_EQ(s.w.log.CountExact("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag"), 1);
  // Two, because HasInters was called twice above; GetIntersFlag adds no notice.
  EXPECT_EQ(s.w.log.CountExact("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag"), 2);
  EXPECT_EQ(s.w.log.CountExact("[SDK调用成功] HasBigNative 已过时,请改用GetBigNativeFlag"), 1);
  KestroSdk& unbound = UnboundFacade(s);
  // The notice comes before the forwarding, so an unbound facade still logs it, taking the count
  // from 1 to 2, and then answers false.
  EXPECT_FALSE(unbound.HasVideo());
  EXPECT_EQ(s.w.log.CountExact("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag"), 2);
}

// The facade keeps the close callback passed to ShowInters and runs it when IntersOnClose arrives
// through OnExtraCallBack.
TEST(AdApi, InterstitialCallbacksKeptByTheFacade) {
  SdkTestWorld s;
  s.BindRecording();
  KestroSdk& sdk = KestroSdk::Instance();
  std::string seen;
  sdk.ShowInters("unknown", [&] { seen += "close "; });
  EXPECT_EQ(RecordingSdk::last->calls.back(), "ShowInters(unknown, onClose)");
  // Three codes are sent and two run the callback: the data text makes no difference, the callback
  // is not used up by its first run, and code 1 does not trigger it.
  sdk.OnExtraCallBack(CallBackCode::IntersOnClose, "ignored");
  sdk.OnExtraCallBack(CallBackCode::IntersOnClose, "");
  sdk.OnExtraCallBack(static_cast<CallBackCode>(1), "");
  EXPECT_EQ(seen, "close close ");

  sdk.ShowInters();  // no arguments: "unknown" and no close callback
  EXPECT_EQ(RecordingSdk::last->calls.back(), "ShowInters(unknown)");
  // The call without arguments replaced the stored callback with an empty one, so this close runs
  // nothing and the text stays as it was.
  sdk.OnExtraCallBack(CallBackCode::IntersOnClose, "");
  EXPECT_EQ(seen, "close close ");
}

// The facade stores both outcome callbacks in ShowVideo; OnRewardVideoCallBack picks one of them,
// and success also raises the class-wide event.
TEST(AdApi, RewardedVideoOutcomeThroughTheFacade) {
  SdkTestWorld s;
  s.BindRecording();
  KestroSdk& sdk = KestroSdk::Instance();
  std::string order;
  KestroSdk::OnVideoRewardSuccessEvent.Add([&] { order += "sub1 "; });
  KestroSdk::OnVideoRewardSuccessEvent.Add([&] { order += "sub2 "; });
  sdk.ShowVideo(
      "v", [&] { order += "success "; }, [&] { order += "fail "; });
  order.clear();  // the default implementation reported its own failure
  sdk.OnRewardVideoCallBack(true);
  // The caller's own callback runs first, then the subscribers in the order they were added.
  EXPECT_EQ(order, "success sub1 sub2 ");
  order.clear();
  // A failure does not raise the success event, so neither subscriber adds to the text.
  sdk.OnRewardVideoCallBack(false);
  sdk.InvokeVideoFail();  // stored callbacks are not emptied after use
  EXPECT_EQ(order, "fail fail ");
}

// Covers the three behaviours of an unbound facade: forwarded calls answer zero and drop their
// callbacks, ShowVideo stores its callback anyway, and the unchecked operations throw.
TEST(AdApi, NothingBound) {
  SdkTestWorld s;
  KestroSdk& sdk = UnboundFacade(s);
  int calls = 0;
  EXPECT_FALSE(sdk.GetIntersFlag());
  EXPECT_FALSE(sdk.GetVideoFlag());
  sdk.ShowInterstitial(
      "s", [&] { ++calls; }, [&] { ++calls; });
  sdk.InitSdk([&] { ++calls; }, [&] { ++calls; });
  // Neither success nor failure is reported, so a caller waiting for one of them gets no answer
  // from an unbound facade.
  EXPECT_EQ(calls, 0);
  // ShowVideo still keeps its callbacks.
  sdk.ShowVideo("v", [&] { ++calls; });
  // The success callback was stored before the forwarding found nothing bound, so reporting a
  // reward still runs it: calls goes from 0 to 1.
  sdk.OnRewardVideoCallBack(true);
  EXPECT_EQ(calls, 1);
  // The unchecked group is an error, not a call through nothing.
  EXPECT_THROW(sdk.ShowRewardInters("r", nullptr), SdkNotBoundError);
  // This goes through Bound, which throws, where the checked GetVideoFlag above answers false.
  EXPECT_THROW(sdk.GetRewardIntersFlag(), SdkNotBoundError);
}

// Raising a life-cycle event runs its subscribers and writes one line naming the handler and the
// event.
TEST(AdApi, LifeCycleHandlersLogAndRaise) {
  SdkTestWorld s;
  KestroSdk::LOG_MODE = true;
  std::string seen;
  auto& inter = KestroADListener::InterHandler();
  auto t1 = inter.SubscribeOnAdClosed([&] { seen += "a"; });
  // The returned token is dropped, so this subscriber cannot be removed singly; Clear below takes
  // it off.
  inter.SubscribeOnAdClosed([&] { seen += "b"; });
  inter.InvokeOnAdClosed();
  EXPECT_TRUE(inter.UnsubscribeOnAdClosed(t1));
  inter.InvokeOnAdClosed();
  // The first raise gives "ab"; with t1 removed, the second adds only "b".
  EXPECT_EQ(seen, "abb");
  // The remaining subscriber holds seen by reference, so it has to go before seen leaves scope.
  inter.OnAdClosed.Clear();

  s.w.log.Clear();
  KestroADListener::VideoHandler().InvokeOnAdClosed();
  // The line is written even though this test added no subscriber to the video handler.
  EXPECT_EQ(s.w.log.Lines(), std::vector<std::string>{"[KESTRO_CORE] VideoHandler OnAdClosed"});
  EXPECT_EQ(KestroADListener::BannerHandler().HandlerName(), "BannerHandler");
  EXPECT_EQ(KestroADListener::BigNativeHandler().HandlerName(), "BigNativeHandler");
  EXPECT_EQ(KestroADListener::FloatIconHandler().HandlerName(), "FloatIconHandler");
}
