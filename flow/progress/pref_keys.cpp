/*
 * Joins a fixed prefix to an unpadded decimal number, so VehiclePaint(3) gives "VehiclePaint3".
 */
#include "flow/progress/pref_keys.h"

namespace keys {

std::string Star(int task) {
  return "Star" + std::to_string(task);
}
std::string Product(int productId) {
  return "Product" + std::to_string(productId);
}
std::string VehiclePaint(int family) {
  return "VehiclePaint" + std::to_string(family);
}

}  // namespace keys
