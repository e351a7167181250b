// ZJson: the one JSON reader and writer of the SDK (on nlohmann/json).
//
//   std::string text = ZJson::ToJson(record);         // compact
//   auto rsp = ZJson::FromJson<PayRsp>(text);          // throws ZJsonError
//   ZJsonObject o = ZJsonObject::FromJson(text);       // members as ZAny
//
// Records opt in with KESTRO_JSON_RECORD(Type, field, field...) next to the
// type: member names are the field names, unknown members are ignored and
// absent and null members keep the field's default; std::optional fields
// read absent/null as "absent". 32-bit floats are written as their
// shortest text (0.7f -> 0.7). Writing replaces invalid UTF-8 instead of
// failing. An integer field given a fraction or exponent (1.5, 4.7e110)
// fails, naming the member. Malformed text, text nested deeper than kMaxDepth
// (64), or a member of the wrong kind, fails with ZJsonError naming the
// reader's complaint; nothing crashes.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <vector>
#include <stdexcept>
#include <string>
#include <variant>

namespace Kestro {

// Objects keep their members in the order written, as records declare them.
using ZNode = nlohmann::ordered_json;

class ZJsonError : public std::runtime_error {
 public:
  explicit ZJsonError(const std::string& what) : std::runtime_error(what) {}
};

// A value whose type the receiver does not know: a member of a ZJsonObject,
// an entry of a KVItems bag, an element of an object array. Nested objects
// and arrays stay as the reader's own nodes.
class ZAny {
 public:
  using Node = nlohmann::ordered_json;
  using Value =
      std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Node>;

  ZAny() = default;
  ZAny(std::nullptr_t) {}
  ZAny(bool v) : v_(v) {}
  ZAny(int32_t v) : v_(v) {}
  ZAny(int64_t v) : v_(v) {}
  ZAny(float v) : v_(v) {}
  ZAny(double v) : v_(v) {}
  ZAny(const char* v) : v_(std::string(v ? v : "")) {}
  ZAny(std::string v) : v_(std::move(v)) {}
  ZAny(Node v) : v_(std::move(v)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(v_);
  }
  template <class T>
  const T* As() const {
    return std::get_if<T>(&v_);
  }
  const Value& Get() const { return v_; }

  // The platform's default text form: numbers and booleans as the engine
  // prints them, texts unchanged, nodes as JSON, nothing as "".
  std::string ToText() const;
  Node ToNode() const;
  // Per the reading rules: string -> text, integer -> 64-bit, fraction or
  // exponent -> double, true/false -> bool, null -> nothing, else the node.
  static ZAny FromNode(const Node& n);

  bool operator==(const ZAny& o) const { return v_ == o.v_; }

 private:
  Value v_;
};

void to_json(ZNode& j, const ZAny& v);
void from_json(const ZNode& j, ZAny& v);

class ZJson {
 public:
  template <class T>
  static std::string ToJson(const T& obj) {
    return Dump(ZNode(obj));
  }
  static std::string ToJson(const ZNode& node) { return Dump(node); }

  template <class T>
  static T FromJson(const std::string& json) {
    ZNode node = Parse(json);
    try {
      return node.get<T>();
    } catch (const ZNode::exception& e) {
      throw ZJsonError(std::string("ZJson: cannot read the text as the record: ") + e.what());
    }
  }

  // Compact text; invalid UTF-8 is replaced, never thrown.
  static std::string Dump(const ZNode& node);
  // Throws ZJsonError on malformed text, and on text whose arrays and
  // objects nest deeper than kMaxDepth (before any tree is built). Every
  // reader of the SDK comes through here.
  static ZNode Parse(const std::string& json);
  static constexpr int kMaxDepth = 64;
};

// A JSON object read as a map from member name to ZAny, in document order.
class ZJsonObject : public nlohmann::ordered_map<std::string, ZAny> {
 public:
  using ordered_map::ordered_map;
  std::string ToJson() const;
  static ZJsonObject FromJson(const std::string& json);
  // The member, or nothing when absent.
  ZAny Value(const std::string& key) const;
};

void to_json(ZNode& j, const ZJsonObject& o);
void from_json(const ZNode& j, ZJsonObject& o);

}  // namespace Kestro

namespace Kestro::zjson_detail {

// The double whose shortest text is the float's shortest text, so 0.1f is
// written "0.1" and reads back as the same float.
double ShortestFloat(float v);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
ZNode Write(const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    return ZNode(ShortestFloat(v));
  } else if constexpr (IsOptional<T>::value) {
    return v ? Write(*v) : ZNode(nullptr);
  } else if constexpr (std::is_same_v<T, std::vector<float>>) {
    ZNode a = ZNode::array();
    for (float f : v) a.push_back(ShortestFloat(f));
    return a;
  } else {
    return ZNode(v);
  }
}

[[noreturn]] void FailMember(const char* name, const std::string& why);

template <class T>
void ReadValue(const ZNode& n, const char* name, T& out) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    // A fraction or an exponent never becomes an integer silently.
    if (n.is_number_float()) FailMember(name, "a number with a fraction or exponent where an integer belongs");
    if (!n.is_number_integer()) FailMember(name, std::string("an integer expected, got ") + n.type_name());
    if (n.is_number_unsigned()) {
      const uint64_t u = n.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) FailMember(name, "the integer is out of range");
      out = static_cast<T>(u);
    } else {
      const int64_t i = n.get<int64_t>();
      if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        FailMember(name, "the integer is out of range");
      out = static_cast<T>(i);
    }
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type v{};
    ReadValue(n, name, v);
    out = std::move(v);
  } else {
    try {
      out = n.get<T>();
    } catch (const ZNode::exception& e) {
      FailMember(name, e.what());
    }
  }
}

// An absent member and a null member both leave the default.
template <class T>
void Read(const ZNode& j, const char* name, T& out, const T& def) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) {
    out = def;
    return;
  }
  ReadValue(*it, name, out);
}

}  // namespace Kestro::zjson_detail

// Member names are the field names; absent and null members keep the
// defaults; std::optional fields say "absent".
#define KESTRO_JSON_TO_(f) j[#f] = ::Kestro::zjson_detail::Write(t.f);
#define KESTRO_JSON_FROM_(f) ::Kestro::zjson_detail::Read(j, #f, t.f, d.f);
#define KESTRO_JSON_RECORD(Type, ...)                                                \
  inline void to_json(::Kestro::ZNode& j, const Type& t) {                           \
    j = ::Kestro::ZNode::object();                                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KESTRO_JSON_TO_, __VA_ARGS__))          \
  }                                                                                  \
  inline void from_json(const ::Kestro::ZNode& j, Type& t) {                         \
    const Type d{};                                                                  \
    if (!j.is_object()) throw ::Kestro::ZJsonError("ZJson: expected a JSON object"); \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KESTRO_JSON_FROM_, __VA_ARGS__))        \
  }
