/*
 * Carries cloud archive results from whoever produced them to the waiting callbacks. Deliver packs
 * a record into a JSON node and runs the handler registered under the callback id; OnExecute
 * unpacks it and calls either success or failure. The two sides share only the key strings, so a
 * key must be changed in both.
 */
#include "sdk/services/cloud_archive_records.h"

namespace Kestro {

// The handler registry carries any value as ZAny, so results travel as a
// JSON node built from the record.
void GetCloudArchiveKeysHandler::Deliver(int64_t callbackId, Result r) {
  ZNode n = ZNode::object();
  n["IsSuccess"] = r.IsSuccess;
  n["Keys"] = r.Keys;
  n["Ret"] = r.Ret;
  CallBackHandler::Run(callbackId, ZAny(n));
}

void GetCloudArchiveKeysHandler::OnExecute(const ZAny& data) {
  const ZNode n = data.ToNode();
  // Fields can only be read by name from an object, hence the check first. A missing IsSuccess
  // counts as failure, and data that is no object fails with an empty message.
  if (n.is_object() && n.value("IsSuccess", false)) {
    if (_onSuccess)
      _onSuccess(CloudArchiveGetKeysResult(
          n.value("Keys", ZNode::array()).get<std::vector<ArchiveKeyInfo>>()));
  } else if (_onFail) {
    _onFail(n.is_object() ? n.value("Ret", std::string()) : std::string());
  }
}

void GetCloudArchiveDataHandler::Deliver(int64_t callbackId, Result r) {
  ZNode n = ZNode::object();
  n["IsSuccess"] = r.IsSuccess;
  n["Key"] = r.Key;
  n["Version"] = r.Version;
  n["Content"] = r.Content;
  n["Ret"] = r.Ret;
  CallBackHandler::Run(callbackId, ZAny(n));
}

void GetCloudArchiveDataHandler::OnExecute(const ZAny& data) {
  const ZNode n = data.ToNode();
  if (n.is_object() && n.value("IsSuccess", false)) {
    // A success without a callback is dropped and does not fall through to _fail. The int64_t
    // default for Version also sets the type it is read as, so large versions are not narrowed to
    // int.
    if (_success)
      _success(CloudArchiveGetDateResult(n.value("Key", std::string()),
                                         n.value("Version", int64_t{0}),
                                         n.value("Content", std::string())));
  } else if (_fail) {
    _fail(n.is_object() ? n.value("Ret", std::string()) : std::string());
  }
}

}  // namespace Kestro
