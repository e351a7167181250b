/*
 * Runs KTRCloudArchive against a test HTTP server and checks both the callbacks and the request
 * bodies. A test usually logs in, registers a canned reply with Answer, makes a call and then
 * pumps the world with RunUntil until a callback has changed a local or a counter. The cases cover
 * the login gate, good and bad replies, the order and id of a work, edits made while a work is
 * sending, and the timer with its retry.
 */
#include "sdk/services/ktr_cloud_archive.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/core/time.h"
#include "sdk/services/services_test_fixture.h"

namespace Kestro {
namespace {

using testing::ServicesTestWorld;

// The double slash is what Api really builds: it appends "/ktr_archive/" and the route itself
// starts with a slash.
constexpr const char* kAllKeys = "/ktr_archive//user/archive/req_allkey";
constexpr const char* k64k = "/ktr_archive//user/archive/req_64k";
constexpr const char* kSave = "/ktr_archive//user/archive/save_64k_work";

struct KtrWorld : ServicesTestWorld {
  KTRCloudArchive& archive;
  int begins = 0, ends = 0;
  // AUTO_SYNC_TIME is static and becomes 20 after the first sync attempt, so it is put back to 5
  // on both sides of a test. Otherwise the timer test would depend on which tests ran before it.
  KtrWorld() : archive(KTRCloudArchive::CreateInstance()) { KTRCloudArchive::AUTO_SYNC_TIME = 5; }
  ~KtrWorld() { KTRCloudArchive::AUTO_SYNC_TIME = 5; }
  void Login() {
    archive.Initialize(
        42, "tok-secret", [this] { ++begins; }, [this] { ++ends; });
  }
  // The handler outlives this call, so it holds body and status by value. Calling Answer again for
  // the same route is how a test changes the reply.
  void Answer(const char* route, std::string body, int status = 200) {
    server.Route("POST", route, [body, status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/json");
    });
  }
  std::vector<ZNode> Bodies(const std::string& path) {
    std::vector<ZNode> out;
    for (const auto& r : server.Requests())
      if (r.path == path) out.push_back(ZJson::Parse(r.body));
    return out;
  }
};

// The error is checked right after the call, with no pumping, because the refusal is delivered
// before GetArchiveKeys returns.
TEST(KTRCloudArchive, NothingWorksBeforeLogin) {
  KtrWorld t;
  EXPECT_EQ(t.archive.Object().Name(), "KTRCloudArchive");
  std::string error;
  t.archive.GetArchiveKeys([](CloudArchiveGetKeysResult) { ADD_FAILURE(); },
                           [&](std::string e) { error = e; });
  EXPECT_EQ(error, "userUnLogin");
  t.archive.SetArchiveData("a", 1, "x");
  EXPECT_TRUE(t.archive.Modifies.empty());
  EXPECT_TRUE(t.s.w.log.Contains(
      "[KESTRO_CORE] [BaseSdk] ShowToast text:unlogin,retry after login duration:1.5"));
  t.Settle();
  // Settling first gives a request sent by mistake the time to show up.
  EXPECT_TRUE(t.server.Requests().empty());
}

TEST(KTRCloudArchive, KeyRepliesGoodAndBad) {
  // One row per reply. errorStart is only a prefix: the row whose "keys" is a string leaves it
  // empty because the decoder's wording is not fixed here, yet the error must still be non-empty
  // since ok is false. The 202 row fails inside the success callback of HttpPost, the 500 row
  // through its error callback.
  struct Case {
    const char* body;
    int status;
    bool ok;
    std::vector<ArchiveKeyInfo> keys;
    const char* errorStart;
  } cases[] = {
      {R"({"ret":"ok","data":{"keys":{},"count":0}})", 200, true, {}, ""},
      {R"({"ret":"ok","data":{"keys":[{"key":"a","version":2}],"count":1}})",
       200,
       true,
       {{"a", 2}},
       ""},
      {R"({"ret":"bad_token","data":null})", 200, false, {}, R"({"ret":"bad_token")"},
      {R"({"ret":"ok","data":{"keys":"many"}})", 200, false, {}, ""},
      {"<html>", 200, false, {}, "jsonError "},
      {"{}", 202, false, {}, "httpStatusError:202"},
      {"oops", 500, false, {}, "ajaxError "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // A new world per row keeps the request count at one and the log free of earlier rows.
    KtrWorld t;
    t.Login();
    t.Answer(kAllKeys, c.body, c.status);
    int ends = 0;
    std::vector<ArchiveKeyInfo> keys;
    std::string error;
    t.archive.GetArchiveKeys(
        [&](CloudArchiveGetKeysResult r) {
          ++ends;
          keys = r.KeyVersion;
        },
        [&](std::string e) {
          ++ends;
          error = e;
        });
    ASSERT_TRUE(t.RunUntil([&] { return ends > 0; }));
    // Pumping on after the first callback would expose a second one, which the count of ends then
    // catches.
    t.Settle();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(error.empty(), c.ok) << error;
    EXPECT_EQ(keys, c.keys);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    const auto bodies = t.Bodies(kAllKeys);
    ASSERT_EQ(bodies.size(), 1u);
    // Comparing the whole text also fixes the order of the members and shows that a call without
    // arguments sends an empty object, not null.
    EXPECT_EQ(ZJson::Dump(bodies[0]), R"({"user_id":42,"user_token":"tok-secret","data":{}})");
    EXPECT_FALSE(t.s.w.log.Contains("tok-secret"));
  }
}

TEST(KTRCloudArchive, DataOfAKeyWithoutAVersionReadsEmpty) {
  KtrWorld t;
  t.Login();
  t.Answer(k64k, R"({"ret":"ok","data":{"version":0,"key":"","content":"stale"}})");
  // Version -1 marks "no answer yet"; the replies in this test lead to 0 and 3, so RunUntil cannot
  // mistake one for the other.
  CloudArchiveGetDateResult got("unset", -1, "");
  t.archive.GetArchiveData(
      "slot", [&](CloudArchiveGetDateResult r) { got = r; },
      [](std::string e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(t.RunUntil([&] { return got.Version != -1; }));
  // The reply's own key is empty, so "slot" can only come from the request; its "stale" content
  // must not get through either.
  EXPECT_EQ(got.Key, "slot");
  EXPECT_EQ(got.Version, 0);
  EXPECT_EQ(got.Content, "");
  EXPECT_EQ(ZJson::Dump(t.Bodies(k64k).at(0)["data"]), R"({"key":"slot"})");

  t.Answer(k64k, R"({"ret":"ok","data":{"version":3,"key":"slot","content":"c"}})");
  got = CloudArchiveGetDateResult("unset", -1, "");
  t.archive.GetArchiveData(
      "slot", [&](CloudArchiveGetDateResult r) { got = r; },
      [](std::string e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(t.RunUntil([&] { return got.Version != -1; }));
  EXPECT_EQ(got.Version, 3);
  EXPECT_EQ(got.Content, "c");
}

TEST(KTRCloudArchive, AWorkSendsEntriesInOrderUnderOneIdAndKeepsLaterChanges) {
  KtrWorld t;
  t.Login();
  t.Answer(kSave, R"({"ret":"ok"})");
  t.archive.SetArchiveData("a", 1, "A");
  t.archive.SetArchiveData("b", 1, "B");
  t.archive.SetArchiveData("c", 1, "C");
  t.archive.SetArchiveData("a", 2, "A2");  // updates the pending entry in place
  t.archive.UploadSyncArchive();
  EXPECT_EQ(t.begins, 1);
  // The interval changes inside the upload call itself, before a reply has been handled.
  EXPECT_EQ(KTRCloudArchive::AUTO_SYNC_TIME, 20);
  // Written again while the work carries its copy: must not be lost.
  t.archive.SetArchiveData("b", 9, "B9");
  ASSERT_TRUE(t.RunUntil([&] { return t.ends == 1; }));

  const auto bodies = t.Bodies(kSave);
  ASSERT_EQ(bodies.size(), 3u);
  const char* works[] = {"do", "do", "end"};
  const char* keys[] = {"a", "b", "c"};
  const std::string workId = bodies[0]["data"]["work_id"];
  EXPECT_TRUE(std::regex_match(workId, std::regex(R"(\d{13}_\d{1,5})"))) << workId;
  EXPECT_EQ(workId, t.archive.CacheWorkId());
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bodies[i]["data"]["work"], works[i]);
    EXPECT_EQ(bodies[i]["data"]["key"], keys[i]);
    EXPECT_EQ(bodies[i]["data"]["work_id"], workId);
  }
  // The second write of "a" kept its first place but carries version 2. Entry "b" goes out as "B"
  // because the work copied it before "B9" was written.
  EXPECT_EQ(bodies[0]["data"]["version"], 2);
  EXPECT_EQ(bodies[1]["data"]["content"], "B");
  ASSERT_EQ(t.archive.Modifies.size(), 1u);
  EXPECT_EQ(t.archive.Modifies[0].key, "b");
  EXPECT_EQ(t.archive.Modifies[0].version, 9);
  EXPECT_FALSE(t.archive.IsSyncing());
}

// Covers the content part of the comparison in OnSyncWorkSuccess: with key and version alone,
// "new" would match the sent copy of "a" at version 1 and be dropped unsent.
TEST(KTRCloudArchive, NewContentUnderTheSameVersionWhileSendingStaysPendingForTheNextSync) {
  KtrWorld t;
  t.Login();
  t.Answer(kSave, R"({"ret":"ok"})");
  t.archive.SetArchiveData("a", 1, "old");
  t.archive.UploadSyncArchive();
  t.archive.SetArchiveData("a", 1, "new");  // same version, other content, mid-send
  ASSERT_TRUE(t.RunUntil([&] { return t.ends == 1; }));
  ASSERT_EQ(t.archive.Modifies.size(), 1u);
  EXPECT_EQ(t.archive.Modifies[0].content, "new");

  t.archive.UploadSyncArchive();
  ASSERT_TRUE(t.RunUntil([&] { return t.ends == 2; }));
  const auto bodies = t.Bodies(kSave);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0]["data"]["content"], "old");
  EXPECT_EQ(bodies[1]["data"]["content"], "new");
  EXPECT_TRUE(t.archive.Modifies.empty());
}

TEST(KTRCloudArchive, TheTimerSyncsAfterFiveSecondsAndRetriesAFailedWorkThreeSecondsLater) {
  KtrWorld t;
  // Atomic because the server's handler and the test body can run on different threads.
  std::atomic<int> saves{0};
  t.server.Route("POST", kSave, [&](const httplib::Request&, httplib::Response& res) {
    // The first save is refused by its "ret" value although the HTTP status is fine, which is
    // enough to fail the work.
    res.set_content(++saves == 1 ? R"({"ret":"busy"})" : R"({"ret":"ok"})", "application/json");
  });
  t.Login();
  const double start = engine::Time::realTime;
  t.archive.SetArchiveData("a", 1, "A");
  ASSERT_TRUE(t.RunUntil([&] { return saves == 1; }));
  const double first = engine::Time::realTime - start;
  ASSERT_TRUE(t.RunUntil([&] { return saves == 2; }));
  const double retry = engine::Time::realTime - start - first;
  ASSERT_TRUE(t.RunUntil([&] { return t.ends == 1; }));
  // The clock starts at login with an interval of 5. The failed work then leaves it at 17 of 20,
  // hence 3 more seconds; the tolerances leave room for frame steps and the round trip.
  EXPECT_NEAR(first, 5.0, 0.5);
  EXPECT_NEAR(retry, 3.0, 0.6);
  EXPECT_EQ(t.begins, 2);  // one per work; the failed one ends without the end callback
  EXPECT_TRUE(t.archive.Modifies.empty());
}

}  // namespace
}  // namespace Kestro
