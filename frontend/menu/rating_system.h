// RatingSystem: decides when to ask the player to rate the game.
//
// Three triggers: hours since the rating period started, launches counted
// since the counter was last reset, and named events (a coin purchase
// raises "AnyCoinPurchase"). A remind-me-later answer raises the time and
// launch thresholds until it is cleared. Everything it remembers between
// runs is in the preference store.
//
//   RatingSystem::Instance().EventDidOccur("AnyCoinPurchase");
//
// One scheduler per run: the first to come alive survives every scene
// change; a later copy destroys its object. Dates are stored in the
// clock's local text form "yyyy-MM-dd HH:mm:ss"; a stored text that does
// not read back counts as the earliest date (so the hours come out huge).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"

enum class ConditionType { AND = 0, OR = 1 };
std::string_view EnumName(ConditionType t);

enum class RatingDialogueType { None = 0, DayBased = 1, LaunchCountBased = 2, EventBaseds = 3 };
std::string_view EnumName(RatingDialogueType t);

struct RateEvent {
  std::string RateEventName;  // also the preference key of its counter
  int RateEventLimit = 0;
};

class RatingSystem : public engine::Component {
 public:
  int OnLaunchDayLimit = 4;
  int OnLaunchDayReminder = 6;
  int OnLaunchLaunchLimit = 6;
  int OnLaunchLaunchReminder = 12;
  ConditionType LaunchConditionType = ConditionType::OR;
  std::vector<RateEvent> RatingEvents;
  float HoursSinceLastLaunch = 0;
  float HoursSinceDayBasedRatingStarted = 0;
  int LaunchCount = 0;
  // Builds the rating dialog (a root carrying a RatingDialogueHandler).
  engine::Template RatingDialogueTemplate;
  engine::Ref<engine::SceneObject> RatingDialogueInstance;

  static RatingSystem& Instance();
  // The scheduler of this run, if one came alive (no search, no creation).
  static RatingSystem* Known() { return instance.Get(); }

  void OnCreated() override;

  void EventDidOccur(const std::string& eventName);
  RatingDialogueType TestLaunchConditions();
  void ShowRatingUnconditionaly();
  void ResetDayBasedRatingTimeStart();
  void ResetLaunchCount();
  void StartDayBasedRatingRemindMeLatter();
  void StopDayBasedRatingRemindMeLatter();
  void StopDayBasedRatingRemindMeLatterAndReset();
  void StartLaunchCountRemindMeLatter();
  void StopLaunchCountRemindMeLatter();
  void StopLaunchCountRemindMeLatterAndReset();
  void ResetEventWithEventName(const std::string& eventName);

  const engine::Operations* GetOperations() const override;

 private:
  static inline engine::Ref<RatingSystem> instance;
  void TellDialogue(RatingDialogueType type);
};

// The date-time text form of the rating keys, and its reading: a text that
// does not parse is the earliest date.
std::string RatingNowText();
engine::DateTime RatingParseDate(const std::string& text);
