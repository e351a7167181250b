// KVItems: the bag in which event parameters and user properties travel,
// in insertion order; and the value conversions of values whose type the
// reader does not know (typically members of a ZJsonObject).
#pragma once

#include <string>

#include "sdk/core/zjson.h"

namespace Kestro {

class KVItems : public nlohmann::ordered_map<std::string, ZAny> {
 public:
  using ordered_map::ordered_map;
  KVItems& Add(const std::string& key, ZAny value) {
    (*this)[key] = std::move(value);
    return *this;
  }
};

void to_json(ZNode& j, const KVItems& items);
void from_json(const ZNode& j, KVItems& items);

// The value map that channel analytics expect.
using TrackDictionary = nlohmann::ordered_map<std::string, ZAny>;

class KVItemsExtension {
 public:
  // Missing values become 1, booleans "true"/"false", numbers stay, any
  // other value its text form.
  static TrackDictionary ToTrackDictionaryData(const KVItems& items);
};

// A value that does not convert (wrong kind, or text that is not a number).
class ZConvertError : public std::runtime_error {
 public:
  explicit ZConvertError(const std::string& what) : std::runtime_error(what) {}
};

class Extension {
 public:
  // The value when it already has the type, else its text parsed as one.
  static int64_t ToZLong(const ZAny& obj);
  static int32_t ToZInt(const ZAny& obj);
  static float ToZFloat(const ZAny& obj);
  static double ToZDouble(const ZAny& obj);
  // Must hold a boolean; texts are not parsed.
  static bool ToZBool(const ZAny& obj);
  static std::string ToZJson(const ZAny& obj) { return ZJson::ToJson(obj); }
};

}  // namespace Kestro
