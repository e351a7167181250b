/*
 * Follows one music object through real scene loads: it starts in the menu, obeys the stored
 * volume and mute settings, carries on into the level selection, is gone in the game and is there
 * again on return. The steps share one world and one set of preferences, so each builds on the
 * state left by the one before.
 */
#include <gtest/gtest.h>

#include "content/register.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/listener.h"
#include "engine/audio/sound.h"
#include "engine/core/scene_object.h"
#include "engine/platform/prefs.h"
#include "engine/testing/test_world.h"
#include "frontend/menu/menu_music.h"
#include "flow/progress/pref_keys.h"

namespace {

TEST(MenuMusic, PlaysOnAcrossTheMenusStopsForTheGameAndFollowsTheSettings) {
  engine::TestWorld w;
  content::RegisterAll(w.engine);
  engine::Prefs::SetInt(keys::NewUser, 1);
  ASSERT_TRUE(w.engine.LoadSceneNow("MainMenu"));
  w.Frames(3);
  MenuMusic* music = w.engine.FindFirst<MenuMusic>();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->source);
  EXPECT_TRUE(music->source->IsPlaying());
  EXPECT_TRUE(music->source->loop);
  EXPECT_EQ(music->source->channel, engine::AudioChannel::Music);
  EXPECT_GT(music->source->clip->Seconds(), 10.0);

  // The settings screen writes the keys; the music follows at once.
  engine::Prefs::SetInt(keys::MusicVolume, 30);
  w.Frame();
  // The stored setting is a percentage: 30 becomes a channel volume of 0.3.
  EXPECT_FLOAT_EQ(engine::Listener::ChannelVolume(engine::AudioChannel::Music), 0.3f);
  engine::Prefs::SetInt(keys::SoundOFF, 1);
  w.Frame();
  EXPECT_FLOAT_EQ(engine::Listener::Volume(), 0.0f);
  engine::Prefs::SetInt(keys::SoundOFF, 0);
  engine::Prefs::Delete(keys::MusicVolume);
  w.Frame();
  EXPECT_FLOAT_EQ(engine::Listener::Volume(), 1.0f);

  // The level selection keeps the same music playing.
  ASSERT_TRUE(w.engine.LoadSceneNow("LevelSelection"));
  w.Frames(2);
  // Comparing pointers shows that the very same object went on playing; the count below shows that
  // the second scene added no other.
  EXPECT_EQ(w.engine.FindFirst<MenuMusic>(), music);
  EXPECT_EQ(w.engine.FindAll<MenuMusic>().size(), 1u);
  EXPECT_TRUE(music->source->IsPlaying());

  // The game has its own sounds.
  ASSERT_TRUE(w.engine.LoadSceneNow("Gameplay"));
  w.Frames(2);
  EXPECT_EQ(w.engine.FindFirst<MenuMusic>(), nullptr);
  ASSERT_TRUE(w.engine.LoadSceneNow("MainMenu"));
  w.Frames(2);
  // Looked up again, because the old pointer refers to an object that is gone since the game
  // scene.
  ASSERT_NE(w.engine.FindFirst<MenuMusic>(), nullptr);
  EXPECT_TRUE(w.engine.FindFirst<MenuMusic>()->source->IsPlaying());
}

}  // namespace
