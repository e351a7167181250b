// The command line of transport3d: every option with its help, the checks
// that refuse a mistake with exit 2 before anything is stored, and the
// settings a recording keeps. Apart from main so the run itself reads as
// its phases.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/platform/run_recorder.h"

namespace app {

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
  bool firstTimer = false;
  int seeds = 20;
  bool miniGame = false;
  std::string nativeSdk = "success";
  double nativeSdkDelay = -1;
  int nativeSdkChannel = -1;
  double rewardWatchdog = -1;
  std::string windowSize;  // "WxH"; empty: 1280x720
  int windowW = 1280, windowH = 720;
  std::string record;
  std::string replay;
  int paceJitterMs = 0;
};

// Reads and checks the command line. Nothing when the run goes on; else the
// exit code: 0 after --help or --version, 2 for any mistake on it.
std::optional<int> ReadCommandLine(int argc, char** argv, Options& o);

// The settings of a run that change play, as a recording keeps them.
std::map<std::string, std::string> PlaySettings(const Options& o);

// A replay runs with the recorded settings, whatever the command line says.
void UsePlaySettings(Options& o, const engine::RunHeader& h);

}  // namespace app
