/*
 * Checks credential masking from both ends. The first test runs a table of texts through
 * MaskSecrets and compares the whole result, then does the same for header collections with
 * HeaderText. The second sends a POST and a GET through the SDK to the fixture's server and
 * searches the captured log, so it covers the path from HttpPost, HttpGet and KestroSdk::Log
 * through masking to the written line. The server's record of the POST then shows that only the
 * logged copy was altered.
 */
#include "sdk/core/log_mask.h"

#include <gtest/gtest.h>

#include "sdk/services/services_test_fixture.h"

namespace Kestro {
namespace {

// Both kinds in one table: what must be masked, and what must pass as it is.
TEST(LogMask, CredentialMembersAreMasked) {
  // A masked string keeps its quotes, while a number, null or true becomes a bare ***, so a masked
  // text need not parse as JSON any more. In complete JSON the rest must come back byte for byte,
  // odd spacing and escaped names included. Texts that end early are masked too: {"password":
  // gains *** although no value follows, and the cut \"abc becomes \"***\" with its closing quote
  // added.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      // Masked: names ending in a credential word, at any depth, any case style.
      {R"({"user_id":7,"user_token":"abc\"def","data":{}})",
       R"({"user_id":7,"user_token":"***","data":{}})"},
      {R"({"data":{"access_token" : "x1", "n":"token"}})",
       R"({"data":{"access_token" : "***", "n":"token"}})"},
      {R"({"Authorization":12345,"a":"b"})", R"({"Authorization":***,"a":"b"})"},
      {R"({"_userToken":"t","userId":"1"})", R"({"_userToken":"***","userId":"1"})"},
      {R"({"BYTE_DANCE_GE_ACCESS_TOKEN":"t"})", R"({"BYTE_DANCE_GE_ACCESS_TOKEN":"***"})"},
      {R"({"BYTE_DANCE_AES_KEY":"k","PEL_AES_KEY":"k2"})",
       R"({"BYTE_DANCE_AES_KEY":"***","PEL_AES_KEY":"***"})"},
      {R"({"private_key":"-----BEGIN","privateKey":"x","api_key":"a","apiKey":"b"})",
       R"({"private_key":"***","privateKey":"***","api_key":"***","apiKey":"***"})"},
      {R"({"sign":"ab12","pay_sign":"cd","signature":"ef"})",
       R"({"sign":"***","pay_sign":"***","signature":"***"})"},
      {R"({"password":null,"client_secret":true,"cookie":"c"})",
       R"({"password":***,"client_secret":***,"cookie":"***"})"},
      // Arrays and objects under a credential name keep their shape.
      {R"({"tokens":["a","b"],"n":1})", R"({"tokens":["***","***"],"n":1})"},
      {R"({"tokens":[["a"],{"v":"b"}]})", R"({"tokens":[["***"],{"v":"***"}]})"},
      {R"({"token":{"secret":"s","id":1}})", R"({"token":{"secret":"***","id":***}})"},
      {R"([{"token":"a"},{"token":"b"}])", R"([{"token":"***"},{"token":"***"}])"},
      // Escaped names are read decoded.
      {R"({"user_\u0074oken":"x"})", R"({"user_\u0074oken":"***"})"},
      {R"({"\u0073ign":"x"})", R"({"\u0073ign":"***"})"},
      // JSON inside a string, one and two levels deep.
      {R"({"content":"{\"user_token\":\"inner\",\"n\":1}"})",
       R"({"content":"{\"user_token\":\"***\",\"n\":1}"})"},
      {R"({"a":"{\"b\":\"{\\\"token\\\":\\\"deep\\\"}\"}"})",
       R"({"a":"{\"b\":\"{\\\"token\\\":\\\"***\\\"}\"}"})"},
      // URL queries, in plain text and in strings.
      {"GET https://h/p?user_token=abc&id=7 header:", "GET https://h/p?user_token=***&id=7 header:"},
      {"https://h/p?id=7&sign=f00#frag", "https://h/p?id=7&sign=***#frag"},
      {R"({"url":"https://h/x?access%5Ftoken=s3&a=1"})", R"({"url":"https://h/x?access%5Ftoken=***&a=1"})"},
      {R"({"password":)", R"({"password":***)"},
      // Session keys, tickets, auth and pass; a login code in a query.
      {R"({"session_key":"k","sessionKey":"k2","ticket":"t","auth":"a","pass":"p","user_pass":"q"})",
       R"({"session_key":"***","sessionKey":"***","ticket":"***","auth":"***","pass":"***","user_pass":"***"})"},
      {"GET https://h/login?code=0a1b&js_code=x&state=1", "GET https://h/login?code=***&js_code=***&state=1"},
      // A line cut short inside a string that holds JSON.
      {R"({"type":"2 ","msg":"{\"token\":\"abc)", R"({"type":"2 ","msg":"{\"token\":\"***\")"},
      // Kept: harmless names that only contain a credential word.
      {R"({"tokens_spent":5,"token_count":2,"tokenType":"bearer"})",
       R"({"tokens_spent":5,"token_count":2,"tokenType":"bearer"})"},
      {R"({"design":"flat","signIn":true,"assign":"x","keyboard":"k","key":"SelectedLevel"})",
       R"({"design":"flat","signIn":true,"assign":"x","keyboard":"k","key":"SelectedLevel"})"},
      {R"({"authorization_required":true,"passwordless":1,"secretary":"m"})",
       R"({"authorization_required":true,"passwordless":1,"secretary":"m"})"},
      {R"({"n":"token","v":["token","password"]})", R"({"n":"token","v":["token","password"]})"},
      {"plain text with token words", "plain text with token words"},
      {R"({"passenger":"Ann","passengers":3,"passport":"x","code":0,"adCode":"c","author":"a"})",
       R"({"passenger":"Ann","passengers":3,"passport":"x","code":0,"adCode":"c","author":"a"})"},
      {"https://h/p?passenger=2&codec=h264", "https://h/p?passenger=2&codec=h264"},
      {"https://h/p?tokens_spent=3&page=2", "https://h/p?tokens_spent=3&page=2"},
      {R"({"content":"{\"level\":\"\u4e2d\"}"})", R"({"content":"{\"level\":\"\u4e2d\"}"})"},
      {R"({"unterminated":"abc)", R"({"unterminated":"abc)"},
      {"", ""},
  };
  // The input is printed with a mismatch because all entries share this line, and EXPECT lets the
  // loop go on to the next one.
  for (const Case& c : cases) EXPECT_EQ(MaskSecrets(c.in), c.out) << c.in;
  EXPECT_EQ(HeaderText(std::nullopt), "");
  EXPECT_EQ(HeaderText(HttpHeaderMap{{"Authorization", "Bearer x"}, {"X-Id", "1"}}),
            "[Authorization, ***], [X-Id, 1]");
  // The pairs come out in the map's key order, not in the order written here, so Set-Cookie leads.
  // X-Tokens-Left ends in a word that names no credential and keeps its 3.
  EXPECT_EQ(HeaderText(HttpHeaderMap{{"X-Api-Key", "k"}, {"Set-Cookie", "c"}, {"X-Tokens-Left", "3"}}),
            "[Set-Cookie, ***], [X-Api-Key, ***], [X-Tokens-Left, 3]");
}

TEST(LogMask, TheDefaultHttpLinesNeverShowTheToken) {
  testing::ServicesTestWorld t;
  // Only a POST handler is set for /p. The GET below may end in success or failure, since both of
  // its callbacks count towards done and only its log line matters.
  t.server.Post("/p", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{}", "application/json");
  });
  int done = 0;
  t.Sdk().HttpPost(
      t.server.Url("/p"), R"({"user_id":1,"user_token":"tok-123","data":{}})",
      [&](HttpPostSuccessResult) { ++done; }, [&](std::string) { ++done; },
      HttpHeaderMap{{"Authorization", "Bearer tok-456"}});
  t.Sdk().HttpGet(
      t.server.Url("/p"), [&](HttpGetSuccessResult) { ++done; }, [&](std::string) { ++done; },
      HttpHeaderMap{{"Authorization", "Bearer tok-789"}});
  // The callbacks hold references to done, so both requests must have ended before the checks go
  // on and the test's locals disappear.
  ASSERT_TRUE(t.RunUntil([&] { return done == 2; }));
  // The body is masked although it sits inside a longer plain line, and user_id and data stay
  // readable.
  EXPECT_TRUE(t.s.w.log.Contains(
      "[KESTRO_CORE] [BaseSdk] HttpPost url:" + t.server.Url("/p") +
      R"( data:{"user_id":1,"user_token":"***","data":{}}  header:[Authorization, ***])"));
  EXPECT_TRUE(t.s.w.log.Contains("[KESTRO_CORE] [BaseSdk] HttpGet url:" + t.server.Url("/p") +
                                 " header:[Authorization, ***]"));
  KestroSdk::Log(R"(reply {"ret":"ok","data":{"session_token":"tok-000"}})");
  EXPECT_TRUE(
      t.s.w.log.Contains(R"([KESTRO_CORE] reply {"ret":"ok","data":{"session_token":"***"}})"));
  // The four credentials used above, tok-123, tok-456, tok-789 and tok-000, share this prefix, so
  // one search covers the body, both headers and the direct Log call.
  EXPECT_FALSE(t.s.w.log.Contains("tok-"));
  // The server still received the real credentials.
  bool posted = false;
  // GET entries are skipped, and posted stays false if no POST arrived, so a lost request fails
  // the check as well.
  for (const auto& r : t.server.Requests())
    if (r.method == "POST") posted = r.body == R"({"user_id":1,"user_token":"tok-123","data":{}})";
  EXPECT_TRUE(posted);
}

}  // namespace
}  // namespace Kestro
