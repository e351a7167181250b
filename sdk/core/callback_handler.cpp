#include "sdk/core/callback_handler.h"

namespace Kestro {

void CallBackHandler::Execute(const ZAny& data) {
  // Keep this alive: the registry may hold the last reference.
  std::shared_ptr<ICallBackHandler> self;
  auto it = _handlers.find(id_);
  if (it != _handlers.end()) {
    self = it->second;
    _handlers.erase(it);
  }
  OnExecute(data);
}

void CallBackHandler::Run(int64_t callbackId, const ZAny& data) {
  auto it = _handlers.find(callbackId);
  if (it == _handlers.end()) return;
  std::shared_ptr<ICallBackHandler> h = it->second;
  h->Execute(data);
}

}  // namespace Kestro
