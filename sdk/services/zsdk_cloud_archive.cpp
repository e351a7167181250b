/*
 * Keeps one user's archive as a single JSON document in the engine's preferences and mirrors it to
 * the mini-game server through the get and post delegates given to Initialize. Reads, writes and
 * uploads all pass through one queue, which is released when the first comparison with the
 * server's copy has ended. Two separate states steer this: _comparisonStatus says whether
 * operations may run, _serverCompared whether an upload may be posted. Initialize has to come
 * first, since it sets the user, the clock offset and the delegates, and starts the periodic
 * upload.
 */
#include "sdk/services/zsdk_cloud_archive.h"

#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "sdk/core/sdk_log.h"
#include "sdk/core/sdk_text.h"
#include "sdk/services/service_hosts.h"

namespace Kestro {

std::string_view EnumName(ComparisonStatus s) {
  switch (s) {
    case ComparisonStatus::None:
      return "None";
    case ComparisonStatus::InComparison:
      return "InComparison";
    case ComparisonStatus::Success:
      return "Success";
  }
  // Reached only by a value outside the enumerators, such as a cast 7, which gives an empty name.
  return "";
}

// Keeps keys unique: an existing item is overwritten in place, a new key goes to the end. Versions
// are not compared, so version 2 replaces a stored version 3.
void CloudArchiveData::SetItem(const std::string& key, int64_t version,
                               const std::string& content) {
  for (ArchiveDataItem& item : Items) {
    if (item.key == key) {
      item.version = version;
      item.content = content;
      return;
    }
  }
  Items.push_back(ArchiveDataItem{key, version, content});
}

std::string ZSDKCloudArchive::HOST_URL() {
  return ServiceHosts::MiniGameServer();
}
std::string ZSDKCloudArchive::API_URL_GET_GAME_ARCHIVE() {
  return HOST_URL() + "/api/game_user/get_game_archive";
}
std::string ZSDKCloudArchive::API_URL_SYNC_GAME_ARCHIVE() {
  return HOST_URL() + "/api/game_user/sync_game_archive";
}

ZSDKCloudArchive& ZSDKCloudArchive::CreateInstance(bool neverDestroy) {
  engine::SceneObject& o = engine::Engine::Current().CreateObject(OBJECT_NAME);
  if (neverDestroy) engine::Engine::Current().KeepAcrossScenes(&o);
  return o.Add<ZSDKCloudArchive>();
}

namespace {
void Log(const std::string& text) {
  SdkLog::Write(text);
}

std::string ReplyJson(const HttpGetSuccessResult& r) {
  ZNode header = ZNode::object();
  for (const auto& [k, v] : r.Header) header[k] = v;
  return ZJson::Dump(ZNode{{"Data", r.Data}, {"Header", header}, {"StatusCode", r.StatusCode}});
}
}  // namespace

int64_t ZSDKCloudArchive::ServerTimeMillis() const {
  // Rounding removes the floating-point error of the seconds. Example: timeStamp 1700000000000
  // taken at realTime 12.5 gives an offset of 1699999987.5; at realTime 20 the result is
  // 1700000007500.
  return static_cast<int64_t>(std::llround((engine::Time::realTime + _offsetTime) * 1000.0));
}

void ZSDKCloudArchive::Initialize(const std::string& userId, int64_t timeStamp,
                                  int64_t serviceArchiveVersion, ApiGetDelegate apiGet,
                                  ApiPostDelegate apiPost, std::function<void()> syncBegin,
                                  std::function<void()> syncEnd) {
  // Must be set before the preferences are read, because StorageKey() is built from it.
  _userId = userId;
  _apiGetDelegate = std::move(apiGet);
  _apiPostDelegate = std::move(apiPost);
  _syncBeginDelegate = std::move(syncBegin);
  _syncEndDelegate = std::move(syncEnd);
  _offsetTime = static_cast<double>(timeStamp) * 0.001 - engine::Time::realTime;

  // Starts from an empty archive, so a second Initialize for another user does not carry over the
  // items of the first.
  ArchiveData = CloudArchiveData{};
  const std::string stored = engine::Prefs::GetString(StorageKey());
  if (!stored.empty()) {
    try {
      ArchiveData = ZJson::FromJson<CloudArchiveData>(stored);
      Log("[ZSDKCloudArchive] 解析存档到 CloudArchiveData 成功");
    } catch (const std::exception& e) {
      Log(Format("[ZSDKCloudArchive] 解析存档到 CloudArchiveData 失败，创建新档  error：{0}",
                 {e.what()}));
      ArchiveData = CloudArchiveData{};
    }
  }
  // Equal versions count as up to date: local 500 against server 500 skips the download, and so
  // does 0 against 0 when neither side has an archive. With local 400 the status is left alone,
  // and the first operation triggers the download.
  if (ArchiveData.WriteTime >= serviceArchiveVersion) {
    Log(Format("[ZSDKCloudArchive] 跳过存档比对 本地版本：{0} > 服务器版本:{1}...",
               {ValueText(ArchiveData.WriteTime), ValueText(serviceArchiveVersion)}));
    _comparisonStatus = ComparisonStatus::Success;
    _serverCompared = true;  // the server's copy is known not to be newer
  }
  StartRoutine(AutoUpload());
}

engine::Routine ZSDKCloudArchive::AutoUpload() {
  for (;;) {
    co_await engine::GameSeconds(AUTO_UPLOAD_DELAY);
    // Any number of changes within one interval leads to a single upload. While a download is
    // running the flag stays set and is looked at again after the next wait.
    if (_comparisonStatus == ComparisonStatus::Success && _modifyFlag) {
      // Cleared before the call because UploadSync can set it again before returning, for example
      // when there is no get delegate; clearing it afterwards would lose that retry.
      _modifyFlag = false;
      UploadSync();
    }
  }
}

void ZSDKCloudArchive::Queue(ArchiveComparisonCompleteTaskDelegate task) {
  // The task is stored first because Comparison may run the queue at once. When the status is
  // already Success, the task has finished by the time Queue returns.
  _comparisonCompleteTaskQueue.push_back(std::move(task));
  Comparison();
}

void ZSDKCloudArchive::Comparison() {
  switch (_comparisonStatus) {
    case ComparisonStatus::Success:
      RunTasks(true, "");
      return;
    case ComparisonStatus::InComparison:
      return;
    case ComparisonStatus::None:
      break;
  }
  // Set before the request goes out, so later operations only join the queue, and a delegate that
  // answers at once can still leave Success as the final state.
  _comparisonStatus = ComparisonStatus::InComparison;
  Log("[ZSDKCloudArchive] 拉取云存档...");
  if (!_apiGetDelegate) {
    _comparisonStatus = ComparisonStatus::Success;
    RunTasks(true, "获取云存档失败 no api ");
    return;
  }
  // The answer may come after this component is gone; the callbacks then get null from the
  // reference and drop it.
  engine::Ref<ZSDKCloudArchive> self(this);
  _apiGetDelegate(
      API_URL_GET_GAME_ARCHIVE(),
      [self](HttpGetSuccessResult r) {
        if (ZSDKCloudArchive* a = self.Get()) a->OnComparisonReply(r);
      },
      [self](std::string error) {
        ZSDKCloudArchive* a = self.Get();
        if (!a) return;
        // Success here means that the download has ended, not that it worked. _serverCompared
        // stays as it was, which is what makes UploadSync ask again.
        a->_comparisonStatus = ComparisonStatus::Success;
        a->RunTasks(true, "获取云存档失败 " + error + " ");
      });
}

void ZSDKCloudArchive::OnComparisonReply(const HttpGetSuccessResult& r) {
  Log("[ZSDKCloudArchive] 拉取云存档 响应成功 res:" + ReplyJson(r));
  // Decide first, run the waiting tasks after: a task that throws must not
  // be taken for a bad reply and run twice.
  std::string err;
  bool compared = false;
  try {
    if (r.StatusCode == 200) {
      const GetGameArchiveRsp rsp = ZJson::FromJson<GetGameArchiveRsp>(r.Data);
      if (rsp.succeed) {
        // WriteTime 0 stands for no server archive. If hasArchive is false or the text cannot be
        // parsed, 0 is not above the local time and the local copy stays; only the first case
        // counts as compared.
        CloudArchiveData server;
        bool readable = true;
        const std::string text = rsp.data.hasArchive ? rsp.data.archive : "";
        if (!text.empty()) {
          try {
            server = ZJson::FromJson<CloudArchiveData>(text);
          } catch (const ZJsonError&) {
            readable = false;  // an empty archive, and no upload until the server is read
          }
        }
        if (ArchiveData.WriteTime < server.WriteTime) {
          Log(Format("[ZSDKCloudArchive] 本地版本 {0} < 云端版本:{1}，采用云端版本",
                     {ValueText(ArchiveData.WriteTime), ValueText(server.WriteTime)}));
          ArchiveData = server;
          // Stamps the adopted copy with the current server time, so its WriteTime is no longer
          // the one that was downloaded.
          WriteCache();
        }
        compared = readable;
        if (!readable) err = "云存档解析数据失败";
      } else {
        // Answered but refused: the operations go on with the local copy.
        Log(Format("[ZSDKCloudArchive] 获取云存档失败 code={0} codeMsg={1} ",
                   {ValueText(rsp.code), rsp.codeMsg}));
        err = Format("获取云存档失败 code={0} codeMsg={1} ", {ValueText(rsp.code), rsp.codeMsg});
      }
    } else {
      Log(Format("[ZSDKCloudArchive] 获取云存档失败 StatusCode={0} ", {ValueText(r.StatusCode)}));
      err = "获取云存档失败 StatusCode=" + ValueText(r.StatusCode) + " ";
    }
  } catch (const std::exception& e) {
    Log(Format("[ZSDKCloudArchive] 拉取云存档 解析数据失败！{0}", {e.what()}));
    err = "云存档解析数据失败";
    compared = false;
  }
  // Once the server's archive is known, a later failed reply does not take that back.
  _serverCompared = _serverCompared || compared;
  _comparisonStatus = ComparisonStatus::Success;
  RunTasks(true, err);
}

void ZSDKCloudArchive::RunTasks(bool success, const std::string& err) {
  std::deque<ArchiveComparisonCompleteTaskDelegate> tasks;
  // A task may queue another one, as UploadSync does. The swap puts it in the emptied member
  // queue, where it waits for the new download instead of disturbing this loop.
  tasks.swap(_comparisonCompleteTaskQueue);
  for (auto& task : tasks)
    if (task) task(success, err);
}

void ZSDKCloudArchive::WriteCache() {
  // The stamp has to precede the serialization, so that the stored text carries the time later
  // comparisons use.
  ArchiveData.WriteTime = ServerTimeMillis();
  engine::Prefs::SetString(StorageKey(), ZJson::ToJson(ArchiveData));
  engine::Prefs::Flush();
}

void ZSDKCloudArchive::GetKeys(ArchiveKeysSuccess success, ArchiveFail fail) {
  Log("[ZSDKCloudArchive] GetKeys...");
  Queue([this, success, fail](bool ok, std::string err) {
    if (!ok) {
      Log("[ZSDKCloudArchive] GetKeys 失败！比对云存档数据失败 err:" + err);
      if (fail) fail(err);
      return;
    }
    Log("[ZSDKCloudArchive] GetKeys 成功！");
    std::vector<ArchiveKeyInfo> keys;
    for (const ArchiveDataItem& item : ArchiveData.Items) keys.emplace_back(item.key, item.version);
    if (success) success(CloudArchiveGetKeysResult(std::move(keys)));
  });
}

void ZSDKCloudArchive::GetData(const std::string& key, ArchiveDataSuccess success,
                               ArchiveFail fail) {
  Log("[ZSDKCloudArchive] GetData key:" + key);
  Queue([this, key, success, fail](bool ok, std::string err) {
    if (!ok) {
      Log("[ZSDKCloudArchive] GetData 失败！比对云存档数据失败 err:" + err);
      if (fail) fail(err);
      return;
    }
    if (!success) return;
    for (const ArchiveDataItem& item : ArchiveData.Items) {
      if (item.key == key) {
        success(CloudArchiveGetDateResult(item.key, item.version, item.content));
        return;
      }
    }
    // An unknown key is reported as a success with version 0 and empty content, not through fail.
    success(CloudArchiveGetDateResult(key, 0, ""));
  });
}

void ZSDKCloudArchive::SetData(const std::string& key, int64_t version,
                               const std::string& content) {
  Log(Format("[ZSDKCloudArchive] SetData key:{0} version:{1} content:{2}...",
             {key, ValueText(version), content}));
  // A write made during the download is applied after it, on top of whichever copy won the
  // comparison.
  Queue([this, key, version, content](bool ok, std::string err) {
    if (!ok) {
      Log("[ZSDKCloudArchive] SetData 失败！比对云存档数据失败 err:" + err);
      return;
    }
    Log("[ZSDKCloudArchive] SetData 成功");
    ArchiveData.SetItem(key, version, content);
    WriteCache();
    // Only marks the change; the upload itself is left to AutoUpload or an explicit UploadSync.
    _modifyFlag = true;
  });
}

void ZSDKCloudArchive::UploadSync() {
  // Announced before it is known whether anything will be posted. The end delegate runs only after
  // a 200 reply, so a begin may have no matching end.
  if (_syncBeginDelegate) _syncBeginDelegate();
  Log("[ZSDKCloudArchive] UploadSync...");
  Queue([this](bool ok, std::string err) {
    if (!ok) {
      Log("[ZSDKCloudArchive] UploadSync 失败！比对云存档数据失败 err:" + err);
      return;
    }
    if (_serverCompared) {
      PostArchive();
      return;
    }
    // The last download failed or could not be read: the server may hold a
    // newer archive than ours. Ask again, and upload only once it was read.
    Log("[ZSDKCloudArchive] UploadSync 暂缓：云存档尚未比对成功，重新拉取云存档");
    // Without this reset the inner Queue would find Success and run its task at once, with no new
    // download.
    _comparisonStatus = ComparisonStatus::None;
    Queue([this](bool, std::string) {
      if (_serverCompared) {
        PostArchive();
      } else {
        Log("[ZSDKCloudArchive] UploadSync 取消：云存档比对失败，本地存档保留待下次上传");
        // Lets AutoUpload try again after its next wait.
        _modifyFlag = true;
      }
    });
  });
}

void ZSDKCloudArchive::PostArchive() {
  Log("[ZSDKCloudArchive] UploadSync 成功!");
  if (!_apiPostDelegate) return;
  // The archive travels as JSON text inside a string member, the same shape OnComparisonReply
  // parses from the reply, and version repeats its WriteTime.
  const ZNode body{{"archive", ZJson::ToJson(ArchiveData)}, {"version", ArchiveData.WriteTime}};
  engine::Ref<ZSDKCloudArchive> self(this);
  _apiPostDelegate(
      API_URL_SYNC_GAME_ARCHIVE(), ZJson::Dump(body),
      [self](HttpPostSuccessResult r) {
        ZSDKCloudArchive* a = self.Get();
        if (!a || r.StateCode != 200) return;
        Log("[ZSDKCloudArchive] 触发同步成功!");
        if (a->_syncEndDelegate) a->_syncEndDelegate();
      },
      [](std::string) {});
}

}  // namespace Kestro
