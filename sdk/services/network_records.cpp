/*
 * Converts three server reply records to and from JSON nodes. Writing always emits every member,
 * with null for an empty optional. Reading is more lenient: it insists on an object, but lets
 * members be missing or null and hands the rest to a checked reader.
 */
#include "sdk/services/network_records.h"

namespace Kestro {

namespace {
void RequireObject(const ZNode& j) {
  if (!j.is_object()) throw ZJsonError("ZJson: expected a JSON object");
}
// A present member must have the right kind; null reads as absent. The
// checked reader also refuses integers out of range and fractions where an
// integer belongs ("code": 1.7e22 was converted with undefined behaviour).
template <class T>
void Read(const ZNode& j, const char* name, T& out) {
  // A missing or null member leaves out untouched, so it keeps whatever the record held before;
  // start from a fresh record to get the defaults.
  auto it = j.find(name);
  if (it != j.end() && !it->is_null()) zjson_detail::ReadValue(*it, name, out);
}
template <class T>
void ReadOptional(const ZNode& j, const char* name, std::optional<T>& out) {
  auto it = j.find(name);
  if (it != j.end() && !it->is_null()) zjson_detail::ReadValue(*it, name, out);
}
template <class T>
ZNode OptionalNode(const std::optional<T>& v) {
  // Null is written for an empty value, and ReadOptional skips null, so an empty optional read
  // into a fresh record stays as that record started.
  return v ? ZNode(*v) : ZNode(nullptr);
}
}  // namespace

void to_json(ZNode& j, const MiniServerInfoResult& r) {
  j = ZNode::object();
  j["succeed"] = r.succeed;
  j["code"] = r.code;
  j["codeMsg"] = r.codeMsg;
  j["data"] = OptionalNode(r.data);
}
// Members go straight into r, one after another. If ReadValue throws at "codeMsg", succeed and
// code may already have changed, so a record should not be used after a failed read.
void from_json(const ZNode& j, MiniServerInfoResult& r) {
  RequireObject(j);
  Read(j, "succeed", r.succeed);
  Read(j, "code", r.code);
  Read(j, "codeMsg", r.codeMsg);
  ReadOptional(j, "data", r.data);
}

void to_json(ZNode& j, const AppServerInfoResult& r) {
  j = ZNode::object();
  j["code"] = r.code;
  j["msg"] = r.msg;
  j["detail"] = r.detail;
  j["data"] = OptionalNode(r.data);
}
void from_json(const ZNode& j, AppServerInfoResult& r) {
  RequireObject(j);
  Read(j, "code", r.code);
  Read(j, "msg", r.msg);
  Read(j, "detail", r.detail);
  ReadOptional(j, "data", r.data);
}

void to_json(ZNode& j, const AreaData& a) {
  j = ZNode::object();
  j["country"] = a.country;
  j["short_name"] = a.short_name;
  j["province"] = a.province;
  j["city"] = a.city;
  j["area"] = a.area;
  j["isp"] = a.isp;
  j["net"] = OptionalNode(a.net);
  j["ip"] = a.ip;
  j["code"] = a.code;
  j["desc"] = a.desc;
}
// The member names here must match those in to_json above: a misspelt one would not raise an error
// but read as absent.
void from_json(const ZNode& j, AreaData& a) {
  RequireObject(j);
  Read(j, "country", a.country);
  Read(j, "short_name", a.short_name);
  Read(j, "province", a.province);
  Read(j, "city", a.city);
  Read(j, "area", a.area);
  Read(j, "isp", a.isp);
  ReadOptional(j, "net", a.net);
  Read(j, "ip", a.ip);
  Read(j, "code", a.code);
  Read(j, "desc", a.desc);
}

}  // namespace Kestro
