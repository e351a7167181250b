/*
 * Builds one settings record from JSON on the first request and keeps it until Reload. Get fetches
 * the resource and FromJson starts from a default record, overwriting a field only when its member
 * is present and acceptable. The EnumName overloads serve as the lookup table for enumerations
 * stored by name.
 */
#include "flow/sceneflow/qarn_gameplay_settings.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

std::string_view EnumName(SelectionScreenButtonsType t) {
  switch (t) {
    case SelectionScreenButtonsType::SimpleButtons:
      return "SimpleButtons";
    case SelectionScreenButtonsType::ScrollableButtons:
      return "ScrollableButtons";
    case SelectionScreenButtonsType::ExtraOption1:
      return "ExtraOption1";
    case SelectionScreenButtonsType::ExtraOption2:
      return "ExtraOption2";
    case SelectionScreenButtonsType::ExtraOption3:
      return "ExtraOption3";
    case SelectionScreenButtonsType::CustomIndex:
      return "CustomIndex";
  }
  // Reached by a value outside the enumeration, such as one cast from an integer.
  return "";
}

std::string_view EnumName(ApplicationUploadBrand b) {
  static const char* const names[kApplicationUploadBrandCount] = {
      "Brand01", "Brand02", "Brand03", "Brand04", "Brand05", "Brand06", "Brand07",
      "Brand08", "Brand09", "Brand10", "Brand11", "Brand12", "Brand13", "Brand14",
      "Brand15", "Brand16", "Brand17", "Brand18", "Brand19", "Brand20", "Brand21"};
  // Brand01 has value 0, so value 4 gives names[4], \"Brand05\"; the range check keeps other
  // values from indexing past the array.
  const int i = static_cast<int>(b);
  return (i >= 0 && i < kApplicationUploadBrandCount) ? names[i] : "";
}

namespace {

// Holds the single record. It is empty before the first Get and after Reload, and that emptiness
// is what makes Get load.
std::unique_ptr<QARNGameplaySettings>& Loaded() {
  static std::unique_ptr<QARNGameplaySettings> record;
  return record;
}

void WrongType(const char* member) {
  engine::Log::Warning(std::string(kGameplaySettingsResource) + ": member \"" + member +
                       "\" has the wrong type; its default is used");
}

// Writes out only on success, so the caller's default survives. An absent member is silent, while
// a value parsed as floating point, such as 24.0, draws the warning.
bool ReadInt(const nlohmann::json& j, const char* member, int& out) {
  auto it = j.find(member);
  if (it == j.end()) return false;
  if (!it->is_number_integer()) {
    WrongType(member);
    return false;
  }
  out = it->get<int>();
  return true;
}

// Enumerations are stored by value, or by member name.
template <class E>
void ReadEnum(const nlohmann::json& j, const char* member, int count, E& out) {
  // The search below tries values 0 to count - 1, so E must number its members from 0 without
  // gaps. An out-of-range number or an unknown name falls through to the warning at the end, with
  // out unchanged.
  auto it = j.find(member);
  if (it == j.end()) return;
  if (it->is_number_integer()) {
    const int v = it->get<int>();
    if (v >= 0 && v < count) {
      out = static_cast<E>(v);
      return;
    }
  } else if (it->is_string()) {
    const std::string name = it->get<std::string>();
    for (int v = 0; v < count; ++v)
      if (EnumName(static_cast<E>(v)) == name) {
        out = static_cast<E>(v);
        return;
      }
  }
  WrongType(member);
}

QARNGameplaySettings FromJson(const nlohmann::json& j) {
  QARNGameplaySettings s;
  ReadInt(j, "TotalLevels", s.TotalLevels);
  // The 6 is the number of SelectionScreenButtonsType members: 5 is accepted, 9 is refused.
  ReadEnum(j, "ButtonsTypeInLevelSelection", 6, s.ButtonsTypeInLevelSelection);
  ReadInt(j, "ButtonsTypeInLevelSelectionIndex", s.ButtonsTypeInLevelSelectionIndex);
  ReadEnum(j, "APPLICATION_UPLOAD_BRAND_ANDROID", kApplicationUploadBrandCount,
           s.APPLICATION_UPLOAD_BRAND_ANDROID);
  if (auto it = j.find("MAIN_MENU_NAME"); it != j.end()) {
    if (it->is_string())
      s.MAIN_MENU_NAME = it->get<std::string>();
    else
      WrongType("MAIN_MENU_NAME");
  }
  return s;
}

}  // namespace

const QARNGameplaySettings& QARNGameplaySettings::Get() {
  auto& record = Loaded();
  if (!record) {
    auto json = engine::Resources::LoadJson(kGameplaySettingsResource);
    // The default record is stored as well, so a missing resource is not looked up again until
    // Reload.
    record = std::make_unique<QARNGameplaySettings>(
        json && json->is_object() ? FromJson(*json) : QARNGameplaySettings{});
  }
  return *record;
}

void QARNGameplaySettings::Reload() {
  // Destroys the record, so a reference obtained earlier from Get must not be used after this.
  Loaded().reset();
}
