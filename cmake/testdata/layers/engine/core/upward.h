// A fixture for the layer check: the engine core reaching up into the game.
#pragma once
#include "game/gameplay/game_play_controller.h"
