// Classes created by their full name ("Kestro.DemoSdk"): the channel
// implementations of the binding table and the payment and gift receivers.
//
// Filled by explicit registration calls (a static initialiser in a static
// library may be dropped by the linker):
//
//   ClassRegistry::Register<Kestro::PelSdk>();   // under "Kestro.PelSdk"
//   ClassRegistry::Register("Kestro.PelSdk", [] { return std::make_unique<MySdk>(); });
//
// The SDK's own classes (DemoSdk, the two receivers) register themselves
// on the first lookup.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace Kestro {

// The root of every class the registry can create.
class SdkObject {
 public:
  virtual ~SdkObject() = default;
};

class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<SdkObject>()>;

  // A later registration under the same name replaces the earlier one.
  static void Register(const std::string& fullName, Factory factory);
  template <class T>
  static void Register() {
    Register(engine::FullTypeNameOf<T>(), [] { return std::unique_ptr<SdkObject>(new T()); });
  }
  static void Unregister(const std::string& fullName);
  static bool Has(const std::string& fullName);
  // A new object of the class, or null when no class has that name.
  static std::unique_ptr<SdkObject> Create(const std::string& fullName);
};

// Registers DemoSdk and the default payment and gift receivers.
void RegisterSdkCoreClasses();

}  // namespace Kestro
