/*
 * Runs ZHttpClient against the loopback server of ServicesTestWorld. Each test registers routes,
 * starts requests, then ticks frames with RunUntil, because answers are delivered only while
 * frames run. Outcome counts the callbacks, so a test can tell one answer from none or from two.
 * The waits are real time and are chosen to stay clear of the server's delays.
 */
#include "sdk/services/z_http_client.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "sdk/services/services_test_fixture.h"

namespace Kestro {
namespace {

using testing::ServicesTestWorld;

// Counts the outcome of one request: exactly one of the two must run.
struct Outcome {
  int successes = 0, failures = 0;
  HttpGetSuccessResult result;
  std::string error;
  bool Done() const { return successes + failures > 0; }
  HttpGetSuccess Success() {
    // The callbacks write through this, so an Outcome must stay in place until its request has
    // ended.
    return [this](HttpGetSuccessResult r) {
      ++successes;
      result = std::move(r);
    };
  }
  HttpFail Fail() {
    return [this](std::string e) {
      ++failures;
      error = std::move(e);
    };
  }
};

TEST(ZHttpClient, BadServersFailOnceWithAClearText) {
  ServicesTestWorld t;
  t.server.Hang("/hang");
  t.server.CloseMidBody("/cut", 1000, 10);
  t.server.Text("/missing-page", "nope", 404);
  t.server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    // One byte over the default cap, the smallest body that must be refused.
    res.set_content(std::string(engine::HttpRequest::kDefaultMaxBodyBytes + 1, 'x'), "text/plain");
  });
  struct Case {
    const char* path;
    int32_t timeOut;
    // An empty piece is found in any text, so for /cut only the check for a non-empty error
    // counts.
    const char* errorPart;  // a piece of the expected text
  } cases[] = {
      {"/hang", 1, "timed out"},               // the time limit fires
      {"/cut", 60, ""},                        // closed mid-body
      {"/missing-page", 60, "404"},            // HTTP error status
      {"/huge", 60, "larger than the limit"},  // over the body cap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Outcome o;
    t.Sdk().ZHttpClient().Get(t.server.Url(c.path), o.Success(), o.Fail(), std::nullopt, c.timeOut);
    // Five seconds leave room for the one-second limit of /hang to fire.
    ASSERT_TRUE(t.RunUntil([&] { return o.Done(); }, 5));
    // A second callback would arrive in these extra frames and push a count past 1.
    t.Settle(0.1);
    EXPECT_EQ(o.successes, 0);
    EXPECT_EQ(o.failures, 1);
    EXPECT_FALSE(o.error.empty());
    EXPECT_NE(o.error.find(c.errorPart), std::string::npos) << o.error;
  }
}

TEST(ZHttpClient, GetAndPostDeliverBodyHeadersAndStatus) {
  ServicesTestWorld t;
  t.server.Get("/info", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("date", "Wed, 23 Dec 2026 06:00:00 GMT");
    res.set_header("X-Two", "a");
    res.set_header("X-Two", "b");
    // A status other than 200 but below 400 shows that success is not tied to 200 and that the
    // status is passed on unchanged.
    res.status = 203;
    res.set_content("hello " + req.get_header_value("X-Asked"), "text/plain");
  });
  t.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.body, "application/json");
  });

  Outcome get;
  t.Sdk().ZHttpClient().Get(t.server.Url("/info"), get.Success(), get.Fail(),
                            HttpHeaderMap{{"X-Asked", "me"}});
  // Never inside the call: the answer comes in a later frame.
  EXPECT_FALSE(get.Done());
  ASSERT_TRUE(t.RunUntil([&] { return get.Done(); }));
  ASSERT_EQ(get.successes, 1) << get.error;
  EXPECT_EQ(get.result.Data, "hello me");
  EXPECT_EQ(get.result.StatusCode, 203);
  EXPECT_EQ(get.result.Header["date"], "Wed, 23 Dec 2026 06:00:00 GMT");
  // The two X-Two headers set above come out as one entry, joined by ToHeaderMap.
  EXPECT_EQ(get.result.Header["X-Two"], "a, b");

  int posted = 0;
  HttpPostSuccessResult post;
  t.Sdk().ZHttpClient().Post(
      t.server.Url("/echo"), "{\"a\":\"中文\"}",
      [&](HttpPostSuccessResult r) {
        ++posted;
        post = std::move(r);
      },
      [](std::string e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(t.RunUntil([&] { return posted == 1; }));
  // The non-ASCII characters show that the body goes out and comes back byte for byte.
  EXPECT_EQ(post.Data, "{\"a\":\"中文\"}");
  EXPECT_EQ(post.StateCode, 200);
}

TEST(ZHttpClient, NoTimeLimitAtZero) {
  ServicesTestWorld t;
  t.server.Get("/late", [&](const httplib::Request&, httplib::Response& res) {
    // The delay of 1.3 seconds lies above the limit of 1 used below, so the limited request must
    // fail while the one with 0 waits it out.
    t.server.SleepUnlessStopping(1.3);
    res.set_content("late", "text/plain");
  });
  Outcome unlimited, limited;
  t.Sdk().ZHttpClient().Get(t.server.Url("/late"), unlimited.Success(), unlimited.Fail(),
                            std::nullopt, 0);
  t.Sdk().ZHttpClient().Get(t.server.Url("/late"), limited.Success(), limited.Fail(), std::nullopt,
                            1);
  // Both requests run side by side, so the wait is about 1.3 seconds and not the sum of the two.
  ASSERT_TRUE(t.RunUntil([&] { return unlimited.Done() && limited.Done(); }, 5));
  EXPECT_EQ(unlimited.successes, 1) << unlimited.error;
  EXPECT_EQ(limited.failures, 1);
}

TEST(ZHttpClient, RequestsOfARemovedClientReportNothing) {
  ServicesTestWorld t;
  t.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    t.server.SleepUnlessStopping(0.2);
    res.set_content("late", "text/plain");
  });
  ZHttpClient& c = ZHttpClient::CreateInstance();
  EXPECT_EQ(c.Object().Name(), "ZHttpClient");
  Outcome o;
  c.Get(t.server.Url("/slow"), o.Success(), o.Fail());
  EXPECT_EQ(c.Running(), 1u);
  // Waits until the server has seen the request; otherwise the removal could come before the
  // transfer began and test something easier.
  ASSERT_TRUE(t.RunUntil([&] { return t.server.Hits("/slow") == 1; }));  // in flight
  t.s.w.engine.Remove(&c.Object());
  // Longer than the 0.2 seconds the server sleeps, so an answer that slipped past the cancellation
  // would be seen here.
  t.Settle(0.5);
  EXPECT_FALSE(o.Done());
}

}  // namespace
}  // namespace Kestro
