// Keeps the level data honest: every message names the level and the field.
#pragma once

#include <string>
#include <vector>

#include "content/levels/level_data.h"

namespace content {

// Checks that need only the data (families, kinds, routes against roads
// and water, zones on routes, map points). Empty when all is well.
std::vector<std::string> ValidateCatalogue(const Catalogue& catalogue, const City& city);

// Parses and validates the two JSON texts; parse errors come first.
std::vector<std::string> ValidateLevelTexts(const std::string& levelsJson, const std::string& cityJson);

}  // namespace content
