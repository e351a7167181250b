// Scenery follows whether frames will be drawn, not when the renderer came:
// a windowed start builds its first scene before the window and its GL
// renderer exist, and must get the scene a later load gets.
#include <gtest/gtest.h>

#include <string>

#include "content/register.h"
#include "content/scenes/city_dressing.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/test_world.h"

namespace {

int Textured(engine::Engine& e) {
  int n = 0;
  for (auto* mr : e.FindAllIncludingInactive<engine::MeshRenderer>())
    if (mr->material && mr->material->texture) ++n;
  return n;
}

TEST(CityDressing, EveryScenesScenerySkyAndTexturesAreBuiltForAWindowAboutToOpenAndNoneHeadless) {
  for (const char* scene : {"Gameplay", "GameplayCourse", "MainMenu"})
    for (bool headless : {true, false}) {
      SCOPED_TRACE(std::string(scene) + (headless ? " headless" : " windowed"));
      engine::TestWorld w;
      content::RegisterAll(w.engine);
      w.engine.SetHeadless(headless);
      EXPECT_EQ(content::DrawsFrames(w.engine), !headless);
      ASSERT_TRUE(w.engine.LoadSceneNow(scene));
      EXPECT_EQ(w.engine.FindByNameIncludingInactive("Sky") != nullptr, !headless);
      if (headless) {
        EXPECT_EQ(Textured(w.engine), 0);
      } else {
        EXPECT_GT(Textured(w.engine), 10);
      }
      if (std::string(scene) != "MainMenu") {
        EXPECT_EQ(w.engine.FindByNameIncludingInactive("ShopSigns") != nullptr, !headless);
      }
    }
}

}  // namespace
