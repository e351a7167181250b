// AnimationClip: keyframed local position / rotation / scale of named child
// transforms, plus events that call a named operation at a clip time.
//
//   auto clip = std::make_shared<AnimationClip>("DoorOpen");
//   clip->AnimateRotation("Hinge", {{0, {0, 0, 0}}, {1, {0, 90, 0}}});  // Euler degrees
//   clip->AddEvent(1.0f, "DoorOpened");
//
// JSON form (a resource or an entry of a graph's "clips"):
//   {"name": "DoorOpen", "loop": false, "length": 1.0,
//    "tracks": [{"target": "Hinge", "property": "rotation",
//                "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}],
//    "events": [{"time": 1.0, "op": "DoorOpened", "arg": 3}]}
// "target" is a path of child names below the animated object ("Frame/Hinge";
// empty: the object itself; a single name is also searched deeper).
// "property" is "position", "rotation" (Euler degrees) or "scale". Values
// between keys are interpolated linearly (rotations along the shortest arc).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/operations.h"

namespace engine {

enum class ClipProperty { Position, Rotation, Scale };
std::string_view EnumName(ClipProperty p);

struct ClipTrack {
  std::string target;
  ClipProperty property = ClipProperty::Position;
  std::vector<float> times;     // ascending
  std::vector<Vec3> vectors;    // position / scale keys
  std::vector<Quat> rotations;  // rotation keys
  Vec3 SampleVector(float t) const;
  Quat SampleRotation(float t) const;
};

struct ClipEvent {
  float time = 0;
  std::string op;
  OpArg arg;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string n) : name(std::move(n)) {}

  ClipTrack& AnimatePosition(const std::string& target, std::vector<std::pair<float, Vec3>> keys);
  ClipTrack& AnimateRotation(const std::string& target,
                             std::vector<std::pair<float, Vec3>> eulerKeys);
  ClipTrack& AnimateScale(const std::string& target, std::vector<std::pair<float, Vec3>> keys);
  AnimationClip& AddEvent(float time, std::string op, OpArg arg = {});

  // The set length, or the last key / event time when none is set.
  float Length() const;

  // Error text names what is wrong ("track 0: unknown property 'colour'").
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string* error);
  // From a resource; missing or malformed: nullptr and one error line.
  static std::shared_ptr<AnimationClip> Load(const std::string& resourceName);

  std::string name;
  float length = 0;  // 0: from the keys
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  // sorted by time once added
};

}  // namespace engine
