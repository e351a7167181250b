/*
 * Checks lookup, loading, listing and overriding against a fixture bundle that is registered once
 * for the suite. The resource table is shared by all the tests in the process, so a test that adds
 * entries must remove them before it ends. The log capture tells a missing resource, which is
 * silent, from a malformed one, which is reported.
 */
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace platform_test {
void RegisterTestResources();
}

namespace engine {
namespace {

// The fixture bundle is made from testdata/resources by the build's own
// embedding step, so these tests cover the generator as well as the lookups.
class ResourcesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform_test::RegisterTestResources(); }
  LogCapture log;
};

TEST_F(ResourcesTest, EmbeddedFilesComeBackByteForByteUnderTheirNames) {
  struct Case {
    const char* name;
    const char* extension;
    std::string bytes;
  };
  // Each byte value three times, 768 bytes in all, so zero bytes and values above 127 both go
  // through.
  std::string all;
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  const Case cases[] = {
      {"Kit/Channels", "json", "{\"channels\":[{\"id\":1,\"name\":\"Pel\"}],\"text\":\"中文\"}\n"},
      {"Kit/Bytes", "bin", all},  // zero bytes inside must survive
      {"Empty", "txt", ""},
      {"Settings.v2", "json", "{\"version\": 2}\n"},  // only the last extension goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ResourceEntry* e = Resources::Find(c.name);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->extension, c.extension);
    EXPECT_EQ(Resources::LoadText(c.name), c.bytes);
    // The same entry again, now asked for with its extension; for "Settings.v2.json" only ".json"
    // is cut and the inner dot stays.
    auto bytes = Resources::LoadBytes(std::string(c.name) + "." + c.extension);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.bytes);
  }
  auto json = Resources::LoadJson("Kit/Channels");
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["channels"][0]["name"], "Pel");
  EXPECT_EQ((*json)["text"], "中文");
  EXPECT_EQ(Resources::List("Kit/"), (std::vector<std::string>{"Kit/Bytes", "Kit/Channels"}));
}

TEST_F(ResourcesTest, NotesAndHiddenFilesAreNotEmbedded) {
  EXPECT_FALSE(Resources::Exists("README"));
  EXPECT_FALSE(Resources::Exists(".hidden"));
  EXPECT_FALSE(Resources::Exists(""));
}

TEST_F(ResourcesTest, MissingResourceIsNulloptWithoutALogLine) {
  // In turn: an unknown name, an unknown name with an extension, a known name with the wrong
  // extension (the entry is json), a folder alone, and a known name in the wrong case.
  for (const char* name : {"Kit/Nope", "Nope.json", "Kit/Channels.png", "Kit", "kit/channels"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Resources::Find(name), nullptr);
    EXPECT_FALSE(Resources::LoadText(name));
    EXPECT_FALSE(Resources::LoadJson(name));
    EXPECT_FALSE(Resources::LoadBytes(name));
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, MalformedJsonIsNulloptWithAnErrorNamingIt) {
  EXPECT_FALSE(Resources::LoadJson("Malformed"));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.Contains("Resource \"Malformed\" is not valid JSON"));
  // The text itself is still there for whoever wants it raw.
  EXPECT_EQ(Resources::LoadText("Malformed"), "{\"levels\": 12, \"broken\": }");
}

TEST_F(ResourcesTest, AddedTextOverridesAndRemovingItBringsTheEmbeddedOneBack) {
  Resources::AddText("Kit/Channels", "json", "{\"override\":true}");
  EXPECT_EQ((*Resources::LoadJson("Kit/Channels"))["override"], true);
  Resources::AddText("Runtime/Only", "json", "[1,2]");
  EXPECT_EQ(Resources::LoadJson("Runtime/Only.json")->size(), 2u);

  // Puts the shared table back for the other tests; the bundled json shows through again because
  // the addition only covered it.
  Resources::RemoveAdded("Kit/Channels");
  Resources::RemoveAdded("Runtime/Only");
  EXPECT_EQ((*Resources::LoadJson("Kit/Channels"))["channels"][0]["id"], 1);
  EXPECT_FALSE(Resources::Exists("Runtime/Only"));
  // Only run-time additions can be removed.
  Resources::RemoveAdded("Kit/Bytes");
  EXPECT_TRUE(Resources::Exists("Kit/Bytes"));
}

}  // namespace
}  // namespace engine
