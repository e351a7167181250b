/*
 * Runs HttpApi and the facade's calls against a scripted server, then checks the text readers on
 * their own. Each chain test builds a ServicesTestWorld, sets a reply per path, runs frames until
 * a callback comes and then looks at the result, the hit counts and the IP cache. The default
 * world takes the domestic chain, AppChannel::Google the overseas one. The NetText tests need no
 * world: they call the date, IP and JSON readers directly.
 */
#include "sdk/services/http_api.h"

#include <gtest/gtest.h>

#include "sdk/services/http_records.h"
#include "sdk/services/net_text.h"
#include "sdk/services/network_records.h"
#include "sdk/services/services_test_fixture.h"

namespace Kestro {
namespace {

using testing::kRefusedHost;
using testing::ServicesTestWorld;

// These three repeat the fixed paths in http_api.cpp and must change with them, or the scripted
// replies are never asked for.
constexpr const char* kMini = "/api/game_content/server_info";
constexpr const char* kApp = "/inner/user/server_info";
constexpr const char* kOld = "/info";

// One chain's outcome; a chain must end in exactly one of the two.
struct Result {
  // Counters and not flags, so a callback that runs twice is seen.
  int successes = 0, failures = 0;
  ServerInfo info;
  std::string error;
  int Ends() const { return successes + failures; }
};

// Waits for the first ending, then lets the world settle so that a second, unwanted ending has
// time to show. The callbacks keep a reference to r, so r must outlive the chain. A failed ASSERT
// leaves only this helper; the calling test goes on.
void RunServerInfo(ServicesTestWorld& t, Result& r) {
  HttpApi::GetServerInfo(
      [&](ServerInfo i) {
        ++r.successes;
        r.info = i;
      },
      [&](std::string e) {
        ++r.failures;
        r.error = e;
      });
  ASSERT_TRUE(t.RunUntil([&] { return r.Ends() > 0; }));
  t.Settle();
  EXPECT_EQ(r.Ends(), 1);
}

TEST(HttpApi, DomesticChainStopsAtTheFirstGoodReplyAndCachesTheIp) {
  ServicesTestWorld t;
  // A refused host fails without reaching the test server, so the mini-game attempt adds nothing
  // to the request count checked below.
  t.SetHost("KESTRO_MINI_GAME_SERVER_HOST", kRefusedHost);
  t.server.Text(
      kApp,
      R"({"code":0,"msg":"","detail":"","data":{"clientIp":"10.1.2.3","serverTimeMillis":1700000000123,"serverTimeSeconds":1700000000}})",
      200, "application/json");
  t.server.Text(kOld, "9.9.9.9|1");
  Result r;
  RunServerInfo(t, r);
  EXPECT_EQ(r.successes, 1);
  EXPECT_EQ(r.info.clientIp, "10.1.2.3");
  EXPECT_EQ(r.info.serverTimeSeconds, 1700000000);
  EXPECT_EQ(t.server.Hits(kApp), 1);
  EXPECT_EQ(t.server.Hits(kOld), 0);
  EXPECT_TRUE(HttpApi::hasCacheIp);
  EXPECT_TRUE(t.s.w.log.Contains("[KESTRO_CORE] TryGetServerInfo code=200, data={\"code\":0"));

  // The second GetIp answers from the cache, at once and without a request.
  std::string ip;
  t.Sdk().GetIp([&](std::string v) { ip = v; }, [](std::string e) { ADD_FAILURE() << e; });
  // No frame is run between the call and this check, so the callback must have run inside GetIp.
  EXPECT_EQ(ip, "10.1.2.3");
  EXPECT_EQ(t.server.Requests().size(), 1u);

  // Server time always asks the network.
  int64_t seconds = 0;
  t.Sdk().GetNTP([&](int64_t s) { seconds = s; }, [](std::string e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(t.RunUntil([&] { return seconds != 0; }));
  EXPECT_EQ(seconds, 1700000000);
  // The second hit shows that GetNTP ignores the IP cache. It takes the whole chain again, past
  // the refused first host.
  EXPECT_EQ(t.server.Hits(kApp), 2);
}

TEST(HttpApi, DomesticChainReportsOnlyTheLastError) {
  ServicesTestWorld t;
  // Three different failures in chain order: a 503 with plain text, JSON without data, and an
  // empty body. Only the empty body's message may come out.
  t.server.Text(kMini, "busy", 503);
  t.server.Text(kApp, R"({"code":1,"msg":"no"})", 200, "application/json");
  t.server.Text(kOld, "");
  Result r;
  RunServerInfo(t, r);
  EXPECT_EQ(r.failures, 1);
  EXPECT_EQ(r.error, HttpApi::OLD_SERVER_TIME_URL() + " 域名出错了");
  EXPECT_EQ(t.server.Hits(kMini) + t.server.Hits(kApp) + t.server.Hits(kOld), 3);
}

// Bad replies of the first two endpoints move the chain on; the old
// endpoint's "ip|seconds" text decides.
TEST(HttpApi, BadRepliesMoveOnAndTheOldTextIsReadStrictly) {
  // One row pairs a bad first reply with an old-endpoint text and its outcome. In the first row
  // ".5" is dropped from the seconds but kept as 500 milliseconds; in the second the part before
  // the bar is empty, which is still a success with no IP. The failing rows have no bar, a word,
  // nothing after the bar, and a number too large for a double.
  struct Case {
    const char* miniBody;
    const char* oldBody;
    bool ok;
    int64_t seconds, millis;
    const char* ip;
    const char* errorPart;
  } cases[] = {
      {"<html>not json</html>", "1.2.3.4|1700000000.5", true, 1700000000, 1700000000500, "1.2.3.4",
       ""},
      {R"({"data":{"clientIp":5}})", "|1700000000", true, 1700000000, 1700000000000, "", ""},
      {R"({"succeed":true,"data":null})", "1.2.3.4", false, 0, 0, "", "返回数据格式错误"},
      {R"([1,2])", "1.2.3.4|soon", false, 0, 0, "", "返回数据格式错误"},
      {R"({"data":"x"})", "1.2.3.4|", false, 0, 0, "", "返回数据格式错误"},
      {"", "1.2.3.4|1e400", false, 0, 0, "", "返回数据格式错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.miniBody) + " / " + c.oldBody);
    // A new world for each row. The cache is static and the first row fills it, yet the second
    // expects it empty, so the world has to start with a clear cache.
    ServicesTestWorld t;
    // With the app server refused, only the two bodies of the row decide the outcome.
    t.SetHost("KESTRO_APP_SERVER_HOST", kRefusedHost);
    t.server.Text(kMini, c.miniBody, 200, "application/json");
    t.server.Text(kOld, c.oldBody);
    Result r;
    RunServerInfo(t, r);
    EXPECT_EQ(t.server.Hits(kOld), 1);
    ASSERT_EQ(r.successes, c.ok ? 1 : 0) << r.error;
    if (c.ok) {
      EXPECT_EQ(r.info.serverTimeSeconds, c.seconds);
      EXPECT_EQ(r.info.serverTimeMillis, c.millis);
      EXPECT_EQ(r.info.clientIp, c.ip);
      // An empty IP is a valid answer but must not count as cached.
      EXPECT_EQ(HttpApi::hasCacheIp, !std::string(c.ip).empty());
    } else {
      EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    }
  }
}

// Each HTTP date form, under any spelling of the header name (HTTP/2 sends "date").
TEST(HttpApi, OverseasChainReadsTheDateHeaderOfTheFirstSiteThatSendsOne) {
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"date", "Wed, 23 Dec 2026 06:00:00 GMT"},
      {"Date", "Wednesday, 23-Dec-26 06:00:00 GMT"},
      {"DATE", "Wed Dec 23 06:00:00 2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // An overseas channel, so the chain asks the probe sites and reads headers instead of bodies.
    ServicesTestWorld t(AppChannel::Google);
    t.server.Text("/a", "no date");
    t.server.Text("/b", "gone", 404);
    // The handler keeps its own copy of c, so it does not depend on the loop variable.
    t.server.Get("/c", [c](const httplib::Request&, httplib::Response& res) {
      res.set_header(c.name, c.value);
      res.set_content("ok", "text/plain");
    });
    t.server.Text("/d", "never asked");
    t.SetProbeSites({"/a", "/b", "/c", "/d"});
    Result r;
    RunServerInfo(t, r);
    ASSERT_EQ(r.successes, 1) << r.error;
    // All three spellings name the same moment, 06:00:00 GMT on 23 December 2026, so one number
    // serves every row.
    EXPECT_EQ(r.info.serverTimeSeconds, 1798005600);
    EXPECT_EQ(r.info.serverTimeMillis, 1798005600000);
    EXPECT_EQ(r.info.clientIp, "");
    EXPECT_EQ(t.server.Hits("/d"), 0);
    EXPECT_FALSE(HttpApi::hasCacheIp);  // the overseas chain never fills it
  }
}

TEST(HttpApi, OverseasChainWithoutDateHeaders) {
  ServicesTestWorld t(AppChannel::Google);
  for (const char* p : {"/a", "/b", "/c", "/d"}) t.server.Text(p, "no date");
  t.SetProbeSites({"/a", "/b", "/c", "/d"});
  Result r;
  RunServerInfo(t, r);
  EXPECT_EQ(r.failures, 1);
  EXPECT_EQ(r.error, "header no  key:Date");
  // Four sites, four requests: each was tried before the chain gave up.
  EXPECT_EQ(t.server.Requests().size(), 4u);
}

TEST(HttpApi, OverseasIpAndAreaNeverTouchTheNetwork) {
  ServicesTestWorld t(AppChannel::Google);
  // With the network off, a request made by mistake could not succeed and would surface as a
  // failure.
  engine::Http::SetNetworkReachable(false);
  std::string raw = "unset", viaDefault, viaFacade;
  // The same question at three levels: HttpApi itself says "" for an unknown IP, while the
  // channel's default and the facade both turn that into 127.0.0.1.
  HttpApi::GetIp([&](std::string ip) { raw = ip; }, [](std::string e) { ADD_FAILURE() << e; });
  t.Sdk().Sdk()->GetIp([&](std::string ip) { viaDefault = ip; },
                       [](std::string e) { ADD_FAILURE() << e; });
  t.Sdk().GetIp([&](std::string ip) { viaFacade = ip; }, [](std::string e) { ADD_FAILURE() << e; });
  EXPECT_EQ(raw, "");  // all at once, no frame needed
  EXPECT_EQ(viaDefault, "127.0.0.1");
  EXPECT_EQ(viaFacade, "127.0.0.1");

  int areas = 0;
  AreaData area;
  t.Sdk().GetArea(
      [&](AreaData a) {
        ++areas;
        area = a;
      },
      [](std::string e) { ADD_FAILURE() << e; });
  // Checked without running a frame, so the area too must arrive inside the call.
  EXPECT_EQ(areas, 1);
  EXPECT_EQ(area.country, "海外");
  EXPECT_EQ(area.ip, "127.0.0.1");
  EXPECT_EQ(area.code, 200);
  EXPECT_EQ(area.desc, "success");
  // SeaAreaData leaves net unset, and an unset optional must stay distinct from an empty text.
  EXPECT_FALSE(area.net.has_value());
  EXPECT_TRUE(t.s.w.log.Contains("[KESTRO_CORE] [BaseSdk] GetArea"));
  EXPECT_TRUE(t.server.Requests().empty());
}

TEST(HttpApi, DomesticAreaLookupSendsOnlyAnIpLiteral) {
  struct Case {
    const char* oldBody;
    const char* areaBody;
    bool ok;
    const char* askedIp;  // what reaches "/json?ip=", or "" when nothing may
  } cases[] = {
      {"1.2.3.4|1700000000",
       R"({"country":"中国","city":"杭州","ip":"1.2.3.4","code":200,"desc":"ok"})", true,
       "1.2.3.4"},
      {"2001:db8::1|1700000000", R"({"country":"x","code":"200"})", false,
       "2001:db8::1"},                                  // wrong member type
      {"|1700000000", "not json", false, "127.0.0.1"},  // empty IP reads as 127.0.0.1
      {"1.2.3.4&x=1|1700000000", "{}", false, ""},
      {"../../admin|1700000000", "{}", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oldBody);
    ServicesTestWorld t;
    // Both JSON endpoints are refused, so the old endpoint's text is the only source of the IP.
    t.SetHost("KESTRO_MINI_GAME_SERVER_HOST", kRefusedHost);
    t.SetHost("KESTRO_APP_SERVER_HOST", kRefusedHost);
    t.server.Text(kOld, c.oldBody);
    t.server.Text("/json", c.areaBody, 200, "application/json");
    int ends = 0;
    AreaData area;
    std::string error;
    t.Sdk().GetArea(
        [&](AreaData a) {
          ++ends;
          area = a;
        },
        [&](std::string e) {
          ++ends;
          error = e;
        });
    ASSERT_TRUE(t.RunUntil([&] { return ends > 0; }));
    t.Settle();
    EXPECT_EQ(ends, 1);
    // Ties the two outcomes together: a row that should fail must also bring a text that is not
    // empty.
    EXPECT_EQ(error.empty(), c.ok) << error;
    const auto requests = t.server.Requests();
    // The area request would come after the one for server time, so it can only be the last in the
    // list.
    const bool asked = !requests.empty() && requests.back().path == "/json";
    EXPECT_EQ(asked, std::string(c.askedIp) != "");
    if (asked) {
      // A single parameter: an IP text with "&x=1" in it would have arrived as two.
      EXPECT_EQ(requests.back().params.size(), 1u);
      EXPECT_EQ(requests.back().params.find("ip")->second, c.askedIp);
    }
    if (c.ok) {
      EXPECT_EQ(area.city, "杭州");
      EXPECT_EQ(area.code, 200);
    }
  }
}

// The first three rows write one moment in the three HTTP date forms; "94" has to read as 1994. An
// offset is subtracted: 14:00 at +0800 is 06:00 GMT. 29 February passes because 2024 is a leap
// year, while 31 November, hour 25 and an unknown zone give nullopt.
TEST(NetText, HttpDateForms) {
  struct Case {
    const char* text;
    std::optional<int64_t> unix;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
      {"Sun Nov  6 08:49:37 1994", 784111777},
      {"Wed, 23 Dec 2026 14:00:00 +0800", 1798005600},
      {"Thu, 29 Feb 2024 00:00:00 UTC", 1709164800},
      {"Sun, 06 Nov 1994 08:49:37 XYZ", std::nullopt},
      {"Sun, 31 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 25:49:37 GMT", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHttpDate(c.text), c.unix) << c.text;
}

TEST(NetText, IpLiterals) {
  for (const char* ok : {"127.0.0.1", "8.8.4.4", "::1", "2001:db8::1", "::ffff:1.2.3.4"})
    EXPECT_TRUE(IsIpLiteral(ok)) << ok;
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", "host.example",
                          "1.2.3.4&a=b", "::1%eth0"})
    EXPECT_FALSE(IsIpLiteral(bad)) << bad;
  using namespace std::string_view_literals;
  for (std::string_view bad : {"1.2.3.4\0/evil"sv, "::1\0"sv, "\0"sv, "8.8.8.8\0"sv})
    EXPECT_FALSE(IsIpLiteral(bad)) << bad.size() << " bytes";
}

// Found by fuzz_sdk_json: numbers that do not fit the field were converted
// with undefined behaviour; they are a clear error like any other bad member.
TEST(NetText, RepliesWithNumbersOutOfRangeAreErrors) {
  // In turn: a number beyond 64 bits, a fraction in an integer field, 2^32 in code, and a huge
  // double inside data.
  const char* replies[] = {
      R"({"succeed":true,"code":17000000001700000000000})",
      R"({"succeed":true,"code":1.5})",
      R"({"code":4294967296,"msg":"","detail":""})",
      R"({"succeed":true,"code":0,"data":{"serverTimeSeconds":1e300}})",
  };
  for (const char* r : replies) {
    EXPECT_THROW(ZJson::FromJson<MiniServerInfoResult>(r), ZJsonError) << r;
    EXPECT_THROW(ZJson::FromJson<AppServerInfoResult>(r), ZJsonError) << r;
  }
  EXPECT_THROW(ZJson::FromJson<HttpGetRspErrResult>(R"({"errMsg":"x","errno":1e30})"), ZJsonError);
  // A negative code is in range and must be read, not refused with the others.
  EXPECT_EQ(ZJson::FromJson<MiniServerInfoResult>(R"({"succeed":true,"code":-7})").code, -7);
}

}  // namespace
}  // namespace Kestro
