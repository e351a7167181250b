/*
 * Drives the SDK's cloud archive calls on two kinds of channel: one where the local archive stands
 * in, and one where the base defaults answer. Archive entries travel from CloudArchive_SetData
 * into a single JSON text held in engine::Prefs, and come back through CloudArchive_GetData and
 * CloudArchive_GetKeys. The tests check both ends, the callback results and the stored text. Prefs
 * is shared, global state, so a test that needs its own store or starting text puts it in place
 * before its first archive call.
 */
#include "sdk/services/local_host_cloud_archive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/prefs.h"
#include "sdk/services/services_test_fixture.h"

namespace Kestro {
namespace {

using testing::ServicesTestWorld;
constexpr const char* kKey = LocalHostCloudArchiveServer::STORE_PREFS_KEY;
constexpr const char* kBackup = LocalHostCloudArchiveServer::UNREADABLE_BACKUP_KEY;

// The result is returned right after the call, so this works only while the callback runs before
// CloudArchive_GetData returns. The starting values differ from the answer for a key never written
// (version 0, empty content), so a callback that did not run shows up as "unset" and -1.
CloudArchiveGetDateResult Read(KestroSdk& sdk, const std::string& key) {
  CloudArchiveGetDateResult out("unset", -1, "unset");
  sdk.CloudArchive_GetData(
      key, [&](CloudArchiveGetDateResult r) { out = r; },
      [](std::string e) { ADD_FAILURE() << e; });
  return out;
}
// Like Read, this relies on an immediate callback; an empty list can therefore also mean that none
// came, though a reported error fails the test.
std::vector<ArchiveKeyInfo> Keys(KestroSdk& sdk) {
  std::vector<ArchiveKeyInfo> out;
  sdk.CloudArchive_GetKeys([&](CloudArchiveGetKeysResult r) { out = r.KeyVersion; },
                           [](std::string e) { ADD_FAILURE() << e; });
  return out;
}

TEST(LocalArchive, ThisBuildSavesLocallyAndAnswersAtOnce) {
  ServicesTestWorld t;
  KestroSdk& sdk = t.Sdk();
  EXPECT_TRUE(sdk.UseLocalHostCloudArchiveServer());
  EXPECT_TRUE(t.s.w.log.Contains(
      "[KESTRO_CORE] [KestroSdk] 渠道：Pel 不支持云存档功能改用本地云存档服务器"));
  ASSERT_NE(t.s.w.engine.FindByName("本地云存档模拟"), nullptr);

  int initialized = 0;
  sdk.CloudArchive_Initialize([&] { ++initialized; }, [](std::string e) { ADD_FAILURE() << e; });
  // Nothing runs between the call and this check, so the success callback has to fire inside
  // CloudArchive_Initialize itself.
  EXPECT_EQ(initialized, 1);

  const CloudArchiveGetDateResult never = Read(sdk, "never");
  EXPECT_EQ(never.Key, "never");
  EXPECT_EQ(never.Version, 0);
  EXPECT_EQ(never.Content, "");

  sdk.CloudArchive_SetData("slot", 5, "five");
  sdk.CloudArchive_SetData("other", 1, "x");
  sdk.CloudArchive_SetData("slot", 2, "two");  // lower version, still the last write
  const CloudArchiveGetDateResult slot = Read(sdk, "slot");
  EXPECT_EQ(slot.Version, 2);
  EXPECT_EQ(slot.Content, "two");
  // The order is that of the first write: the second write to "slot" changes its version from 5 to
  // 2 but leaves it ahead of "other".
  EXPECT_EQ(Keys(sdk), (std::vector<ArchiveKeyInfo>{{"slot", 2}, {"other", 1}}));
  EXPECT_EQ(
      engine::Prefs::GetString(kKey),
      R"({"slot":{"Key":"slot","Version":2,"Content":"two"},"other":{"Key":"other","Version":1,"Content":"x"}})");
}

TEST(LocalArchive, SurvivesARestartOfTheGame) {
  // The process id in the name keeps test processes that run at the same time from sharing one
  // file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("kestro_archive_" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  {
    ServicesTestWorld t;
    // The file store goes in before the first archive call, so both writes below reach the file.
    engine::Prefs::Use(engine::PrefStore::Open(path.string()));
    t.Sdk().CloudArchive_SetData("slot", 3, "三");
    t.Sdk().CloudArchive_SetData("b", 7, "{\"coins\":10}");
    engine::Prefs::Use(engine::PrefStore::OpenMemory());  // closes the file
  }
  {
    // A new world carries over no SDK object from the block above, so the keys and the content
    // checked here have to come from the file.
    ServicesTestWorld t;
    engine::Prefs::Use(engine::PrefStore::Open(path.string()));
    EXPECT_EQ(Keys(t.Sdk()), (std::vector<ArchiveKeyInfo>{{"slot", 3}, {"b", 7}}));
    EXPECT_EQ(Read(t.Sdk(), "b").Content, "{\"coins\":10}");
    engine::Prefs::Use(engine::PrefStore::OpenMemory());
  }
  // The memory store is active again by now, so the file is no longer in use. Removing a file that
  // does not exist is not an error, so the two side files may be absent.
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
}

// An unreadable stored text starts the archive empty; the text is kept
// aside so the next write cannot destroy the player's only copy.
TEST(LocalArchive, UnreadableStoredTextStartsEmptyAndIsKept) {
  struct Case {
    const char* stored;
    bool kept;
  } cases[] = {
      {"{not json", true},
      {"[1,2,3]", true},
      {R"({"slot":{"Key":"slot","Version":"x","Content":"c"}})", true},
      {R"({"slot":5})", true},
      // Versions that do not fit a 64-bit integer (found by fuzz_sdk_receivers).
      {R"({"slot":{"Key":"slot","Version":2.3e81,"Content":"c"}})", true},
      {R"({"slot":{"Key":"slot","Version":18446744073709551615,"Content":"c"}})", true},
      {"   ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The blank text comes last and expects no backup, although the six cases before it each leave
    // one. The loop thus depends on every new world starting with clean prefs.
    ServicesTestWorld t;
    engine::Prefs::SetString(kKey, c.stored);
    EXPECT_TRUE(Keys(t.Sdk()).empty());
    t.Sdk().CloudArchive_SetData("slot", 1, "new");
    EXPECT_EQ(Read(t.Sdk(), "slot").Content, "new");
    // Checked after the write, when the stored text has already been replaced: only the backup can
    // still hold the old one. Blank text has nothing worth keeping, so it leaves no backup.
    EXPECT_EQ(engine::Prefs::Has(kBackup), c.kept);
    if (c.kept) {
      EXPECT_EQ(engine::Prefs::GetString(kBackup), c.stored);
      EXPECT_TRUE(t.s.w.log.Contains("stored archive is not readable"));
    }
  }
}

// A binding that serves the archive itself, without an implementation
// that does: the defaults answer.
TEST(LocalArchive, DefaultsOfAChannelThatServesItsOwnArchive) {
  ServicesTestWorld t(AppChannel::WeChat);
  KestroSdk& sdk = t.Sdk();
  EXPECT_FALSE(sdk.UseLocalHostCloudArchiveServer());
  EXPECT_EQ(t.s.w.engine.FindByName("本地云存档模拟"), nullptr);
  std::vector<std::string> fails;
  int successes = 0;
  auto fail = [&](std::string e) { fails.push_back(e); };
  sdk.CloudArchive_Initialize([&] { ++successes; }, fail);
  sdk.CloudArchive_GetKeys([&](CloudArchiveGetKeysResult) { ++successes; }, fail);
  sdk.CloudArchive_GetData(
      "k1", [&](CloudArchiveGetDateResult) { ++successes; }, fail);
  sdk.CloudArchive_SetData("k1", 4, "c");
  sdk.CloudArchive_UploadSync();
  // Only CloudArchive_Initialize succeeds by default. The two reads each report "no support",
  // while CloudArchive_SetData and CloudArchive_UploadSync take no callback and leave only a log
  // line.
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(fails, (std::vector<std::string>{"no support", "no support"}));
  for (const char* line : {"[BaseSdk] CloudArchive_Initialize  默认初始化成功！",
                           "[BaseSdk] CloudArchive_GetKeys  不支持！触发失败回调",
                           "[BaseSdk] CloudArchive_GetData 不支持！ key:k1 触发失败回调",
                           "[BaseSdk] CloudArchive_SetData 不支持！ key:k1 version:4 content:c",
                           "[BaseSdk] CloudArchive_UploadSync 不支持！"})
    EXPECT_TRUE(t.s.w.log.Contains(std::string("[KESTRO_CORE] ") + line)) << line;
}

}  // namespace
}  // namespace Kestro
