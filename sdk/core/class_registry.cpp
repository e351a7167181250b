#include "sdk/core/class_registry.h"

#include <map>
#include <mutex>

namespace Kestro {

namespace {
struct Registry {
  std::recursive_mutex mu;
  std::map<std::string, ClassRegistry::Factory> factories;
  bool coreRegistered = false;
};

Registry& Reg() {
  static Registry r;
  return r;
}

void EnsureCore(Registry& r) {
  if (r.coreRegistered) return;
  r.coreRegistered = true;
  RegisterSdkCoreClasses();
}
}  // namespace

void ClassRegistry::Register(const std::string& fullName, Factory factory) {
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mu);
  // Core classes first, so an explicit registration under a core name wins.
  EnsureCore(r);
  r.factories[fullName] = std::move(factory);
}

void ClassRegistry::Unregister(const std::string& fullName) {
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mu);
  EnsureCore(r);
  r.factories.erase(fullName);
}

bool ClassRegistry::Has(const std::string& fullName) {
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mu);
  EnsureCore(r);
  return r.factories.count(fullName) > 0;
}

std::unique_ptr<SdkObject> ClassRegistry::Create(const std::string& fullName) {
  Factory f;
  {
    Registry& r = Reg();
    std::lock_guard<std::recursive_mutex> lock(r.mu);
    EnsureCore(r);
    auto it = r.factories.find(fullName);
    if (it == r.factories.end()) return nullptr;
    f = it->second;
  }
  return f ? f() : nullptr;
}

}  // namespace Kestro
