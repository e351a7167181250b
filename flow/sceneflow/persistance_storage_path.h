// PersistanceStoragePath: copies the persistent data directory into PPath
// when it starts (a readout for the scene; nothing reads it).
#pragma once

#include <string>

#include "engine/core/component.h"

class PersistanceStoragePath : public engine::Component {
 public:
  std::string PPath;
  void OnFirstFrame() override;
};
