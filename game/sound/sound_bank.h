// The game's sounds, synthesised once on first use and shared by every
// source (no sound files ship with the game).
#pragma once

#include <memory>

namespace engine {
class Sound;
}

enum class GameSound {
  BusEngine, TruckEngine, JeepEngine,  // engine loops at idle pitch
  Horn, Brake,
  DoorOpen, DoorClose,
  Step, Splash, Bump, Crash,
  Click, LevelComplete, LevelFailed,
  CityAmbience,
  CargoRotor, PassengerRotor,
  AirHorn,  // the Store's air horn: lower, three tones
};

std::shared_ptr<engine::Sound> SoundOf(GameSound which);
