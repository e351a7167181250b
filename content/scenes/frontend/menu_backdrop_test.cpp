#include <gtest/gtest.h>

#include "content/scenes/frontend/menu_backdrop.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"

namespace {

// A windowed start builds its first scene before the window opens (and so
// before any GL renderer): the menu must still get its yard, or the menu
// of a "--scene MainMenu" start is plain blocks until the next load.
TEST(MenuBackdrop, TheYardIsBuiltForAWindowAboutToOpenAndLeftOutHeadless) {
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless);
    engine::TestWorld w;
    w.engine.SetHeadless(headless);
    BuildMenuBackdrop(w.engine);
    EXPECT_EQ(w.engine.FindByName("Depot") != nullptr, !headless);
    EXPECT_EQ(w.engine.FindByName("Sky") != nullptr, !headless);
    engine::SceneObject* cam = w.engine.FindByName("MenuCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->Get<engine::Camera>()->stillScene);
  }
}

}  // namespace
