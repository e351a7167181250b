// The gameplay scene's sounds reached through the player's own controls:
// the on-screen horn, the buttons' clicks and the level-complete sting.
#include <gtest/gtest.h>

#include "content/players/level_session.h"
#include "content/players/road_pilot.h"
#include "content/levels/level_data.h"
#include "content/register.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_world.h"
#include "game/sound/scene_sounds.h"
#include "game/sound/vehicle_sounds.h"

namespace {

// Two sessions run in one world. The first tries the click and the horn and stops short of the
// end, so the sting count must still be 0; the second drives the level to completion and must
// raise it to 1.
TEST(GameplaySoundsScene, TheOnScreenHornTheClicksAndTheStingOfACompletedLevel) {
  engine::TestWorld w(autoplay::kFrameDelta);
  content::RegisterAll(w.engine);
  // The level at this index has to be a road level: the test needs a RoadVehicleSound on its
  // vehicle and later plays it with PlayRoadLevel.
  const content::LevelRecord& level = content::ShippedCatalogue().levels[13];
  autoplay::LevelSession s(w.engine, level);
  ASSERT_TRUE(s.Start());
  auto* sounds = w.engine.FindFirst<GameplaySounds>();
  ASSERT_NE(sounds, nullptr);
  ASSERT_TRUE(s.ClickWhenShown("ObjectiveOkButton", 10));
  EXPECT_GE(sounds->clicks, 1) << "the OK button clicks";
  engine::SceneObject* jeep = s.Object(level.vehicle);
  ASSERT_NE(jeep, nullptr);
  auto* horn = jeep->Get<RoadVehicleSound>();
  ASSERT_NE(horn, nullptr);
  ASSERT_TRUE(s.WaitUntil([&] { return s.Active("HornButton"); }, 5, "the horn button"));
  // The press goes through the button's virtual "Horn" input, so a few frames must pass before the
  // source is checked, and again after release.
  s.Pointer().Hold("HornButton");
  s.WaitFor(0.3f);
  EXPECT_TRUE(horn->hornSource->IsPlaying()) << "held on the screen, the horn sounds";
  s.Pointer().LetGo();
  s.WaitFor(0.3f);
  EXPECT_FALSE(horn->hornSource->IsPlaying());
  EXPECT_EQ(sounds->stings, 0);

  // The level played again from the start, to its end.
  autoplay::LevelSession again(w.engine, level);
  ASSERT_TRUE(again.Start());
  // Looked up again because the level has been started anew; the pointer from the first session
  // may belong to objects that are gone.
  sounds = w.engine.FindFirst<GameplaySounds>();
  autoplay::PlayRoadLevel(again);
  ASSERT_EQ(again.Outcome(), autoplay::Result::Completed) << again.Note();
  EXPECT_EQ(sounds->stings, 1);
  EXPECT_EQ(sounds->sting->clip, SoundOf(GameSound::LevelComplete));
}

}  // namespace
