#include "engine/platform/host_bridge.h"

namespace engine {

namespace {
class SilentBridge : public HostBridge {
 public:
  HostValue CallStatic(const std::string&, const std::string&, const std::vector<HostValue>&) override {
    return {};
  }
  HostValue Call(HostObject, const std::string&, const std::vector<HostValue>&) override { return {}; }
  HostValue GetStaticField(const std::string&, const std::string&) override { return {}; }
};

std::shared_ptr<HostBridge>& Installed() {
  static std::shared_ptr<HostBridge> b;
  return b;
}
}  // namespace

void HostBridge::Install(std::shared_ptr<HostBridge> bridge) { Installed() = std::move(bridge); }

// The reference holds no share of ownership, so do not keep it across an Install.
HostBridge& HostBridge::Get() {
  static SilentBridge silent;
  if (Installed()) return *Installed();
  return silent;
}

namespace {
HostAnswers::Receiver& TheReceiver() {
  static HostAnswers::Receiver r;
  return r;
}
HostAnswers::Tap& TheTap() {
  static HostAnswers::Tap t;
  return t;
}
}  // namespace

void HostAnswers::SetReceiver(Receiver receiver) { TheReceiver() = std::move(receiver); }
void HostAnswers::SetTap(Tap tap) { TheTap() = std::move(tap); }
void HostAnswers::Pass(const std::string& answer) {
  if (TheTap() && TheTap()(answer)) return;
  DeliverNow(answer);
}
void HostAnswers::DeliverNow(const std::string& answer) {
  if (TheReceiver()) TheReceiver()(answer);
}

}  // namespace engine
