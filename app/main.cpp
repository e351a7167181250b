// transport3d: the game executable. Windowed by default; --headless runs the
// same game without a window at a fixed 1/60 s step.
#include <CLI/CLI.hpp>

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "content/autoplay/autoplay_hook.h"
#include "app/presentation.h"
#include "app/script.h"
#include "content/levels/level_data.h"
#include "content/register.h"
#include "content/scenes/frontend/front_end_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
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
#include "sdk/native_desktop/desktop_native_sdk.h"

#ifndef T3D_VERSION
#define T3D_VERSION "0.0.0"
#endif

namespace {

constexpr float kHeadlessDelta = 1.0f / 60.0f;
constexpr int kDefaultHeadlessFrames = 600;

struct Options {
  bool headless = false;
  int frames = -1;
  std::string dataDir;
  std::string logFile;
  long long seed = -1;
  std::string scene;
  std::string script;
  bool autoplay = false;
  bool dev = false;
  int level = -1;
  std::string screenshot;
  bool startupReport = false;
  bool hazards = false;
  bool miniGame = false;
  std::string nativeSdk = "success";
  double nativeSdkDelay = -1;
  int nativeSdkChannel = -1;
  double rewardWatchdog = -1;
};

// SIGTERM and SIGINT in headless runs: the frame in progress ends, then the
// store is saved and closed (its journal folded into the file) and the
// process ends by the same signal, so callers see the usual status.
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int sig) { gStopSignal = sig; }

class SignalStop : public engine::EngineSystem {
 public:
  void EndOfFrame() override {
    const int sig = gStopSignal;
    if (!sig) return;
    engine::Log::Info(std::string("Stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM") +
                      " at the end of frame " + std::to_string(engine::Time::frame));
    engine::Prefs::Close();
    std::fflush(stdout);
    std::fflush(stderr);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
};

// Number options: "abc" is not a number, "-3" is out of range.
CLI::Validator NonNegativeInteger() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        int value = 0;
        if (!engine::ParseInt(text, value)) return "\"" + text + "\" is not a number";
        if (value < 0) return "\"" + text + "\" must be 0 or more";
        return "";
      },
      "N");
}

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
  runner.screenshot = [](const std::string& path, std::string& why) {
    return app::TakeScreenshot(path, why);
  };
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

}  // namespace

int main(int argc, char** argv) {
  gMainStart = std::chrono::steady_clock::now();
  Options o;
  CLI::App cli{"Transport 3D: fly helicopters, drive buses, trucks and jeeps.", "transport3d"};
  cli.set_version_flag("--version", std::string("transport3d ") + T3D_VERSION);
  cli.add_flag("--headless", o.headless, "Run without a window (fixed 1/60 s frames, silent)");
  cli.add_option("--frames", o.frames, "Stop after N frames")->check(NonNegativeInteger());
  cli.add_option("--data-dir", o.dataDir, "Where the preference store lives");
  cli.add_option("--log-file", o.logFile, "Also write the engine log to FILE");
  cli.add_option("--seed", o.seed, "Seed every random number (repeatable runs)");
  cli.add_option("--scene", o.scene, "Start in this scene (default: the first in the build order)");
  cli.add_option("--script", o.script, "Play a scripted session from FILE (see README)");
  cli.add_flag("--dev", o.dev, "Developer run: the menus show the developer hooks (ads test page)");
  cli.add_flag("--autoplay", o.autoplay, "Let the built-in driver play levels to completion");
  cli.add_flag("--hazards", o.hazards, "With --autoplay: drive each level's vehicle into the lake and at the edge");
  cli.add_option("--level", o.level, "Level (global index) for --autoplay or --scene Gameplay")
      ->check(NonNegativeInteger());
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE at the end");
  cli.add_flag("--startup-report", o.startupReport,
               "Print how long start-up took, step by step, up to the first frame");
  cli.add_flag("--mini-game", o.miniGame,
               "Run as a mini-game build (appChannelType TiKTok) on a desktop stand-in platform");
  cli.add_option("--native-sdk", o.nativeSdk,
                 "How the desktop stand-in of the channel's native SDK answers: success, fail, "
                 "never or cancel (default success; in a window the player answers)")
      ->check(CLI::IsMember({"success", "fail", "never", "cancel"}));
  cli.add_option("--native-sdk-delay", o.nativeSdkDelay,
                 "Real seconds before the stand-in answers by itself (default 0.5)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--native-sdk-channel", o.nativeSdkChannel,
                 "Sub-channel number the stand-in reports (default 1041)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--reward-watchdog", o.rewardWatchdog,
                 "Real seconds a rewarded video may go unanswered before the game goes on "
                 "(default 60)")
      ->check(CLI::PositiveNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version exit 0; every mistake on the command line exits 2.
    const int rc = cli.exit(e);
    return rc == 0 ? 0 : 2;
  }
  // Everything the command line names is checked before anything is stored.
  if (!o.script.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(o.script, ec)) {
      std::fprintf(stderr, "--script: %s is a directory, not a script file\n", o.script.c_str());
      return 2;
    }
    if (!std::ifstream(o.script)) {
      std::fprintf(stderr, "--script: %s: cannot read the script file\n", o.script.c_str());
      return 2;
    }
  }

  gReportStartup = o.startupReport;
  Milestone("command line read");
  engine::MainThread::MarkCurrent();
  if (!o.logFile.empty() && !engine::Log::OpenFile(o.logFile)) return 2;
  engine::Random::Seed(o.seed >= 0 ? static_cast<uint64_t>(o.seed) : std::random_device{}());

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
  engine::Prefs::Use(engine::PrefStore::Open(engine::Platform::DataDir() + "/prefs.db"));

  // Only scripted expectations read the run's log, and they keep each
  // distinct line once: a list of every line grew with each scene cycle.
  std::optional<app::RunLog> log;
  if (!o.script.empty()) log.emplace();
  engine::Engine engine;
  engine::InstallPlatform(engine);
  content::RegisterAll(engine);
  const int levelCount = static_cast<int>(content::ShippedCatalogue().levels.size());
  if (o.level >= levelCount) {
    std::fprintf(stderr, "--level: there is no level %d: the levels are 0 to %d\n", o.level, levelCount - 1);
    return 2;
  }
  std::string start = o.scene;
  if (start.empty() && !engine.Scenes().BuildOrder().empty()) start = engine.Scenes().BuildOrder()[0];
  if (!o.autoplay && (start.empty() || !engine.Scenes().Resolve(start))) {
    std::fprintf(stderr, "Cannot start: scene \"%s\" is not registered. Known scenes:", start.c_str());
    for (auto& n : engine.Scenes().Names()) std::fprintf(stderr, " %s", n.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  // The player hears of progress that could not be saved from the SDK's
  // toast; the notice comes from the store, on the main thread's queue.
  engine::PrefStore::SetNoticeHook([](const std::string& text) {
    engine::MainThread::Post([text] { Kestro::ToastGUI::Instance().ShowToast(text, 3.0f); });
  });
  // The desktop answers the host calls: the asset listing from the embedded
  // resources, the channel's native SDK from its stand-in.
  Kestro::DesktopNativeSdk::Settings native;
  Kestro::DesktopNativeSdk::ParseOutcome(o.nativeSdk, native.outcome);
  if (o.nativeSdkDelay >= 0) native.answerDelay = o.nativeSdkDelay;
  if (o.nativeSdkChannel >= 0) native.channel = o.nativeSdkChannel;
  auto nativeSdk = Kestro::DesktopNativeSdk::Install(native);
  if (o.rewardWatchdog > 0) PelSDK::PelSDKManager::SetRewardWatchdogSeconds(static_cast<float>(o.rewardWatchdog));
  // The channel implementation of this build, its toasts on the game's
  // toast panel, and rewarded videos through the channel.
  Kestro::RegisterChannelClasses();
  PelSDK::PelSDKManager::SetToastHandler([](const std::string& text) { ToastMgr::ShowAnywhere(text); });
  AdsMediation::Install(std::make_shared<ChannelAdsMediation>());
  // Scripted clicks must find the UI event system even before any UI exists.
  engine::UiSystem::Of(engine);
  if (o.level >= 0) app::SetRequestedLevel(o.level);
  Milestone("engine and content set up");

  auto loadStart = [&] {
    if (!start.empty() && engine.LoadSceneNow(start)) return true;
    std::fprintf(stderr, "Cannot start: scene \"%s\" is not registered. Known scenes:", start.c_str());
    for (auto& n : engine.Scenes().Names()) std::fprintf(stderr, " %s", n.c_str());
    std::fprintf(stderr, "\n");
    return false;
  };
  if (o.miniGame) PelSDK::InstallDesktopMiniPlatform();
  SetDeveloperRun(o.dev);  // before any scene is built: the menus read it

  bool windowed = false;
  bool sceneBuilt = false;
  if (!o.headless && HasDisplay() && !o.autoplay) {
    // The first scene is built before the window opens, so that its texts
    // are in the font atlas, which then builds while the window opens; the
    // GL driver loads meanwhile.
    engine::Window::PrepareDriver();
    engine.SetHeadless(false);
    if (!loadStart()) return 2;
    sceneBuilt = true;
    Milestone("first scene built");
    std::vector<std::string> texts;
    for (engine::UiText* t : engine.FindAllIncludingInactive<engine::UiText>()) texts.push_back(t->text);
    texts.push_back(Kestro::DesktopNativeSdk::kLoginNoticePrefix);
    engine::Gui::PrepareFontAtlas(std::move(texts));
  }
  if (!o.headless) {
    if (!HasDisplay()) {
      std::fprintf(stderr, "No display found: running headless.\n");
    } else {
      std::string why;
      app::PresentationOptions po;
      windowed = app::OpenPresentation(engine, po, why);
      if (!windowed) std::fprintf(stderr, "Cannot open a window (%s): running headless.\n", why.c_str());
    }
  } else if (!o.screenshot.empty() || !o.script.empty()) {
    // Headless screenshots render offscreen when a GL context can be had.
    if (HasDisplay()) {
      std::string why;
      app::PresentationOptions po;
      po.offscreen = true;
      if (!app::OpenPresentation(engine, po, why))
        std::fprintf(stderr, "No offscreen rendering (%s): screenshots are skipped.\n", why.c_str());
    }
  }
  Milestone(windowed ? "window open" : "no window");
  engine.SetHeadless(!windowed);
  // A windowed run gets SIGTERM and SIGINT as a quit event from SDL already.
  SignalStop signalStop;
  if (!windowed) {
    engine.AddSystem(&signalStop);
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
  }
  // GUI passes run headless too (without drawing), so developer panels work everywhere.
  if (!app::PresentationOpen()) app::InstallHeadlessPresentation(engine);

  if (o.autoplay) {
    int rc = o.hazards ? app::RunHazardAutoplay(engine, o.level) : app::RunAutoplay(engine, o.level);
    app::ClosePresentation();
    engine::Prefs::Close();
    return rc;
  }

  if (!sceneBuilt) {
    if (!loadStart()) return 2;
    Milestone("first scene built");
  }
  int rc = 0;
  if (!o.script.empty()) {
    rc = RunScript(engine, *log, o, windowed);
  } else if (windowed) {
    auto last = std::chrono::steady_clock::now();
    int frames = 0;
    while (!engine.QuitRequested() && !engine::Platform::QuitRequested()) {
      if (!app::PollPresentationEvents()) break;
      auto now = std::chrono::steady_clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      engine.Tick(dt);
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

  if (!o.screenshot.empty()) {
    std::string why;
    if (!app::TakeScreenshot(o.screenshot, why))
      std::fprintf(stderr, "Screenshot %s not written: %s\n", o.screenshot.c_str(), why.c_str());
  }
  app::ClosePresentation();
  engine::Prefs::Close();
  return rc;
}
