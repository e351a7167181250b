// Resources embedded into the binary at build time (content/resources/),
// looked up by name without extension: "KestroKit_AppConfig",
// "KestroKit/KTRChannels", "GameplaySettings".
//
// No configuration file is read at run time, so a build cannot run with a
// missing or half-copied asset folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct ResourceEntry {
  const char* name;       // path under the resource root, without extension
  const char* extension;  // "json", "png", ...
  const unsigned char* data;
  size_t size;
};

class Resources {
 public:
  // Registered by generated code (see content/); later bundles win on equal names.
  static void AddBundle(const ResourceEntry* entries, size_t count);
  // Adds one resource at run time (tests, generated assets).
  static void AddText(const std::string& name, const std::string& extension, std::string text);
  static void RemoveAdded(const std::string& name);

  // Name with or without extension.
  static const ResourceEntry* Find(const std::string& name);
  static bool Exists(const std::string& name) { return Find(name) != nullptr; }
  static std::optional<std::string> LoadText(const std::string& name);
  // Missing: nullopt without a log line. Malformed: nullopt and an error line
  // naming the resource and the parse error.
  static std::optional<nlohmann::json> LoadJson(const std::string& name);
  static std::optional<std::vector<unsigned char>> LoadBytes(const std::string& name);
  // Names under a folder prefix ("KestroKit/"), sorted.
  static std::vector<std::string> List(const std::string& prefix = "");
};

}  // namespace engine
