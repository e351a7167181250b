// ActionHandler: a one-shot callback holder. Give the same holder to two
// sources (a reply and a time-out) and the caller hears exactly once, from
// whichever comes first.
//
//   auto h = std::make_shared<ActionHandler<std::string>>(complete);
//   h->Invoke("reply");   // calls complete("reply"), then empties it
//   h->Invoke("late");    // nothing left to call
#pragma once

#include <functional>
#include <utility>

namespace Kestro {

template <class T = void>
class ActionHandler {
 public:
  std::function<void(T)> Complete;

  ActionHandler() = default;
  explicit ActionHandler(std::function<void(T)> complete) : Complete(std::move(complete)) {}

  // The callback runs before the holder empties, so it may look at the holder.
  void Invoke(T t, bool clear = true) {
    if (Complete) Complete(std::move(t));
    if (clear) Complete = nullptr;
  }
  void Clear() { Complete = nullptr; }
};

template <>
class ActionHandler<void> {
 public:
  std::function<void()> Complete;

  ActionHandler() = default;
  explicit ActionHandler(std::function<void()> complete) : Complete(std::move(complete)) {}

  void Invoke(bool clear = true) {
    if (Complete) Complete();
    if (clear) Complete = nullptr;
  }
  void Clear() { Complete = nullptr; }
};

}  // namespace Kestro
