/*
 * Drives the KestroSdk facade from outside and checks what it logs, returns and creates. Most
 * tests build an SdkTestWorld, adjust its config or class registrations, and only then call
 * KestroSdk::Instance(), because that first call picks the channel's row, builds the
 * implementation and its receivers, and reads the debug switch. The rest covers static state
 * reached through the class: the events, which can be used with no facade at all, and LOG_MODE,
 * which some tests set by hand to make log lines visible.
 */
#include "sdk/facade/kestro_sdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "sdk/default/demo_sdk.h"
#include "sdk/facade/pay_result.h"
#include "sdk/testing/sdk_test_fixture.h"

using namespace Kestro;
using Kestro::testing::RecordingSdk;
using Kestro::testing::SdkTestWorld;

TEST(KestroSdkEntry, FirstInstanceLogsChannelBindsAndCreatesOnce) {
  SdkTestWorld s;
  s.BindRecording();
  EXPECT_FALSE(KestroSdk::HasInstance());

  KestroSdk& sdk = KestroSdk::Instance();

  EXPECT_TRUE(s.w.log.Contains("[KestroSdk] Channel:Pel"));
  EXPECT_EQ(s.w.log.CountExact("[KESTRO_CORE_TOOL] 构建sdk实例 Kestro.PelSdk"), 1);
  // The cast proves that the registered class was built and not the DemoSdk fallback. It is an
  // ASSERT because the lines below dereference impl.
  auto* impl = dynamic_cast<RecordingSdk*>(sdk.Sdk());
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->onCreateCount, 1);
  EXPECT_TRUE(impl->listenerSetAtCreate);
  // Instance from inside OnCreate got the facade being started, not a second one.
  EXPECT_EQ(impl->instanceDuringCreate, &sdk);
  // A second call returns the same object, and the channel line still counts once, so binding did
  // not run again.
  EXPECT_EQ(&KestroSdk::Instance(), &sdk);
  EXPECT_EQ(s.w.log.Count("[KestroSdk] Channel:"), 1);
  EXPECT_EQ(sdk.Object().Name(), "KestroSdk");
  EXPECT_TRUE(sdk.Object().KeptAcrossScenes());

  EXPECT_TRUE(KestroSdk::HasInstance());
  KestroSdk::SetInstanceNull();
  EXPECT_FALSE(KestroSdk::HasInstance());
}

// Here the engine object is removed without going through SetInstanceNull, so HasInstance has to
// notice by itself that the object is gone. Only addresses are compared at the end; first is not
// read after the removal.
TEST(KestroSdkEntry, RemovedFacadeCountsAsNone) {
  SdkTestWorld s;
  KestroSdk& first = KestroSdk::Instance();
  s.w.engine.Remove(&first.Object());
  EXPECT_FALSE(KestroSdk::HasInstance());
  KestroSdk& second = KestroSdk::Instance();
  EXPECT_NE(&first, &second);
}

TEST(KestroSdkEntry, RowWithoutClassInBuildFallsBackToDemoSdk) {
  SdkTestWorld s;  // nothing registered under "Kestro.PelSdk"
  KestroSdk& sdk = KestroSdk::Instance();
  EXPECT_TRUE(s.w.log.Contains("未找到SDK Class Kestro.PelSdk Channel:Pel 采用默认实现：DemoSdk"));
  // The class lookup fails before anything is built, so the build line must be absent. The next
  // test has both lines.
  EXPECT_FALSE(s.w.log.Contains("构建sdk实例"));
  EXPECT_NE(dynamic_cast<DemoSdk*>(sdk.Sdk()), nullptr);
  EXPECT_NE(sdk.SdkListener(), nullptr);  // the row's receivers were still built
  // The success callback runs inside InitSdk, which is why ok can be checked without running a
  // frame.
  bool ok = false;
  sdk.InitSdk([&] { ok = true; });
  EXPECT_TRUE(ok);
}

// The class exists and is built, but a gift receiver is not an SDK implementation. The build line
// therefore appears first and the not-found line after it, and DemoSdk takes over.
TEST(KestroSdkEntry, RowNamingANonImplementationClassFallsBackToDemoSdk) {
  SdkTestWorld s;
  s.Register<KestroSdkGiftResult>("Kestro.PelSdk");
  KestroSdk& sdk = KestroSdk::Instance();
  EXPECT_TRUE(s.w.log.Contains("构建sdk实例 Kestro.PelSdk"));
  EXPECT_TRUE(s.w.log.Contains("未找到SDK Class Kestro.PelSdk"));
  EXPECT_NE(dynamic_cast<DemoSdk*>(sdk.Sdk()), nullptr);
}

// Channel 0 has no row in the binding table, so the log shows the bare number where a bound
// channel shows its name. With no row there are no receivers to build either, hence the null
// listener, yet init and login on DemoSdk still succeed.
TEST(KestroSdkEntry, ChannelWithoutRowLogsNumberAndUsesDemoSdk) {
  SdkTestWorld s;
  s.SetConfig({{"CHANNEL", 0}});
  KestroSdk& sdk = KestroSdk::Instance();
  EXPECT_TRUE(s.w.log.Contains("[KestroSdk] Channel:0"));
  auto entries = s.w.log.Entries();
  bool errorLine = false;
  // Contains looks only at text; walking the entries also checks that the line was written at
  // Error level.
  for (auto& e : entries)
    if (e.text == "未绑定SDK Class Channel:0 采用默认实现：DemoSdk")
      errorLine = e.level == engine::LogLevel::Error;
  EXPECT_TRUE(errorLine);
  EXPECT_EQ(sdk.SdkListener(), nullptr);
  int success = 0;
  sdk.InitSdk([&] { ++success; }, [] { FAIL(); });
  EXPECT_EQ(success, 1);
  int login = 0;
  sdk.Login([&] { ++login; });
  EXPECT_EQ(login, 1);
}

// A wrong receiver class is not replaced by a default as a wrong implementation class is: Instance
// throws SdkClassError. DemoSdk serves as the wrong type because it can be created under the name
// but is not an IOnPayResult.
TEST(KestroSdkEntry, ReceiverOfTheWrongTypeIsATypeError) {
  SdkTestWorld s;
  s.Register<DemoSdk>(KestroSdk::PAY_RESULT_CLASS_NAME);
  try {
    KestroSdk::Instance();
    FAIL() << "expected SdkClassError";
  } catch (const SdkClassError& e) {
    EXPECT_STREQ(
        e.what(),
        "Kestro.KestroSdkPayResult 不可转为 IOnPayResult,请检查是否引入Kestro.KestroSdkPayResult");
  }
}

// Creating the facade is bound to the main thread, while fetching an existing one is not. The
// first thread must get a logic_error and leave no KestroSdk object behind; the second gets the
// facade the main thread made.
TEST(KestroSdkEntry, InstanceOffTheMainThread) {
  SdkTestWorld s;
  std::string error;
  std::thread([&] {
    // The exception has to be caught inside the thread, since one that escapes a std::thread
    // function ends the process.
    try {
      KestroSdk::Instance();
    } catch (const std::logic_error& e) {
      error = e.what();
    }
  }).join();
  EXPECT_NE(error.find("main thread"), std::string::npos);
  EXPECT_EQ(s.w.engine.FindByName("KestroSdk"), nullptr);

  KestroSdk& sdk = KestroSdk::Instance();
  KestroSdk* seen = nullptr;
  std::thread([&] { seen = &KestroSdk::Instance(); }).join();
  EXPECT_EQ(seen, &sdk);
}

// One row of the debug file table. With android true the platform stays as the fixture left it;
// false switches it to LinuxPlayer.
struct DebugCase {
  const char* name;
  const char* place;  // "data", "above", or "" for none
  const char* file;
  bool android;
  bool expectOn;
};

TEST(KestroSdkDebugMode, DebugFileSwitchesTheSdkLog) {
  const DebugCase cases[] = {
      {"bin in the data directory", "data", "kestrosdk_debug.bin", true, true},
      {"bin four levels above", "above", "kestrosdk_debug.bin", true, true},
      {"txt alone", "data", "kestrosdk_debug.txt", true, false},
      {"no file", "", "", true, false},
      {"not Android", "data", "kestrosdk_debug.bin", false, false},
  };
  for (const DebugCase& c : cases) {
    SCOPED_TRACE(c.name);
    SdkTestWorld s;
    if (*c.place) {
      // "above" writes into the fixture's root, every other non-empty place into the data
      // directory. The temporary stream closes at the end of its statement, so the file is
      // complete before Instance looks for it.
      auto dir = std::string(c.place) == "data" ? s.dataDir : s.root;
      std::ofstream(dir / c.file) << "x";
    }
    if (!c.android) engine::Platform::SetRuntimePlatform(engine::RuntimePlatform::LinuxPlayer);
    // Logged before the facade exists, so it must not appear even in the rows that turn the log
    // on: the file is looked for during Instance, not by Log.
    KestroSdk::Log("before");
    KestroSdk::Instance();
    KestroSdk::Log("hello");
    EXPECT_FALSE(s.w.log.Contains("before"));
    EXPECT_EQ(s.w.log.CountExact("[KESTRO_CORE] hello"), c.expectOn ? 1 : 0);
    EXPECT_EQ(s.w.log.CountExact("发现kestrosdk_debug.bin or kestrosdk_debug.txt 开启动态调试模式"),
              c.expectOn ? 1 : 0);
    EXPECT_EQ(KestroSdk::LOG_MODE.load(), c.expectOn);
  }
}

// The code is a fixed version, the channel's abbreviation and the build type joined by
// underscores: channel 21 with build type 2 gives 1.0.0.230830_iws_beta. A channel without a row
// reads "unknown", and build type 0 reads "base".
TEST(KestroSdkVersion, VersionCodeFromChannelAndBuildType) {
  struct Case {
    int channel;
    int buildType;
    const char* expected;
  } cases[] = {
      {1, 4, "1.0.0.230830_a_release"},
      {21, 2, "1.0.0.230830_iws_beta"},
      {6, 3, "1.0.0.230830_t_rc"},
      {0, 0, "1.0.0.230830_unknown_base"},
  };
  for (const Case& c : cases) {
    SdkTestWorld s;
    s.SetConfig({{"CHANNEL", c.channel}, {"BUILD_TYPE", c.buildType}});
    // The result line checked below is written only while the SDK log is on.
    KestroSdk::LOG_MODE = true;
    EXPECT_EQ(KestroSdk::Instance().GetVersionCode(), c.expected);
    EXPECT_TRUE(
        s.w.log.Contains(std::string("[SDK调用成功] GetVersionCode result：") + c.expected));
  }
}

// Eight threads add 250 handlers each, so one Invoke must make 2000 calls. Each thread fills only
// its own tokens[t], which leaves the event as the one object they contend for.
TEST(KestroSdkEvents, SubscriptionsFromManyThreadsAreAllKept) {
  SdkTestWorld s;
  constexpr int kThreads = 8, kEach = 250;
  std::atomic<int> calls{0};
  std::vector<std::vector<SdkEvent<>::Token>> tokens(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        tokens[t].push_back(KestroSdk::OnVideoRewardSuccessEvent.Add([&] { ++calls; }));
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(KestroSdk::OnVideoRewardSuccessEvent.Count(), size_t(kThreads * kEach));
  KestroSdk::OnVideoRewardSuccessEvent.Invoke();
  EXPECT_EQ(calls.load(), kThreads * kEach);

  threads.clear();
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (auto tok : tokens[t]) EXPECT_TRUE(KestroSdk::OnVideoRewardSuccessEvent.Remove(tok));
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(KestroSdk::OnVideoRewardSuccessEvent.Count(), 0u);
  // This token was already removed above, so a second removal must report false.
  EXPECT_FALSE(KestroSdk::OnVideoRewardSuccessEvent.Remove(tokens[0][0]));
}

// Raising true reaches both handlers in order and gives a1b1. After the second is removed, raising
// false adds only a0.
TEST(KestroSdkEvents, RaisedWithTheirArgumentInSubscriptionOrder) {
  SdkTestWorld s;
  std::string seen;
  KestroSdk::OnIOSPauseGameEvent.Add([&](bool p) { seen += p ? "a1" : "a0"; });
  auto second = KestroSdk::OnIOSPauseGameEvent.Add([&](bool p) { seen += p ? "b1" : "b0"; });
  KestroSdk::InvokeIOSPauseEvent(true);
  KestroSdk::OnIOSPauseGameEvent.Remove(second);
  KestroSdk::InvokeIOSPauseEvent(false);
  EXPECT_EQ(seen, "a1b1a0");
  KestroSdk::InvokeOnCloudArchiveSyncBegin();  // no subscribers: nothing
}

TEST(KestroSdkResults, PaymentReceiverLogsOnlySuccess) {
  SdkTestWorld s;
  s.BindRecording();
  KestroSdk& sdk = KestroSdk::Instance();
  ASSERT_NE(sdk.SdkListener(), nullptr);
  sdk.SdkListener()->InvokeOnPayResult(true, "p1", "o1");
  sdk.SdkListener()->InvokeOnPayResult(false, "p2", "o2", "7", "declined");
  sdk.SdkListener()->InvokeOnGiftResult(true, 3, "gems");
  EXPECT_EQ(s.w.log.CountExact("支付成功：p1"), 1);
  // A failed payment leaves no trace of its product id in the log, and the default gift receiver
  // does nothing at all.
  EXPECT_FALSE(s.w.log.Contains("p2"));
}

TEST(KestroSdkDelays, DelayedCallbacksRunOnGameTime) {
  SdkTestWorld s;
  KestroSdk& sdk = KestroSdk::Instance();
  int ran = 0, waited = 0;
  // At scale 0 the five seconds run below add no game time, so neither delay may advance.
  engine::Time::scale = 0.0f;
  sdk.StartDelayedCallback(2.0f, [&] { ++ran; });
  sdk.WaitTo(1.0f, [&] { ++waited; });
  sdk.WaitTo(0.5f, nullptr);  // no callback: waits and ends quietly
  s.w.RunFor(5.0);
  EXPECT_EQ(ran, 0);
  engine::Time::scale = 1.0f;
  // 1.5 s of game time is past the 1 s wait but short of the 2 s callback. The next 0.6 s makes
  // 2.1 and fires it, and three more seconds show that it does not repeat.
  s.w.RunFor(1.5);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(waited, 1);
  s.w.RunFor(0.6);
  EXPECT_EQ(ran, 1);
  s.w.RunFor(3.0);
  EXPECT_EQ(ran, 1);

  KestroSdk::LOG_MODE = true;
  // A null callback is reported at once, without waiting for the delay to pass.
  sdk.StartDelayedCallback(1.0f, nullptr);
  EXPECT_TRUE(s.w.log.Contains("[KESTRO_CORE] Callback is null. No action will be executed."));
}

TEST(KestroSdkToast, ToastGoesThroughTheImplementation) {
  SdkTestWorld s;
  KestroSdk::LOG_MODE = true;
  EXPECT_EQ(KestroSdk::Instance().ShowToast("hi"), 1);  // DemoSdk: the BaseSdk default
  EXPECT_TRUE(s.w.log.Contains("[BaseSdk] ShowToast text:hi duration:1.5"));
  // Returns 2 after ShowToast returned 1, so both ways of showing a toast share one numbering.
  EXPECT_EQ(SdkToast::Toast("again", false, 2.0f), 2);
  EXPECT_TRUE(ToastGUI::Instance().IsPlaying);
}
