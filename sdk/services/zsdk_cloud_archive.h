// ZSDKCloudArchive: the channel archive, the whole archive as one JSON
// document stamped with the server time of its last write. The first
// operation of a run compares the local copy with the server's (unless the
// local one is known to be as new) and adopts the newer; every operation
// made meanwhile waits and all are released together when the download
// ends, however it ends. Changes are uploaded every 30 seconds.
//
//   ZSDKCloudArchive& a = ZSDKCloudArchive::CreateInstance(true);
//   a.Initialize(userId, serverMillis, serverArchiveVersion, apiGet, apiPost, onSyncBegin,
//   onSyncEnd); a.SetData("slot1", 2, "{...}");
//
// An upload never follows a failed or unreadable download: the archive
// asks the server again first, so an older local copy never overwrites a
// newer one on the server. The game meanwhile goes on with the local copy.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "sdk/services/cloud_archive_records.h"
#include "sdk/services/http_records.h"

namespace Kestro {

struct ArchiveDataItem {
  std::string key;
  int64_t version = 0;
  std::string content;
};
KESTRO_JSON_RECORD(ArchiveDataItem, key, version, content)

struct CloudArchiveData {
  int64_t WriteTime = 0;  // server time in milliseconds of the last write
  std::vector<ArchiveDataItem> Items;
  void SetItem(const std::string& key, int64_t version, const std::string& content);
};
KESTRO_JSON_RECORD(CloudArchiveData, WriteTime, Items)

struct DateItem {
  std::string archive;
  bool hasArchive = false;
};
KESTRO_JSON_RECORD(DateItem, archive, hasArchive)

struct GetGameArchiveRsp {
  bool succeed = false;
  int64_t code = 0;
  std::string codeMsg;
  DateItem data;
};
KESTRO_JSON_RECORD(GetGameArchiveRsp, succeed, code, codeMsg, data)

struct SyncGameArchiveRsp {
  bool succeed = false;
  int64_t code = 0;
  std::string codeMsg;
  ZAny data;
};
KESTRO_JSON_RECORD(SyncGameArchiveRsp, succeed, code, codeMsg, data)

enum class ComparisonStatus : int32_t { None = 0, InComparison = 1, Success = 2 };
std::string_view EnumName(ComparisonStatus s);

using ArchiveComparisonCompleteTaskDelegate = std::function<void(bool success, std::string err)>;

class ZSDKCloudArchive : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "ZSDKCloudArchive";
  static constexpr float AUTO_UPLOAD_DELAY = 30;
  static constexpr const char* STORE_PREF_CLOUD_ARCHIVE_KEY_CACHE_PREFIX =
      "ZSDK_STORE_PREF_CLOUD_ARCHIVE_KEY_CACHE";
  // The mini-game server (configuration) and the two routes.
  static std::string HOST_URL();
  static std::string API_URL_GET_GAME_ARCHIVE();
  static std::string API_URL_SYNC_GAME_ARCHIVE();

  std::function<void()> UploadDelegate;  // kept for channel code; nothing here reads it
  CloudArchiveData ArchiveData;

  static ZSDKCloudArchive& CreateInstance(bool neverDestroy);

  // timeStamp: the server's time now, in milliseconds; serviceArchiveVersion:
  // the WriteTime of the server's archive as the login reply told it.
  void Initialize(const std::string& userId, int64_t timeStamp, int64_t serviceArchiveVersion,
                  ApiGetDelegate apiGet, ApiPostDelegate apiPost, std::function<void()> syncBegin,
                  std::function<void()> syncEnd);

  void GetKeys(ArchiveKeysSuccess success, ArchiveFail fail);
  void GetData(const std::string& key, ArchiveDataSuccess success, ArchiveFail fail);
  void SetData(const std::string& key, int64_t version, const std::string& content);
  void UploadSync();

  ComparisonStatus Status() const { return _comparisonStatus; }
  // Whether the server's archive has been read (or known not to be newer).
  bool ServerCompared() const { return _serverCompared; }
  std::string StorageKey() const {
    return std::string(STORE_PREF_CLOUD_ARCHIVE_KEY_CACHE_PREFIX) + "_" + _userId;
  }
  int64_t ServerTimeMillis() const;

 private:
  void Comparison();
  void OnComparisonReply(const HttpGetSuccessResult& r);
  // Takes every waiting task out first, then runs them in order.
  void RunTasks(bool success, const std::string& err);
  void Queue(ArchiveComparisonCompleteTaskDelegate task);
  void WriteCache();
  void PostArchive();
  engine::Routine AutoUpload();

  std::string _userId;
  std::string _token;
  double _offsetTime = 0;
  ApiGetDelegate _apiGetDelegate;
  ApiPostDelegate _apiPostDelegate;
  std::deque<ArchiveComparisonCompleteTaskDelegate> _comparisonCompleteTaskQueue;
  ComparisonStatus _comparisonStatus = ComparisonStatus::None;
  bool _modifyFlag = false;
  bool _serverCompared = false;
  std::function<void()> _syncBeginDelegate, _syncEndDelegate;
};

}  // namespace Kestro
