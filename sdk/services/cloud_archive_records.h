// Records shared by every cloud archive back end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/callback_handler.h"
#include "sdk/core/zjson.h"

namespace Kestro {

// Equality is member by member, so the same key at another version counts as different: {"a", 1}
// is not equal to {"a", 2}.
struct ArchiveKeyInfo {
  std::string key;
  int64_t version = 0;
  ArchiveKeyInfo() = default;
  ArchiveKeyInfo(std::string k, int64_t v) : key(std::move(k)), version(v) {}
  bool operator==(const ArchiveKeyInfo&) const = default;
};
// Comes before the reply record below, which holds a vector of these entries.
KESTRO_JSON_RECORD(ArchiveKeyInfo, key, version)

struct CloudArchiveGetKeysResult {
  std::vector<ArchiveKeyInfo> KeyVersion;
  CloudArchiveGetKeysResult() = default;
  // Explicit, so a bare list of keys doesn't turn into a result unnoticed; the list is taken by
  // value and moved in.
  explicit CloudArchiveGetKeysResult(std::vector<ArchiveKeyInfo> keys)
      : KeyVersion(std::move(keys)) {}
};

// So spelled ("Date"): the name is part of the interface.
struct CloudArchiveGetDateResult {
  std::string Key;
  int64_t Version = 0;
  std::string Content;
  CloudArchiveGetDateResult() = default;
  CloudArchiveGetDateResult(std::string key, int64_t version, std::string content)
      : Key(std::move(key)), Version(version), Content(std::move(content)) {}
};

using ArchiveKeysSuccess = std::function<void(CloudArchiveGetKeysResult)>;
using ArchiveDataSuccess = std::function<void(CloudArchiveGetDateResult)>;
using ArchiveFail = std::function<void(std::string)>;

// A remote archive.
class ICloudArchive {
 public:
  // Lets a back end be destroyed through a pointer to this interface.
  virtual ~ICloudArchive() = default;
  // Nothing is returned: the keys or an error text come back through one of the two callbacks.
  virtual void GetArchiveKeys(ArchiveKeysSuccess success, ArchiveFail fail) = 0;
  virtual void GetArchiveData(const std::string& key, ArchiveDataSuccess success,
                              ArchiveFail fail) = 0;
  // Unlike the two reads, this takes no callbacks, so the caller learns nothing here about how the
  // write went.
  virtual void SetArchiveData(const std::string& key, int64_t version,
                              const std::string& content) = 0;
  virtual void UploadSyncArchive() = 0;
};

// Replies of the mini-game bridge's archive calls.
struct GetCloudArchiveKeysRsp {
  // Starts as false, so a reply whose fields were not filled in reads as a failure, not as an
  // empty list of keys.
  bool success = false;
  std::string err;
  std::vector<ArchiveKeyInfo> keys;
};
KESTRO_JSON_RECORD(GetCloudArchiveKeysRsp, success, err, keys)
struct GetCloudArchiveDataRspData {
  std::string key;
  int64_t version = 0;
  std::string content;
};
KESTRO_JSON_RECORD(GetCloudArchiveDataRspData, key, version, content)
struct GetCloudArchiveDataRsp {
  bool success = false;
  std::string err;
  // Held by value, so it exists in a failed reply too, with version 0 and empty strings; check
  // success before reading it.
  GetCloudArchiveDataRspData data;
};
KESTRO_JSON_RECORD(GetCloudArchiveDataRsp, success, err, data)

// Numbered handlers for those replies; the bridge builds the result and
// runs the handler by its id.
class GetCloudArchiveKeysHandler : public CallBackHandler {
 public:
  // Also defaults to failure; whoever fills it must set IsSuccess along with Keys.
  struct Result {
    bool IsSuccess = false;
    std::vector<ArchiveKeyInfo> Keys;
    std::string Ret;
  };
  // Both callbacks are moved into the handler, which keeps them until the reply is executed.
  GetCloudArchiveKeysHandler(ArchiveKeysSuccess onSuccess, ArchiveFail onFail)
      : _onSuccess(std::move(onSuccess)), _onFail(std::move(onFail)) {}
  // Static because the bridge knows only the numeric id, not the handler object.
  static void Deliver(int64_t callbackId, Result r);

 protected:
  // The data arrives type-erased as a ZAny, so what is passed in must match what the override
  // expects to find.
  void OnExecute(const ZAny& data) override;

 private:
  ArchiveKeysSuccess _onSuccess;
  ArchiveFail _onFail;
};

// Works as the keys handler does, but for the content of one archive. Its Result holds key,
// version and content flat, while GetCloudArchiveDataRsp nests them under data, so the values have
// to be copied across one by one.
class GetCloudArchiveDataHandler : public CallBackHandler {
 public:
  struct Result {
    bool IsSuccess = false;
    std::string Key;
    int64_t Version = 0;
    std::string Content;
    std::string Ret;
  };
  GetCloudArchiveDataHandler(ArchiveDataSuccess success, ArchiveFail fail)
      : _success(std::move(success)), _fail(std::move(fail)) {}
  static void Deliver(int64_t callbackId, Result r);

 protected:
  void OnExecute(const ZAny& data) override;

 private:
  ArchiveDataSuccess _success;
  ArchiveFail _fail;
};

}  // namespace Kestro
