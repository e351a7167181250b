// Waiting routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//     co_await GameSeconds(1.0f);   // scaled game time
//     co_await RealSeconds(0.5f);   // unscaled
//     co_await NextFrame();
//   }
//   ...  StartRoutine(Blink());
//
// A routine runs at once up to its first wait. It stops (its frame is
// destroyed) when its component's object is deactivated or removed.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = request; }
  void await_resume() const noexcept {}
};

inline WaitAwaiter GameSeconds(double s) { return {{WaitKind::GameSeconds, s}}; }
inline WaitAwaiter RealSeconds(double s) { return {{WaitKind::RealSeconds, s}}; }
inline WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0.0}}; }

}  // namespace engine
