// transport3d: the game executable. Windowed by default; --headless runs the
// same game without a window at a fixed 1/60 s step. The command line is
// read and checked in options.*; main() is the run's phases in order.
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "content/players/autoplay_hook.h"
#include "content/players/first_timer.h"
#include "content/scenes/gameplay/player_readout.h"
#include "app/options.h"
#include "app/presentation.h"
#include "app/run_record_cli.h"
#include "app/script.h"
#include "content/art/art_worker.h"
#include "content/levels/level_data.h"
#include "content/register.h"
#include "content/scenes/frontend/front_end_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/run_recorder.h"
#include "engine/core/time.h"
#include "engine/platform/install.h"
#include "engine/platform/main_thread.h"
#include "engine/platform/platform.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/prefs.h"
#include "engine/render/gui.h"
#include "engine/render/window.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_system.h"
#include "sdk/default/toast_gui.h"
#include "sdk/channel/mini/desktop_mini_platform.h"
#include "ads/ads_mediation.h"
#include "ads/toast_mgr.h"
#include "sdk/channel/pel_sdk.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/facade/kestro_sdk.h"
#include "sdk/native_desktop/desktop_native_sdk.h"

#ifndef T3D_VERSION
#define T3D_VERSION "0.0.0"
#endif

namespace {

using app::Options;

constexpr float kHeadlessDelta = 1.0f / 60.0f;
constexpr int kDefaultHeadlessFrames = 600;

// SIGTERM, SIGINT and SIGHUP in every mode (headless, windowed, scripted):
// the frame in progress ends, then the store is saved and closed (its
// journal folded into the file) and the process ends by the same signal,
// so callers see the usual status. The handlers are installed after the
// window opens and so replace the ones SDL installs (a quit event, which a
// script run never looked at).
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int sig) { gStopSignal = sig; }

class SignalStop : public engine::EngineSystem {
 public:
  void EndOfFrame() override {
    const int sig = gStopSignal;
    if (!sig) return;
    const char* name = sig == SIGINT ? "SIGINT" : sig == SIGHUP ? "SIGHUP" : "SIGTERM";
    engine::Log::Info(std::string("Stopping on ") + name + " at the end of frame " +
                      std::to_string(engine::Time::frame));
    app::FinishRecording();  // a --record file ends whole, so it can be replayed
    engine::Prefs::Close();
    std::fflush(stdout);
    std::fflush(stderr);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
};

// --startup-report: where the time to the first frame goes, in ms since main.
std::chrono::steady_clock::time_point gMainStart;
bool gReportStartup = false;
void Milestone(const char* what) {
  if (!gReportStartup) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gMainStart).count();
  std::fprintf(stderr, "startup: %-28s %7.1f ms\n", what, ms);
}

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

int RunScript(engine::Engine& engine, app::RunLog& log, const Options& o, bool windowed) {
  std::ifstream in(o.script);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the script file\n", o.script.c_str());
    return 2;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto parsed = app::ParseScript(ss.str(), o.script);
  if (!parsed.errors.empty()) {
    for (auto& e : parsed.errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 2;
  }
  app::ScriptRunner runner(engine, log, kHeadlessDelta);
  if (windowed)
    runner.afterFrame = [] {
      app::PollPresentationEvents();
      app::PresentFrame();
    };
  // --pace-jitter: a window's own uneven frames, as a busy machine gives them.
  if (windowed && o.paceJitterMs > 0)
    runner.frameDelta = [jitter = std::minstd_rand(7), last = std::chrono::steady_clock::now(),
                         most = o.paceJitterMs]() mutable {
      std::this_thread::sleep_for(std::chrono::milliseconds(jitter() % (most + 1)));
      const auto now = std::chrono::steady_clock::now();
      const float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      return dt;
    };
  runner.screenshot = [](const std::string& path, std::string& why) {
    return app::TakeScreenshot(path, why);
  };
  runner.readState = [&engine](app::VehicleState& s, std::string& why) {
    content::PlayerReadout r;
    if (!content::ReadPlayer(engine, r, why)) return false;
    s = {r.name, r.position.x, r.position.y, r.position.z, r.speedKmh, r.height, r.grounded, r.upright,
         r.targetMetres};
    return true;
  };
  runner.overturn = [&engine](std::string& why) { return content::OverturnPlayer(engine, why); };
  runner.nativeSdk = [](const std::vector<std::string>& words, std::string& why) {
    Kestro::DesktopNativeSdk* sdk = Kestro::DesktopNativeSdk::Installed();
    if (!sdk) {
      why = "no native SDK stand-in is installed";
      return false;
    }
    return sdk->Configure(words, why);
  };
  auto outcome = runner.Run(parsed.commands, o.script);
  if (!outcome.ok) {
    std::fprintf(stderr, "script failed: %s\n", outcome.failure.c_str());
    return 1;
  }
  std::fprintf(stderr, "script passed: %d commands\n", outcome.commandsRun);
  return 0;
}

// The engine log (with the crash trials' kill switch) and the run's one seed.
bool StartLogAndRandom(const Options& o, uint64_t& seed) {
  engine::MainThread::MarkCurrent();
  if (!o.logFile.empty() && !engine::Log::OpenFile(o.logFile)) return false;
  // Crash trials: T3D_KILL_AT_LOG=TEXT kills the process (SIGKILL, nothing
  // saved or closed) the moment a log line containing TEXT is written.
  if (const char* at = std::getenv("T3D_KILL_AT_LOG"); at && *at) {
    const std::string text = at;
    engine::Log::AddSink([text](const engine::LogEntry& entry) {
      if (entry.text.find(text) != std::string::npos) ::raise(SIGKILL);
    });
  }
  seed = o.seed >= 0 ? static_cast<uint64_t>(o.seed) : std::random_device{}();
  engine::Random::Seed(seed);
  return true;
}

void ReportUnknownScene(engine::Engine& engine, const std::string& start) {
  std::fprintf(stderr, "Cannot start: scene \"%s\" is not registered. Known scenes:", start.c_str());
  for (auto& n : engine.Scenes().Names()) std::fprintf(stderr, " %s", n.c_str());
  std::fprintf(stderr, "\n");
}

// The level and the first scene, checked against the registered content:
// a level past the catalogue or an unknown scene ends the run (exit 2).
bool FindStart(engine::Engine& engine, const Options& o, std::string& start) {
  const int levelCount = static_cast<int>(content::ShippedCatalogue().levels.size());
  if (o.level >= levelCount) {
    std::fprintf(stderr, "--level: there is no level %d: the levels are 0 to %d\n", o.level, levelCount - 1);
    return false;
  }
  start = o.scene;
  if (start.empty() && !engine.Scenes().BuildOrder().empty()) start = engine.Scenes().BuildOrder()[0];
  if (!o.autoplay && (start.empty() || !engine.Scenes().Resolve(start))) {
    ReportUnknownScene(engine, start);
    return false;
  }
  return true;
}

bool LoadStartScene(engine::Engine& engine, const std::string& start) {
  if (!start.empty() && engine.LoadSceneNow(start)) return true;
  ReportUnknownScene(engine, start);
  return false;
}

// The data directory and the preference store.
void OpenStore(const Options& o) {
  if (!o.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    // The store itself keeps progress in memory and retries while the
    // directory cannot be used, and tells the player.
    if (ec || !std::filesystem::is_directory(o.dataDir))
      engine::Log::Error("Data directory \"" + o.dataDir + "\" cannot be used (" +
                         (ec ? ec.message() : std::string("not a directory")) + ")");
    engine::Platform::SetDataDir(o.dataDir);
  }
  // A replay starts from the recorded store, in memory: the player's own
  // progress is neither read nor touched.
  engine::Prefs::Use(o.replay.empty() ? engine::PrefStore::Open(engine::Platform::DataDir() + "/prefs.db")
                                      : engine::PrefStore::OpenMemory());
  // The player hears of progress that could not be saved from the SDK's
  // toast; the notice comes from the store, on the main thread's queue.
  engine::PrefStore::SetNoticeHook([](const std::string& text) {
    engine::MainThread::Post([text] { Kestro::ToastGUI::Instance().ShowToast(text, Kestro::ToastGUI::MaxSeconds); });
  });
}

// The services the game talks to, set up before any scene; the native SDK
// stand-in lives as long as the run holds what this returns.
std::shared_ptr<Kestro::DesktopNativeSdk> InstallServices(engine::Engine& engine, const Options& o,
                                                          engine::RunFile& replay) {
  // The desktop answers the host calls: the asset listing from the embedded
  // resources, the channel's native SDK from its stand-in.
  Kestro::DesktopNativeSdk::Settings native;
  Kestro::DesktopNativeSdk::ParseOutcome(o.nativeSdk, native.outcome);
  if (o.nativeSdkDelay >= 0) native.answerDelay = o.nativeSdkDelay;
  if (o.nativeSdkChannel >= 0) native.channel = o.nativeSdkChannel;
  if (!o.replay.empty()) native.interactive = replay.header.settings["native-sdk-interactive"] == "1";
  auto nativeSdk = Kestro::DesktopNativeSdk::Install(native);
  // What scripts change between frames besides the stand-in, so that a
  // replay repeats it at the same frame.
  engine::SetDriverSettingHandler("seed", [](const std::string& text) {
    int n = 0;
    if (engine::ParseInt(text, n)) engine::Random::Seed(static_cast<uint64_t>(n));
  });
  engine::SetDriverSettingHandler("overturn", [&engine](const std::string&) {
    std::string why;
    content::OverturnPlayer(engine, why);
  });
  if (o.rewardWatchdog > 0) PelSDK::PelSDKManager::SetRewardWatchdogSeconds(static_cast<float>(o.rewardWatchdog));
  // The channel implementation of this build, its toasts on the game's
  // toast panel, and rewarded videos through the channel.
  Kestro::RegisterChannelClasses();
  Kestro::KestroSdk::InstallFacadeCalls();
  PelSDK::PelSDKManager::SetToastHandler([](const std::string& text) { ToastMgr::ShowAnywhere(text); });
  AdsMediation::Install(std::make_shared<ChannelAdsMediation>());
  // Scripted clicks must find the UI event system even before any UI exists.
  engine::UiSystem::Of(engine);
  if (o.level >= 0) app::SetRequestedLevel(o.level);
  return nativeSdk;
}

void StartRecordingRun(engine::Engine& engine, const Options& o, uint64_t seed, const std::string& start) {
  engine::RunHeader header;
  header.gameVersion = T3D_VERSION;
  header.seed = seed;
  header.settings = app::PlaySettings(o);
  header.startScene = o.autoplay ? "" : start;
  header.level = o.level;
  app::StartRecording(engine, std::move(header));
}

// The window, the replay's window or the offscreen picture. A window opens
// after the first scene is built; false when that scene cannot be built.
bool OpenWindow(engine::Engine& engine, const Options& o, const engine::RunFile& replay, const std::string& start,
                bool& windowed, bool& sceneBuilt) {
  if (!o.headless && HasDisplay() && !o.autoplay && o.replay.empty()) {
    // The first scene is built before the window opens, so that its texts
    // are in the font atlas, which then builds while the window opens; the
    // GL driver loads meanwhile.
    engine::Window::PrepareDriver();
    // The pictures painted in code are painted on a worker as the scene asks
    // for them; the renderer waits for each at its first upload.
    content::PaintOnWorker();
    engine.SetHeadless(false);
    if (!LoadStartScene(engine, start)) return false;
    sceneBuilt = true;
    Milestone("first scene built");
    std::vector<std::string> texts;
    for (engine::UiText* t : engine.FindAllIncludingInactive<engine::UiText>()) texts.push_back(t->text);
    texts.push_back(Kestro::DesktopNativeSdk::kLoginNoticePrefix);
    engine::Gui::PrepareFontAtlas(std::move(texts));
  }
  if (!o.replay.empty() && !o.headless) {
    // The window of the recorded screen, so recorded pointer positions land
    // on the same controls.
    if (HasDisplay()) {
      std::string why;
      app::PresentationOptions po;
      po.width = replay.header.screenWidth;
      po.height = replay.header.screenHeight;
      windowed = app::OpenPresentation(engine, po, why);
      if (!windowed) std::fprintf(stderr, "Cannot open a window (%s): replaying headless.\n", why.c_str());
    }
  } else if (!o.headless) {
    if (!HasDisplay()) {
      std::fprintf(stderr, "No display found: running headless.\n");
    } else {
      std::string why;
      app::PresentationOptions po;
      po.width = o.windowW;
      po.height = o.windowH;
      windowed = app::OpenPresentation(engine, po, why);
      if (!windowed) std::fprintf(stderr, "Cannot open a window (%s): running headless.\n", why.c_str());
    }
  } else if (!o.screenshot.empty() || !o.script.empty()) {
    // Headless screenshots render offscreen when a GL context can be had.
    if (HasDisplay()) {
      std::string why;
      app::PresentationOptions po;
      po.offscreen = true;
      po.width = o.windowW;
      po.height = o.windowH;
      if (!app::OpenPresentation(engine, po, why))
        std::fprintf(stderr, "No offscreen rendering (%s): screenshots are skipped.\n", why.c_str());
    }
  }
  Milestone(windowed ? "window open" : "no window");
  return true;
}

void InstallStopSignals(engine::Engine& engine) {
  // Outlives the engine, which still walks its systems while it clears.
  static SignalStop signalStop;
  engine.AddSystem(&signalStop);
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// The game from its first scene: scripted, in a window until it closes, or
// headless for the frames asked.
int Play(engine::Engine& engine, std::optional<app::RunLog>& log, const Options& o, bool windowed) {
  int rc = 0;
  if (!o.script.empty()) {
    rc = RunScript(engine, *log, o, windowed);
  } else if (windowed) {
    auto last = std::chrono::steady_clock::now();
    int frames = 0;
    std::minstd_rand jitter(7);  // not the game's source: the pace is not part of the game
    while (!engine.QuitRequested() && !engine::Platform::QuitRequested()) {
      if (o.paceJitterMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(jitter() % (o.paceJitterMs + 1)));
      if (!app::PollPresentationEvents()) break;
      auto now = std::chrono::steady_clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      engine.Tick(dt);
      if (frames == 0) Milestone("first frame drawn");
      app::PresentFrame();
      if (frames == 0) Milestone("first frame shown");
      if (o.frames >= 0 && ++frames >= o.frames) break;
      app::PaceFrame();
    }
  } else {
    int n = o.frames >= 0 ? o.frames : kDefaultHeadlessFrames;
    for (int i = 0; i < n && !engine.QuitRequested() && !engine::Platform::QuitRequested(); ++i) {
      engine.Tick(kHeadlessDelta);
      if (i == 0) Milestone("first frame done");
    }
  }
  return rc;
}

// The recording ends whole, the window closes, the store is saved and closed.
void CloseRun() {
  app::FinishRecording();
  app::ClosePresentation();
  engine::Prefs::Close();
}

}  // namespace

int main(int argc, char** argv) {
  gMainStart = std::chrono::steady_clock::now();
  Options o;
  if (const auto rc = app::ReadCommandLine(argc, argv, o)) return *rc;
  engine::RunFile replay;
  if (!o.replay.empty()) {
    if (!app::LoadReplay(o.replay, T3D_VERSION, replay)) return 2;
    app::UsePlaySettings(o, replay.header);
  }

  gReportStartup = o.startupReport;
  Milestone("command line read");
  uint64_t seed = 0;
  if (!StartLogAndRandom(o, seed)) return 2;

  // Only scripted expectations read the run's log, and they keep each
  // distinct line once: a list of every line grew with each scene cycle.
  std::optional<app::RunLog> log;
  if (!o.script.empty()) log.emplace();
  engine::Engine engine;
  engine::InstallPlatform(engine);
  content::RegisterAll(engine);
  std::string start;
  if (!FindStart(engine, o, start)) return 2;
  // Only now, with the command line found good, is anything made on disk.
  OpenStore(o);
  auto nativeSdk = InstallServices(engine, o, replay);
  Milestone("engine and content set up");
  if (o.miniGame) PelSDK::InstallDesktopMiniPlatform();
  SetDeveloperRun(o.dev);  // before any scene is built: the menus read it
  if (o.replay.empty()) StartRecordingRun(engine, o, seed, start);

  bool windowed = false;
  bool sceneBuilt = false;
  if (!OpenWindow(engine, o, replay, start, windowed, sceneBuilt)) return 2;
  engine.SetHeadless(!windowed);
  // A window that would not open leaves a scene built with its scenery: the
  // run goes on headless, so it starts from the headless scene.
  if (sceneBuilt && !windowed) sceneBuilt = false;
  if (!app::StreamRecording(o.record, windowed)) return 2;
  InstallStopSignals(engine);
  // GUI passes run headless too (without drawing), so developer panels work everywhere.
  if (!app::PresentationOpen()) app::InstallHeadlessPresentation(engine);

  if (!o.replay.empty()) {
    const int rc = app::PlayReplay(engine, std::move(replay), windowed);
    app::ClosePresentation();
    engine::Prefs::Close();
    return rc;
  }

  if (o.autoplay) {
    const int rc = o.hazards      ? app::RunHazardAutoplay(engine, o.level)
                   : o.firstTimer ? autoplay::RunFirstTimers(engine, o.level, o.seeds)
                                  : app::RunAutoplay(engine, o.level);
    CloseRun();
    return rc;
  }

  if (!sceneBuilt) {
    if (!LoadStartScene(engine, start)) return 2;
    Milestone("first scene built");
  }
  const int rc = Play(engine, log, o, windowed);

  if (!o.screenshot.empty()) {
    std::string why;
    if (!app::TakeScreenshot(o.screenshot, why))
      std::fprintf(stderr, "Screenshot %s not written: %s\n", o.screenshot.c_str(), why.c_str());
  }
  CloseRun();
  return rc;
}
