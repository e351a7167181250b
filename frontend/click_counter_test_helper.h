// For front-end tests: stands on the sounds object and counts the
// "ButtonClick" messages the screens send it. Header only, tests only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/operations.h"

class ClickCounter : public engine::Component {
 public:
  int clicks = 0;
  void ButtonClick() { ++clicks; }
  const engine::Operations* GetOperations() const override {
    static const engine::OpTable<ClickCounter> ops{{"ButtonClick", &ClickCounter::ButtonClick}};
    return &ops;
  }
};
