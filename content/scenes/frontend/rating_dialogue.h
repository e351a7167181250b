// The rate-the-game dialog that the rating scheduler creates when a prompt
// is due. On this platform rating opens no store page; the dialog says so.
#pragma once

#include "engine/core/engine.h"

inline constexpr const char* kRatingDialogueName = "RatingDialogue";

engine::Template RatingDialogueTemplate();
