/*
 * Serves a cloud archive from the local preference store. StartServer loads the stored JSON into
 * Cloud, reads are answered from Cloud in memory, and SetData changes Cloud and then writes the
 * whole archive back. StartServer has to run before the first write: until then Cloud is empty,
 * and Store would replace the saved text with that. LocalHostCloudArchive holds the entries and
 * converts them to and from JSON.
 */
#include "sdk/services/local_host_cloud_archive.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/prefs.h"

namespace Kestro {

// The pointer leads into Data, so it holds only until Data next changes; null means the key is
// absent.
const DataItem* LocalHostCloudArchive::Find(const std::string& key) const {
  for (const DataItem& d : Data)
    if (d.Key == key) return &d;
  return nullptr;
}

// Going through here keeps keys unique, which ToJson relies on: two entries with one key would
// collapse into one member.
void LocalHostCloudArchive::Put(DataItem item) {
  for (DataItem& d : Data) {
    if (d.Key == item.Key) {
      d = std::move(item);
      return;
    }
  }
  Data.push_back(std::move(item));
}

std::string LocalHostCloudArchive::ToJson() const {
  ZNode j = ZNode::object();
  for (const DataItem& d : Data)
    j[d.Key] = ZNode{{"Key", d.Key}, {"Version", d.Version}, {"Content", d.Content}};
  return ZJson::Dump(j);
}

// Entries are gathered in a local archive and moved to out only when all were read. One bad entry
// therefore rejects the whole text, and out stays empty instead of half filled.
bool LocalHostCloudArchive::TryFromJson(const std::string& text, LocalHostCloudArchive& out) {
  out.Data.clear();
  // all_of is true for an empty range, so "" counts as a valid empty archive. The unsigned char
  // parameter matters because isspace is undefined for negative char values.
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }))
    return true;
  try {
    const ZNode j = ZJson::Parse(text);
    if (!j.is_object()) return false;
    LocalHostCloudArchive a;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const ZNode& v = it.value();
      if (!v.is_object()) return false;
      // The map key is the entry's key; "Key" inside repeats it. The
      // version goes through the checked reader: a number that does not fit
      // (found by fuzz_sdk_receivers) is an unreadable archive, not a guess.
      int64_t version = 0;
      zjson_detail::Read(v, "Version", version, int64_t{0});
      a.Put(DataItem(it.key(), version, v.value("Content", std::string())));
    }
    out = std::move(a);
    return true;
  } catch (const std::exception&) {
    return false;  // malformed text, or a member of the wrong kind
  }
}

LocalHostCloudArchive LocalHostCloudArchive::FromJson(const std::string& text) {
  LocalHostCloudArchive a;
  // The result can be ignored because a failed read leaves the archive empty.
  TryFromJson(text, a);
  return a;
}

namespace {
engine::Ref<LocalHostCloudArchiveServer>& TheServer() {
  static engine::Ref<LocalHostCloudArchiveServer> r;
  return r;
}
}  // namespace

LocalHostCloudArchiveServer& LocalHostCloudArchiveServer::Instance() {
  engine::Ref<LocalHostCloudArchiveServer>& r = TheServer();
  // The server is created whenever the stored reference tests false, not just once per process.
  if (!r) {
    engine::SceneObject& o = engine::Engine::Current().CreateObject(OBJECT_NAME);
    engine::Engine::Current().KeepAcrossScenes(&o);
    r = &o.Add<LocalHostCloudArchiveServer>();
  }
  return *r;
}

void LocalHostCloudArchiveServer::CopyData(const LocalHostCloudArchive& from,
                                           LocalHostCloudArchive& to) {
  to.Data = from.Data;
}

void LocalHostCloudArchiveServer::StartServer(float autoSyncTime) {
  IsCoreEditor = false;
  const std::string stored = engine::Prefs::GetString(STORE_PREFS_KEY);
  if (!LocalHostCloudArchive::TryFromJson(stored, Cloud)) {
    // The archive starts empty, and the next write would replace the only
    // copy of whatever the player had: keep it where nothing overwrites it.
    engine::Prefs::SetString(UNREADABLE_BACKUP_KEY, stored);
    engine::Prefs::Flush();
    engine::Log::Error(
        std::string("[LocalHostCloudArchiveServer] stored archive is not readable; starting empty, "
                    "the text is kept under ") +
        UNREADABLE_BACKUP_KEY);
  }
  // Runs after both outcomes of the load, so Cache starts equal to Cloud even when that is empty.
  CopyData(Cloud, Cache);
  // Zero and negative intervals fall back to 5, while 30 stays 30.
  AutoSyncTime = autoSyncTime <= 0 ? 5 : autoSyncTime;
  CurrentTime = 0;
  IsRunning = true;
  Modify = false;
}

void LocalHostCloudArchiveServer::Store() {
  engine::Prefs::SetString(STORE_PREFS_KEY, Cloud.ToJson());
  engine::Prefs::Flush();
}

void LocalHostCloudArchiveServer::SetData(const std::string& key, int64_t version,
                                          const std::string& content) {
  // The entry goes into Cloud first because Store serializes Cloud as it stands.
  Cloud.Put(DataItem(key, version, content));
  Modify = false;
  Store();
}

// The failure callback is never used: an unknown key is a success with version 0 and empty
// content.
void LocalHostCloudArchiveServer::GetData(const std::string& key, ArchiveDataSuccess success,
                                          ArchiveFail) {
  if (!success) return;
  if (const DataItem* d = Cloud.Find(key))
    success(CloudArchiveGetDateResult(d->Key, d->Version, d->Content));
  else
    success(CloudArchiveGetDateResult(key, 0, ""));
}

// An empty archive is reported through success with an empty list.
void LocalHostCloudArchiveServer::GetKeys(ArchiveKeysSuccess success, ArchiveFail) {
  if (!success) return;
  std::vector<ArchiveKeyInfo> keys;
  for (const DataItem& d : Cloud.Data) keys.emplace_back(d.Key, d.Version);
  success(CloudArchiveGetKeysResult(std::move(keys)));
}

// SetData has already stored its own change, so this matters for edits made directly to the public
// Cloud member.
void LocalHostCloudArchiveServer::UploadSync() {
  Store();
  Modify = false;
}

}  // namespace Kestro
