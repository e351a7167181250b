// The SDK log: "[KESTRO_CORE] <text>" in the engine log, written only while
// the debug mode is on (KestroSdk::LOG_MODE is this same switch). Every
// folder of the SDK writes through it, so a credential in a request or a
// reply is masked on the way whoever logs it.
//
//   SdkLog::Write("[CommonTool] IsSeaApp flag = True");
#pragma once

#include <atomic>
#include <string>

namespace Kestro {

struct SdkLog {
  static inline std::atomic<bool> enabled{false};
  static void Write(const std::string& text);
};

}  // namespace Kestro
