// What a person playing sees on the screen, read the way they read it: the
// HUD's texts (target distance, speed, height and climb), the way the 3D
// arrow and the minimap's arrow point, which controls and dialogs show, the
// parking ring, and the streets the minimap draws around the vehicle. No
// positions of targets, no routes: a driver built on this knows what a
// first-time player knows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class Engine;
}
namespace content {
class GameplayHud;
}

namespace autoplay {

// A street as the minimap draws it, in the vehicle's own frame of view:
// right is +x, ahead is +y (the map is heading-up), metres.
struct SeenStreet {
  engine::Vec2 from{0}, to{0};
  float width = 12;
};

struct ScreenView {
  bool playing = false;            // the level's controls are on screen
  bool helicopter = false;         // the helicopter's buttons show
  std::optional<float> targetMetres;  // "目标 Target 123 m"
  std::optional<float> speedKmh;      // road vehicles' speedometer
  bool rollingBack = false;           // the view moves backwards (the speedometer has no sign)
  std::optional<float> heightMetres;  // helicopters: "高度 Height 12 m"
  std::optional<float> climb;         // m/s, + up
  // Where the arrows point, in degrees off the nose (+ right); none when no
  // arrow shows (the target is reached or there is none).
  std::optional<float> arrowDegrees;
  bool ringShown = false;          // the dwell ring of a zone fills
  bool wheelShown = false;         // the on-screen steering wheel instead of buttons
  std::vector<const char*> buttons;  // names of the gameplay buttons that show
  std::vector<SeenStreet> streets;   // what the minimap shows around the vehicle
  std::string objective;           // the objective dialog's text while it shows

  bool Shows(const std::string& button) const;
  // The target in the vehicle's frame (right, ahead), from the distance and the arrow.
  std::optional<engine::Vec2> Target() const;
};

// Reads the screen of the running gameplay scene, every frame: what it
// looks at is found once and kept.
class ScreenReader {
 public:
  explicit ScreenReader(engine::Engine& engine) : engine_(engine) {}
  ScreenView Read();

 private:
  engine::SceneObject* Find(const char* name);
  engine::Engine& engine_;
  std::map<std::string, engine::Ref<engine::SceneObject>> found_;
  engine::Ref<content::GameplayHud> hud_;
};

// Metres the minimap shows from its centre to its edge.
inline constexpr float kMinimapReach = 90.0f;

}  // namespace autoplay
