#include "sdk/core/kv_items.h"

#include <cerrno>
#include <cstdlib>

#include "engine/core/text.h"

namespace Kestro {

void to_json(ZNode& j, const KVItems& items) {
  j = ZNode::object();
  for (const auto& [k, v] : items) j[k] = v.ToNode();
}

void from_json(const ZNode& j, KVItems& items) {
  if (!j.is_object()) throw ZJsonError("ZJson: expected a JSON object for KVItems");
  items.clear();
  for (auto it = j.begin(); it != j.end(); ++it) items[it.key()] = ZAny::FromNode(it.value());
}

TrackDictionary KVItemsExtension::ToTrackDictionaryData(const KVItems& items) {
  TrackDictionary out;
  for (const auto& [key, value] : items) {
    if (value.IsNull())
      out[key] = ZAny(int32_t{1});
    else if (const bool* b = value.As<bool>())
      out[key] = ZAny(std::string(*b ? "true" : "false"));
    else if (value.Is<float>() || value.Is<double>() || value.Is<int32_t>() || value.Is<int64_t>())
      out[key] = value;
    else
      out[key] = ZAny(value.ToText());
  }
  return out;
}

namespace {
[[noreturn]] void Fail(const char* type, const ZAny& obj) {
  throw ZConvertError(std::string("cannot convert '") + obj.ToText() + "' to " + type);
}
}  // namespace

int64_t Extension::ToZLong(const ZAny& obj) {
  if (const int64_t* v = obj.As<int64_t>()) return *v;
  if (obj.IsNull()) Fail("a 64-bit integer", obj);
  int64_t out = 0;
  if (!engine::ParseInt64(obj.ToText(), out)) Fail("a 64-bit integer", obj);
  return out;
}

int32_t Extension::ToZInt(const ZAny& obj) {
  if (const int32_t* v = obj.As<int32_t>()) return *v;
  if (obj.IsNull()) Fail("a 32-bit integer", obj);
  int out = 0;
  if (!engine::ParseInt(obj.ToText(), out)) Fail("a 32-bit integer", obj);
  return out;
}

double Extension::ToZDouble(const ZAny& obj) {
  if (const double* v = obj.As<double>()) return *v;
  if (obj.IsNull()) Fail("a double", obj);
  double out = 0;
  if (!engine::ParseDouble(obj.ToText(), out)) Fail("a double", obj);
  return out;
}

float Extension::ToZFloat(const ZAny& obj) {
  if (const float* v = obj.As<float>()) return *v;
  if (obj.IsNull()) Fail("a float", obj);
  const std::string text = obj.ToText();
  char* end = nullptr;
  errno = 0;
  float out = std::strtof(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) Fail("a float", obj);
  return out;
}

bool Extension::ToZBool(const ZAny& obj) {
  if (const bool* v = obj.As<bool>()) return *v;
  Fail("a boolean", obj);
}

}  // namespace Kestro
