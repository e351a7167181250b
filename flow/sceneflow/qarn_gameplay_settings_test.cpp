/*
 * Checks how the settings record is loaded, cached and defaulted, by installing JSON text as the
 * resource and reading it back through the public getters. The record outlives a test world, so
 * the fixture resets it both before and after each case.
 */
#include "flow/sceneflow/qarn_gameplay_settings.h"

#include <gtest/gtest.h>

#include "engine/platform/resources.h"
#include "engine/testing/test_world.h"

namespace {

// Each case installs its own resource (or none) and reads a fresh record.
struct Settings {
  // As a member, the world is built before the constructor body and destroyed after the destructor
  // body, so it exists during the resource calls in both.
  engine::TestWorld w;
  explicit Settings(const char* json) {
    // The previous text is removed first, so a null json leaves no added resource behind. Reload
    // comes last to make the next Get read the new state.
    engine::Resources::RemoveAdded(kGameplaySettingsResource);
    if (json) engine::Resources::AddText(kGameplaySettingsResource, "json", json);
    QARNGameplaySettings::Reload();
  }
  ~Settings() {
    engine::Resources::RemoveAdded(kGameplaySettingsResource);
    QARNGameplaySettings::Reload();
  }
};

}  // namespace

TEST(GameplaySettings, MissingOrForeignResourceGivesTheDefaults) {
  // Three ways to end up with defaults: no added resource, valid JSON that is an array instead of
  // an object, and text that does not parse.
  for (const char* json : {static_cast<const char*>(nullptr), "[1, 2, 3]", "{not json"}) {
    SCOPED_TRACE(json ? json : "(missing)");
    Settings s(json);
    const QARNGameplaySettings& r = QARNGameplaySettings::Get();
    EXPECT_EQ(r.TotalLevels, 10);
    EXPECT_EQ(r.ButtonsTypeInLevelSelection, SelectionScreenButtonsType::SimpleButtons);
    EXPECT_EQ(QARNGameplaySettings::getButtonsTypeInLevelSelectionIndex(), 0);
    EXPECT_EQ(r.APPLICATION_UPLOAD_BRAND_ANDROID, ApplicationUploadBrand::Brand01);
    EXPECT_EQ(QARNGameplaySettings::getMAIN_MENU_NAME(), "MainMenu");
  }
}

TEST(GameplaySettings, ReadsTheRecordOnceAndKeepsIt) {
  Settings s(R"({"TotalLevels": 24, "ButtonsTypeInLevelSelection": "ScrollableButtons",
                 "ButtonsTypeInLevelSelectionIndex": 2, "APPLICATION_UPLOAD_BRAND_ANDROID": 4,
                 "MAIN_MENU_NAME": "MainMenu2"})");
  EXPECT_EQ(QARNGameplaySettings::getTotalNoOfLevels(), 24);
  EXPECT_EQ(QARNGameplaySettings::Get().ButtonsTypeInLevelSelection,
            SelectionScreenButtonsType::ScrollableButtons);
  EXPECT_EQ(QARNGameplaySettings::getButtonsTypeInLevelSelectionIndex(), 2);
  // The JSON holds the number 4, and numbering starts at Brand01 = 0, so the result is Brand05.
  EXPECT_EQ(QARNGameplaySettings::Get().APPLICATION_UPLOAD_BRAND_ANDROID,
            ApplicationUploadBrand::Brand05);
  EXPECT_EQ(QARNGameplaySettings::getMAIN_MENU_NAME(), "MainMenu2");

  // Loaded on the first request only.
  engine::Resources::AddText(kGameplaySettingsResource, "json", R"({"MAIN_MENU_NAME": "Other"})");
  // No Reload followed the new text, so Get still returns the record built from the first one.
  EXPECT_EQ(QARNGameplaySettings::getMAIN_MENU_NAME(), "MainMenu2");
}

TEST(GameplaySettings, MemberOfTheWrongTypeKeepsItsDefaultWithAWarning) {
  Settings s(R"({"TotalLevels": "many", "MAIN_MENU_NAME": 7, "ButtonsTypeInLevelSelection": 9})");
  const QARNGameplaySettings& r = QARNGameplaySettings::Get();
  EXPECT_EQ(r.TotalLevels, 10);
  EXPECT_EQ(r.MAIN_MENU_NAME, "MainMenu");
  EXPECT_EQ(r.ButtonsTypeInLevelSelection, SelectionScreenButtonsType::SimpleButtons);
  // One warning for each member: text for a number, a number for text, and 9, which is an integer
  // but lies outside 0 to 5 and shares the same message.
  EXPECT_EQ(s.w.log.Count("has the wrong type"), 3);
}
