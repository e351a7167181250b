// The first-timer's eyes: what ScreenReader reads must be what the screen
// shows, the HUD's rounded texts and the arrows included.
#include <gtest/gtest.h>

#include <cmath>

#include "content/levels/level_data.h"
#include "content/players/level_session.h"
#include "content/players/screen_view.h"
#include "content/register.h"
#include "content/scenes/gameplay/gameplay_hud.h"
#include "engine/core/engine.h"
#include "engine/testing/test_world.h"

namespace {

TEST(ScreenView, ReadsTheHudTheArrowAndTheControlsAsShown) {
  engine::TestWorld w(autoplay::kFrameDelta);
  content::RegisterAll(w.engine);
  // Level 16: the jeep on Lake Avenue, heading west, its bay straight ahead.
  const content::LevelRecord& L = content::ShippedCatalogue().levels[16];
  autoplay::LevelSession s(w.engine, L);
  ASSERT_TRUE(s.Start());
  autoplay::ScreenReader eyes(w.engine);
  w.Frames(3);
  autoplay::ScreenView v = eyes.Read();
  EXPECT_TRUE(v.Shows("ObjectiveOkButton"));
  EXPECT_NE(v.objective.find("park"), std::string::npos) << v.objective;

  ASSERT_TRUE(s.ClickWhenShown("ObjectiveOkButton", 10));
  s.Pointer().Hold("Accelerator", false, autoplay::kPedalFinger);
  s.WaitFor(2.0f);
  v = eyes.Read();
  auto* hud = w.engine.FindFirst<content::GameplayHud>();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(v.playing);
  EXPECT_FALSE(v.helicopter);
  EXPECT_TRUE(v.Shows("Accelerator"));
  ASSERT_TRUE(v.targetMetres && v.speedKmh && v.arrowDegrees);
  EXPECT_EQ(*v.targetMetres, std::round(hud->TargetMetres())) << "the distance as the text rounds it";
  EXPECT_GT(*v.speedKmh, 10.0f);
  EXPECT_FALSE(v.rollingBack);
  EXPECT_LT(std::fabs(*v.arrowDegrees), 5.0f) << "the bay lies straight ahead";
  const auto t = v.Target();
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->y, *v.targetMetres, 1.0f);
  EXPECT_FALSE(v.heightMetres) << "no altimeter on the road";
  // The minimap shows Lake Avenue under the jeep, running ahead.
  bool under = false;
  for (const auto& street : v.streets) {
    const engine::Vec2 d = glm::normalize(street.to - street.from);
    const float across = std::fabs(street.from.x * d.y - street.from.y * d.x);
    under |= across < 6.0f && std::fabs(d.y) > 0.99f;
  }
  EXPECT_TRUE(under);
}

}  // namespace
