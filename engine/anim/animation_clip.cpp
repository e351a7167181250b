/*
 * Builds keyframed clips and samples them at a given time. Clips come either from chained calls in
 * code or from JSON, and both ways run through MakeTrack and AddEvent, so keys and events end up
 * in time order whatever order they were given in. The two Sample methods rely on that order: they
 * find the key at or before the time and blend towards the next. Load adds resource lookup and
 * error logging around FromJson, which itself only reports through its return value and error
 * text.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace engine {

std::string_view EnumName(ClipProperty p) {
  switch (p) {
    case ClipProperty::Position: return "Position";
    case ClipProperty::Rotation: return "Rotation";
    case ClipProperty::Scale: return "Scale";
  }
  return "Position";
}

namespace {

// Index of the last key at or before t (0 when t is before the first).
size_t KeyBefore(const std::vector<float>& times, float t) {
  auto it = std::upper_bound(times.begin(), times.end(), t);
  // With times {0, 1, 2} and t = 1, upper_bound points at the 2, giving index 1; t = -1 gives
  // index 0.
  return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin() - 1);
}

// Splits the keys into parallel arrays: times[i] belongs to vectors[i], or to rotations[i] for a
// rotation track, and the other value array stays empty. The sort is stable, so of two keys at the
// same time the later one given is the value sampled at that time, which makes a jump.
ClipTrack MakeTrack(const std::string& target, ClipProperty p,
                    std::vector<std::pair<float, Vec3>> keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ClipTrack t;
  t.target = target;
  t.property = p;
  for (auto& [time, v] : keys) {
    t.times.push_back(time);
    // Euler degrees become quaternions here, so a turn from 0 to 270 about one axis plays as 90
    // degrees backwards; a longer turn needs keys in between.
    if (p == ClipProperty::Rotation) t.rotations.push_back(FromEuler(v));
    else t.vectors.push_back(v);
  }
  return t;
}

}  // namespace

Vec3 ClipTrack::SampleVector(float t) const {
  if (vectors.empty()) return Vec3(0);
  size_t i = KeyBefore(times, t);
  // Outside the keys the end values hold: the first test catches the last key and beyond, the
  // second a time before the first key or exactly on one.
  if (i + 1 >= times.size() || t <= times[i]) return vectors[i];
  float span = times[i + 1] - times[i];
  // Keys at 1 and 3 sampled at 1.5 give f = 0.25.
  float f = span > 0 ? (t - times[i]) / span : 1.0f;
  return Lerp(vectors[i], vectors[i + 1], f);
}

Quat ClipTrack::SampleRotation(float t) const {
  if (rotations.empty()) return QuatIdentity();
  size_t i = KeyBefore(times, t);
  if (i + 1 >= times.size() || t <= times[i]) return rotations[i];
  float span = times[i + 1] - times[i];
  float f = span > 0 ? (t - times[i]) / span : 1.0f;
  return Slerp(rotations[i], rotations[i + 1], f);
}

ClipTrack& AnimationClip::AnimatePosition(const std::string& target,
                                          std::vector<std::pair<float, Vec3>> keys) {
  // The returned reference points into the tracks vector, so adding another track may invalidate
  // it.
  tracks.push_back(MakeTrack(target, ClipProperty::Position, std::move(keys)));
  return tracks.back();
}
ClipTrack& AnimationClip::AnimateRotation(const std::string& target,
                                          std::vector<std::pair<float, Vec3>> eulerKeys) {
  tracks.push_back(MakeTrack(target, ClipProperty::Rotation, std::move(eulerKeys)));
  return tracks.back();
}
ClipTrack& AnimationClip::AnimateScale(const std::string& target,
                                       std::vector<std::pair<float, Vec3>> keys) {
  tracks.push_back(MakeTrack(target, ClipProperty::Scale, std::move(keys)));
  return tracks.back();
}

AnimationClip& AnimationClip::AddEvent(float time, std::string op, OpArg arg) {
  ClipEvent e{time, std::move(op), std::move(arg)};
  // upper_bound places the new event behind those with an equal time, so ties keep the order in
  // which they were added.
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const ClipEvent& x) { return t < x.time; });
  events.insert(at, std::move(e));
  return *this;
}

float AnimationClip::Length() const {
  // A set length wins even over later keys: length 1 with a last key at 2 gives 1. With no length,
  // keys or events the result is 0.
  if (length > 0) return length;
  float l = 0;
  for (const auto& t : tracks)
    if (!t.times.empty()) l = std::max(l, t.times.back());
  for (const auto& e : events) l = std::max(l, e.time);
  return l;
}

namespace {

// On failure out may already hold the leading components, so its value counts only when true is
// returned.
bool ReadVec3(const nlohmann::json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

std::optional<ClipProperty> PropertyNamed(const std::string& s) {
  if (s == "position") return ClipProperty::Position;
  if (s == "rotation") return ClipProperty::Rotation;
  if (s == "scale") return ClipProperty::Scale;
  return std::nullopt;
}

OpArg ReadArg(const nlohmann::json& j) {
  if (j.is_boolean()) return j.get<bool>();
  // Integers are tested before numbers because is_number also accepts them: 3 becomes an int, 3.5
  // a float. Null, arrays and objects give an empty argument.
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  return {};
}

}  // namespace

// Stops at the first problem and drops the half-built clip, so a caller gets a complete clip or
// nullptr. The error text is written only on failure.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j,
                                                       std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
    if (error) *error = why;
    return nullptr;
  };
  if (!j.is_object()) return fail("a clip must be an object");
  auto clip = std::make_shared<AnimationClip>(j.value("name", std::string()));
  if (j.contains("length")) {
    if (!j["length"].is_number() || j["length"].get<float>() < 0)
      return fail("length must be a number >= 0");
    clip->length = j["length"].get<float>();
  }
  clip->loop = j.value("loop", false);
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) return fail("tracks must be an array");
    int ti = 0;
    for (const auto& tj : j["tracks"]) {
      std::string where = "track " + std::to_string(ti++) + ": ";
      if (!tj.is_object()) return fail(where + "must be an object");
      std::string prop = tj.value("property", std::string());
      auto p = PropertyNamed(prop);
      if (!p) return fail(where + "unknown property '" + prop + "'");
      // At least one key is required, so a track read from JSON has a value to sample at every
      // time.
      if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
        return fail(where + "needs keys");
      std::vector<std::pair<float, Vec3>> keys;
      for (const auto& k : tj["keys"]) {
        Vec3 v;
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ReadVec3(k[1], v))
          return fail(where + "a key is [time, [x, y, z]]");
        keys.emplace_back(k[0].get<float>(), v);
      }
      std::string target = tj.value("target", std::string());
      clip->tracks.push_back(MakeTrack(target, *p, std::move(keys)));
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) return fail("events must be an array");
    for (const auto& ej : j["events"]) {
      if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number() ||
          !ej.contains("op") || !ej["op"].is_string())
        return fail("an event needs a time and an op");
      // Goes through AddEvent, so events may be listed in any order.
      clip->AddEvent(ej["time"].get<float>(), ej["op"].get<std::string>(),
                     ej.contains("arg") ? ReadArg(ej["arg"]) : OpArg{});
    }
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& resourceName) {
  auto j = Resources::LoadJson(resourceName);
  if (!j) {
    // Only an absent resource is reported here; one that exists but yielded no JSON returns
    // nullptr without a line from this function.
    if (!Resources::Exists(resourceName))
      Log::Error("Animation clip resource '" + resourceName + "' not found");
    return nullptr;
  }
  std::string error;
  auto clip = FromJson(*j, &error);
  if (!clip) {
    Log::Error("Animation clip '" + resourceName + "': " + error);
    return nullptr;
  }
  if (clip->name.empty()) clip->name = resourceName;
  return clip;
}

}  // namespace engine
