// The local archive server: the cloud archive of every channel whose
// binding does not serve one. Entries live in the preference store under
// one key, as JSON, and every write is flushed at once, so a save survives
// restarts (not a reinstall).
//
//   auto& s = LocalHostCloudArchiveServer::Instance();   // object "本地云存档模拟"
//   s.StartServer(30);
//   s.SetData("slot1", 3, "{...}");
//   s.GetData("slot1", [](CloudArchiveGetDateResult r) { ... }, {});
//
// A key never written reads as version 0 and "". The last write of a key
// wins whatever its version. Callbacks run before the call returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "sdk/services/cloud_archive_records.h"

namespace Kestro {

struct DataItem {
  std::string Key;
  int64_t Version = 0;
  std::string Content;
  DataItem() = default;
  DataItem(std::string key, int64_t version, std::string content)
      : Key(std::move(key)), Version(version), Content(std::move(content)) {}
  bool operator==(const DataItem&) const = default;
};

// The map from key to entry, kept in insertion order (the order GetKeys lists).
class LocalHostCloudArchive {
 public:
  std::vector<DataItem> Data;

  const DataItem* Find(const std::string& key) const;
  // Replaces the entry of that key in place, or appends it.
  void Put(DataItem item);

  // {"<key>": {"Key": ..., "Version": ..., "Content": ...}, ...}
  std::string ToJson() const;
  // An empty or blank text, or one that cannot be read, gives an empty archive.
  static LocalHostCloudArchive FromJson(const std::string& text);
  // As FromJson; false when a text that is not blank could not be read.
  static bool TryFromJson(const std::string& text, LocalHostCloudArchive& out);
};

class LocalHostCloudArchiveServer : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "本地云存档模拟";
  static constexpr const char* STORE_PREFS_KEY =
      "KESTRO_SDK_KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_STORE_PREFS_KEY";
  // Where an unreadable stored text is kept before the next write replaces it.
  static constexpr const char* UNREADABLE_BACKUP_KEY =
      "KESTRO_SDK_KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_STORE_PREFS_KEY_UNREADABLE_BACKUP";

  LocalHostCloudArchive Cloud;
  LocalHostCloudArchive Cache;  // a copy taken at start, for the development-time mode
  float AutoSyncTime = 30;
  bool IsRunning = false;
  bool Modify = false;
  float CurrentTime = 0;
  bool IsCoreEditor = false;  // never true on a device

  // The one server, created on first use on a scene object kept across scenes.
  static LocalHostCloudArchiveServer& Instance();

  void StartServer(float autoSyncTime);
  void SetData(const std::string& key, int64_t version, const std::string& content);
  void GetData(const std::string& key, ArchiveDataSuccess success, ArchiveFail fail);
  void GetKeys(ArchiveKeysSuccess success, ArchiveFail fail);
  void UploadSync();
  static void CopyData(const LocalHostCloudArchive& from, LocalHostCloudArchive& to);

 private:
  void Store();
};

}  // namespace Kestro
