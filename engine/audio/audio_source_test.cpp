/*
 * Checks audio sources by reading values back from their OpenAL sources and by measuring what the
 * device mixed into a wave file. The fixture opens the device before each of its tests and closes
 * it afterwards, because device and listener volume are shared by the whole process. The last two
 * tests cover the null device and a driver that cannot open, and skip themselves once OpenAL has
 * been set up. Driver choices are environment variables, so they have to be set before the first
 * open.
 */
#include <gtest/gtest.h>

#include <AL/al.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/listener.h"
#include "engine/audio/sound.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/scene_object.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// OpenAL reads its driver choice once per process, so every test here asks
// for the wave writer (real mixing into a file we can read back); under
// ctest each test runs in its own process anyway.
fs::path WavePath() { return fs::temp_directory_path() / ("t3d_audio_" + std::to_string(getpid()) + ".wav"); }

void UseWaveWriter() {
  static bool done = false;
  if (done) return;
  done = true;
  // The process id in the name keeps test processes that run side by side from sharing files.
  const fs::path conf = fs::temp_directory_path() / ("t3d_alsoft_" + std::to_string(getpid()) + ".conf");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // OpenAL is pointed to it.
  std::ofstream(conf) << "[general]\nchannels = stereo\nsample-type = float32\nfrequency = 22050\n"
                      << "[wave]\nfile = " << WavePath().string() << "\n";
  // FreshProcess also looks at this variable to tell that the wave writer was set up here.
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the open, since a headless open with no driver chosen picks the null one,
    // which writes no file.
    UseWaveWriter();
    Listener::SetVolume(1);
    ASSERT_TRUE(AudioSystem::DeviceOpen(true)) << "the wave writer should always open";
  }
  void TearDown() override {
    Listener::SetVolume(1);
    // Runs as well after RecordRms has closed the device, when there is nothing left to release.
    AudioSystem::CloseDevice();
  }

  // Lets the device mix for a while, then closes it and returns the RMS of
  // what it wrote (in 16-bit units).
  double RecordRms(TestWorld& w, double seconds) {
    // The device mixes in real time, so the wait goes by the wall clock, while the frames keep the
    // sources updated.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      w.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The wave writer completes its file only when the device closes, so reading has to wait for
    // this.
    AudioSystem::CloseDevice();
    std::ifstream in(WavePath(), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int channels = 0, rate = 0;
    std::vector<int16_t> samples;
    std::string why;
    EXPECT_TRUE(DecodeWav(bytes, channels, rate, samples, why)) << why;
    if (samples.empty()) return 0;
    double sum = 0;
    // Summed as doubles because squares soon outgrow an int: two samples of 32767 already give
    // 2147352578. Samples of 300 and -400 yield the root of 250000 / 2, about 354.
    for (int16_t s : samples) sum += double(s) * s;
    return std::sqrt(sum / samples.size());
  }

  AudioSource& HumSource(TestWorld& w) {
    auto& s = w.engine.CreateObject("Heli").Add<AudioSource>();
    // The clip arrives after Add, so the source starts in the next frame's audio stage and has no
    // device source before that.
    s.clip = Sound::FromWav(SoundSynth::EngineHum(110, 0.5f), "hum");
    s.loop = true;
    return s;
  }
};

TEST_F(AudioTest, APlayingSourceIsHeardAndAMutedListenerSilencesIt) {
  {
    TestWorld w;
    HumSource(w);  // plays on start
    w.Frame();
    // The two limits lie far apart, above 1000 for heard and below 1 for silent, so the exact
    // level of the hum does not matter.
    EXPECT_GT(RecordRms(w, 0.3), 1000.0);
  }
  // RecordRms closed the device, so the second half needs it opened again.
  AudioSystem::DeviceOpen(true);
  {
    TestWorld w;
    Listener::SetVolume(0);  // the sound-off setting
    HumSource(w);
    w.Frame();
    EXPECT_LT(RecordRms(w, 0.3), 1.0);
  }
}

TEST_F(AudioTest, EachChannelHasItsOwnVolume) {
  TestWorld w;
  AudioSource& effects = HumSource(w);
  AudioSource& music = HumSource(w);
  music.channel = AudioChannel::Music;
  // This frame starts both sources; until then there is no source id to query.
  w.Frame();
  auto gain = [](AudioSource& s) {
    // No valid gain is negative, so a query that writes nothing cannot pass for a real value.
    ALfloat g = -1;
    alGetSourcef(s.SourceId(), AL_GAIN, &g);
    return g;
  };
  Listener::SetChannelVolume(AudioChannel::Music, 0.25f);
  Listener::SetChannelVolume(AudioChannel::Effects, 0.8f);
  w.Frame();
  // Both sources keep the default volume of 1, so each gain equals its channel's volume.
  EXPECT_FLOAT_EQ(gain(music), 0.25f);
  EXPECT_FLOAT_EQ(gain(effects), 0.8f);
  Listener::SetChannelVolume(AudioChannel::Music, 0);
  Listener::SetChannelVolume(AudioChannel::Effects, 0);
  // Leaves the music source as the only one playing.
  effects.Stop();
  w.Frame();
  EXPECT_LT(RecordRms(w, 0.3), 1.0) << "a channel at 0 is silent";
  // The fixture resets only the listener volume, so the channels are put back here for later
  // tests.
  Listener::SetChannelVolume(AudioChannel::Music, 1);
  Listener::SetChannelVolume(AudioChannel::Effects, 1);
}

TEST_F(AudioTest, PitchAndVolumeReachTheDeviceSource) {
  TestWorld w;
  AudioSource& s = HumSource(w);
  w.Frame();
  // Asserted, as the queries below mean nothing without a playing device source.
  ASSERT_TRUE(s.IsPlaying());
  ASSERT_NE(s.SourceId(), 0u);
  auto pitchOnDevice = [&] {
    ALfloat p = -1;
    alGetSourcef(s.SourceId(), AL_PITCH, &p);
    return p;
  };
  // No frame runs before the check, because SetPitch syncs by itself.
  s.SetPitch(0.375f);
  EXPECT_FLOAT_EQ(pitchOnDevice(), 0.375f);
  s.pitch = 1.2f;  // a plain field write lands with the next frame
  w.Frame();
  EXPECT_FLOAT_EQ(pitchOnDevice(), 1.2f);
  s.SetPitch(-3);  // the engine sound at negative power: held at 0, not an error
  EXPECT_FLOAT_EQ(pitchOnDevice(), 0.0f);
  // OpenAL keeps an error until it is read, so a value rejected by an earlier call would show here
  // too.
  EXPECT_EQ(alGetError(), AL_NO_ERROR);

  // Muting sends a gain of 0 and leaves the volume field alone. As a plain field write it needs a
  // frame to take effect.
  s.mute = true;
  w.Frame();
  ALfloat gain = -1;
  alGetSourcef(s.SourceId(), AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.0f);
}

TEST_F(AudioTest, PlayOnStartPlaysOnEveryActivationAndDeactivationStops) {
  TestWorld w;
  AudioSource& s = HumSource(w);
  w.Frame();
  EXPECT_TRUE(s.IsPlaying());
  // No frame runs between these switches and their checks: disabling stops the source at once, and
  // enabling plays at once now that the clip is set.
  s.Object().SetActive(false);
  EXPECT_FALSE(s.IsPlaying());
  s.Object().SetActive(true);
  EXPECT_TRUE(s.IsPlaying());

  // The click-sound set-up: not at start, not looping, played on demand.
  auto& click = w.engine.CreateObject("GameSounds").Add<AudioSource>();
  click.playOnStart = false;
  click.loop = false;
  click.clip = Sound::FromWav(SoundSynth::Click(), "click");
  w.Frame();
  EXPECT_FALSE(click.IsPlaying());
  // Goes through the operations table by name, and the result of 1 means that one receiver took
  // it.
  EXPECT_EQ(w.engine.Send(&click.Object(), "Play"), 1);
  EXPECT_TRUE(click.IsPlaying());
  ASSERT_TRUE(w.RunUntil([&] {
    // The click plays in real time, so each check sleeps a little to let it finish while frames
    // run.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !click.IsPlaying();
  }, 5.0)) << "a 40 ms click ends by itself";
}

TEST_F(AudioTest, SpatialSourcesFadeLinearlyBetweenMinAndMaxDistance) {
  TestWorld w;
  SceneObject& cam = w.engine.CreateObject("Camera");
  cam.Add<Listener>();
  AudioSource& s = HumSource(w);
  s.spatial = true;
  s.minDistance = 10;
  s.maxDistance = 110;
  // With the listener at the origin, a distance of 60 would play at 1 - (60 - 10) / (110 - 10) =
  // 0.5. The test reads the settings behind that figure, not the loudness.
  s.Object().GetTransform().SetPosition({0, 0, 60});
  w.Frame();
  ALfloat pos[3], lis[3];
  alGetSource3f(s.SourceId(), AL_POSITION, &pos[0], &pos[1], &pos[2]);
  EXPECT_FLOAT_EQ(pos[2], -60.0f) << "left-handed Z forward becomes the device's -Z";
  ALfloat ref = 0, max = 0, roll = 0;
  alGetSourcef(s.SourceId(), AL_REFERENCE_DISTANCE, &ref);
  alGetSourcef(s.SourceId(), AL_MAX_DISTANCE, &max);
  alGetSourcef(s.SourceId(), AL_ROLLOFF_FACTOR, &roll);
  EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE_CLAMPED);
  EXPECT_FLOAT_EQ(ref, 10);
  EXPECT_FLOAT_EQ(max, 110);
  EXPECT_FLOAT_EQ(roll, 1);

  // The listener follows its object.
  cam.GetTransform().SetPosition({5, 2, 3});
  w.Frame();
  alGetListener3f(AL_POSITION, &lis[0], &lis[1], &lis[2]);
  EXPECT_FLOAT_EQ(lis[0], 5);
  // The listener's Z is mirrored just like a source's; flipping only one of them would put sounds
  // in the wrong place.
  EXPECT_FLOAT_EQ(lis[2], -3);
}

TEST_F(AudioTest, AMissingClipStaysSilentWithoutFailing) {
  TestWorld w;
  auto& s = w.engine.CreateObject("Horn").Add<AudioSource>();
  s.clip = Sound::Load("sounds/does_not_exist");
  EXPECT_TRUE(w.log.Contains("Sound \"sounds/does_not_exist\" not found"));
  w.Frame();
  // Play returns before anything starts, so the source is still not playing a frame later.
  s.Play();
  w.Frame();
  EXPECT_FALSE(s.IsPlaying());
  // The failed load is reported once; playing and running frames add no further lines.
  EXPECT_EQ(w.log.Count("not found"), 1);
}

// These two need OpenAL untouched in their process (as under ctest).
bool FreshProcess() {
  // The generation starts at 1 and rises with each close, so a device that was opened and closed
  // earlier is noticed too.
  return !AudioSystem::HasDevice() && AudioSystem::Generation() == 1 && !std::getenv("ALSOFT_CONF");
}

TEST(AudioDevice, HeadlessRunsUseTheNullDevice) {
  if (!FreshProcess()) GTEST_SKIP() << "OpenAL was already set up in this process";
  // The null driver is chosen only when the variable is unset, so an inherited value has to go
  // first.
  unsetenv("ALSOFT_DRIVERS");
  ASSERT_TRUE(AudioSystem::DeviceOpen(true));
  EXPECT_STREQ(std::getenv("ALSOFT_DRIVERS"), "null");
  AudioSystem::CloseDevice();
}

TEST(AudioDevice, WithoutADeviceItRunsSilentAndSoundsStillEndOnTime) {
  if (!FreshProcess()) GTEST_SKIP() << "OpenAL was already set up in this process";
  // An unknown driver name makes the open fail. Having the variable set also takes EnsureSource
  // past its early return for headless runs, so the open is really tried.
  setenv("ALSOFT_DRIVERS", "t3d_no_such_driver", 1);
  TestWorld w;
  auto& s = w.engine.CreateObject("Click").Add<AudioSource>();
  s.playOnStart = false;
  s.clip = Sound::FromWav(SoundSynth::Tone(440, 0.5f), "beep");
  s.Play();
  // The second Play meets the remembered failure and does not try the device again, which is why
  // one warning is expected. It also sets the remaining time back to the full length.
  s.Play();
  EXPECT_FALSE(AudioSystem::HasDevice());
  EXPECT_EQ(w.log.CountExact("Audio: no sound device could be opened; running silent"), 1);
  EXPECT_TRUE(s.IsPlaying());
  // After 0.3 of the 0.5 seconds the beep still counts as playing; the next 0.3 carry it past its
  // end.
  w.RunFor(0.3);
  EXPECT_TRUE(s.IsPlaying());
  w.RunFor(0.3);
  EXPECT_FALSE(s.IsPlaying());
  // Closing clears the remembered failure, so a later test can try to open a device again.
  AudioSystem::CloseDevice();
}

}  // namespace
}  // namespace engine
