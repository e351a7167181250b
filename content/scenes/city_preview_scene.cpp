// "CityPreview": the city alone, seen from a camera circling above it. Shows
// the map without any level logic (handy for looking at the art and for
// measuring the bake and the frame time of the full city).
#include <cmath>

#include "content/levels/level_data.h"
#include "content/scenes/city_builder.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace content {

namespace {
class Orbit : public engine::Component {
 public:
  float radius = 260, height = 140, speed = 6;  // degrees per second
  void OnFrame() override {
    float a = glm::radians(static_cast<float>(engine::Time::gameTime) * speed + 200.0f);
    engine::Vec3 p{std::sin(a) * radius, height, std::cos(a) * radius};
    GetTransform().SetPosition(p);
    GetTransform().LookAt({0, 0, 0});
  }
};
}  // namespace

void RegisterCityPreviewScene(engine::SceneRegistry& registry) {
  registry.Register("CityPreview", [](engine::Engine& e) {
    auto city = BuildCity(e, ShippedCity());
    auto& sun = e.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.Add<engine::Light>();
    auto& cam = e.CreateObject("Camera");
    cam.Add<engine::Camera>().farClip = 3000;
    cam.Add<Orbit>();
    engine::Log::Info("City preview: " + std::to_string(city.buildings) + " buildings");
  });
}

}  // namespace content
