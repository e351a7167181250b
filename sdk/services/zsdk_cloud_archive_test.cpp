/*
 * Exercises ZSDKCloudArchive against a local HTTP server: when a server archive replaces the
 * locally cached one, how operations wait for that decision, and when changes are uploaded. A
 * fixture stores cached JSON in Prefs, sets canned answers, then calls Initialize, so the cache
 * and the answers must be in place before Init. Requests go through the SDK's HTTP functions, and
 * results come back through callbacks that bump counters. The tests then compare those counters
 * with the server's request record, the log and the Prefs cache.
 */
#include "sdk/services/zsdk_cloud_archive.h"

#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "sdk/services/services_test_fixture.h"

namespace Kestro {
namespace {

using testing::kRefusedHost;
using testing::ServicesTestWorld;

constexpr const char* kGet = "/api/game_user/get_game_archive";
constexpr const char* kSync = "/api/game_user/sync_game_archive";
constexpr int64_t kNow = 1800000000000;  // the server's clock at Initialize, ms

// Builds a one-item archive: key "s", item version 4. The item version is separate from writeTime,
// which is what gets compared with the server's version.
std::string Archive(int64_t writeTime, const std::string& content) {
  CloudArchiveData d;
  d.WriteTime = writeTime;
  d.Items.push_back({"s", 4, content});
  return ZJson::ToJson(d);
}
// The archive travels as a JSON string inside the JSON reply, so it is encoded twice. The failure
// values 1001 and "no user" reappear in a log line expected further down.
std::string Reply(bool succeed, const std::string& archive) {
  return ZJson::Dump(ZNode{{"succeed", succeed},
                           {"code", succeed ? 0 : 1001},
                           {"codeMsg", succeed ? "" : "no user"},
                           {"data", {{"archive", archive}, {"hasArchive", !archive.empty()}}}});
}

struct ZsdkWorld : ServicesTestWorld {
  ZSDKCloudArchive& archive;
  int begins = 0, ends = 0;
  ZsdkWorld() : archive(ZSDKCloudArchive::CreateInstance(true)) {}
  // The key ends in the user id that Init passes, "u1"; with a different id the archive would not
  // find this text.
  void StoreLocal(int64_t writeTime, const std::string& content) {
    engine::Prefs::SetString("ZSDK_STORE_PREF_CLOUD_ARCHIVE_KEY_CACHE_u1",
                             Archive(writeTime, content));
  }
  void Init(int64_t serverVersion) {
    archive.Initialize(
        "u1", kNow, serverVersion,
        [this](const std::string& url, HttpGetSuccess ok, HttpFail fail) {
          Sdk().HttpGet(url, ok, fail);
        },
        [this](const std::string& url, const std::string& body, HttpPostSuccess ok, HttpFail fail) {
          // Uploads take the same route as downloads, so the server records them and a test can
          // inspect the body sent.
          Sdk().HttpPost(url, body, ok, fail);
        },
        [this] { ++begins; }, [this] { ++ends; });
  }
  void AnswerGet(std::string body, int status = 200) {
    server.Text(kGet, std::move(body), status, "application/json");
  }
  void AnswerSync() {
    server.Post(kSync, [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"succeed\":true}", "application/json");
    });
  }
  // Reads "s" and counts how often the answer came.
  struct Read {
    // Counts success and failure alike, so a value of 1 proves the operation was answered exactly
    // once.
    int ends = 0;
    CloudArchiveGetDateResult r;
    std::string error;
  };
  // The callbacks hold a reference to out, so it must outlive the answer, which may come long
  // after this call returns.
  void ReadS(Read& out) {
    archive.GetData(
        "s",
        [&out](CloudArchiveGetDateResult r) {
          ++out.ends;
          out.r = r;
        },
        [&out](std::string e) {
          ++out.ends;
          out.error = e;
        });
  }
};

TEST(ZSDKCloudArchive, ALocalArchiveAsNewAsTheServersNeverDownloads) {
  struct Case {
    bool stored;
    // With nothing stored the local version counts as 0, so the third case compares 0 with 0 and
    // skips the download as well.
    int64_t local, server;
  } cases[] = {{true, 1000, 1000}, {true, 1000, 999}, {false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    ZsdkWorld t;
    // Version 9999 is newer than any local one here, so a download would show up as "server" in
    // the read below.
    t.AnswerGet(Reply(true, Archive(9999, "server")));
    if (c.stored) t.StoreLocal(c.local, "local");
    t.Init(c.server);
    EXPECT_EQ(t.archive.Status(), ComparisonStatus::Success);
    ZsdkWorld::Read read;
    t.ReadS(read);
    EXPECT_EQ(read.ends, 1);  // answered at once
    EXPECT_EQ(read.r.Content, c.stored ? "local" : "");
    t.Settle();
    EXPECT_EQ(t.server.Hits(kGet), 0);
    EXPECT_TRUE(t.s.w.log.Contains("[KESTRO_CORE] [ZSDKCloudArchive] 跳过存档比对 本地版本：" +
                                   std::to_string(c.local) +
                                   " > 服务器版本:" + std::to_string(c.server) + "..."));
  }
}

TEST(ZSDKCloudArchive, OperationsWaitForTheDownloadAndSeeTheNewerServerArchive) {
  ZsdkWorld t;
  t.StoreLocal(1000, "local");
  t.AnswerGet(Reply(true, Archive(5000, "server")));
  t.Init(5000);
  EXPECT_TRUE(
      t.s.w.log.Contains("[KESTRO_CORE] [ZSDKCloudArchive] 解析存档到 CloudArchiveData 成功"));
  std::vector<ArchiveKeyInfo> keys;
  int keyEnds = 0;
  // The three operations are queued in this order before the download is answered. The key list
  // later holds only "s", because "t" is set after it was asked for.
  t.archive.GetKeys(
      [&](CloudArchiveGetKeysResult r) {
        ++keyEnds;
        keys = r.KeyVersion;
      },
      [&](std::string) { ++keyEnds; });
  ZsdkWorld::Read read;
  t.ReadS(read);
  t.archive.SetData("t", 1, "x");
  EXPECT_EQ(t.archive.Status(), ComparisonStatus::InComparison);
  EXPECT_EQ(keyEnds + read.ends, 0);
  ASSERT_TRUE(t.RunUntil([&] { return read.ends > 0; }));
  t.Settle();
  EXPECT_EQ(keyEnds, 1);
  EXPECT_EQ(read.ends, 1);
  EXPECT_EQ(read.r.Content, "server");
  EXPECT_EQ(keys, (std::vector<ArchiveKeyInfo>{{"s", 4}}));
  // One download serves all three waiting operations.
  EXPECT_EQ(t.server.Hits(kGet), 1);
  EXPECT_TRUE(t.s.w.log.Contains(
      "[KESTRO_CORE] [ZSDKCloudArchive] 本地版本 1000 < 云端版本:5000，采用云端版本"));
  // The cache holds the adopted archive plus the later write, stamped with server time.
  const CloudArchiveData cached =
      ZJson::FromJson<CloudArchiveData>(engine::Prefs::GetString(t.archive.StorageKey()));
  // "s" from the server comes first and "t" is appended, hence index 1 below.
  ASSERT_EQ(cached.Items.size(), 2u);
  EXPECT_EQ(cached.Items[1].content, "x");
  // The write of "t" replaces the server's 5000 with the clock given to Initialize; the minute
  // above kNow leaves room for the time the test takes.
  EXPECT_GE(cached.WriteTime, kNow);
  EXPECT_LT(cached.WriteTime, kNow + 60000);
  // Compared once per run: later operations answer at once.
  ZsdkWorld::Read again;
  t.ReadS(again);
  EXPECT_EQ(again.ends, 1);
}

// However the download ends, the waiting operations are all released with
// the local archive, and nothing is uploaded on top of an unread server copy.
TEST(ZSDKCloudArchive, AFailedDownloadReleasesEveryoneWithTheLocalArchive) {
  struct Case {
    const char* name;
    std::string body;
    int status;
    bool refused;
    const char* logged;  // the download's own line, where it writes one
  } cases[] = {
      {"refused", "", 200, true, ""},
      {"http error", "down", 500, false, ""},
      {"status 202", "{}", 202, false, "[ZSDKCloudArchive] 获取云存档失败 StatusCode=202 "},
      {"refused by the server", Reply(false, ""), 200, false,
       "[ZSDKCloudArchive] 获取云存档失败 code=1001 codeMsg=no user "},
      {"not json", "<html>", 200, false, "[ZSDKCloudArchive] 拉取云存档 解析数据失败！"},
      {"wrong member kinds", R"({"succeed":"yes"})", 200, false,
       "[ZSDKCloudArchive] 拉取云存档 解析数据失败！"},
      {"unreadable archive", Reply(true, "{broken"), 200, false,
       "[ZSDKCloudArchive] 拉取云存档 响应成功 res:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZsdkWorld t;
    if (c.refused) t.SetHost("KESTRO_MINI_GAME_SERVER_HOST", kRefusedHost);
    t.AnswerGet(c.body, c.status);
    // The upload route does answer, so zero hits later means the client held back, not that the
    // route was absent.
    t.AnswerSync();
    t.StoreLocal(1000, "local");
    t.Init(5000);
    ZsdkWorld::Read a, b;
    t.ReadS(a);
    t.ReadS(b);
    ASSERT_TRUE(t.RunUntil([&] { return a.ends > 0 && b.ends > 0; }));
    t.Settle();
    EXPECT_EQ(a.ends, 1);
    EXPECT_EQ(b.ends, 1);
    EXPECT_EQ(a.r.Content, "local");
    EXPECT_EQ(b.r.Content, "local");
    // Being released is not the same as being compared: reads are served from the local archive,
    // yet this flag stays false and the upload below is put off.
    EXPECT_FALSE(t.archive.ServerCompared());
    EXPECT_TRUE(t.s.w.log.Contains(c.logged)) << c.logged;

    // The upload asks the server again first; it fails the same way, so nothing is sent.
    t.archive.SetData("s", 5, "played");
    t.archive.UploadSync();
    // No upload request will arrive to wait for, so the log line about the cancelled upload marks
    // the end.
    ASSERT_TRUE(
        t.RunUntil([&] { return t.s.w.log.Contains("[ZSDKCloudArchive] UploadSync 取消"); }));
    t.Settle();
    EXPECT_EQ(t.server.Hits(kSync), 0);
    EXPECT_TRUE(t.s.w.log.Contains("[KESTRO_CORE] [ZSDKCloudArchive] UploadSync 暂缓"));
    // Cancelling the upload leaves the local change readable.
    ZsdkWorld::Read c2;
    t.ReadS(c2);
    EXPECT_EQ(c2.r.Content, "played");
  }
}

TEST(ZSDKCloudArchive, AnUploadAfterAFailedDownloadWaitsForASuccessfulOne) {
  ZsdkWorld t;
  // Atomic because the handler runs on the HTTP server's thread while the test reads the count on
  // its own.
  std::atomic<int> gets{0};
  t.server.Get(kGet, [&](const httplib::Request&, httplib::Response& res) {
    if (++gets == 1) {
      res.status = 503;
      res.set_content("busy", "text/plain");
    } else {
      // Version 10 is older than the local 1000, so this download succeeds without replacing the
      // local archive, and the upload may go ahead.
      res.set_content(Reply(true, Archive(10, "old on server")), "application/json");
    }
  });
  t.AnswerSync();
  t.StoreLocal(1000, "local");
  t.Init(5000);
  t.archive.SetData("s", 6, "mine");
  t.archive.UploadSync();
  // The begin callback runs inside UploadSync itself, before the repeated download; the end
  // callback waits for the upload's outcome.
  EXPECT_EQ(t.begins, 1);
  ASSERT_TRUE(t.RunUntil([&] { return t.ends == 1; }));
  EXPECT_EQ(gets, 2);
  EXPECT_TRUE(t.archive.ServerCompared());
  const auto requests = t.server.Requests();
  // The failed GET, the repeated GET, then the upload at index 2.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].path, kSync);
  const ZNode body = ZJson::Parse(requests[2].body);
  const CloudArchiveData sent =
      ZJson::FromJson<CloudArchiveData>(body["archive"].get<std::string>());
  EXPECT_EQ(sent.Items.at(0).content, "mine");
  // The version beside the archive must equal the write time inside it.
  EXPECT_EQ(body["version"], sent.WriteTime);
  EXPECT_TRUE(t.s.w.log.Contains("[KESTRO_CORE] [ZSDKCloudArchive] 触发同步成功!"));
}

TEST(ZSDKCloudArchive, ChangesAreUploadedEveryThirtySeconds) {
  ZsdkWorld t;
  t.AnswerSync();
  t.StoreLocal(1000, "local");
  // Equal versions settle the comparison without a download, leaving only the upload timer at
  // work.
  t.Init(1000);
  t.archive.SetData("s", 2, "changed");
  t.s.w.RunFor(28);
  // Real time, so that a request sent too early could reach the server before the hits are
  // counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(t.server.Hits(kSync), 0);
  // 28 + 2.5 = 30.5 seconds, just past the interval.
  t.s.w.RunFor(2.5);
  ASSERT_TRUE(t.RunUntil([&] { return t.ends == 1; }));
  EXPECT_EQ(t.begins, 1);
  t.s.w.RunFor(31);  // nothing changed since: no second upload
  t.Settle();
  EXPECT_EQ(t.server.Hits(kSync), 1);
}

TEST(ZSDKCloudArchive, AnUnreadableLocalCacheStartsANewArchive) {
  ZsdkWorld t;
  // Written directly because StoreLocal can only produce valid JSON.
  engine::Prefs::SetString("ZSDK_STORE_PREF_CLOUD_ARCHIVE_KEY_CACHE_u1", "{nope");
  // The replacement archive has version 0, so server version 0 calls for no download and the read
  // below is answered at once.
  t.Init(0);
  EXPECT_TRUE(t.s.w.log.Contains(
      "[KESTRO_CORE] [ZSDKCloudArchive] 解析存档到 CloudArchiveData 失败，创建新档  error："));
  ZsdkWorld::Read read;
  t.ReadS(read);
  EXPECT_EQ(read.r.Version, 0);
  EXPECT_EQ(read.r.Content, "");
}

}  // namespace
}  // namespace Kestro
