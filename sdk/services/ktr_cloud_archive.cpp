/*
 * Entries travel from SetArchiveData into Modifies, are copied into a KTRArchiveSyncWork by
 * NewWork, and leave through Save64KWork and Api as one POST at a time. The outcome comes back
 * through the listener methods: success removes the sent entries from Modifies, while failure
 * leaves them there and moves the timer forward. OnFrame and UploadSyncArchive both end in
 * TrySync, so timed and requested uploads follow the same path. Initialize has to run first,
 * because requests, writes and the timer all depend on IsRunning.
 */
#include "sdk/services/ktr_cloud_archive.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "sdk/core/sdk_log.h"
#include "sdk/core/sdk_text.h"
#include "sdk/services/facade_calls.h"
#include "sdk/services/service_hosts.h"

namespace Kestro {

// --- the work ---
KTRArchiveSyncWork::KTRArchiveSyncWork(std::vector<KTRArchiveKeyData> items, ISave64KWork* execute,
                                       IKTRArchiveSyncWorkListener* listener)
    : _workId(NewWorkId()),
      _queue(items.begin(), items.end()),
      _items(std::move(items)),
      _execute(execute),
      _listener(listener) {}

std::string KTRArchiveSyncWork::NewWorkId() {
  return std::to_string(engine::Clock::NowUnixMillis()) +
         Format("_{0}", {std::to_string(engine::Random::Range(1, 50000))});
}

void KTRArchiveSyncWork::Start() {
  RunNext();
}

void KTRArchiveSyncWork::RunNext() {
  // A reply that arrives after Stop ends the chain here, so the remaining entries are not sent and
  // _listener is not touched.
  if (_stopped) return;
  // Reached once the last entry has succeeded; a work built with no entries also reports success,
  // without any request.
  if (_queue.empty()) {
    _listener->OnSyncWorkSuccess(*this);
    return;
  }
  KTRArchiveKeyData item = std::move(_queue.front());
  _queue.pop_front();
  // Read after the pop, so only the last entry sees an empty queue: three entries give false,
  // false, true.
  const bool isEnd = _queue.empty();
  // The callbacks hold the work: the listener drops its own reference
  // while the last one runs.
  auto self = shared_from_this();
  // The next entry goes out only from the success callback of this one, which keeps the order and
  // at most one request of the work in flight.
  _execute->Save64KWork(
      item.key, item.version, item.content, isEnd, _workId, [self] { self->RunNext(); },
      [self](std::string) {
        if (!self->_stopped) self->_listener->OnSyncWorkFail(*self);
      });
}

// --- the archive ---
std::string KTRCloudArchive::SERVER_URL() {
  return ServiceHosts::PlatformApi();
}

KTRCloudArchive& KTRCloudArchive::CreateInstance() {
  return engine::Engine::Current().CreateObject(OBJECT_NAME).Add<KTRCloudArchive>();
}

// IsRunning is set last, after the credentials that Api puts in each request body.
void KTRCloudArchive::Initialize(int64_t userid, const std::string& userToken,
                                 std::function<void()> onSyncBegin,
                                 std::function<void()> onSyncEnd) {
  _userid = userid;
  _userToken = userToken;
  _onSyncBegin = std::move(onSyncBegin);
  _onSyncEnd = std::move(onSyncEnd);
  IsRunning = true;
}

void KTRCloudArchive::ShowUnloginToast() {
  FacadeCalls::ShowToast(UNLOGIN_TOAST, 1.5f);
}

// Each request passes through here. Without a login the callback fails at once with "userUnLogin"
// and nothing is sent; otherwise the data is wrapped together with the user's id and token.
void KTRCloudArchive::Api(const std::string& route, const ZNode& data,
                          std::function<void(bool, std::string)> cb) {
  if (!IsRunning) {
    if (cb) cb(false, "userUnLogin");
    ShowUnloginToast();
    return;
  }
  const ZNode body{{"user_id", _userid}, {"user_token", _userToken}, {"data", data}};
  FacadeCalls::HttpPost(
      SERVER_URL() + "/ktr_archive/" + route, ZJson::Dump(body),
      [cb](HttpPostSuccessResult r) {
        if (!cb) return;
        if (r.StateCode != 200) {
          cb(false, Format("httpStatusError:{0}", {ValueText(r.StateCode)}));
          return;
        }
        ZNode reply;
        try {
          reply = ZJson::Parse(r.Data);
        } catch (const ZJsonError& e) {
          cb(false, std::string("jsonError ") + e.what());
          return;
        }
        // A readable reply whose "ret" is not "ok" counts as a failure, and the callback then gets
        // the whole body as its error text.
        const bool ok = reply.is_object() && reply.contains("ret") && reply["ret"] == "ok";
        cb(ok, r.Data);
      },
      [cb](std::string error) {
        if (cb) cb(false, "ajaxError " + error);
      },
      std::nullopt, 60);
}

void KTRCloudArchive::GetArchiveKeys(ArchiveKeysSuccess success, ArchiveFail fail) {
  Api("/user/archive/req_allkey", ZNode::object(), [success, fail](bool ok, std::string text) {
    if (!ok) {
      if (fail) fail(text);
      return;
    }
    // An empty key set may arrive written as an object.
    for (size_t at = text.find("\"keys\":{}"); at != std::string::npos;
         at = text.find("\"keys\":{}", at))
      text.replace(at, 9, "\"keys\":[]");
    KTRArchiveModel<KTRArchiveReqAllKeyData> model;
    try {
      // A reply without "data" still parses and yields an empty key list; only unreadable or
      // mismatched JSON goes to fail.
      model = ZJson::FromJson<KTRArchiveModel<KTRArchiveReqAllKeyData>>(text);
    } catch (const ZJsonError& e) {
      if (fail) fail(e.what());
      return;
    }
    if (success) success(CloudArchiveGetKeysResult(model.data.keys));
  });
}

void KTRCloudArchive::GetArchiveData(const std::string& key, ArchiveDataSuccess success,
                                     ArchiveFail fail) {
  Api("/user/archive/req_64k", ZNode{{"key", key}},
      [key, success, fail](bool ok, std::string text) {
        if (!ok) {
          if (fail) fail(text);
          return;
        }
        KTRArchiveModel<KTRArchiveReq64KData> model;
        try {
          model = ZJson::FromJson<KTRArchiveModel<KTRArchiveReq64KData>>(text);
        } catch (const ZJsonError& e) {
          if (fail) fail(e.what());
          return;
        }
        if (!success) return;
        // A version of 0 or less means nothing is stored: the caller gets the key it asked for,
        // version 0 and empty content, whatever else the reply held.
        if (model.data.version > 0)
          success(
              CloudArchiveGetDateResult(model.data.key, model.data.version, model.data.content));
        else
          success(CloudArchiveGetDateResult(key, 0, ""));
      });
}

void KTRCloudArchive::SetArchiveData(const std::string& key, int64_t version,
                                     const std::string& content) {
  if (!IsRunning) {
    ShowUnloginToast();
    return;
  }
  // A pending key is overwritten in place, so writing slot1 as version 2 and then 3 leaves one
  // entry, version 3, in its old position. Versions are not compared; the last write wins.
  for (KTRArchiveKeyData& m : Modifies) {
    if (m.key == key) {
      m.Set(version, content);
      return;
    }
  }
  Modifies.push_back(KTRArchiveKeyData{key, version, content});
}

void KTRCloudArchive::UploadSyncArchive() {
  TrySync();
}

void KTRCloudArchive::TrySync() {
  if (!IsRunning) {
    ShowUnloginToast();
    return;
  }
  // With nothing pending no work starts, yet the timer restarts and the interval still becomes 20
  // seconds.
  if (!Modifies.empty()) NewWork();
  CurrentSyncTime = 0;
  AUTO_SYNC_TIME = 20;
}

void KTRCloudArchive::NewWork() {
  // Stopping an unfinished work loses no entry: Modifies shrinks only on success, so what it had
  // not confirmed is copied into the new work.
  if (_syncWork) _syncWork->Stop();
  std::vector<KTRArchiveKeyData> copies;
  // Copies keep a later SetArchiveData from altering what is being sent, and let OnSyncWorkSuccess
  // tell which entries changed meanwhile.
  for (const KTRArchiveKeyData& m : Modifies) copies.push_back(m.Clone());
  _syncWork = std::make_shared<KTRArchiveSyncWork>(std::move(copies), this, this);
  // Must be set before Start, since OnSyncWorkSuccess ignores a work whose id differs from this
  // one.
  _cacheWorkId = _syncWork->WorkId();
  if (_onSyncBegin) _onSyncBegin();
  auto work = _syncWork;  // Start may finish and release it
  work->Start();
}

void KTRCloudArchive::Save64KWork(const std::string& key, int64_t version,
                                  const std::string& content, bool isEnd, const std::string& workId,
                                  std::function<void()> success,
                                  std::function<void(std::string)> fail) {
  // All entries of one work share its work_id; for three entries "work" reads "do", "do", "end".
  const ZNode data{{"key", key},
                   {"version", version},
                   {"content", content},
                   {"work", isEnd ? "end" : "do"},
                   {"work_id", workId}};
  Api("/user/archive/save_64k_work", data, [success, fail](bool ok, std::string text) {
    if (ok) {
      if (success) success();
    } else if (fail) {
      fail(text);
    }
  });
}

void KTRCloudArchive::OnSyncWorkSuccess(KTRArchiveSyncWork& work) {
  if (work.WorkId() != _cacheWorkId) return;
  // Only what was sent leaves the pending set: an entry written again while
  // the work ran still differs from its copy and waits for the next work.
  for (const KTRArchiveKeyData& sent : work.Items()) {
    auto it = std::find_if(Modifies.begin(), Modifies.end(), [&](const KTRArchiveKeyData& m) {
      return m.key == sent.key && m.version == sent.version && m.content == sent.content;
    });
    if (it != Modifies.end()) Modifies.erase(it);
  }
  // Released before the callback, so IsSyncing is already false inside _onSyncEnd.
  _syncWork.reset();
  if (_onSyncEnd) _onSyncEnd();
}

void KTRCloudArchive::OnSyncWorkFail(KTRArchiveSyncWork& work) {
  // Only the current work may move the timer; a replaced or released one is ignored.
  if (!_syncWork || &work != _syncWork.get()) return;
  // With an interval of 20 the timer jumps to at least 17, so the next attempt comes about 3
  // seconds later. The max keeps a timer that is already further on.
  CurrentSyncTime = std::max(CurrentSyncTime, AUTO_SYNC_TIME - 3);
  _syncWork.reset();
}

void KTRCloudArchive::OnFrame() {
  if (!IsRunning) return;
  CurrentSyncTime += engine::Time::realDelta;
  // The timer does not wait for a running work: if entries are pending, NewWork stops it and sends
  // them again under a new id.
  if (CurrentSyncTime > AUTO_SYNC_TIME) TrySync();
}

void KTRCloudArchive::OnDestroyed() {
  // Request callbacks can keep the work alive after this component is gone, and the work holds raw
  // pointers to it; the stop flag keeps it from using them.
  if (_syncWork) _syncWork->Stop();
  _syncWork.reset();
}

}  // namespace Kestro
