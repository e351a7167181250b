#include "engine/platform/install.h"

#include <vector>

#include "engine/platform/main_thread.h"

namespace engine {

namespace {
std::vector<std::function<void()>>& Pumps() {
  static std::vector<std::function<void()>> p;
  return p;
}

class PlatformPump : public EngineSystem {
 public:
  int Priority() const override { return 100; }
  void Pump() override {
    MainThread::Drain();
    // A pump may register another (the first HTTP request does): walk a copy.
    const auto pumps = Pumps();
    for (auto& p : pumps) p();
  }
};
}  // namespace

void InstallPlatform(Engine& engine) {
  if (!engine.FindSystem<PlatformPump>()) engine.OwnSystem<PlatformPump>();
}

void AddPlatformPump(std::function<void()> pump) { Pumps().push_back(std::move(pump)); }

}  // namespace engine
