// QARNGameplaySettings: the gameplay configuration record, an embedded
// resource named "GameplaySettings" (JSON, member names = field names).
//
//   std::string menu = QARNGameplaySettings::getMAIN_MENU_NAME();
//
// The first request loads the resource. A missing resource, or one that is
// not such a record, is not an error: a record with the defaults below is
// used for the rest of the run. A member of the wrong type keeps its
// default and is named in a warning.
#pragma once

#include <string>
#include <string_view>

enum class SelectionScreenButtonsType {
  SimpleButtons = 0,
  ScrollableButtons = 1,
  ExtraOption1 = 2,
  ExtraOption2 = 3,
  ExtraOption3 = 4,
  CustomIndex = 5,
};
std::string_view EnumName(SelectionScreenButtonsType t);

// The publishing brand a build is uploaded under; nothing in the game reads it.
enum class ApplicationUploadBrand {
  Brand01,
  Brand02,
  Brand03,
  Brand04,
  Brand05,
  Brand06,
  Brand07,
  Brand08,
  Brand09,
  Brand10,
  Brand11,
  Brand12,
  Brand13,
  Brand14,
  Brand15,
  Brand16,
  Brand17,
  Brand18,
  Brand19,
  Brand20,
  Brand21,
};
inline constexpr int kApplicationUploadBrandCount = 21;
std::string_view EnumName(ApplicationUploadBrand b);

inline constexpr const char* kGameplaySettingsResource = "GameplaySettings";

class QARNGameplaySettings {
 public:
  int TotalLevels = 10;
  SelectionScreenButtonsType ButtonsTypeInLevelSelection =
      SelectionScreenButtonsType::SimpleButtons;
  int ButtonsTypeInLevelSelectionIndex = 0;
  ApplicationUploadBrand APPLICATION_UPLOAD_BRAND_ANDROID = ApplicationUploadBrand::Brand01;
  std::string MAIN_MENU_NAME = "MainMenu";

  // The record of this run (loaded on first use).
  static const QARNGameplaySettings& Get();
  // Forgets the loaded record, so the next request reads the resource again.
  static void Reload();

  static std::string getMAIN_MENU_NAME() { return Get().MAIN_MENU_NAME; }
  static int getButtonsTypeInLevelSelectionIndex() {
    return Get().ButtonsTypeInLevelSelectionIndex;
  }
  static int getTotalNoOfLevels() { return Get().TotalLevels; }
};
