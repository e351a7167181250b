// Operations by name: the small table through which scheduled calls, scene
// messages, UI bindings and animation events reach a component's members.
//
//   class Door : public Component {
//    public:
//     void Open();
//     void SetSpeed(float s);
//     const Operations* GetOperations() const override {
//       static const OpTable<Door> ops{{"Open", &Door::Open}, {"SetSpeed", &Door::SetSpeed}};
//       return &ops;
//     }
//   };
//
// A derived class chains its base's table: OpTable<D> ops(Base::GetOperations(), {...}).
#pragma once

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;
class SceneObject;

// The one bound argument an operation may take.
using OpArg = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;

int OpArgInt(const OpArg& a);
float OpArgFloat(const OpArg& a);
bool OpArgBool(const OpArg& a);
std::string OpArgText(const OpArg& a);
SceneObject* OpArgObject(const OpArg& a);

class Operations {
 public:
  virtual ~Operations() = default;
  // False when the table (and its base tables) hold no operation of that name.
  virtual bool Invoke(Component& target, const std::string& name, const OpArg& arg) const = 0;
  virtual bool Has(const std::string& name) const = 0;
};

template <class T>
class OpTable : public Operations {
 public:
  using Fn = std::variant<void (T::*)(), void (T::*)(int), void (T::*)(float), void (T::*)(bool),
                          void (T::*)(const std::string&), void (T::*)(std::string),
                          void (T::*)(SceneObject*)>;
  struct Entry {
    template <class F>
    Entry(const char* n, F f) : name(n), fn(Fn(f)) {}
    std::string name;
    Fn fn;
  };

  OpTable(std::initializer_list<Entry> entries) : entries_(entries) {}
  OpTable(const Operations* base, std::initializer_list<Entry> entries)
      : base_(base), entries_(entries) {}

  bool Invoke(Component& target, const std::string& name, const OpArg& arg) const override {
    for (const Entry& e : entries_) {
      if (e.name != name) continue;
      T& self = static_cast<T&>(target);
      std::visit(
          [&](auto fn) {
            using F = decltype(fn);
            if constexpr (std::is_same_v<F, void (T::*)()>) (self.*fn)();
            else if constexpr (std::is_same_v<F, void (T::*)(int)>) (self.*fn)(OpArgInt(arg));
            else if constexpr (std::is_same_v<F, void (T::*)(float)>) (self.*fn)(OpArgFloat(arg));
            else if constexpr (std::is_same_v<F, void (T::*)(bool)>) (self.*fn)(OpArgBool(arg));
            else if constexpr (std::is_same_v<F, void (T::*)(SceneObject*)>)
              (self.*fn)(OpArgObject(arg));
            else (self.*fn)(OpArgText(arg));
          },
          e.fn);
      return true;
    }
    return base_ ? base_->Invoke(target, name, arg) : false;
  }

  bool Has(const std::string& name) const override {
    for (const Entry& e : entries_)
      if (e.name == name) return true;
    return base_ ? base_->Has(name) : false;
  }

 private:
  const Operations* base_ = nullptr;
  std::vector<Entry> entries_;
};

}  // namespace engine
