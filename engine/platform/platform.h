// Platform facts and services: quit, system browser, data directory,
// runtime platform, screen and safe area, device identity.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer, WebGLPlayer };
std::string_view EnumName(RuntimePlatform p);

enum class DeviceType { Unknown, Handheld, Console, Desktop };
std::string_view EnumName(DeviceType d);

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Platform {
 public:
  // Asks the application to end after the current frame.
  static void Quit();
  static bool QuitRequested();
  static void ClearQuit();

  // http and https only; started without a shell. False (with a log line) otherwise.
  static bool OpenUrl(const std::string& url);
  // The last URL handed to the browser (tests and headless runs read it).
  static const std::string& LastOpenedUrl();

  // Per-user data directory ($XDG_DATA_HOME/transport3d or ~/.local/share/transport3d),
  // or the one chosen with --data-dir. Created on first use.
  static const std::string& DataDir();
  static void SetDataDir(const std::string& dir);

  // Reports Android by default on this build, so the game's Android paths run.
  static RuntimePlatform GetRuntimePlatform();
  static void SetRuntimePlatform(RuntimePlatform p);
  static bool IsAndroid() { return GetRuntimePlatform() == RuntimePlatform::Android; }

  static DeviceType GetDeviceType();
  static void SetDeviceType(DeviceType d);

  // Pixels; headless runs report the reference 1280x720 unless told otherwise.
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int w, int h);
  static ScreenRect SafeArea();
  static void SetSafeArea(const ScreenRect& r);

  // Random, created once and kept in the preference store; never derived from hardware.
  static std::string DeviceUniqueId();
  // A new random GUID "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
  static std::string NewGuid();
  static std::string AppVersion();
  static std::string AppIdentifier();
};

}  // namespace engine
