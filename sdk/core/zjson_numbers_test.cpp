// The JSON layer's numbers and nulls: floats written as their shortest
// text, null read as the default, fractions refused by integer fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/config/advert_params.h"
#include "sdk/core/kv_items.h"
#include "sdk/core/zjson.h"

namespace {

struct Pos {
  float PosX = 0;
  float PosY = 0;
};
KESTRO_JSON_RECORD(Pos, PosX, PosY)

struct TimeReply {
  // The defaults -1 and "none" differ from what a zeroed or emptied field would hold, so the tests
  // can tell a kept default from a cleared field.
  int32_t code = -1;
  int64_t serverTimeMillis = 0;
  std::string clientIp = "none";
  bool ok = false;
  std::optional<Pos> where;
};
KESTRO_JSON_RECORD(TimeReply, code, serverTimeMillis, clientIp, ok, where)

}  // namespace

using Kestro::ZJson;
using Kestro::ZJsonError;

// Covers small, largest and whole values. Whole floats keep their ".0", so they stay recognisable
// as fractions to the reader.
TEST(ZJsonNumbers, FloatsAreWrittenAsTheirShortestText) {
  struct Case {
    float x, y;
    const char* json;
  } cases[] = {
      {0.5f, 0.25f, R"({"PosX":0.5,"PosY":0.25})"},
      {0.1f, 0.7f, R"({"PosX":0.1,"PosY":0.7})"},
      {1e-7f, 3.4028235e38f, R"({"PosX":1e-07,"PosY":3.4028235e+38})"},
      {-2.0f, 0.0f, R"({"PosX":-2.0,"PosY":0.0})"},
  };
  for (const Case& c : cases) {
    const std::string text = ZJson::ToJson(Pos{c.x, c.y});
    EXPECT_EQ(text, c.json);
    // Compared exactly, not approximately: the shortest text must lead back to the very same
    // float.
    Pos back = ZJson::FromJson<Pos>(text);
    EXPECT_EQ(back.PosX, c.x) << text;
    EXPECT_EQ(back.PosY, c.y) << text;
  }
  // ZAny takes a different path, ToNode instead of the record writer, and must shorten floats as
  // well.
  EXPECT_EQ(ZJson::ToJson(Kestro::ZNode(Kestro::ZAny(0.7f))), "0.7");
}

TEST(ZJsonNumbers, NullReadsAsTheDefaultAndOptionalRecordsAsAbsent) {
  TimeReply r = ZJson::FromJson<TimeReply>(
      R"({"code":null,"serverTimeMillis":1700000000123,"clientIp":null,"ok":null,"where":null})");
  EXPECT_EQ(r.code, -1);
  // Larger than 32 bits can hold, so this also checks the width of the field.
  EXPECT_EQ(r.serverTimeMillis, 1700000000123);
  EXPECT_EQ(r.clientIp, "none");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.where.has_value());
  // The sub-record names only PosX; being present at all is what fills the optional.
  r = ZJson::FromJson<TimeReply>(R"({"where":{"PosX":1.5}})");
  ASSERT_TRUE(r.where.has_value());
  EXPECT_EQ(r.where->PosX, 1.5f);
  // An empty optional is written as null, not left out.
  EXPECT_EQ(ZJson::ToJson(TimeReply{}),
            R"({"code":-1,"serverTimeMillis":0,"clientIp":"none","ok":false,"where":null})");
}

// 2.0 and 1e3 are whole in value, but the reader stores them as floating point, so they are
// refused too. 3000000000 exceeds the 32-bit maximum of 2147483647. 18446744073709551615 fits the
// reader's unsigned type but not int64_t. For the nested record the inner member, PosX, is the one
// named.
TEST(ZJsonNumbers, IntegerFieldsRefuseFractionsAndOutOfRangeValuesNamingTheMember) {
  struct Case {
    const char* json;
    const char* member;
  } cases[] = {
      {R"({"code":4.7e110})", "code"},
      {R"({"code":1.5})", "code"},
      {R"({"code":2.0})", "code"},
      {R"({"code":1e3})", "code"},
      {R"({"code":3000000000})", "code"},
      {R"({"code":-3000000000})", "code"},
      {R"({"serverTimeMillis":1e19})", "serverTimeMillis"},
      {R"({"serverTimeMillis":18446744073709551615})", "serverTimeMillis"},
      {R"({"code":"7"})", "code"},
      {R"({"clientIp":5})", "clientIp"},
      {R"({"where":{"PosX":"left"}})", "PosX"},
  };
  for (const Case& c : cases) {
    try {
      ZJson::FromJson<TimeReply>(c.json);
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.json << " was read";
    } catch (const ZJsonError& e) {
      // The search includes the quotation marks, so the bare word elsewhere in the message does
      // not count.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.member + "\""), std::string::npos)
          << c.json << ": " << e.what();
    }
  }
  // The limits themselves are accepted. The negative one is checked as a signed number, the
  // positive one below as an unsigned number.
  EXPECT_EQ(ZJson::FromJson<TimeReply>(R"({"code":-2147483648})").code, INT32_MIN);
  EXPECT_EQ(ZJson::FromJson<TimeReply>(R"({"serverTimeMillis":9223372036854775807})").serverTimeMillis,
            INT64_MAX);
}

// Null and absent sub-records both stay empty, while one that is present with a single member
// fills the others from their defaults.
TEST(ZJsonNumbers, AdvertParamsSubRecordsMayBeAbsentOrNull) {
  auto p = ZJson::FromJson<Kestro::AdvertParams>(
      R"({"advertSwitch":true,"adSwitch":null,"adBannerControl":{"refreshRate":20}})");
  EXPECT_TRUE(p.advertSwitch);
  EXPECT_FALSE(p.adSwitch.has_value());
  EXPECT_FALSE(p.adIntersControl.has_value());
  ASSERT_TRUE(p.adBannerControl.has_value());
  EXPECT_EQ(p.adBannerControl->refreshRate, 20);
  EXPECT_EQ(p.adBannerControl->maxCloseNum, 0);
}

// The two limits take different branches of FromNode: the positive number arrives unsigned and is
// converted, the negative one arrives signed.
TEST(ZJsonNumbers, TheLargestSigned64BitIntegerStaysAnIntegerInUntypedValues) {
  const std::string text = R"({"n":9223372036854775807,"m":-9223372036854775808})";
  Kestro::ZJsonObject o = Kestro::ZJsonObject::FromJson(text);
  ASSERT_TRUE(o.Value("n").Is<int64_t>());
  EXPECT_EQ(*o.Value("n").As<int64_t>(), INT64_MAX);
  EXPECT_EQ(o.Value("n").ToText(), "9223372036854775807");
  ASSERT_TRUE(o.Value("m").Is<int64_t>());
  EXPECT_EQ(*o.Value("m").As<int64_t>(), INT64_MIN);
  // Comparing the whole text also checks that "n" stays ahead of "m", the order of the document
  // rather than of the alphabet.
  EXPECT_EQ(o.ToJson(), text);

  Kestro::KVItems items = ZJson::FromJson<Kestro::KVItems>(text);
  ASSERT_TRUE(items["n"].Is<int64_t>());
  EXPECT_EQ(*items["n"].As<int64_t>(), INT64_MAX);
  EXPECT_EQ(ZJson::ToJson(items), text);
  // One beyond is no longer a signed 64-bit integer.
  EXPECT_TRUE(Kestro::ZJsonObject::FromJson(R"({"n":9223372036854775808})").Value("n").Is<double>());
}

TEST(ZJsonNesting, TextNestedDeeperThanTheLimitIsRefusedBeforeAnyTreeIsBuilt) {
  // Alternates arrays and objects so that both kinds of bracket count: depth 3 gives [{"k":[1]}].
  auto nested = [](int depth, const std::string& inner = "1") {
    std::string t;
    for (int i = 0; i < depth; ++i) t += i % 2 ? "{\"k\":" : "[";
    t += inner;
    for (int i = depth - 1; i >= 0; --i) t += i % 2 ? "}" : "]";
    return t;
  };
  // Exactly 64 levels must still be read, and written back unchanged.
  EXPECT_EQ(ZJson::Dump(ZJson::Parse(nested(ZJson::kMaxDepth))), nested(ZJson::kMaxDepth));
  // Brackets inside texts, escaped quotes included, are not nesting.
  const std::string quoted = nested(ZJson::kMaxDepth, R"("\"[[[{{{")");
  // The brackets around the text already use up all 64 levels, so counting even one inside it
  // would throw.
  EXPECT_NO_THROW(ZJson::Parse(quoted));
  for (const std::string& text :
       {nested(ZJson::kMaxDepth + 1), nested(100000), R"({"status":200,"data":)" + nested(100000) + "}"}) {
    try {
      ZJson::Parse(text);
      ADD_FAILURE() << text.substr(0, 40) << " was read";
    } catch (const ZJsonError& e) {
      // Checks the message as well, since any other parse error would also arrive as ZJsonError.
      EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"), std::string::npos) << e.what();
    }
  }
  // The typed and untyped readers both go through Parse, so the limit holds for them too.
  EXPECT_THROW(Kestro::ZJsonObject::FromJson(R"({"a":)" + nested(200) + "}"), ZJsonError);
  EXPECT_THROW(ZJson::FromJson<TimeReply>(R"({"where":)" + nested(200) + "}"), ZJsonError);
}
