/*
 * Applies the player's answer to the rating dialog. The buttons reach their methods by name
 * through the operation table; each answer closes the dialog through DoneRating and changes the
 * reminder flags that Type selects, by way of RatingSystem. Type must be set before an answer
 * comes in, which RatingSystem does right after spawning the dialog.
 */
#include "frontend/menu/rating_dialogue_handler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "flow/progress/pref_keys.h"

void RatingDialogueHandler::OnFirstFrame() { engine::Time::scale = kRatingDialogueTimeScale; }

// Also runs after an answer, where setting the scale to 1 a second time changes nothing.
void RatingDialogueHandler::OnDestroyed() {
  engine::Log::Info("Script was destroyed");
  engine::Time::scale = 1.0f;
}

void RatingDialogueHandler::DoneRating() {
  engine::Time::scale = 1.0f;
  GetEngine().Remove(&Object());
}

// EventBaseds and None match neither test, so those dialogs leave both reminder flags as they
// were.
void RatingDialogueHandler::StopRemindersOfType() {
  RatingSystem& rating = RatingSystem::Instance();
  if (Type == RatingDialogueType::DayBased) rating.StopDayBasedRatingRemindMeLatter();
  if (Type == RatingDialogueType::LaunchCountBased) rating.StopLaunchCountRemindMeLatter();
}

void RatingDialogueHandler::RateButtonPressed() {
  DoneRating();
  StopRemindersOfType();
  // No store page is opened on this platform; the answer is what counts.
  engine::Prefs::SetInt(keys::RatingSystemDisabled, 1);
}

void RatingDialogueHandler::NotNowButtonPressed() {
  DoneRating();
  StopRemindersOfType();
}

void RatingDialogueHandler::RemindMeLatterButtonPressed() {
  RatingSystem& rating = RatingSystem::Instance();
  switch (Type) {
    case RatingDialogueType::LaunchCountBased:
      rating.StartLaunchCountRemindMeLatter();
      break;
    case RatingDialogueType::DayBased:
      rating.StartDayBasedRatingRemindMeLatter();
      break;
    // An event belongs to neither trigger, so putting it off restarts both the launch count and
    // the period and raises both thresholds.
    case RatingDialogueType::EventBaseds:
      rating.StartLaunchCountRemindMeLatter();
      rating.StartDayBasedRatingRemindMeLatter();
      break;
    case RatingDialogueType::None:
      break;
  }
  DoneRating();
}

const engine::Operations* RatingDialogueHandler::GetOperations() const {
  using H = RatingDialogueHandler;
  static const engine::OpTable<H> ops{{"RateButtonPressed", &H::RateButtonPressed},
                                      {"NotNowButtonPressed", &H::NotNowButtonPressed},
                                      {"RemindMeLatterButtonPressed", &H::RemindMeLatterButtonPressed},
                                      {"DoneRating", &H::DoneRating}};
  return &ops;
}
