/*
 * Turns the cache-size answer into one number for the waiting callback.
 */
#include "sdk/default/h5_audio.h"

#include "sdk/core/kv_items.h"

namespace Kestro {

void GetCacheSizeResultHandler::OnExecute(const ZAny& data) {
  ResultData result;
  if (const ZAny::Node* node = data.As<ZAny::Node>(); node && node->is_object())
    result.Size = Extension::ToZLong(ZAny::FromNode(node->value("Size", ZAny::Node(0))));
  else if (!data.IsNull())
    result.Size = Extension::ToZLong(data);
  if (Complete) Complete(result.Size);
  // Clearing the callback releases its captures and makes a second answer do nothing.
  Complete = nullptr;
}

}  // namespace Kestro
