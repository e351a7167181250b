// Textures as the renderer uploads them: pixels a worker still paints are
// waited for, and the mipmap levels it makes itself are complete and true.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/render/virtual_display.h"
#include "engine/render/window.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

TEST(TextureUpload, PixelsStillBeingPaintedAreWaitedForAndShrunkPicturesShowTheirMean) {
  VirtualDisplay display;
  std::string why;
  ASSERT_TRUE(display.Start(why)) << why;
  TestWorld world;
  auto window = Window::Open({}, why);
  ASSERT_TRUE(window) << why;
  ASSERT_TRUE(window->AttachRenderer(world.engine, why)) << why;
  Engine& e = world.engine;
  SceneObject& camObj = e.CreateObject("TopDown");
  camObj.GetTransform().SetPosition({0, 20, 0});
  camObj.GetTransform().SetEulerAngles({90, 0, 0});
  auto& cam = camObj.Add<Camera>();
  cam.projection = Projection::Orthographic;
  cam.orthographicSize = 5;
  cam.clearColor = {0, 0, 1, 1};
  // A checkerboard of single black and white pixels, painted by a worker
  // that is slower than the frame: drawn a tenth of its size, it is grey
  // (its smaller levels), never the clear colour or black (no levels).
  auto checker = std::make_shared<Texture>();
  checker->width = checker->height = 64;
  checker->pixels.resize(64 * 64 * 4);
  checker->painting = std::async(std::launch::async, [t = checker.get()] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        for (int y = 0; y < 64; ++y)
                          for (int x = 0; x < 64; ++x) {
                            const uint8_t v = (x + y) % 2 ? 255 : 0;
                            uint8_t* p = &t->pixels[(size_t(y) * 64 + x) * 4];
                            p[0] = p[1] = p[2] = v;
                            p[3] = 255;
                          }
                      }).share();
  auto mat = Material::Textured(checker);
  mat->lit = false;
  SceneObject& board = e.CreateObject("Board");
  board.Add<MeshRenderer>(MakePlane(1, 1), mat);
  board.GetTransform().SetLocalScale({0.12f, 1, 0.12f});
  world.Frames(1);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(window->Renderer()->ReadPixels(px, w, h));
  auto s = cam.WorldToScreenPoint({0, 0, 0});
  ASSERT_TRUE(s);
  const uint8_t* p = &px[(size_t(int(s->y)) * w + int(s->x)) * 4];
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], 128, 24) << "channel " << c;
  window->Renderer()->ReleaseGl();
}

}  // namespace
}  // namespace engine
