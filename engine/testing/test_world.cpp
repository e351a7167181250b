#include "engine/testing/test_world.h"

#include <cstdlib>

#include "engine/platform/http.h"
#include "engine/platform/install.h"
#include "engine/platform/main_thread.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"

namespace engine {

TestWorld::TestWorld(float d) : dt(d), stderrWas_(Log::StderrEnabled()) {
  // Test output stays readable; T3D_TEST_LOG=1 shows the engine log.
  const char* show = std::getenv("T3D_TEST_LOG");
  Log::SetStderr(show && *show == '1');
  MainThread::MarkCurrent();
  Prefs::Use(PrefStore::OpenMemory());
  Platform::SetRuntimePlatform(RuntimePlatform::Android);
  Platform::ClearQuit();
  Clock::SetSource(nullptr);
  Random::Seed(1);
  InstallPlatform(engine);
}

TestWorld::~TestWorld() {
  // A request still in flight must not call back into the next test's world.
  Http::CancelAll();
  Log::SetStderr(stderrWas_);
}

}  // namespace engine
