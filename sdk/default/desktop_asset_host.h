// The desktop's answer to the Android asset listing: the call chain
// activity -> getApplicationContext -> getAssets -> list(dir) answered from
// the embedded resources, so the default asset listing runs off a device.
// Every other call goes to the next bridge (the native SDK stand-in, say).
//
//   engine::HostBridge::Install(std::make_shared<Kestro::DesktopAssetHost>(previous));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/host_bridge.h"

namespace Kestro {

class DesktopAssetHost : public engine::HostBridge {
 public:
  explicit DesktopAssetHost(std::shared_ptr<engine::HostBridge> next = nullptr)
      : next_(std::move(next)) {}

  engine::HostValue CallStatic(const std::string& className, const std::string& method,
                               const std::vector<engine::HostValue>& args) override;
  engine::HostValue Call(engine::HostObject target, const std::string& method,
                         const std::vector<engine::HostValue>& args) override;
  engine::HostValue GetStaticField(const std::string& className, const std::string& field) override;

  // The entries directly under dir among the embedded resources: file names
  // with their extension, and sub-folder names, sorted.
  static std::vector<std::string> ListEmbedded(const std::string& dir);

  static constexpr engine::HostObject kActivity{0x7A550001};
  static constexpr engine::HostObject kContext{0x7A550002};
  static constexpr engine::HostObject kAssetManager{0x7A550003};

 private:
  std::shared_ptr<engine::HostBridge> next_;
};

}  // namespace Kestro
