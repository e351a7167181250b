/*
 * Turns the command line into an Options value, and converts the options that affect play to and
 * from the text map a recording holds. ReadCommandLine declares the options to CLI11, which writes
 * straight into the caller's Options while parsing, and then hands over to CheckNamedThings for
 * the checks on seed, directories and files. An empty optional means the run goes on; a number is
 * the exit code. PlaySettings and UsePlaySettings share their key strings, so a key renamed in one
 * must be renamed in the other.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/script.h"
#include "engine/core/text.h"

#ifndef T3D_VERSION
#define T3D_VERSION "0.0.0"
#endif

namespace app {

namespace {

// Number options: "abc" is not a number, "-3" is out of range.
CLI::Validator NonNegativeInteger() {
  // CLI11 takes an empty string from a validator as success and any other text as the error
  // message.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        int value = 0;
        if (!engine::ParseInt(text, value)) return "\"" + text + "\" is not a number";
        if (value < 0) return "\"" + text + "\" must be 0 or more";
        return "";
      },
      "N");
}

// strtod-style numbers: "nan" and "inf" are not a number of seconds.
CLI::Validator FiniteNumber(bool positive) {
  return CLI::Validator(
      [positive](std::string& text) -> std::string {
        double value = 0;
        // The finite test has to come before the range test: every comparison with NaN is false,
        // so NaN would pass the range test below.
        if (!engine::ParseDouble(text, value) || !std::isfinite(value))
          return "\"" + text + "\" is not a finite number";
        // With positive set, 0 is refused; without it, 0 is accepted and only negative values are
        // refused.
        if (positive ? value <= 0 : value < 0)
          return "\"" + text + "\" must be " + (positive ? "more than 0" : "0 or more");
        return "";
      },
      "SECONDS");
}

// Everything the command line names is checked before anything is stored.
std::optional<int> CheckNamedThings(const Options& o, bool dataDirGiven) {
  if (o.seed < -1) {
    std::fprintf(stderr, "--seed: %lld: a seed is 0 or more (-1 seeds from the system)\n", o.seed);
    return 2;
  }
  // An untouched dataDir is empty too, so the flag is what tells "--data-dir" with an empty name
  // from no option at all.
  if (dataDirGiven) {
    std::error_code ec;
    if (o.dataDir.empty()) {
      std::fprintf(stderr, "--data-dir: the directory name is empty\n");
      return 2;
    }
    // A path that does not exist yet passes. The error_code overloads report failure as false
    // instead of throwing.
    if (std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_directory(o.dataDir, ec)) {
      std::fprintf(stderr, "--data-dir: %s is not a directory\n", o.dataDir.c_str());
      return 2;
    }
  }
  if (!o.script.empty()) {
    std::error_code ec;
    // Tested before opening, because on some systems a directory opens as a stream without an
    // error.
    if (std::filesystem::is_directory(o.script, ec)) {
      std::fprintf(stderr, "--script: %s is a directory, not a script file\n", o.script.c_str());
      return 2;
    }
    std::ifstream in(o.script);
    if (!in) {
      std::fprintf(stderr, "--script: %s: cannot read the script file\n", o.script.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Parsed here only for its errors, so a bad script ends the run with all of its messages
    // printed; the parsed result is dropped.
    const auto parsed = app::ParseScript(text.str(), o.script);
    if (!parsed.errors.empty()) {
      for (auto& e : parsed.errors) std::fprintf(stderr, "%s\n", e.c_str());
      return 2;
    }
  }
  // Opening with trunc creates the file or empties an existing one. It comes last so that a
  // mistake found by the checks above leaves an earlier recording intact.
  if (!o.record.empty() && !std::ofstream(o.record, std::ios::binary | std::ios::trunc)) {
    std::fprintf(stderr, "--record: %s cannot be written\n", o.record.c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> ReadCommandLine(int argc, char** argv, Options& o) {
  CLI::App cli{"Transport 3D: fly helicopters, drive buses, trucks and jeeps.", "transport3d"};
  cli.set_version_flag("--version", std::string("transport3d ") + T3D_VERSION);
  cli.add_flag("--headless", o.headless, "Run without a window (fixed 1/60 s frames, silent)");
  // The check refuses negative values, so the field's initial -1 can only mean that the option was
  // not given.
  cli.add_option("--frames", o.frames, "Stop after N frames")->check(NonNegativeInteger());
  cli.add_option("--data-dir", o.dataDir, "Where the preference store lives");
  cli.add_option("--log-file", o.logFile, "Also write the engine log to FILE");
  cli.add_option("--seed", o.seed,
                 "Seed every random number (repeatable runs); -1, the default, seeds from the system");
  cli.add_option("--scene", o.scene, "Start in this scene (default: the first in the build order)");
  CLI::Option* scriptOption =
      cli.add_option("--script", o.script, "Play a scripted session from FILE (see README)");
  cli.add_flag("--dev", o.dev, "Developer run: the menus show the developer hooks (ads test page)");
  CLI::Option* autoplayFlag =
      cli.add_flag("--autoplay", o.autoplay, "Let the built-in driver play levels to completion");
  cli.add_flag("--hazards", o.hazards, "With --autoplay: drive each level's vehicle into the lake and at the edge")
      ->needs(autoplayFlag);
  // CLI11 applies an exclusion in both directions, so declaring it on one of the two options is
  // enough.
  scriptOption->excludes(autoplayFlag);
  auto* firstTimerFlag =
      cli.add_flag("--first-timer", o.firstTimer,
                   "With --autoplay: a driver that plays like a first-time player, seeing only the screen")
          ->needs(autoplayFlag);
  // The requirements chain: --seeds needs --first-timer, which in turn needs --autoplay.
  cli.add_option("--seeds", o.seeds, "With --first-timer: runs per level, seeds 1..N (20)")
      ->check(CLI::Range(1, 1000))
      ->needs(firstTimerFlag);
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
      ->check(FiniteNumber(false));
  cli.add_option("--native-sdk-channel", o.nativeSdkChannel,
                 "Sub-channel number the stand-in reports (default 1041)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--reward-watchdog", o.rewardWatchdog,
                 "Real seconds a rewarded video may go unanswered before the game goes on "
                 "(default 60)")
      ->check(FiniteNumber(true));
  cli.add_option("--window-size", o.windowSize,
                 "Window (or offscreen picture) size WxH, e.g. 1024x768 (default 1280x720)")
      ->check([&o](const std::string& v) -> std::string {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // Exactly three conversions must succeed. "1024x768" gives 3; "1024x768p" also fills rest
        // and gives 4; "1024" gives 1. The last two are refused.
        if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 320 ||
            h < 240 || w > 8192 || h > 8192)
          return "expected WIDTHxHEIGHT between 320x240 and 8192x8192, got \"" + v + "\"";
        // The validator also stores the parsed numbers, so windowW and windowH change only when
        // the whole text is valid; otherwise they keep 1280 and 720.
        o.windowW = w;
        o.windowH = h;
        return "";
      });
  auto* recordOpt =
      cli.add_option("--record", o.record, "Record the run to FILE (frame lengths, inputs, answers; see README)");
  cli.add_option("--pace-jitter", o.paceJitterMs,
                 "In a window: wait up to MS extra milliseconds between frames, scripted or not (an uneven "
                 "frame pace)")
      ->check(NonNegativeInteger());
  // Excluding by name looks the option up at once, so --script and --autoplay must already be
  // declared above.
  cli.add_option("--replay", o.replay,
                 "Play a recorded run back from FILE: headless as fast as it goes, in a window at its "
                 "pace (Space pauses, 1/2/4 set the speed)")
      ->excludes(recordOpt)
      ->excludes("--script")
      ->excludes("--autoplay");
  // CLI11 reports --help and --version by exception as well, so they arrive in the same handler as
  // real mistakes.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version exit 0; every mistake on the command line exits 2.
    const int rc = cli.exit(e);
    return rc == 0 ? 0 : 2;
  }
  return CheckNamedThings(o, cli.count("--data-dir") > 0);
}

// Numbers become decimal text that atof and atoi can read back: a delay of 0.5 is kept as
// "0.500000", and an unset -1 as "-1.000000". For the driver, hazards wins over first-timer when
// both flags are set, and a script counts only without autoplay.
std::map<std::string, std::string> PlaySettings(const Options& o) {
  return {{"native-sdk", o.nativeSdk},
          {"native-sdk-delay", std::to_string(o.nativeSdkDelay)},
          {"native-sdk-channel", std::to_string(o.nativeSdkChannel)},
          {"reward-watchdog", std::to_string(o.rewardWatchdog)},
          {"mini-game", o.miniGame ? "1" : "0"},
          {"dev", o.dev ? "1" : "0"},
          {"level", std::to_string(o.level)},
          {"driver", o.autoplay ? (o.hazards ? "hazards" : o.firstTimer ? "first-timer" : "autoplay")
                        : !o.script.empty() ? "script"
                                            : "player"}};
}

void UsePlaySettings(Options& o, const engine::RunHeader& h) {
  // A missing key yields empty text, which the conversions below turn into 0 or false rather than
  // the defaults in Options.
  auto get = [&](const char* key) {
    auto it = h.settings.find(key);
    return it != h.settings.end() ? it->second : std::string();
  };
  o.nativeSdk = get("native-sdk");
  o.nativeSdkDelay = std::atof(get("native-sdk-delay").c_str());
  o.nativeSdkChannel = std::atoi(get("native-sdk-channel").c_str());
  o.rewardWatchdog = std::atof(get("reward-watchdog").c_str());
  o.miniGame = get("mini-game") == "1";
  o.dev = get("dev") == "1";
  o.level = std::atoi(get("level").c_str());
  // The seed comes from the header's own field, not from the settings map.
  o.seed = static_cast<long long>(h.seed);
  // Scene, script and the autoplay flags are reset rather than restored; the recorded "driver"
  // entry is not read here.
  o.scene.clear();
  o.script.clear();
  o.autoplay = false;
  o.firstTimer = false;
  o.hazards = false;
}

}  // namespace app
