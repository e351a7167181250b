/*
 * Keeps one component on a scene object and runs its timers from OnFrame. Repeating timers carry a
 * key, by which they are replaced or cancelled, while one-shots have a null key and are removed
 * before their call.
 */
#include "sdk/channel/mini/mini_http_request.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace PelSDK {

MiniHttpRequest& MiniHttpRequest::Instance() {
  if (MiniHttpRequest* known = instance_.Get()) return *known;
  engine::Engine& e = engine::Engine::Current();
  engine::SceneObject* o = e.FindByName("HttpRequest");
  // An existing object without the component gets one added; only an object made here is marked to
  // survive scene loads.
  if (o) {
    if (auto* found = o->Get<MiniHttpRequest>()) {
      instance_ = found;
      return *found;
    }
  } else {
    o = &e.CreateObject("HttpRequest");
    e.KeepAcrossScenes(o);
  }
  MiniHttpRequest& c = o->Add<MiniHttpRequest>();
  instance_ = &c;
  return c;
}

void MiniHttpRequest::Repeat(const void* key, float interval, std::function<void()> fn) {
  const double due = engine::Time::gameTime + interval;
  for (Timer& t : timers_) {
    if (t.key == key && key) {
      // The new id makes a running OnFrame pass skip the replaced timer, whose old id it may have
      // collected.
      t = Timer{key, due, interval, std::move(fn), nextId_++};
      return;
    }
  }
  timers_.push_back(Timer{key, due, interval, std::move(fn), nextId_++});
}

void MiniHttpRequest::After(float delay, std::function<void()> fn) {
  timers_.push_back(Timer{nullptr, engine::Time::gameTime + delay, 0.0f, std::move(fn), nextId_++});
}

bool MiniHttpRequest::HasTimer(const void* key) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.key == key; });
}

void MiniHttpRequest::Cancel(const void* key) {
  MiniHttpRequest* self = instance_.Get();
  // One-shots share the null key, so a null key must match nothing.
  if (!self || !key) return;
  auto& v = self->timers_;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Timer& t) { return t.key == key; }), v.end());
}

void MiniHttpRequest::OnFrame() {
  const double now = engine::Time::gameTime;
  // Collected first: a timer's call may add, replace or cancel timers.
  std::vector<uint64_t> due;
  for (const Timer& t : timers_)
    if (t.due <= now) due.push_back(t.id);
  for (uint64_t id : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) continue;  // cancelled or replaced by an earlier call
    // Copied because the call may change timers_ and invalidate the iterator.
    std::function<void()> fn = it->fn;
    if (it->key && it->interval > 0) {
      it->due += it->interval;
      // Missed rounds are dropped: with interval 5, due 10 and now 17, 15 is already past, so the
      // next call is at 22.
      if (it->due <= now) it->due = now + it->interval;
    } else {
      timers_.erase(it);
    }
    if (fn) fn();
  }
}

void MiniHttpRequest::OnDestroyed() {
  timers_.clear();
  if (instance_.Get() == this || !instance_.Get()) instance_ = nullptr;
}

}  // namespace PelSDK
