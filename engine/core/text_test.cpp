/*
 * Checks the common text form, strict integer parsing and the per-frame input state. The input
 * test feeds events and then calls BeginFrame, which makes them visible for that frame.
 */
#include "engine/core/text.h"

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/log.h"

namespace {

TEST(TextForm, OneFormForEveryValue) {
  EXPECT_EQ(engine::ToText(true), "True");
  EXPECT_EQ(engine::ToText(false), "False");
  EXPECT_EQ(engine::ToText(0.5f), "0.5");
  EXPECT_EQ(engine::ToText(1200.0f), "1200");
  EXPECT_EQ(engine::ToText(0.375f), "0.375");
  // Negative zero loses its sign.
  EXPECT_EQ(engine::ToText(-0.0f), "0");
  EXPECT_EQ(engine::ToText(0.0001f), "0.0001");
  // Exponent -7 lies below the plain range, which ends at -5, and is padded to two digits.
  EXPECT_EQ(engine::ToText(1e-7f), "1E-07");
  EXPECT_EQ(engine::ToText(42), "42");
  EXPECT_EQ(engine::ToText(int64_t{-9000000000}), "-9000000000");
  EXPECT_EQ(engine::ToText(engine::LogLevel::Warning), "Warning");
  EXPECT_EQ(engine::ToText(engine::Key::Back), "Back");
}

TEST(TextForm, IntegerParsingIsStrict) {
  int v = 0;
  EXPECT_TRUE(engine::ParseInt("2037", v));
  EXPECT_EQ(v, 2037);
  EXPECT_TRUE(engine::ParseInt("-5", v));
  // In turn: no digits, trailing text, a fraction, a leading space, and a value too large for 32
  // bits.
  for (const char* bad : {"", "12a", "1.5", " 3", "99999999999"}) EXPECT_FALSE(engine::ParseInt(bad, v)) << bad;
}

TEST(InputState, DownAndUpLastOneFrameEvenWithinOneFrame) {
  // Input state is static, so it is cleared here and again at the end.
  engine::Input::Reset();
  engine::Input::FeedKey(engine::Key::Back, true);
  engine::Input::FeedKey(engine::Key::Back, false);
  engine::Input::BeginFrame();
  // Press and release both came before this frame, so both edges show while the key is no longer
  // held.
  EXPECT_TRUE(engine::Input::KeyDown(engine::Key::Back));
  EXPECT_TRUE(engine::Input::KeyUp(engine::Key::Back));
  EXPECT_FALSE(engine::Input::KeyHeld(engine::Key::Back));
  engine::Input::BeginFrame();
  EXPECT_FALSE(engine::Input::KeyDown(engine::Key::Back));
  engine::Input::FeedButton("ResetObject", true);
  engine::Input::BeginFrame();
  EXPECT_TRUE(engine::Input::ButtonDown("ResetObject"));
  engine::Input::BeginFrame();
  // Held lasts until a release is fed, while the down edge is gone after one frame.
  EXPECT_TRUE(engine::Input::ButtonHeld("ResetObject"));
  EXPECT_FALSE(engine::Input::ButtonDown("ResetObject"));
  // The parser takes Escape as another name for Back, although Back prints as its own name.
  EXPECT_EQ(engine::ParseKey("Escape"), engine::Key::Back);
  EXPECT_EQ(engine::ParseKey("7"), engine::Key::Num7);
  EXPECT_FALSE(engine::ParseKey("hyper").has_value());
  engine::Input::Reset();
}

}  // namespace
