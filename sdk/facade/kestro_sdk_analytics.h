// Analytics vocabulary beyond the event enumerations of sdk_types.h.
#pragma once

namespace Kestro {

// Parameter names of special events (TrackSpecial).
struct SpecialEventPropKey {
  static constexpr const char* COST_TIME_MS = "CostTimeMs";
};

}  // namespace Kestro
