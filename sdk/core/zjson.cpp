/*
 * Moves values between JSON text, the reader's nodes and ZAny. Text enters through ZJson::Parse,
 * which checks nesting before the library builds a tree; typed reads and FromNode then take the
 * nodes apart. On the way out, values become nodes and Dump turns them into compact text. Floats
 * pass through ShortestFloat, so widening adds no stray digits.
 */
#include "sdk/core/zjson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/text.h"

namespace Kestro {

std::string ZAny::ToText() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return "";
        else if constexpr (std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, Node>)
          return ZJson::Dump(v);
        else
          return engine::ToText(v);
      },
      v_);
}

ZAny::Node ZAny::ToNode() const {
  return std::visit(
      [](const auto& v) -> Node {
        using T = std::decay_t<decltype(v)>;
        // A float needs its own branch: 0.7f widened directly would be written as
        // 0.699999988079071.
        if constexpr (std::is_same_v<T, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<T, float>)
          return Node(zjson_detail::ShortestFloat(v));
        else
          return Node(v);
      },
      v_);
}

ZAny ZAny::FromNode(const Node& n) {
  switch (n.type()) {
    case Node::value_t::null:
      return ZAny();
    case Node::value_t::boolean:
      return ZAny(n.get<bool>());
    case Node::value_t::string:
      return ZAny(n.get<std::string>());
    case Node::value_t::number_integer:
      return ZAny(n.get<int64_t>());
    case Node::value_t::number_unsigned: {
      // The reader keeps non-negative integers unsigned; the SDK speaks
      // signed 64-bit. Beyond that range only a double can hold the value.
      uint64_t u = n.get<uint64_t>();
      // 9223372036854775807 still passes as an integer; 9223372036854775808 becomes a double and
      // may lose low digits.
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return ZAny(static_cast<double>(u));
      return ZAny(static_cast<int64_t>(u));
    }
    case Node::value_t::number_float:
      return ZAny(n.get<double>());
    // Objects and arrays are kept whole as nodes.
    default:
      return ZAny(n);
  }
}

void to_json(ZNode& j, const ZAny& v) {
  j = v.ToNode();
}
void from_json(const ZNode& j, ZAny& v) {
  v = ZAny::FromNode(j);
}

std::string ZJson::Dump(const ZNode& node) {
  return node.dump(-1, ' ', false, ZNode::error_handler_t::replace);
}

namespace {

// The reader builds any depth, but writing, copying and comparing a tree
// recurse once per level: a few hundred kilobytes of brackets overflow the
// stack. Counted on the text, so no tree of that depth is ever built.
void CheckNesting(const std::string& json) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Counts before comparing: the 64th open bracket passes and the 65th throws.
      if (++depth > ZJson::kMaxDepth)
        throw ZJsonError("ZJson: malformed JSON: nested deeper than " + std::to_string(ZJson::kMaxDepth) +
                         " levels at byte " + std::to_string(i));
    } else if (c == ']' || c == '}') {
      --depth;  // an unbalanced close is the reader's to report
    }
  }
}

}  // namespace

ZNode ZJson::Parse(const std::string& json) {
  CheckNesting(json);
  try {
    return ZNode::parse(json);
  } catch (const ZNode::exception& e) {
    throw ZJsonError(std::string("ZJson: malformed JSON: ") + e.what());
  }
}

std::string ZJsonObject::ToJson() const {
  return ZJson::ToJson(*this);
}

ZJsonObject ZJsonObject::FromJson(const std::string& json) {
  return ZJson::FromJson<ZJsonObject>(json);
}

// Returns a copy. An absent member and a null one look the same to the caller.
ZAny ZJsonObject::Value(const std::string& key) const {
  auto it = find(key);
  return it == end() ? ZAny() : it->second;
}

void to_json(ZNode& j, const ZJsonObject& o) {
  // Set first so that an empty map is written as {} and not as null.
  j = ZNode::object();
  for (const auto& [k, v] : o) j[k] = v.ToNode();
}

void from_json(const ZNode& j, ZJsonObject& o) {
  if (!j.is_object())
    throw ZJsonError("ZJson: expected a JSON object, got " + std::string(j.type_name()));
  // Comes after the kind check, so a refused node leaves the old members in place.
  o.clear();
  for (auto it = j.begin(); it != j.end(); ++it) o[it.key()] = ZAny::FromNode(it.value());
}

}  // namespace Kestro

namespace Kestro::zjson_detail {

double ShortestFloat(float v) {
  // Infinity and NaN have no JSON number to shorten to.
  if (!std::isfinite(v)) return static_cast<double>(v);
  char buf[64];
  // The float overload gives the fewest digits that identify the float: 0.7f becomes "0.7", which
  // is then read back as the double 0.7.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // The widened value remains as the result if from_chars fails, since it then leaves d untouched.
  double d = static_cast<double>(v);
  std::from_chars(buf, r.ptr, d);
  return d;
}

void FailMember(const char* name, const std::string& why) {
  throw ZJsonError(std::string("ZJson: member \"") + name + "\": " + why);
}

}  // namespace Kestro::zjson_detail
