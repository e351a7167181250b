/*
 * Two tiny scenes run in sequence: the first waits a second on a named timer and loads the second,
 * which waits half a second in a coroutine and logs the game time.
 */
#include "content/scenes/demo_scene.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/time.h"

namespace content {

namespace {

class DemoDirector : public engine::Component {
 public:
  void OnCreated() override { engine::Log::Info("Demo: scene \"DemoStart\" loaded"); }
  void OnFirstFrame() override {
    engine::Log::Info("Demo: moving on in 1 second");
    // The name must match the key in GetOperations, so renaming the method means changing both
    // strings.
    Schedule("MoveOn", 1.0f);
  }
  void MoveOn() {
    engine::Log::Info("Demo: loading \"DemoNext\"");
    GetEngine().LoadScene("DemoNext");
  }
  const engine::Operations* GetOperations() const override {
    static const engine::OpTable<DemoDirector> ops{{"MoveOn", &DemoDirector::MoveOn}};
    return &ops;
  }
};

class DemoFinale : public engine::Component {
 public:
  void OnCreated() override { engine::Log::Info("Demo: scene \"DemoNext\" loaded"); }
  void OnFirstFrame() override { StartRoutine(Finish()); }
  engine::Routine Finish() {
    // The routine is suspended here and resumes later, so the frame loop keeps running meanwhile.
    co_await engine::GameSeconds(0.5);
    engine::Log::Info("Demo: finished after " + engine::ToText(static_cast<float>(engine::Time::gameTime)) +
                      " game seconds");
  }
};

}  // namespace

// Both names must be registered before DemoStart runs, since MoveOn asks for DemoNext by name.
void RegisterDemoScenes(engine::SceneRegistry& registry) {
  registry.Register("DemoStart", [](engine::Engine& e) {
    e.CreateObject("Demo").Add<DemoDirector>();
  });
  registry.Register("DemoNext", [](engine::Engine& e) {
    e.CreateObject("Demo").Add<DemoFinale>();
  });
}

}  // namespace content
