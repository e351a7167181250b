// Listener: where the sound is heard from, and the global volume.
//
// Put a Listener on the active camera's object (the first active, enabled
// one is used). Without one, the audio system asks the follow hook (the
// renderer sets it to return the active camera's object), else it hears
// from the world origin.
//
// Listener::SetVolume(0) silences every source at once (the sound-off
// setting); 1 is full volume. Each source also belongs to a channel (effects
// or music) with a volume of its own, so the two can be balanced without
// touching every source. Both hold across scenes and engines.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace engine {

class SceneObject;

enum class AudioChannel { Effects, Music };

class Listener : public Component {
 public:
  static void SetVolume(float v);  // clamped to 0..1
  static float Volume();
  static void SetChannelVolume(AudioChannel channel, float v);  // clamped to 0..1
  static float ChannelVolume(AudioChannel channel);

  using FollowHook = std::function<SceneObject*()>;
  static void SetFollowHook(FollowHook hook);
  static SceneObject* FollowTarget();  // what the hook returns, or null

  void OnCreated() override;
};

}  // namespace engine
