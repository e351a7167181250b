// KTRCloudArchive: the publisher platform's archive. Entries changed by
// SetArchiveData wait in memory and are sent one by one (one "64k" unit
// each) by a sync work: every few seconds the timer starts a work with
// copies of the pending entries; the last entry closes the work ("end").
//
//   KTRCloudArchive& a = KTRCloudArchive::CreateInstance();   // object "KTRCloudArchive"
//   a.Initialize(userId, userToken, onSyncBegin, onSyncEnd);   // after the user logged in
//   a.SetArchiveData("slot1", 2, "{...}");                      // sent by the next work
//
// A failed work is retried about 3 seconds later. An entry that changed
// again while a work was sending it stays pending. The user's token is
// sent in every request body and never written to a log in the clear.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "sdk/services/cloud_archive_records.h"
#include "sdk/services/http_records.h"

namespace Kestro {

struct KTRArchiveKeyData {
  std::string key;
  int64_t version = 0;
  std::string content;
  void Set(int64_t v, std::string c) {
    version = v;
    content = std::move(c);
  }
  KTRArchiveKeyData Clone() const { return *this; }
};

template <class T>
struct KTRArchiveModel {
  std::string ret;
  T data{};
};
template <class T>
void from_json(const ZNode& j, KTRArchiveModel<T>& m) {
  if (!j.is_object()) throw ZJsonError("ZJson: expected a JSON object");
  m.ret = j.value("ret", std::string());
  if (j.contains("data") && !j["data"].is_null()) m.data = j["data"].template get<T>();
}

struct KTRArchiveReqAllKeyData {
  std::vector<ArchiveKeyInfo> keys;
  int32_t count = 0;
};
KESTRO_JSON_RECORD(KTRArchiveReqAllKeyData, keys, count)

struct KTRArchiveReq64KData {
  int64_t version = 0;
  std::string key;
  std::string content;
};
KESTRO_JSON_RECORD(KTRArchiveReq64KData, version, key, content)

class ISave64KWork {
 public:
  virtual ~ISave64KWork() = default;
  virtual void Save64KWork(const std::string& key, int64_t version, const std::string& content,
                           bool isEnd, const std::string& workId, std::function<void()> success,
                           std::function<void(std::string)> fail) = 0;
};

class KTRArchiveSyncWork;
class IKTRArchiveSyncWorkListener {
 public:
  virtual ~IKTRArchiveSyncWorkListener() = default;
  virtual void OnSyncWorkSuccess(KTRArchiveSyncWork& work) = 0;
  virtual void OnSyncWorkFail(KTRArchiveSyncWork& work) = 0;
};

// Sends its entries in order, one at a time; the first failure ends it.
class KTRArchiveSyncWork : public std::enable_shared_from_this<KTRArchiveSyncWork> {
 public:
  KTRArchiveSyncWork(std::vector<KTRArchiveKeyData> items, ISave64KWork* execute,
                     IKTRArchiveSyncWorkListener* listener);
  // "<unix milliseconds>_<1..49999>"
  static std::string NewWorkId();

  void Start();
  // A stopped work reports nothing more.
  void Stop() { _stopped = true; }
  const std::string& WorkId() const { return _workId; }
  const std::vector<KTRArchiveKeyData>& Items() const { return _items; }

 private:
  void RunNext();

  std::string _workId;
  std::deque<KTRArchiveKeyData> _queue;
  std::vector<KTRArchiveKeyData> _items;
  ISave64KWork* _execute;
  IKTRArchiveSyncWorkListener* _listener;
  bool _stopped = false;
};

class KTRCloudArchive : public engine::Component,
                        public ICloudArchive,
                        public ISave64KWork,
                        public IKTRArchiveSyncWorkListener {
 public:
  static constexpr const char* OBJECT_NAME = "KTRCloudArchive";
  static constexpr const char* UNLOGIN_TOAST = "unlogin,retry after login";
  // 5 until the first sync attempt, 20 after it.
  static inline float AUTO_SYNC_TIME = 5;
  // The platform API host (configuration).
  static std::string SERVER_URL();

  bool IsRunning = false;
  float CurrentSyncTime = 0;
  std::vector<KTRArchiveKeyData>
      Modifies;  // entries changed since the last successful sync, in order

  static KTRCloudArchive& CreateInstance();

  void Initialize(int64_t userid, const std::string& userToken, std::function<void()> onSyncBegin,
                  std::function<void()> onSyncEnd);

  void GetArchiveKeys(ArchiveKeysSuccess success, ArchiveFail fail) override;
  void GetArchiveData(const std::string& key, ArchiveDataSuccess success,
                      ArchiveFail fail) override;
  void SetArchiveData(const std::string& key, int64_t version, const std::string& content) override;
  void UploadSyncArchive() override;

  void Save64KWork(const std::string& key, int64_t version, const std::string& content, bool isEnd,
                   const std::string& workId, std::function<void()> success,
                   std::function<void(std::string)> fail) override;
  void OnSyncWorkSuccess(KTRArchiveSyncWork& work) override;
  void OnSyncWorkFail(KTRArchiveSyncWork& work) override;

  void OnFrame() override;
  void OnDestroyed() override;

  bool IsSyncing() const { return _syncWork != nullptr; }
  const std::string& CacheWorkId() const { return _cacheWorkId; }

 private:
  // cb(ok, text): ok when the reply's "ret" is "ok"; text is the body or the error.
  void Api(const std::string& route, const ZNode& data, std::function<void(bool, std::string)> cb);
  void TrySync();
  void NewWork();
  void ShowUnloginToast();

  int64_t _userid = 0;
  std::string _userToken;
  std::shared_ptr<KTRArchiveSyncWork> _syncWork;
  std::string _cacheWorkId;
  std::function<void()> _onSyncBegin, _onSyncEnd;
};

}  // namespace Kestro
