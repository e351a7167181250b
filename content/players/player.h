// A driver that plays a level through the player's own controls: the
// autoplay (which knows the route), the hazard runs (which drive into the
// lake or at the city's edge) and the first-timer (which sees only the
// screen). Each plays one started session to its end; the session says how
// it ended.
#pragma once

#include <memory>
#include <string>

namespace autoplay {

class LevelSession;

class Player {
 public:
  virtual ~Player() = default;
  virtual std::string Name() const = 0;
  // Plays s's level from its objective dialog until it ends or the driver
  // can do no more (the session then holds why).
  virtual void Play(LevelSession& s) = 0;
};

// The route-following driver of `--autoplay`.
std::unique_ptr<Player> MakeAutoplayPlayer();
// A first-time player; the seed draws its reaction, its steering and its
// hesitations, so a run can be played again.
std::unique_ptr<Player> MakeFirstTimer(unsigned seed);

}  // namespace autoplay
