/*
 * Builds the numbered preference keys by appending the number without padding.
 */
#include "flow/progress/pref_keys.h"

namespace keys {

std::string Star(int task) {
  return "Star" + std::to_string(task);
}
std::string Product(int productId) {
  return "Product" + std::to_string(productId);
}

}  // namespace keys
