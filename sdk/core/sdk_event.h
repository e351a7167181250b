// SdkEvent: a class-wide list of subscribed callbacks that any thread may
// change. The list is immutable once published; Add and Remove build a new
// one and swap it in with a compare-and-swap, retried until no other change
// came in between, so concurrent subscriptions are never lost. Raising reads
// one published list and calls it in subscription order.
//
//   auto token = KestroSdk::OnVideoRewardSuccessEvent.Add([] { ... });
//   KestroSdk::OnVideoRewardSuccessEvent.Remove(token);
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Kestro {

template <class... A>
class SdkEvent {
 public:
  using Callback = std::function<void(A...)>;
  // Identifies one subscription; 0 is never issued.
  using Token = uint64_t;

  SdkEvent() : list_(std::make_shared<const List>()) {}

  Token Add(Callback cb) {
    if (!cb) return 0;
    const Token token = next_.fetch_add(1);
    Swap([&](List& l) { l.push_back({token, cb}); });
    return token;
  }
  // False when the token is not (or no longer) subscribed.
  bool Remove(Token token) {
    bool found = false;
    Swap([&](List& l) {
      found = false;
      for (auto it = l.begin(); it != l.end(); ++it)
        if (it->token == token) {
          l.erase(it);
          found = true;
          break;
        }
    });
    return found;
  }
  void Invoke(A... args) const {
    std::shared_ptr<const List> l = list_.load();
    for (const Entry& e : *l) e.cb(args...);
  }
  size_t Count() const { return list_.load()->size(); }
  void Clear() {
    Swap([](List& l) { l.clear(); });
  }

 private:
  struct Entry {
    Token token;
    Callback cb;
  };
  using List = std::vector<Entry>;

  template <class F>
  void Swap(F&& change) {
    std::shared_ptr<const List> seen = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(*seen);
      change(*next);
      std::shared_ptr<const List> published = std::move(next);
      if (list_.compare_exchange_weak(seen, published)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<Token> next_{1};
};

}  // namespace Kestro
