/*
 * Keeps a process-wide table of named byte blobs in two layers, registered bundles and run-time
 * additions. Each load goes through Find, which tries the additions, then the bundles, and last
 * the name without its extension. The Load functions copy the bytes out, while Find returns a
 * pointer into the table; for an added resource that pointer dies when the name is added again or
 * removed.
 */
#include "engine/platform/resources.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/log.h"

namespace engine {

namespace {
// entry points into the three strings beside it. The object must not be moved or copied once entry
// is set, because a short string may keep its characters inside itself; the table therefore holds
// it by unique_ptr.
struct Owned {
  std::string name, ext, text;
  ResourceEntry entry;
};
struct Table {
  std::map<std::string, ResourceEntry> byName;  // bundles; name without extension
  // Run-time additions sit above the bundles, so removing one uncovers the
  // bundled resource of the same name again.
  std::map<std::string, std::unique_ptr<Owned>> owned;
};
// Built on first use, so bundles can register from static initialisers in whatever order those
// run.
Table& T() {
  static Table t;
  return t;
}
const ResourceEntry* Lookup(const std::string& name) {
  if (auto it = T().owned.find(name); it != T().owned.end()) return &it->second->entry;
  if (auto it = T().byName.find(name); it != T().byName.end()) return &it->second;
  return nullptr;
}
std::string StripExt(const std::string& n, const ResourceEntry& e) {
  std::string ext = std::string(".") + e.extension;
  if (n.size() > ext.size() && n.compare(n.size() - ext.size(), ext.size(), ext) == 0)
    return n.substr(0, n.size() - ext.size());
  return n;
}
}  // namespace

void Resources::AddBundle(const ResourceEntry* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) T().byName[entries[i].name] = entries[i];
}

void Resources::AddText(const std::string& name, const std::string& extension, std::string text) {
  auto o = std::make_unique<Owned>();
  o->name = name;
  o->ext = extension;
  o->text = std::move(text);
  // Set last: the pointers must be taken after the text has been moved into its final place.
  o->entry = ResourceEntry{o->name.c_str(), o->ext.c_str(),
                           reinterpret_cast<const unsigned char*>(o->text.data()), o->text.size()};
  T().owned[name] = std::move(o);
}

void Resources::RemoveAdded(const std::string& name) { T().owned.erase(name); }

const ResourceEntry* Resources::Find(const std::string& name) {
  if (const ResourceEntry* e = Lookup(name)) return e;
  auto dot = name.rfind('.');
  if (dot != std::string::npos) {
    const std::string base = name.substr(0, dot);
    const ResourceEntry* e = Lookup(base);
    // "Kit/A.png" finds the entry "Kit/A", but if that one is json nothing is stripped and the
    // lookup fails.
    if (e && StripExt(name, *e) == base) return e;
  }
  return nullptr;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  const ResourceEntry* e = Find(name);
  if (!e) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(e->data), e->size);
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& name) {
  auto text = LoadText(name);
  if (!text) return std::nullopt;
  try {
    return nlohmann::json::parse(*text);
  } catch (const std::exception& ex) {
    Log::Error("Resource \"" + name + "\" is not valid JSON: " + ex.what());
    return std::nullopt;
  }
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(const std::string& name) {
  const ResourceEntry* e = Find(name);
  if (!e) return std::nullopt;
  return std::vector<unsigned char>(e->data, e->data + e->size);
}

std::vector<std::string> Resources::List(const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& [n, e] : T().byName)
    if (n.rfind(prefix, 0) == 0) out.push_back(n);
  // A name present in both layers was already listed above.
  for (auto& [n, o] : T().owned)
    if (n.rfind(prefix, 0) == 0 && !T().byName.count(n)) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
