/*
 * Counts launches, elapsed hours and named events in the preference store and spawns the rating
 * dialog when a threshold is met. OnCreated works in a fixed order: read the old dates, count this
 * launch, test the conditions, store the new launch time. EventDidOccur is the second way in,
 * during the run. Both show the dialog first and then set its type, because the handler exists
 * only after the spawn. The dialog's answers come back through the Start and Stop methods, whose
 * flags pick the threshold for later launches.
 */
#include "frontend/menu/rating_system.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/platform/prefs.h"
#include "frontend/menu/rating_dialogue_handler.h"
#include "flow/progress/pref_keys.h"

using engine::Log;
using engine::Prefs;

std::string_view EnumName(ConditionType t) {
  return t == ConditionType::AND ? "AND" : "OR";
}

std::string_view EnumName(RatingDialogueType t) {
  switch (t) {
    case RatingDialogueType::None: return "None";
    case RatingDialogueType::DayBased: return "DayBased";
    case RatingDialogueType::LaunchCountBased: return "LaunchCountBased";
    case RatingDialogueType::EventBaseds: return "EventBaseds";
  }
  return "None";
}

std::string RatingNowText() { return engine::Clock::FormatLocal(engine::Clock::NowLocal()); }

engine::DateTime RatingParseDate(const std::string& text) {
  if (auto t = engine::Clock::ParseLocal(text)) return *t;
  return engine::DateTime{};  // 0001-01-01 00:00:00
}

namespace {

// The earlier date goes second: SecondsBetween counts from its second argument to its first, so
// dates 600 seconds apart give about 0.167. The division is done in double and narrowed last.
float HoursFrom(const engine::DateTime& then, const engine::DateTime& now) {
  return static_cast<float>(static_cast<double>(engine::Clock::SecondsBetween(now, then)) / 3600.0);
}

}  // namespace

// Looks in three places: the remembered reference, then the engine, then a new object. Creating
// one outside a build runs OnCreated straight away, so this call alone can count a launch and
// write the stored dates.
RatingSystem& RatingSystem::Instance() {
  if (RatingSystem* known = instance.Get()) return *known;
  if (RatingSystem* found = engine::Engine::Current().FindFirst<RatingSystem>()) {
    instance = found;
    return *found;
  }
  engine::SceneObject& o = engine::Engine::Current().CreateObject("RatingSystem");
  RatingSystem& made = o.Add<RatingSystem>();
  // A scheduler created outside a build wakes at once; inside one it would
  // wait, so claim the slot now either way.
  if (!instance.Get()) instance = &made;
  return made;
}

void RatingSystem::OnCreated() {
  // Only a different object is turned away. One that Instance claimed before it woke finds itself
  // here and goes on with its set-up.
  if (instance.Get() && instance.Get() != this) {
    Log::Info("Destroying");
    GetEngine().Remove(&Object());
    return;
  }
  Log::Info("This Will Get Called One Time Only, No Matter What Happens");
  instance = this;
  Object().SetParent(nullptr);
  GetEngine().KeepAcrossScenes(&Object());

  const engine::DateTime now = engine::Clock::NowLocal();
  const std::string nowText = engine::Clock::FormatLocal(now);
  const std::string last = Prefs::GetString(keys::LastLaunchTime);
  const std::string start = Prefs::GetString(keys::DayBasedRatingTimeStart);
  Log::Info("Last Saved Time" + last);
  if (last.empty()) {
    Log::Info("Game Is Launching For The First Time");
    Prefs::SetString(keys::DayBasedRatingTimeStart, nowText);
  } else {
    HoursSinceLastLaunch = HoursFrom(RatingParseDate(last), now);
    HoursSinceDayBasedRatingStarted = HoursFrom(RatingParseDate(start), now);
  }
  Log::Info("Hours Since Last Launch" + engine::ToText(HoursSinceLastLaunch));
  Log::Info("Hours Since HoursSinceDayBasedRatingStarted" +
            engine::ToText(HoursSinceDayBasedRatingStarted));

  // Counted before the test, so the current launch is included: with a stored 5 and a limit of 6,
  // this run is due.
  Prefs::SetInt(keys::LaunchedCount, Prefs::GetInt(keys::LaunchedCount) + 1);
  LaunchCount = Prefs::GetInt(keys::LaunchedCount);

  const RatingDialogueType r = TestLaunchConditions();
  if (r != RatingDialogueType::None) {
    Log::Info("Launch Conditions passed");
    ShowRatingUnconditionaly();
    TellDialogue(r);
  }
  // Must come after the old value is read above, or the hours since the last launch would come out
  // as 0.
  Prefs::SetString(keys::LastLaunchTime, nowText);
}

// Not a plain query: a due result also restarts what was due. With OR, 5 hours and 6 launches
// reset both and return LaunchCountBased, since the launch branch runs last. With AND nothing is
// reset until both are due.
RatingDialogueType RatingSystem::TestLaunchConditions() {
  const int d = Prefs::GetInt(keys::DayBasedRatingRemindMeLatterStarted);
  const float hours = HoursSinceDayBasedRatingStarted;
  // By default 4 hours are enough with the flag at 0 and 6 are needed with it at 1, so 5 hours is
  // due only in the first case.
  const bool timeDue = (d == 0 && hours >= static_cast<float>(OnLaunchDayLimit)) ||
                       (d == 1 && hours >= static_cast<float>(OnLaunchDayReminder));
  const int l = Prefs::GetInt(keys::LaunchCountRemindMeLatterStarted);
  const bool launchDue = (l == 0 && LaunchCount >= OnLaunchLaunchLimit) ||
                         (l == 1 && LaunchCount >= OnLaunchLaunchReminder);
  const bool due = LaunchConditionType == ConditionType::OR ? (timeDue || launchDue)
                                                            : (timeDue && launchDue);
  RatingDialogueType result = RatingDialogueType::None;
  if (due) {
    if (timeDue) {
      ResetDayBasedRatingTimeStart();
      result = RatingDialogueType::DayBased;
    }
    if (launchDue) {
      ResetLaunchCount();
      result = RatingDialogueType::LaunchCountBased;
    }
  }
  Log::Info("Testing Launch Conditions" + engine::ToText(result));
  return result;
}

// The counter lives under the event name itself. With a limit of 3 it reads 1, then 2, and the
// third call puts it back to 0, so the next round starts from zero. A name without an entry writes
// nothing.
void RatingSystem::EventDidOccur(const std::string& eventName) {
  for (const RateEvent& e : RatingEvents) {
    if (e.RateEventName != eventName) continue;
    const int count = Prefs::GetInt(eventName) + 1;
    Prefs::SetInt(eventName, count);
    Log::Info("Events Occured " + engine::ToText(count) + " Total Events To Occor " +
              engine::ToText(e.RateEventLimit) + " Event Name is " + eventName);
    if (count >= e.RateEventLimit) {
      Prefs::SetInt(eventName, 0);
      Log::Info("Showing Event Based Rating Dialogue");
      if (Prefs::GetInt(keys::RatingSystemDisabled) != 1) ShowRatingUnconditionaly();
      TellDialogue(RatingDialogueType::EventBaseds);
      return;
    }
  }
}

void RatingSystem::ShowRatingUnconditionaly() {
  Log::Info("Showing Rating ");
  // One dialog at a time: a second trigger while it is up only retypes it.
  if (RatingDialogueInstance || !RatingDialogueTemplate) return;
  // The reference reads as empty once the dialog object is gone, so nothing has to clear it before
  // the next spawn.
  RatingDialogueInstance = &GetEngine().Spawn(RatingDialogueTemplate);
}

void RatingSystem::TellDialogue(RatingDialogueType type) {
  if (!RatingDialogueInstance) return;
  if (auto* h = RatingDialogueInstance->GetInChildren<RatingDialogueHandler>(true)) h->Type = type;
}

void RatingSystem::ResetDayBasedRatingTimeStart() {
  Prefs::SetString(keys::DayBasedRatingTimeStart, RatingNowText());
}

// Only the stored count changes; LaunchCount keeps the value read at launch.
void RatingSystem::ResetLaunchCount() { Prefs::SetInt(keys::LaunchedCount, 0); }

// Restarts the period as well as raising the threshold, so the full 6 hours run from this answer
// rather than from the old start.
void RatingSystem::StartDayBasedRatingRemindMeLatter() {
  ResetDayBasedRatingTimeStart();
  Prefs::SetInt(keys::DayBasedRatingRemindMeLatterStarted, 1);
}

// Leaves the period running: hours already gathered count towards the lower limit again at the
// next launch.
void RatingSystem::StopDayBasedRatingRemindMeLatter() {
  Prefs::SetInt(keys::DayBasedRatingRemindMeLatterStarted, 0);
}

void RatingSystem::StopDayBasedRatingRemindMeLatterAndReset() {
  ResetDayBasedRatingTimeStart();
  Prefs::SetInt(keys::DayBasedRatingRemindMeLatterStarted, 0);
}

void RatingSystem::StartLaunchCountRemindMeLatter() {
  ResetLaunchCount();
  Prefs::SetInt(keys::LaunchCountRemindMeLatterStarted, 1);
}

void RatingSystem::StopLaunchCountRemindMeLatter() {
  Prefs::SetInt(keys::LaunchCountRemindMeLatterStarted, 0);
}

// Back to the lower limit with nothing counted, so six more launches are needed by default.
void RatingSystem::StopLaunchCountRemindMeLatterAndReset() {
  ResetLaunchCount();
  Prefs::SetInt(keys::LaunchCountRemindMeLatterStarted, 0);
}

void RatingSystem::ResetEventWithEventName(const std::string& eventName) {
  Prefs::SetInt(eventName, 0);
}

const engine::Operations* RatingSystem::GetOperations() const {
  using R = RatingSystem;
  static const engine::OpTable<R> ops{
      {"EventDidOccur", &R::EventDidOccur},
      {"ShowRatingUnconditionaly", &R::ShowRatingUnconditionaly},
      {"ResetDayBasedRatingTimeStart", &R::ResetDayBasedRatingTimeStart},
      {"ResetLaunchCount", &R::ResetLaunchCount},
      {"StartDayBasedRatingRemindMeLatter", &R::StartDayBasedRatingRemindMeLatter},
      {"StopDayBasedRatingRemindMeLatter", &R::StopDayBasedRatingRemindMeLatter},
      {"StopDayBasedRatingRemindMeLatterAndReset", &R::StopDayBasedRatingRemindMeLatterAndReset},
      {"StartLaunchCountRemindMeLatter", &R::StartLaunchCountRemindMeLatter},
      {"StopLaunchCountRemindMeLatter", &R::StopLaunchCountRemindMeLatter},
      {"StopLaunchCountRemindMeLatterAndReset", &R::StopLaunchCountRemindMeLatterAndReset},
      {"ResetEventWithEventName", &R::ResetEventWithEventName}};
  return &ops;
}
