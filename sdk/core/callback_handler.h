// CallBackHandler: numbered one-shot handlers. A handler gets its id at
// construction and is registered under it; Run(id, data) executes it once
// and unregisters it, so several requests may be pending at a time, each
// answered by its own id. Create handlers with CallBackHandler::Make so the
// registry can keep them alive until their answer comes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "sdk/core/zjson.h"

namespace Kestro {

class IGetCallBackID {
 public:
  virtual ~IGetCallBackID() = default;
  virtual int64_t GetCallBackID() const = 0;
};

class ICallBackHandler : public IGetCallBackID {
 public:
  virtual void Execute(const ZAny& msg) = 0;
};

class CallBackHandler : public ICallBackHandler {
 public:
  // Creates a handler of type H and registers it under its new id.
  template <class H, class... A>
  static std::shared_ptr<H> Make(A&&... args) {
    auto h = std::make_shared<H>(std::forward<A>(args)...);
    _handlers[h->GetCallBackID()] = h;
    return h;
  }

  // Unregisters the handler's id, then OnExecute(data).
  void Execute(const ZAny& data) override;
  int64_t GetCallBackID() const override { return id_; }
  // An id that is not registered is ignored.
  static void Run(int64_t callbackId, const ZAny& data);
  static bool IsRegistered(int64_t callbackId) { return _handlers.count(callbackId) > 0; }

 protected:
  CallBackHandler() : id_(++_callBackId) {}
  virtual void OnExecute(const ZAny& data) = 0;

 private:
  static inline std::map<int64_t, std::shared_ptr<ICallBackHandler>> _handlers;
  static inline int64_t _callBackId = 0;
  int64_t id_;
};

}  // namespace Kestro
