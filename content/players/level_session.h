// One level being played: loads the gameplay scene at that level, ticks the
// engine a frame at a time and watches the end screens and the level's time
// limit. The pilots build their plans on its waits.
#pragma once

#include <functional>
#include <string>

#include "content/players/ui_pointer.h"
#include "content/levels/level_data.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace autoplay {

enum class Result { Playing, Completed, Failed, OverTime, Stuck };
const char* ResultName(Result r);

// Game seconds per frame: the game's own frame length, so the driver plays
// what players get (the flight model's per-frame ramps included).
inline constexpr float kFrameDelta = 1.0f / 60.0f;

class LevelSession {
 public:
  LevelSession(engine::Engine& engine, const content::LevelRecord& level);

  // Loads the scene with the level selected; false when it cannot be built.
  bool Start();

  // One frame; then false once the level has ended one way or another.
  bool Frame();
  // Frames until done() holds (true) or the level ends or maxSeconds of game
  // time pass (false; the level is then stuck with what as the reason).
  // perFrame runs before each frame: the pilot's hands.
  bool WaitUntil(const std::function<bool()>& done, float maxSeconds, const std::string& what,
                 const std::function<void()>& perFrame = {});
  bool WaitFor(float seconds, const std::function<void()>& perFrame = {});
  // Clicks a button once it is active, and again until it has gone (a click
  // lands in the next frame; the button hides itself when it took effect).
  bool ClickWhenShown(const std::string& name, float maxSeconds);

  bool Active(const std::string& name) const;
  engine::SceneObject* Object(const std::string& name) const;
  UiPointer& Pointer() { return pointer_; }
  // A line of the pilot's own state for the trace.
  void SetTraceDetail(std::function<std::string()> detail) { traceDetail_ = std::move(detail); }
  engine::Engine& GetEngine() { return engine_; }
  const content::LevelRecord& Level() const { return level_; }

  Result Outcome() const { return result_; }
  const std::string& Note() const { return note_; }
  void SetStuck(const std::string& why);
  // Observations for the progress line that do not change the result.
  void AddRemark(const std::string& text);
  const std::string& Remarks() const { return remarks_; }
  double GameSeconds() const;
  int Frames() const { return frames_; }

 private:
  void Watch();
  void TakeGiftCard();  // the card dealt on completion: pick one, then Done
  void Trace() const;  // T3D_AUTOPLAY_TRACE=1: where the vehicle is, once a second

  engine::Engine& engine_;
  const content::LevelRecord& level_;
  UiPointer pointer_;
  engine::SceneObject* complete_ = nullptr;
  engine::SceneObject* fail_ = nullptr;
  engine::SceneObject* card_ = nullptr;
  double startTime_ = 0;
  int frames_ = 0;
  Result result_ = Result::Playing;
  std::string note_;
  std::string remarks_;
  std::string stage_;  // what the driver is waiting for
  bool trace_ = false;
  std::function<std::string()> traceDetail_;
};

}  // namespace autoplay
