// RatingDialogueHandler: the rate-the-game dialog's answers.
//
// While the dialog is up the world runs at time scale 0.1. Every way out
// (any answer, or the object being destroyed, for instance by a scene
// change) restores 1 and removes the dialog. Type tells which trigger
// opened it, so an answer clears the right reminder.
#pragma once

#include "engine/core/component.h"
#include "frontend/menu/rating_system.h"

inline constexpr float kRatingDialogueTimeScale = 0.1f;

class RatingDialogueHandler : public engine::Component {
 public:
  RatingDialogueType Type = RatingDialogueType::None;

  void OnFirstFrame() override;
  void OnDestroyed() override;

  void RateButtonPressed();
  void NotNowButtonPressed();
  void RemindMeLatterButtonPressed();
  void DoneRating();

  const engine::Operations* GetOperations() const override;

 private:
  void StopRemindersOfType();
};
