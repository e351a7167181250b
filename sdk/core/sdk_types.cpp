/*
 * Turns the SDK's enumeration values and small geometry records into text for logging. Each
 * enumeration lookup returns a view of a string literal, so the result needs no owner, and a value
 * outside its members gets an empty name, which ValueText then replaces with the number. Densely
 * numbered enumerations with many members index a table, the others switch. The record forms join
 * numbers already formatted by the engine.
 */
#include "sdk/core/sdk_types.h"

#include "engine/core/text.h"

namespace Kestro {

std::string_view EnumName(BannerType v) {
  switch (v) {
    case BannerType::Bottom:
      return "Bottom";
    case BannerType::Top:
      return "Top";
  }
  return "";
}

std::string_view EnumName(PatchAdType v) {
  switch (v) {
    case PatchAdType::Center:
      return "Center";
    case PatchAdType::Bottom:
      return "Bottom";
    case PatchAdType::Custom:
      return "Custom";
  }
  return "";
}

std::string_view EnumName(CallBackCode v) {
  return v == CallBackCode::IntersOnClose ? "IntersOnClose" : "";
}

std::string_view EnumName(PivotType v) {
  // Indexed by the enumeration's number, so the order must match the header: MiddleRight is 5 and
  // names[5] is "MiddleRight".
  static constexpr std::string_view names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                                               "BottomLeft", "BottomCenter", "BottomRight"};
  const int i = static_cast<int>(v);
  // The cast is signed, so both ends need checking: -1 or 9 would otherwise read outside the nine
  // entries.
  return (i >= 0 && i <= 8) ? names[i] : "";
}

std::string_view EnumName(EventLevel v) {
  static constexpr std::string_view names[] = {"Level_0", "Level_1", "Level_2", "Level_3",
                                               "Level_4", "Level_5", "Level_6", "Level_7",
                                               "Level_8", "Level_9", "Level_10"};
  const int i = static_cast<int>(v);
  // Eleven entries, so 10 is the last valid index; a new level needs both a table entry and a
  // higher bound.
  return (i >= 0 && i <= 10) ? names[i] : "";
}

std::string_view EnumName(SpecialEventName v) {
  switch (v) {
    case SpecialEventName::ShareAction:
      return "ShareAction";
    case SpecialEventName::TutorialFinish:
      return "TutorialFinish";
    case SpecialEventName::GameReady:
      return "GameReady";
    case SpecialEventName::ClickVideo:
      return "ClickVideo";
  }
  return "";
}

std::string_view EnumName(DeviceType v) {
  static constexpr std::string_view names[] = {"UnKnown", "Window", "Android",
                                               "Ios",     "Mac",    "Devtools"};
  const int i = static_cast<int>(v);
  return (i >= 0 && i <= 5) ? names[i] : "";
}

std::string_view EnumName(NetworkType v) {
  // The leading underscore is part of the printed name: value 2 reads "_4G".
  static constexpr std::string_view names[] = {"WIFI", "_5G", "_4G", "_3G", "_2G", "NO", "UnKnown"};
  const int i = static_cast<int>(v);
  return (i >= 0 && i <= 6) ? names[i] : "";
}

std::string_view EnumName(CrossActionType v) {
  switch (v) {
    case CrossActionType::Show:
      return "Show";
    case CrossActionType::Click:
      return "Click";
  }
  return "";
}

std::string ToText(const FloatPair& p) {
  return "(" + engine::ToText(p.first) + ", " + engine::ToText(p.second) + ")";
}

std::string ToText(const SafeRect& r) {
  return "(x:" + engine::ToText(r.x) + ", y:" + engine::ToText(r.y) +
         ", width:" + engine::ToText(r.width) + ", height:" + engine::ToText(r.height) + ")";
}

}  // namespace Kestro

namespace KestroHttpModel {
// Stays in the enumeration's own namespace because ValueText calls EnumName unqualified and finds
// this overload through its argument's type.
std::string_view EnumName(RankType v) {
  switch (v) {
    case RankType::Month:
      return "Month";
    case RankType::Week:
      return "Week";
  }
  return "";
}
}  // namespace KestroHttpModel
