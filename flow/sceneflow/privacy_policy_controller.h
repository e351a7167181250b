// PrivacyPolicyController: the privacy-policy gate, in its own scene.
//
// A player who continued past it once ("PolicyAgreed" = 1) never sees it
// again: at start it hides itself and loads the scene that follows the
// current one in the build order. Otherwise it waits for its buttons.
#pragma once

#include <string>

#include "engine/core/component.h"

class PrivacyPolicyController : public engine::Component {
 public:
  // The real address is scene configuration.
  std::string PrivacyPolicyLink = "Privacy Link";

  void OnFirstFrame() override;

  void OnClickContinueButton();
  void OnClickQuitButton();
  void OnClickPrivayButton();

  const engine::Operations* GetOperations() const override;

 private:
  void LoadNextInBuildOrder();
};
