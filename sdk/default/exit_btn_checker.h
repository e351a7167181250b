// A scene component of the SDK without fields or behaviour.
#pragma once

#include "engine/core/component.h"

namespace Kestro {

class ExitBtnChecker : public engine::Component {};

}  // namespace Kestro
