// MiniHttpRequest: the mini-game path's HTTP component, on the persistent
// scene object "HttpRequest". Besides the ad-configuration download it
// carries the path's timers: the ad objects' repeating load timers and the
// delayed interstitial shows. Timers run on game time, so a paused game
// (time scale 0) loads and shows nothing.
//
//   MiniHttpRequest::Instance().Repeat(this, 5.0f, [this] { loadAD(adtype); });
//   MiniHttpRequest::Instance().After(1.5f, [] { ... });
//   MiniHttpRequest::Cancel(this);   // safe when the object is gone
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace PelSDK {

class MiniHttpRequest : public engine::Component {
 public:
  // Finds or makes the object "HttpRequest" (kept across scene loads).
  static MiniHttpRequest& Instance();
  static MiniHttpRequest* Known() { return instance_.Get(); }

  // Calls fn every interval game seconds, first after one interval. One
  // timer per key: a second Repeat with the same key replaces the first.
  void Repeat(const void* key, float interval, std::function<void()> fn);
  // Calls fn once after delay game seconds.
  void After(float delay, std::function<void()> fn);
  bool HasTimer(const void* key) const;
  size_t TimerCount() const { return timers_.size(); }
  // Drops the timer of key, when the component still exists.
  static void Cancel(const void* key);

  void OnFrame() override;
  void OnDestroyed() override;

 private:
  struct Timer {
    const void* key;  // null: a one-shot
    double due;
    float interval;
    std::function<void()> fn;
    uint64_t id;
  };
  static inline engine::Ref<MiniHttpRequest> instance_;
  std::vector<Timer> timers_;
  uint64_t nextId_ = 1;
};

}  // namespace PelSDK
