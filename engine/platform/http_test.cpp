/*
 * Exercises the Http client against real local servers, from sending a request to the callback
 * that a later frame runs. A test registers routes on the fixture's server, sends through Http,
 * then ticks the world until the callback has stored its response in a local variable. Transfers
 * run in real time while callbacks wait for frames, so results are awaited with a predicate and a
 * time budget instead of a fixed frame count. Http is used through static calls, so its
 * reachability flag and pending requests are shared between tests and the fixture resets them. The
 * last test checks the header container alone, without a server.
 */
#include "engine/platform/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/platform/main_thread.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Gives a test its own world and plain-HTTP server, plus helpers that turn the callback interface
// into a blocking call.
class HttpTest : public ::testing::Test {
 protected:
  // The flag is static, so a test must not depend on what the one before it left behind.
  void SetUp() override { Http::SetNetworkReachable(true); }
  void TearDown() override {
    // A test may end with a request still waiting, as the PumpUntilIdle one does, and its callback
    // refers to locals of the finished test body. Cancelling here, before another frame can run,
    // keeps that callback from firing into them.
    Http::CancelAll();
    Http::SetNetworkReachable(true);
  }

  // Ticks frames (the platform pump drives Http) until pred holds or the
  // wall-clock budget runs out; the server answers in real time.
  template <class P>
  bool FramesUntil(P pred, double wallSeconds = 5.0) {
    // Uses the steady clock, so a change of the system time can neither shorten nor stretch the
    // wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The predicate is tested before the clock. A condition that already holds costs no frame, and
    // one met by the last frame counts even if the budget ran out meanwhile.
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      world.Frame();
      // Gives the server's side time to answer instead of spinning through frames.
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Sends and waits for the one callback; fails the test when none comes.
  HttpResponse Fetch(HttpRequest req) {
    std::optional<HttpResponse> got;
    Http::Send(std::move(req), [&](const HttpResponse& r) { got = r; });
    // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(FramesUntil([&] { return got.has_value(); }));
    // With no answer the caller gets a default response, so its own checks still run instead of
    // reading an empty optional.
    return got.value_or(HttpResponse{});
  }
  // Resolves the path against the fixture's plain server; a request to another server has to be
  // built by hand.
  HttpResponse Fetch(const std::string& path) {
    HttpRequest r;
    r.url = server.Url(path);
    r.timeoutSeconds = 5;
    return Fetch(std::move(r));
  }

  TestWorld world;
  HttpTestServer server;
};

TEST_F(HttpTest, SuccessDeliversStatusBodyAndHeadersOnTheMainThreadInALaterFrame) {
  server.Get("/info", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("date", "Wed, 23 Dec 2026 06:00:00 GMT");  // as HTTP/2 spells it
    res.set_header("X-Request-Token", req.get_header_value("X-Token"));
    // The explicit length 15 is 10 characters, the zero byte and 4 more. Without it the string
    // would end at the zero, and the test could not show that bodies survive embedded zeros.
    res.set_content(std::string("1.2.3.4|17\0tail", 15), "text/plain");
  });
  int calls = 0;
  bool onMain = false;
  HttpResponse got;
  HttpRequest req;
  req.url = server.Url("/info");
  req.headers.Add("X-Token", "abc");
  req.timeoutSeconds = 5;
  Http::Send(std::move(req), [&](const HttpResponse& r) {
    ++calls;
    onMain = MainThread::IsMainThread();
    got = r;
  });
  EXPECT_EQ(calls, 0);  // never inside Send
  ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
  // Three more frames give a wrongly repeated callback the chance to show up before the count is
  // checked.
  world.Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(got.Ok()) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(got.body, std::string("1.2.3.4|17\0tail", 15));
  for (const char* spelling : {"Date", "date", "DATE"})
    EXPECT_EQ(got.headers.Get(spelling), "Wed, 23 Dec 2026 06:00:00 GMT") << spelling;
  EXPECT_EQ(got.headers.Get("x-request-token"), "abc");
  EXPECT_EQ(got.headers.Get("Content-Type"), "text/plain");
  EXPECT_FALSE(got.headers.Has("Missing"));
  EXPECT_EQ(Http::Pending(), 0u);
}

TEST_F(HttpTest, MethodsSendTheirBodyAsRawBytes) {
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.method + ":" + req.body, "text/plain");
  };
  server.Get("/echo", echo);
  server.Post("/echo", echo);
  server.Put("/echo", echo);
  server.Delete("/echo", echo);
  // 13 bytes: 6 up to the opening quote of the value, 3 for the UTF-8 character, 2 to close, then
  // 0x00 and 0x01. A body handled as a C string would lose the last two.
  const std::string binary("{\"a\":\"中\"}\0\x01", 13);
  struct Case {
    HttpMethod method;
    std::string body;
    std::string expected;
  };
  const Case cases[] = {
      {HttpMethod::Get, "", "GET:"},       {HttpMethod::Post, binary, "POST:" + binary},
      {HttpMethod::Post, "", "POST:"},  // a POST without data still goes out
      {HttpMethod::Put, "x=1", "PUT:x=1"}, {HttpMethod::Delete, "", "DELETE:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.method)) + " " + c.body);
    HttpRequest r;
    r.method = c.method;
    r.url = server.Url("/echo");
    r.body = c.body;
    r.headers.Set("Content-Type", "application/json");
    r.timeoutSeconds = 5;
    HttpResponse got = Fetch(std::move(r));
    EXPECT_TRUE(got.Ok()) << got.error;
    EXPECT_EQ(got.body, c.expected);
  }
  auto sent = server.Requests();
  // Fatal, because the lines below index the list. Fetch waits for one answer before the next
  // request goes out, so the order matches the cases and sent[1] is the first POST.
  ASSERT_EQ(sent.size(), std::size(cases));
  ASSERT_TRUE(sent[1].headers.count("content-type"));
  EXPECT_EQ(sent[1].headers.find("content-type")->second, "application/json");
}

TEST_F(HttpTest, StatusFromFourHundredOnIsAFailureWithTheStatusLine) {
  server.Text("/missing-but-handled", "gone", 404);
  server.Text("/boom", "oops", 500);
  server.Text("/teapot", "short and stout", 418);
  server.Text("/nothing", "", 204);
  struct Case {
    const char* path;
    int status;
    const char* error;
  };
  // The error is expected to equal the status line from 400 on and to be empty below that.
  // "/unrouted" has no handler at all, so its 404 is the server's own answer.
  const Case cases[] = {
      {"/unrouted", 404, "HTTP/1.1 404 Not Found"},
      {"/missing-but-handled", 404, "HTTP/1.1 404 Not Found"},
      {"/boom", 500, "HTTP/1.1 500 Internal Server Error"},
      {"/teapot", 418, "HTTP/1.1 418 I'm a teapot"},
      {"/nothing", 204, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResponse got = Fetch(c.path);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.error, c.error);
  }
  // The failing answer's body is still there for callers that log it.
  EXPECT_EQ(Fetch("/boom").body, "oops");
}

TEST_F(HttpTest, ServerThatNeverAnswersHitsTheTimeLimitAndCallsBackOnce) {
  server.Hang("/hang");
  int calls = 0;
  HttpResponse got;
  Http::Get(
      server.Url("/hang"),
      [&](const HttpResponse& r) {
        ++calls;
        got = r;
      },
      0.3);
  ASSERT_TRUE(FramesUntil([&] { return calls > 0; }, 3.0));
  // Expected to run its full 0.3 seconds: it keeps ticking after the timeout to prove that no
  // second callback follows.
  EXPECT_FALSE(FramesUntil([&] { return calls > 1; }, 0.3));
  EXPECT_EQ(calls, 1);
  // Status 0 means no HTTP answer was received, which sets a timeout apart from an error status
  // sent by the server.
  EXPECT_EQ(got.status, 0);
  EXPECT_NE(got.error.find("timed out"), std::string::npos) << got.error;
  EXPECT_EQ(Http::Pending(), 0u);
}

TEST_F(HttpTest, WaitingRequestDoesNotHoldUpFramesAndCanBeCancelled) {
  server.Hang("/hang");
  int calls = 0;
  HttpRequestId id =
      Http::Get(server.Url("/hang"), [&](const HttpResponse&) { ++calls; });  // no limit
  // Waits until the server has seen the request, so that the cancel below hits a transfer in
  // progress and not one still about to start.
  ASSERT_TRUE(FramesUntil([&] { return server.Hits("/hang") == 1; }));
  const int64_t before = Time::frame;
  world.Frames(20);
  EXPECT_EQ(Time::frame - before, 20);
  EXPECT_EQ(Http::Pending(), 1u);
  EXPECT_TRUE(Http::Cancel(id));
  // The first cancel used up the id, so a repeat reports that there was nothing left to cancel.
  EXPECT_FALSE(Http::Cancel(id));
  world.Frames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Http::Pending(), 0u);
}

TEST_F(HttpTest, NoTimeLimitWhenZeroOrLess) {
  server.Get("/late", [this](const httplib::Request&, httplib::Response& res) {
    // Long enough that a limit of 0 or -1 taken literally would have expired well before the
    // answer.
    server.SleepUnlessStopping(0.6);
    res.set_content("late", "text/plain");
  });
  std::vector<HttpResponse> got;
  for (double limit : {0.0, -1.0})
    Http::Get(
        server.Url("/late"), [&](const HttpResponse& r) { got.push_back(r); }, limit);
  ASSERT_TRUE(FramesUntil([&] { return got.size() == 2; }));
  for (auto& r : got) {
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.body, "late");
  }
}

TEST_F(HttpTest, ConnectionClosedMidBodyIsAFailure) {
  server.CloseMidBody("/cut", 1000, 100);
  HttpResponse got = Fetch("/cut");
  EXPECT_FALSE(got.Ok());
  EXPECT_NE(got.error.find("transfer closed"), std::string::npos) << got.error;
}

TEST_F(HttpTest, BodyOverTheCapIsAFailureWithAClearText) {
  const std::string big(5000, 'b');
  server.Text("/sized", big);  // announces its length
  // A chunked answer carries no length up front, so the cap has to be applied to the bytes as they
  // arrive. The handler copies the string because the server outlives this local.
  server.Get("/chunked", [big](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [big](size_t, httplib::DataSink& sink) {
      for (int i = 0; i < 5; ++i) sink.write(big.data(), 1000);
      sink.done();
      return true;
    });
  });
  struct Case {
    const char* path;
    size_t cap;
    bool ok;
  };
  // The cap is inclusive: 5000 bytes pass a cap of 5000 and fail one of 4999, whether or not the
  // length was announced.
  const Case cases[] = {
      {"/sized", 4999, false},
      {"/sized", 5000, true},
      {"/chunked", 4999, false},
      {"/chunked", 5000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " cap " + std::to_string(c.cap));
    HttpRequest r;
    r.url = server.Url(c.path);
    r.maxBodyBytes = c.cap;
    r.timeoutSeconds = 5;
    HttpResponse got = Fetch(std::move(r));
    if (c.ok) {
      EXPECT_TRUE(got.Ok()) << got.error;
      EXPECT_EQ(got.body.size(), 5000u);
    } else {
      EXPECT_EQ(got.error, "Response body is larger than the limit of 4999 bytes");
    }
  }
}

TEST_F(HttpTest, DefaultCapIsEightMebibytes) {
  EXPECT_EQ(HttpRequest{}.maxBodyBytes, 8u * 1024 * 1024);
  server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    // One byte over the default, 8388609 against 8388608, so the test fails if the limit moves up
    // even slightly.
    res.set_content(std::string(8u * 1024 * 1024 + 1, 'h'), "application/octet-stream");
  });
  EXPECT_EQ(Fetch("/huge").error, "Response body is larger than the limit of 8388608 bytes");
}

TEST_F(HttpTest, RedirectsAreFollowedUpToTheLimit) {
  server.Redirect("/a", "/b");
  server.Redirect("/b", "/final", 301);
  server.Get("/final", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Final", "yes");
    res.set_content("arrived", "text/plain");
  });
  server.Redirect("/loop", "/loop");

  HttpResponse got = Fetch("/a");
  EXPECT_TRUE(got.Ok()) << got.error;
  EXPECT_EQ(got.body, "arrived");
  EXPECT_EQ(got.url, server.Url("/final"));
  EXPECT_EQ(got.headers.Get("X-Final"), "yes");
  EXPECT_FALSE(got.headers.Has("Location"));  // the redirects' own fields are gone

  HttpResponse loop = Fetch("/loop");
  EXPECT_FALSE(loop.Ok());
  EXPECT_NE(loop.error.find("Maximum (5) redirects followed"), std::string::npos) << loop.error;
  // The original request plus five followed redirects make six hits; the sixth redirect is the one
  // refused.
  EXPECT_EQ(server.Hits("/loop"), 6);

  HttpRequest noFollow;
  noFollow.url = server.Url("/a");
  noFollow.maxRedirects = 0;
  HttpResponse stay = Fetch(std::move(noFollow));
  // With following turned off, a 302 is an ordinary answer below 400, so it counts as a success
  // and the caller can read its Location.
  EXPECT_TRUE(stay.Ok()) << stay.error;
  EXPECT_EQ(stay.status, 302);
  EXPECT_EQ(stay.headers.Get("location"), server.Url("/b"));
}

TEST_F(HttpTest, AnHttpsRequestFollowsNoRedirectToPlainHttp) {
  HttpTestServer tls(HttpTestServer::Scheme::HttpsSelfSigned);
  // Trust is set on Http as a whole, not on one request, so it covers both fetches below.
  Http::TrustCertificates(tls.CertificatePem());
  server.Text("/plain", "in the clear");
  // Written by hand because Redirect points to a path on the same server, while this one has to
  // cross from TLS to the plain server.
  tls.Get("/down", [this](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", server.Url("/plain"));
  });
  tls.Redirect("/up", "/safe");
  tls.Text("/safe", "still encrypted");

  HttpResponse kept = Fetch([&] {
    HttpRequest r;
    r.url = tls.Url("/up");
    r.timeoutSeconds = 5;
    return r;
  }());
  EXPECT_TRUE(kept.Ok()) << kept.error;
  EXPECT_EQ(kept.body, "still encrypted");

  HttpResponse down = Fetch([&] {
    HttpRequest r;
    r.url = tls.Url("/down");
    r.timeoutSeconds = 5;
    return r;
  }());
  Http::TrustCertificates("");
  EXPECT_FALSE(down.Ok());
  EXPECT_NE(down.error.find("\"http\""), std::string::npos) << down.error;
  EXPECT_EQ(down.body, "");
  // The zero hit count shows that the plain request was never sent, not merely that its answer was
  // dropped.
  EXPECT_EQ(server.Hits("/plain"), 0);
  // A plain request may still be sent on to TLS.
  server.Get("/tls", [&tls](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", tls.Url("/safe"));
  });
  Http::TrustCertificates(tls.CertificatePem());
  HttpResponse up = Fetch("/tls");
  Http::TrustCertificates("");
  EXPECT_TRUE(up.Ok()) << up.error;
  EXPECT_EQ(up.body, "still encrypted");
}

TEST_F(HttpTest, NetworkErrorsCarryTheTransportText) {
  int freePort;
  {
    // Borrows a port and gives it up when the block ends, leaving an address where nothing is
    // expected to listen.
    HttpTestServer gone;
    freePort = gone.Port();
  }
  struct Case {
    std::string url;
    const char* fragment;
  };
  // Covers a refused connection, a scheme other than HTTP and URLs that cannot be used, the third
  // because 99999 is above the highest port, 65535. They all report through the callback with
  // status 0, so callers need no second error path.
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(freePort) + "/", "Failed to connect"},
      {"file:///etc/hostname", "Protocol \"file\" not supported"},
      {"http://127.0.0.1:99999/", "bad/illegal format"},
      {"", "URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HttpRequest r;
    r.url = c.url;
    r.timeoutSeconds = 2;
    HttpResponse got = Fetch(std::move(r));
    EXPECT_EQ(got.status, 0);
    EXPECT_NE(got.error.find(c.fragment), std::string::npos) << got.error;
  }
}

TEST_F(HttpTest, UntrustedCertificateIsRefused) {
  HttpTestServer tls(HttpTestServer::Scheme::HttpsSelfSigned);
  tls.Text("/secret", "must not arrive");
  HttpRequest r;
  r.url = tls.Url("/secret");
  r.timeoutSeconds = 5;
  HttpResponse got = Fetch(std::move(r));
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.body, "");
  EXPECT_NE(got.error.find("SSL certificate problem"), std::string::npos) << got.error;
  // The refusal comes during the TLS handshake, before any HTTP request is written, so the path is
  // not even disclosed to the server.
  EXPECT_EQ(tls.Hits("/secret"), 0);
}

TEST_F(HttpTest, UnreachableNetworkFailsEveryRequestWithoutSendingIt) {
  server.Text("/x", "x");
  Http::SetNetworkReachable(false);
  EXPECT_FALSE(Http::IsNetworkReachable());
  int calls = 0;
  std::string error;
  Http::Get(server.Url("/x"), [&](const HttpResponse& r) {
    ++calls;
    error = r.error;
  });
  EXPECT_EQ(calls, 0);
  // One frame is enough as no network is involved, yet the failure still waits for it: callers can
  // rely on the callback not running inside Send.
  world.Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(error, Http::kUnreachableText);
  EXPECT_EQ(server.Hits("/x"), 0);
}

TEST_F(HttpTest, HeaderWithALineBreakIsRefusedBeforeSending) {
  HttpRequest r;
  r.url = server.Url("/x");
  // Sent as it stands, the CR LF would end X-Name and turn the rest into a header of its own. The
  // error names the header but leaves out its value.
  r.headers.Add("X-Name", "a\r\nX-Injected: 1");
  HttpResponse got = Fetch(std::move(r));
  EXPECT_EQ(got.error, "Invalid request header \"X-Name\"");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTest, CallbacksMayChainRequestsAndAThrowingOneSpoilsNoOther) {
  server.Text("/first", "1");
  server.Text("/second", "2");
  std::vector<std::string> order;
  Http::Get(server.Url("/first"), [&](const HttpResponse& r) {
    order.push_back(r.body);
    // Sent before the throw, so the exception must not take the new request down with it. The
    // inner callback refers to the test's own vector and stays valid after the outer one is gone.
    Http::Get(server.Url("/second"), [&](const HttpResponse& r2) { order.push_back(r2.body); });
    throw std::runtime_error("caller bug");
  });
  ASSERT_TRUE(FramesUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(world.log.Contains("failed: caller bug"));
}

TEST_F(HttpTest, PumpUntilIdleWaitsForTheAnswerOrGivesUp) {
  server.Text("/x", "x");
  server.Hang("/hang");
  std::string body;
  Http::Get(server.Url("/x"), [&](const HttpResponse& r) { body = r.body; });
  // No world frame runs here: PumpUntilIdle has to deliver the callback itself, so the body is
  // already set when it returns.
  EXPECT_TRUE(Http::PumpUntilIdle(5));
  EXPECT_EQ(body, "x");

  bool called = false;
  Http::Get(server.Url("/hang"), [&](const HttpResponse&) { called = true; });
  // Giving up does not invoke the callback; TearDown clears away what is left of the request.
  EXPECT_FALSE(Http::PumpUntilIdle(0.2));
  EXPECT_FALSE(called);
}

TEST(HttpHeadersTest, LookupIgnoresCaseAndSetReplacesEverySpelling) {
  HttpHeaders h;
  h.Add("Set-Cookie", "a=1");
  h.Add("set-cookie", "b=2");
  h.Add("Content-Length", "3");
  // Add keeps both spellings as separate entries, and Get returns the one added first.
  EXPECT_EQ(h.Get("SET-COOKIE"), "a=1");
  EXPECT_EQ(h.Size(), 3u);
  h.Set("CONTENT-length", "4");
  EXPECT_EQ(h.Get("content-length"), "4");
  // Still 3, since Set replaced the existing Content-Length rather than adding beside it. Remove
  // then drops both cookies, leaving 1.
  EXPECT_EQ(h.Size(), 3u);
  h.Remove("Set-Cookie");
  EXPECT_EQ(h.Size(), 1u);
  EXPECT_EQ(h.Get("nope", "dflt"), "dflt");
  // A name must match in full; a prefix one letter short does not count.
  EXPECT_FALSE(h.Has("Content-Lengt"));
}

}  // namespace
}  // namespace engine
