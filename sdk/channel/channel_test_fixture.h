// Test support for the channel bridge: a host activity that records every
// request and answers getters from a table, in a headless SDK world with
// the bridge's class-wide state reset.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/host_bridge.h"
#include "sdk/channel/pel_sdk_callback.h"
#include "sdk/channel/pel_sdk_manager.h"
#include "sdk/default/base_sdk.h"
#include "sdk/testing/sdk_test_fixture.h"

namespace PelSDK::testing {

struct Request {
  int32_t type;
  std::string msg;
  bool operator==(const Request&) const = default;
};

class RecordingHost : public engine::HostBridge {
 public:
  static constexpr engine::HostObject kActivity{4242};
  std::vector<Request> requests;
  std::vector<std::string> events;             // ReportEvent payloads
  std::map<std::string, engine::HostValue> getters;
  std::set<std::string> throwing;              // methods that raise on the Java side

  engine::HostValue CallStatic(const std::string&, const std::string&,
                               const std::vector<engine::HostValue>&) override {
    return {};
  }
  engine::HostValue GetStaticField(const std::string& cls, const std::string& field) override {
    if (cls == Kestro::kHostPlayerClass && field == "currentActivity") return kActivity;
    return {};
  }
  engine::HostValue Call(engine::HostObject target, const std::string& method,
                         const std::vector<engine::HostValue>& args) override {
    if (throwing.count(method)) throw engine::HostError("java.lang.NoSuchMethodError: " + method);
    if (target != kActivity) throw engine::HostError("not the activity");
    if (method == "ReciveMessageFromCore") {
      requests.push_back({std::get<int32_t>(args.at(0)), std::get<std::string>(args.at(1))});
      return {};
    }
    if (method == "ReportEvent") {
      events.push_back(std::get<std::string>(args.at(0)));
      return {};
    }
    auto it = getters.find(method);
    return it == getters.end() ? engine::HostValue{} : it->second;
  }

  std::vector<Request> OfType(int32_t type) const {
    std::vector<Request> out;
    for (const Request& r : requests)
      if (r.type == type) out.push_back(r);
    return out;
  }
};

// The SDK world with the recording host installed and the bridge reset.
class BridgeWorld {
 public:
  Kestro::testing::SdkTestWorld s;
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();

  BridgeWorld() {
    PelSDKManager::ResetForTests();
    engine::HostBridge::Install(host);
  }
  ~BridgeWorld() {
    PelSDKManager::ResetForTests();
    engine::Time::scale = 1.0f;
  }

  // One answer from the native SDK, delivered as the engine delivers it: a
  // scene message to the object "PelReceive".
  void Answer(const std::string& json) {
    engine::SceneObject* o = engine::Engine::Current().FindByName(PelSDKCallback::OBJECT_NAME);
    ASSERT_NE(o, nullptr) << "no PelReceive";
    engine::Engine::Current().Send(o, PelSDKCallback::MESSAGE, json);
  }
  void Answer(int32_t type, const std::string& msg) {
    Kestro::ZNode a = Kestro::ZNode::object();
    a["type"] = type;
    a["msg"] = msg;
    Answer(Kestro::ZJson::Dump(a));
  }
};

}  // namespace PelSDK::testing
