// PelSDKCallback: the receiver of the native SDK's answers, a component on
// the persistent object "PelReceive". Each answer arrives as the scene
// message "recieveMessageFromAndroid" with JSON text
// {"type": <FromAndroid number, as a number or text>, "msg": "<text>"} and
// is turned into one result callback of the chosen PelSDKInterface.
//
// An answer that is not valid JSON, or whose members have the wrong form,
// is logged as an error and dropped before anything changes.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace PelSDK {

class PelSDKCallback : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "PelReceive";
  static constexpr const char* MESSAGE = "recieveMessageFromAndroid";

  // Makes the receiver on first use (kept across scene loads) and answers
  // the existing one afterwards.
  static PelSDKCallback& InitCallback();
  static bool HasInstance();
  static void ResetForTests();

  // Handles one answer; false when it was dropped.
  bool recieveMessageFromAndroid(const std::string& data);

  const engine::Operations* GetOperations() const override;

 private:
  void Receive(const std::string& data) { recieveMessageFromAndroid(data); }
};

}  // namespace PelSDK
