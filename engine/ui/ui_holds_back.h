// UiHoldsBack: marks a screen drawn over the game from outside it (the
// channel's interstitial or rewarded video) that keeps the device's back
// key while it is up, as an ad does on a phone: the UI system takes the key
// at the input stage, so no back handler of the game below acts on it (the
// exit question opened under the ad, replacing the pause panel).
#pragma once

#include "engine/core/component.h"

namespace engine {

class UiHoldsBack : public Component {};

}  // namespace engine
