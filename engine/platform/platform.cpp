/*
 * Holds the platform's facts in one process-wide state object that the static methods read and
 * change, and adds a few services on top: opening a URL, finding the data directory and making
 * identifiers. The setters let the app or a test override the defaults at run time. State access
 * takes no lock. The device id goes through Prefs, so it lasts as long as the store in use there.
 */
#include "engine/platform/platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"

extern char** environ;

namespace engine {

std::string_view EnumName(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers can warn
  // when a new enumerator is left out.
  return "Android";
}

std::string_view EnumName(DeviceType d) {
  switch (d) {
    case DeviceType::Unknown: return "Unknown";
    case DeviceType::Handheld: return "Handheld";
    case DeviceType::Console: return "Console";
    case DeviceType::Desktop: return "Desktop";
  }
  return "Unknown";
}

namespace {
struct PlatformState {
  bool quit = false;
  std::string lastUrl;
  std::string dataDir;
  RuntimePlatform runtime = RuntimePlatform::Android;
  DeviceType device = DeviceType::Handheld;
  int w = 1280, h = 720;
  // While false, SafeArea is the full current screen and follows SetScreenSize; once set, the
  // stored rectangle stays as it is when the size changes.
  bool safeSet = false;
  ScreenRect safe;
};
// Built on first use, so it is ready even for callers that run during static initialisation.
PlatformState& P() {
  static PlatformState s;
  return s;
}
const char* kDeviceIdKey = "engine.DeviceUniqueId";
}  // namespace

void Platform::Quit() { P().quit = true; }
bool Platform::QuitRequested() { return P().quit; }
void Platform::ClearQuit() { P().quit = false; }

bool Platform::OpenUrl(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    Log::Warning("Refusing to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  // Recorded before the launch, so it is also set in headless runs and when no launcher is found.
  P().lastUrl = url;
  const char* headless = std::getenv("T3D_NO_BROWSER");
  // Any non-empty value counts, even "0".
  if (headless && *headless) {
    Log::Info("Open URL: " + url);
    return true;
  }
  // Argument vector, no shell: the address can never become a command.
  pid_t pid = 0;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  // posix_spawnp returns the error number itself and does not use errno. Zero means the launcher
  // started, not that a page was shown.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    Log::Warning("Cannot open \"" + url + "\": no system browser launcher found");
    return false;
  }
  return true;
}

const std::string& Platform::LastOpenedUrl() { return P().lastUrl; }

const std::string& Platform::DataDir() {
  // Worked out once and then kept, so later changes to the environment have no effect. An empty
  // variable counts as unset. Passing "" to SetDataDir brings the lookup back.
  if (P().dataDir.empty()) {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
      base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
      base = std::string(h) + "/.local/share";
    else
      base = "/tmp";
    P().dataDir = base + "/transport3d";
  }
  std::error_code ec;
  std::filesystem::create_directories(P().dataDir, ec);
  return P().dataDir;
}

void Platform::SetDataDir(const std::string& dir) { P().dataDir = dir; }

RuntimePlatform Platform::GetRuntimePlatform() { return P().runtime; }
void Platform::SetRuntimePlatform(RuntimePlatform p) { P().runtime = p; }
DeviceType Platform::GetDeviceType() { return P().device; }
void Platform::SetDeviceType(DeviceType d) { P().device = d; }
int Platform::ScreenWidth() { return P().w; }
int Platform::ScreenHeight() { return P().h; }
void Platform::SetScreenSize(int w, int h) {
  P().w = w;
  P().h = h;
}
ScreenRect Platform::SafeArea() {
  if (P().safeSet) return P().safe;
  return ScreenRect{0, 0, static_cast<float>(P().w), static_cast<float>(P().h)};
}
void Platform::SetSafeArea(const ScreenRect& r) {
  P().safe = r;
  P().safeSet = true;
}

// Lays 128 random bits out as 36 characters. With a = 0x123456789abcdef0 the text starts
// "12345678-9abc-4ef0": the digit d gives way to the version digit 4. OR-ing 0x8000 onto 14 bits
// of b makes the fourth group start with 8, 9, a or b.
std::string Platform::NewGuid() {
  uint64_t a = Random::Next64(), b = Random::Next64();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                static_cast<unsigned long long>(b & 0xffffffffffffULL));
  return buf;
}

std::string Platform::DeviceUniqueId() {
  std::string id = Prefs::GetString(kDeviceIdKey);
  if (id.empty()) {
    // Not from the seeded source: two installs seeded alike must still differ.
    std::random_device rd;
    // random_device yields 32 bits a call, so two calls fill each half; the id is 32 hex digits
    // without dashes.
    uint64_t a = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    uint64_t b = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    id = buf;
    Prefs::SetString(kDeviceIdKey, id);
  }
  return id;
}

std::string Platform::AppVersion() { return "1.0.0"; }
std::string Platform::AppIdentifier() { return "com.transport3d.game"; }

}  // namespace engine
