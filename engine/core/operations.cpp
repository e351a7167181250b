/*
 * Converts an OpArg, whatever it holds, into the parameter type of the member being called.
 * OpTable::Invoke picks the converter from the member's signature, so an argument that does not
 * fit turns into zero, false, empty text or nullptr and the call still goes ahead.
 */
#include "engine/core/operations.h"

#include "engine/core/scene_object.h"
#include "engine/core/text.h"

namespace engine {

int OpArgInt(const OpArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  if (auto* s = std::get_if<std::string>(&a)) {
    int v = 0;
    return ParseInt(*s, v) ? v : 0;
  }
  return 0;
}

float OpArgFloat(const OpArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1.0f : 0.0f;
  if (auto* s = std::get_if<std::string>(&a)) {
    double v = 0;
    return ParseDouble(*s, v) ? static_cast<float>(v) : 0.0f;
  }
  return 0.0f;
}

bool OpArgBool(const OpArg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* i = std::get_if<int>(&a)) return *i != 0;
  if (auto* f = std::get_if<float>(&a)) return *f != 0.0f;
  // Other spellings, such as "TRUE" or "yes", read as false.
  if (auto* s = std::get_if<std::string>(&a)) return *s == "true" || *s == "True" || *s == "1";
  return false;
}

std::string OpArgText(const OpArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&a)) return ToText(*f);
  if (auto* b = std::get_if<bool>(&a)) return ToText(*b);
  // Get is null for an unset or removed object, which then gives empty text.
  if (auto* o = std::get_if<Ref<SceneObject>>(&a)) return o->Get() ? o->Get()->Name() : "";
  return "";
}

SceneObject* OpArgObject(const OpArg& a) {
  if (auto* o = std::get_if<Ref<SceneObject>>(&a)) return o->Get();
  return nullptr;
}

}  // namespace engine
