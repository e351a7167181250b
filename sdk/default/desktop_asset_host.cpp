/*
 * Answers the Android asset-listing chain from the embedded resources. Each step hands out a fixed
 * handle that the next step recognises, from activity to context to asset manager, whose list call
 * ends in ListEmbedded. A call that matches no step goes to next_, or yields an empty HostValue
 * when there is no next bridge.
 */
#include "sdk/default/desktop_asset_host.h"

#include <set>

#include "engine/platform/resources.h"
#include "sdk/default/base_sdk.h"

namespace Kestro {

engine::HostValue DesktopAssetHost::CallStatic(const std::string& className,
                                               const std::string& method,
                                               const std::vector<engine::HostValue>& args) {
  return next_ ? next_->CallStatic(className, method, args) : engine::HostValue{};
}

engine::HostValue DesktopAssetHost::GetStaticField(const std::string& className,
                                                   const std::string& field) {
  if (className == kHostPlayerClass && field == "currentActivity") return kActivity;
  return next_ ? next_->GetStaticField(className, field) : engine::HostValue{};
}

engine::HostValue DesktopAssetHost::Call(engine::HostObject target, const std::string& method,
                                         const std::vector<engine::HostValue>& args) {
  if (target == kActivity && method == "getApplicationContext") return kContext;
  if (target == kContext && method == "getAssets") return kAssetManager;
  if (target == kAssetManager && method == "list") {
    const std::string* dir = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
    if (!dir) throw engine::HostError("AssetManager.list: the directory argument is missing");
    return ListEmbedded(*dir);
  }
  return next_ ? next_->Call(target, method, args) : engine::HostValue{};
}

std::vector<std::string> DesktopAssetHost::ListEmbedded(const std::string& dir) {
  // Trailing slashes are reduced to one, so "a" and "a/" list the same folder and "a" does not
  // pick up "ab/x". An empty dir or "/" gives an empty prefix, the root.
  std::string prefix = dir;
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  if (!prefix.empty()) prefix += '/';
  // A folder turns up once for every resource beneath it; the set drops the repeats and sorts.
  std::set<std::string> entries;
  for (const std::string& name : engine::Resources::List(prefix)) {
    const std::string rest = name.substr(prefix.size());
    const size_t slash = rest.find('/');
    // With dir "a", the name "a/b/c" leaves "b/c" and adds only the folder "b".
    if (slash != std::string::npos) {
      entries.insert(rest.substr(0, slash));
      continue;
    }
    const engine::ResourceEntry* e = engine::Resources::Find(name);
    const std::string ext =
        e && e->extension && *e->extension ? std::string(".") + e->extension : "";
    entries.insert(rest + ext);
  }
  return {entries.begin(), entries.end()};
}

}  // namespace Kestro
