/*
 * Plays one level by ticking the engine in fixed steps and recording how it ended. Start must
 * succeed first: it loads the scene and finds the end screens that the later checks read. The
 * waits and clicks all come down to WaitUntil, which repeats Frame; each Frame handles the gift
 * card, ticks the engine, then looks for an ending. The outcome in result_ is shared by all of
 * them: once it leaves Playing, frames stop and waits return false.
 */
#include "content/players/level_session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "frontend/rewards/level_earnings.h"

namespace autoplay {

const char* ResultName(Result r) {
  switch (r) {
    case Result::Playing: return "playing";
    case Result::Completed: return "completed";
    case Result::Failed: return "failed";
    case Result::OverTime: return "over time";
    case Result::Stuck: return "stuck";
  }
  return "";
}

LevelSession::LevelSession(engine::Engine& engine, const content::LevelRecord& level)
    : engine_(engine), level_(level) {
  const char* t = std::getenv("T3D_AUTOPLAY_TRACE");
  trace_ = t && *t && std::string(t) != "0";
}

bool LevelSession::Start() {
  // Stored before the load so that the selection is already in place when the scene starts up.
  engine::Prefs::SetInt("SelectedLevel", level_.index);
  pointer_.Forget();
  pointer_.ResetCounts();
  if (!engine_.LoadSceneNow("Gameplay")) {
    SetStuck("the scene \"Gameplay\" cannot be loaded");
    return false;
  }
  complete_ = engine_.FindByNameIncludingInactive("GameCompleteScreen");
  fail_ = engine_.FindByNameIncludingInactive("GameFailScreen");
  card_ = engine_.FindByNameIncludingInactive("RandomCardResult");
  // The gift card may be missing, but without both end screens an ending could go unseen.
  if (!complete_ || !fail_) {
    SetStuck("the scene has no end screens");
    return false;
  }
  startTime_ = engine::Time::gameTime;
  frames_ = 0;
  return true;
}

void LevelSession::AddRemark(const std::string& text) { remarks_ += (remarks_.empty() ? "" : "; ") + text; }

double LevelSession::GameSeconds() const { return engine::Time::gameTime - startTime_; }

void LevelSession::SetStuck(const std::string& why) {
  // The first outcome stands: a wait that gives up later cannot overwrite a completed or failed
  // level, nor an earlier reason.
  if (result_ != Result::Playing) return;
  result_ = Result::Stuck;
  note_ = why;
}

void LevelSession::Trace() const {
  engine::SceneObject* p = engine_.FindByTag("Player");
  const engine::Vec3 at = p ? p->GetTransform().Position() : engine::Vec3(0);
  const engine::Vec3 f = p ? p->GetTransform().Forward() : engine::Vec3(0, 0, 1);
  std::fprintf(stderr, "trace %6.1f s  %-12s (%7.1f %6.1f %7.1f) heading %4.0f  %s  [%s]\n", GameSeconds(),
               p ? p->Name().c_str() : "-", at.x, at.y, at.z, glm::degrees(std::atan2(f.x, f.z)), stage_.c_str(),
               pointer_.Held().c_str());
  if (traceDetail_) std::fprintf(stderr, "      %s\n", traceDetail_().c_str());
}

void LevelSession::Watch() {
  if (result_ != Result::Playing) return;
  // The end screens are checked before the clock, so a level completed on the very frame its time
  // runs out still counts as completed.
  if (complete_ && complete_->ActiveInHierarchy()) {
    result_ = Result::Completed;
    if (auto* screens = engine_.FindByName("GameplayScreens"))
      if (auto* paid = screens->Get<LevelEarnings>())
        AddRemark("gift card paid " + LevelEarnings::Describe(paid->CoinsEarned(), paid->DiamondsEarned()));
  } else if (fail_ && fail_->ActiveInHierarchy()) {
    result_ = Result::Failed;
  } else if (GameSeconds() > level_.timeLimit) {
    result_ = Result::OverTime;
    note_ = "time limit of " + std::to_string(static_cast<int>(level_.timeLimit)) + " s reached";
    if (!stage_.empty()) note_ += " " + stage_;
  }
}

void LevelSession::TakeGiftCard() {
  // Tries on every third frame only, leaving a click time to land; a failed click is just logged
  // and tried again three frames later.
  if (!card_ || !card_->ActiveInHierarchy() || frames_ % 3 != 0) return;
  const std::string target =
      Active("GiftDoneButton") ? "GiftDoneButton" : "GiftCard" + std::to_string(level_.index % 3);
  std::string why;
  if (!pointer_.Click(target, why)) engine::Log::Warning("autoplay: " + why);
}

bool LevelSession::Frame() {
  if (result_ != Result::Playing) return false;
  TakeGiftCard();
  engine_.Tick(kFrameDelta);
  ++frames_;
  if (trace_ && frames_ % 30 == 0) Trace();
  Watch();
  return result_ == Result::Playing;
}

bool LevelSession::WaitUntil(const std::function<bool()>& done, float maxSeconds, const std::string& what,
                             const std::function<void()>& perFrame) {
  stage_ = what;
  const double until = GameSeconds() + maxSeconds;
  // Frames bound the wait too: behind the objective dialog game time crawls.
  const int frameLimit = frames_ + static_cast<int>(maxSeconds / kFrameDelta * 1.5f) + 30;
  // The condition is tested before each frame, so one that already holds costs none. If a frame
  // ends the level, the loop stops without testing it again.
  while (result_ == Result::Playing) {
    if (done()) return true;
    if (GameSeconds() > until || frames_ > frameLimit) {
      SetStuck(what);
      return false;
    }
    if (perFrame) perFrame();
    Frame();
  }
  return false;
}

bool LevelSession::WaitFor(float seconds, const std::function<void()>& perFrame) {
  const double until = GameSeconds() + seconds;
  // The extra second keeps the timeout behind the condition, so an ordinary pause does not mark
  // the level stuck.
  return WaitUntil([&] { return GameSeconds() >= until; }, seconds + 1.0f, "waiting", perFrame);
}

bool LevelSession::ClickWhenShown(const std::string& name, float maxSeconds) {
  if (!WaitUntil([&] { return Active(name); }, maxSeconds, "\"" + name + "\" never showed")) return false;
  std::string lastWhy;
  const bool gone = WaitUntil(
      [&] { return !Active(name); }, 5.0f, "\"" + name + "\" stayed after clicks",
      [&] {
        // Every few frames: one click lands in the next frame.
        if (frames_ % 3 == 0) {
          if (!pointer_.Click(name, lastWhy)) engine::Log::Warning("autoplay: " + lastWhy);
        }
      });
  // The timeout has already set the note; this adds why a click failed.
  if (!gone && !lastWhy.empty()) note_ += " (" + lastWhy + ")";
  return gone;
}

bool LevelSession::Active(const std::string& name) const {
  engine::SceneObject* o = Object(name);
  return o && o->ActiveInHierarchy();
}

engine::SceneObject* LevelSession::Object(const std::string& name) const {
  return engine_.FindByNameIncludingInactive(name);
}

}  // namespace autoplay
