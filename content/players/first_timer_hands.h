// The first-timer's insides shared by its road and helicopter play: its
// thumbs (which let go late), its delayed view of the screen and its dice.
#pragma once

#include <deque>
#include <map>
#include <random>
#include <string>

#include "content/players/first_timer.h"
#include "content/players/level_session.h"
#include "content/players/screen_view.h"

namespace autoplay {

class FirstTimerHands {
 public:
  FirstTimerHands(LevelSession& s, const FirstTimerTraits& traits, unsigned seed);

  // Reads this frame's screen; Seen() is what the player has taken in by now.
  void Look();
  const ScreenView& Seen() const { return history_.front(); }
  const ScreenView& Now() const { return history_.back(); }

  // The button a thumb should hold from now ("" for none). A change away
  // from a held button waits for the late release.
  void Want(int finger, const std::string& button);
  const std::string& Held(int finger) const { return s_.Pointer().Held(finger); }
  // A tap on a dialog or a door button, at most every 40 frames.
  void Tap(const std::string& button);
  void LetGoAll() { s_.Pointer().LetGoAll(); }

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  double Now_s() const { return s_.GameSeconds(); }
  LevelSession& Session() { return s_; }
  const FirstTimerTraits& Traits() const { return traits_; }

 private:
  LevelSession& s_;
  FirstTimerTraits traits_;
  std::mt19937 rng_;
  ScreenReader reader_;
  std::deque<ScreenView> history_;
  std::map<int, double> releaseAt_;
  int lastTap_ = -1000;
};

// One frame of each kind of play.
class RoadFirstTimer {
 public:
  explicit RoadFirstTimer(FirstTimerHands& h) : h_(h) {}
  void Frame();

 private:
  void Drive(const ScreenView& v);
  FirstTimerHands& h_;
  // A turn into a cross street, once decided on: its line in the world
  // is not known, so it is kept in the frame of the view and re-found.
  int turnSide_ = 0;  // -1 left, +1 right, 0 none
  double turnSince_ = -1;
  float lastTarget_ = -1;
  double slowUntil_ = -1;  // after the arrow moved on to a new target: look for the zone
};

class HeliFirstTimer {
 public:
  explicit HeliFirstTimer(FirstTimerHands& h) : h_(h) {}
  void Frame();

 private:
  enum class Phase { Climb, Face, Cruise, Approach, Descend, Landed };
  FirstTimerHands& h_;
  Phase phase_ = Phase::Climb;
  float lastTarget_ = -1;
  double lastTargetAt_ = -1;
  float closing_ = 0;  // m/s the target distance shrinks
  double phaseSince_ = 0;
};

}  // namespace autoplay
