/*
 * Checks credential masking at two levels: MaskSecrets and HeaderText called directly on fixed
 * texts, then real requests to a local test server whose log lines are searched. The second test
 * also confirms that masking touches the log and not the data sent.
 */
#include "sdk/services/log_mask.h"

#include <gtest/gtest.h>

#include "sdk/services/services_test_fixture.h"

namespace Kestro {
namespace {

// The cases cover escaped quotes, blanks around the colon, unquoted values, nested objects and
// cut-off text. "n":"token" stays because only a string followed by a colon counts as a name, and
// a password cut off after its colon still gets the mask.
TEST(LogMask, CredentialMembersAreMasked) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {R"({"user_id":7,"user_token":"abc\"def","data":{}})",
       R"({"user_id":7,"user_token":"***","data":{}})"},
      {R"({"data":{"access_token" : "x1", "n":"token"}})",
       R"({"data":{"access_token" : "***", "n":"token"}})"},
      {R"({"Authorization":12345,"a":"b"})", R"({"Authorization":***,"a":"b"})"},
      {R"({"token":{"secret":"s","id":1}})", R"({"token":{"secret":"***","id":1}})"},
      {"plain text with token words", "plain text with token words"},
      {R"({"content":"{\"user_token\":\"inner\"}"})",
       R"({"content":"{\"user_token\":\"inner\"}"})"},
      {R"({"unterminated":"abc)", R"({"unterminated":"abc)"},
      {R"({"password":)", R"({"password":***)"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskSecrets(c.in), c.out) << c.in;
  EXPECT_EQ(HeaderText(std::nullopt), "");
  EXPECT_EQ(HeaderText(HttpHeaderMap{{"Authorization", "Bearer x"}, {"X-Id", "1"}}),
            "[Authorization, ***], [X-Id, 1]");
}

TEST(LogMask, TheDefaultHttpLinesNeverShowTheToken) {
  testing::ServicesTestWorld t;
  t.server.Post("/p", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{}", "application/json");
  });
  // Success and failure both count, since the test needs the requests finished, not accepted; /p
  // is registered for POST only.
  int done = 0;
  t.Sdk().HttpPost(
      t.server.Url("/p"), R"({"user_id":1,"user_token":"tok-123","data":{}})",
      [&](HttpPostSuccessResult) { ++done; }, [&](std::string) { ++done; },
      HttpHeaderMap{{"Authorization", "Bearer tok-456"}});
  t.Sdk().HttpGet(
      t.server.Url("/p"), [&](HttpGetSuccessResult) { ++done; }, [&](std::string) { ++done; },
      HttpHeaderMap{{"Authorization", "Bearer tok-789"}});
  ASSERT_TRUE(t.RunUntil([&] { return done == 2; }));
  EXPECT_TRUE(t.s.w.log.Contains(
      "[KESTRO_CORE] [BaseSdk] HttpPost url:" + t.server.Url("/p") +
      R"( data:{"user_id":1,"user_token":"***","data":{}}  header:[Authorization, ***])"));
  EXPECT_TRUE(t.s.w.log.Contains("[KESTRO_CORE] [BaseSdk] HttpGet url:" + t.server.Url("/p") +
                                 " header:[Authorization, ***]"));
  KestroSdk::Log(R"(reply {"ret":"ok","data":{"session_token":"tok-000"}})");
  EXPECT_TRUE(
      t.s.w.log.Contains(R"([KESTRO_CORE] reply {"ret":"ok","data":{"session_token":"***"}})"));
  // The three credentials share the prefix "tok-", so one search covers them all.
  EXPECT_FALSE(t.s.w.log.Contains("tok-"));
  // The server still received the real credentials.
  bool posted = false;
  // The exact body comparison shows that the token left unmasked in the request.
  for (const auto& r : t.server.Requests())
    if (r.method == "POST") posted = r.body == R"({"user_id":1,"user_token":"tok-123","data":{}})";
  EXPECT_TRUE(posted);
}

}  // namespace
}  // namespace Kestro
