#include "engine/platform/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    path = (dir / "prefs.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos)
        out.push_back(e.path());
    return out;
  }

  LogCapture log;
  fs::path dir;
  std::string path;
};

TEST_F(PrefsFileTest, ValuesSurviveClosingAndReopening) {
  struct Case {
    std::string key;
    std::variant<int, std::string> value;
  };
  const std::vector<Case> cases = {
      {"SelectedLevel", 3},
      {"Min", INT_MIN},
      {"Max", INT_MAX},
      {"Zero", 0},
      {"QARNSceneToLoadName", std::string("Gameplay")},
      {"Empty", std::string("")},
      {"Chinese", std::string("海外 中文")},
      {"WithZero", std::string("a\0b", 3)},
      {"'; DROP TABLE prefs; --", std::string("x' OR '1'='1")},  // bound, never spliced
  };
  {
    auto store = PrefStore::Open(path);
    ASSERT_FALSE(store->InMemory());
    for (auto& c : cases) {
      if (auto* i = std::get_if<int>(&c.value))
        store->SetInt(c.key, *i);
      else
        store->SetString(c.key, std::get<std::string>(c.value));
    }
    store->SetInt("Overwritten", 1);
    store->SetInt("Overwritten", 2);
    store->SetString("Deleted", "soon");
    store->Delete("Deleted");
    store->SetInt("Retyped", 7);
    store->SetString("Retyped", "now text");
  }
  auto store = PrefStore::Open(path);
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(store->Has(c.key));
    if (auto* i = std::get_if<int>(&c.value)) {
      EXPECT_TRUE(store->IsInt(c.key));
      EXPECT_EQ(store->GetInt(c.key), *i);
    } else {
      EXPECT_FALSE(store->IsInt(c.key));
      EXPECT_EQ(store->GetString(c.key), std::get<std::string>(c.value));
    }
  }
  EXPECT_EQ(store->GetInt("Overwritten"), 2);
  EXPECT_FALSE(store->Has("Deleted"));
  EXPECT_EQ(store->GetString("Retyped"), "now text");
  EXPECT_EQ(store->Keys().size(), cases.size() + 2);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsFileTest, DeleteAllAndFlushReachTheFile) {
  {
    auto store = PrefStore::Open(path);
    store->SetInt("a", 1);
    store->SetString("b", "2");
    store->DeleteAll();
    store->SetInt("c", 3);
    store->Flush();
  }
  auto store = PrefStore::Open(path);
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"c"});
}

TEST(PrefsTest, AbsentAndMismatchedReadsGiveTheAbsentValue) {
  auto store = PrefStore::OpenMemory();
  EXPECT_EQ(store->GetInt("none"), 0);
  EXPECT_EQ(store->GetString("none"), "");
  EXPECT_EQ(store->GetInt("none", -5), -5);
  EXPECT_EQ(store->GetString("none", "dflt"), "dflt");
  EXPECT_FALSE(store->Has("none"));

  store->SetString("text", "5");
  store->SetInt("number", 5);
  EXPECT_EQ(store->GetInt("text"), 0);  // no parsing of "5"
  EXPECT_EQ(store->GetString("number"), "");
  EXPECT_TRUE(store->Has("text"));
  EXPECT_FALSE(store->IsInt("text"));
  EXPECT_TRUE(store->IsInt("number"));
}

// The child writes as fast as it can and reports each write after it
// returned; it is killed at a random point. Every reported write must be
// in the file afterwards.
TEST_F(PrefsFileTest, KilledWriterLosesNoCompletedWrite) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto store = PrefStore::Open(path);
    if (store->InMemory()) _exit(2);
    for (int32_t i = 0;; ++i) {
      store->SetInt("w" + std::to_string(i), i);
      store->SetString("last", std::to_string(i));
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  close(fds[1]);
  std::set<int32_t> reported;
  int32_t v;
  const size_t killAt = 60 + static_cast<size_t>(child % 60);
  while (reported.size() < killAt && read(fds[0], &v, sizeof v) == sizeof v) reported.insert(v);
  kill(child, SIGKILL);
  while (read(fds[0], &v, sizeof v) == sizeof v) reported.insert(v);  // sent before the kill
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early, status " << status;
  ASSERT_GE(reported.size(), killAt);

  auto store = PrefStore::Open(path);
  ASSERT_FALSE(store->InMemory());
  for (int32_t i : reported)
    ASSERT_EQ(store->GetInt("w" + std::to_string(i), -1), i) << "write " << i;
  EXPECT_GE(std::stoi(store->GetString("last")), *reported.rbegin());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsFileTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
  // A real store with enough data to span many pages, then cut in half.
  std::string truncated;
  {
    auto store = PrefStore::Open(path);
    for (int i = 0; i < 40; ++i)
      store->SetString("key" + std::to_string(i), std::string(2000, 'v'));
  }  // closing folds the journal into the main file
  ASSERT_FALSE(fs::exists(path + "-wal"));
  truncated = ReadFile(path);
  truncated.resize(truncated.size() / 2);
  fs::remove(path);

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage",
       std::string("this is not a database at all \x01\x02\x03", 33) + std::string(5000, '\xee')},
      {"truncated", truncated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& p : AsideFiles()) fs::remove(p);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    log.Clear();
    {
      auto store = PrefStore::Open(path);
      EXPECT_FALSE(store->InMemory());
      EXPECT_TRUE(store->Keys().empty());
      store->SetInt("fresh", 1);
    }
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("is unreadable; moved aside to")) << log.Lines()[0];
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), c.bytes);  // kept for inspection, untouched
    // The new file is a sound store.
    auto again = PrefStore::Open(path);
    EXPECT_EQ(again->GetInt("fresh"), 1);
    fs::remove(path);
  }
}

// Damage that reading every key never meets: a freelist page, left by
// deleted values, overwritten with junk. Only the integrity check sees it.
TEST_F(PrefsFileTest, DamageOutsideTheKeysPagesIsFoundByTheCheckOnOpen) {
  {
    auto store = PrefStore::Open(path);
    for (int i = 0; i < 60; ++i)
      store->SetString("key" + std::to_string(i), std::string(3000, 'v'));
    for (int i = 10; i < 60; ++i) store->Delete("key" + std::to_string(i));
  }
  ASSERT_FALSE(fs::exists(path + "-wal"));
  std::string bytes = ReadFile(path);
  auto be = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const uint32_t pageSize = be(16, 2) == 1 ? 65536u : be(16, 2);
  const uint32_t trunk = be(32, 4);
  ASSERT_GT(be(36, 4), 0u) << "the deletes left no free pages";
  ASSERT_GT(trunk, 1u);
  const size_t at = static_cast<size_t>(trunk - 1) * pageSize;
  ASSERT_LE(at + pageSize, bytes.size());
  std::fill(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + pageSize),
            '\xff');
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  auto store = PrefStore::Open(path);
  EXPECT_FALSE(store->Has("key0"));
  EXPECT_TRUE(log.Contains("is unreadable; moved aside to"))
      << (log.Lines().empty() ? "" : log.Lines()[0]);
  ASSERT_EQ(AsideFiles().size(), 1u);
  EXPECT_EQ(ReadFile(AsideFiles()[0]), bytes);
}

TEST_F(PrefsFileTest, CorruptFileThatCannotBeMovedAsideIsLeftAsItIs) {
  Clock::SetSource([] { return int64_t{1700000000000}; });
  const std::string aside = path + ".corrupt-1700000000";
  fs::create_directories(fs::path(aside) / "occupied");  // rename onto it must fail
  const std::string garbage(3000, '\xab');
  std::ofstream(path, std::ios::binary) << garbage;
  auto store = PrefStore::Open(path);
  Clock::SetSource(nullptr);
  EXPECT_TRUE(store->InMemory());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_TRUE(log.Contains("is unreadable and cannot be moved aside")) << log.Lines()[0];
  EXPECT_FALSE(log.Contains("moved aside to"));
  EXPECT_EQ(ReadFile(path), garbage);
}

TEST_F(PrefsFileTest, UnwritablePlaceFallsBackToMemoryWithAnErrorLine) {
  std::vector<std::string> paths;
  // A regular file where the directory should be stops everyone, root included.
  std::ofstream(dir / "not-a-dir") << "x";
  paths.push_back((dir / "not-a-dir" / "prefs.db").string());
  if (geteuid() != 0) {
    fs::create_directory(dir / "locked");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    paths.push_back((dir / "locked" / "prefs.db").string());
  }
  for (auto& p : paths) {
    SCOPED_TRACE(p);
    log.Clear();
    auto store = PrefStore::Open(p);
    EXPECT_TRUE(store->InMemory());
    store->SetInt("k", 4);
    EXPECT_EQ(store->GetInt("k"), 4);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "Preference store \"" + p + "\" cannot be opened; keeping preferences in memory");
  }
}

}  // namespace
}  // namespace engine
