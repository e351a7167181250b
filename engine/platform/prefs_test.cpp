/*
 * Exercises the preference store against real files and, for the plain read rules, an in-memory
 * store. A typical file case writes through one store, lets its scope end so that the destructor
 * closes the database, then opens the same path again and checks what reached the disk. Harder
 * cases put something between those two steps: a killed writer process, damaged bytes, a lock held
 * by a second SQLite connection, removed permissions or a full disk. The captured log is part of
 * the expected result, as are the files set aside and the notices raised. Cases that need other
 * privileges or a mount of their own run their body in a forked child, which reports back through
 * its exit code and a pipe.
 */
#include "engine/platform/prefs.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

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

// Gives each test a directory of its own, so files set aside or left behind by one case cannot be
// counted by another. Tests hold their stores in local variables, which are closed before TearDown
// removes the tree.
class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    // mkdtemp creates the directory for its owner alone. Without the execute bit for others, a
    // child that has dropped from root to another user could not pass through root to reach dir.
    fs::permissions(root, fs::perms::owner_all | fs::perms::others_exec);  // for the ordinary-user cases
    // URI syntax in a directory name must stay a plain name.
    dir = root / "data?mode=rw#%41";
    fs::create_directory(dir);
    path = (dir / "prefs.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    // Some cases take the write permission off dir, and a child that ends with _exit runs no
    // TearDown, so the parent restores it here; otherwise an ordinary user could not delete the
    // contents. The error_code overloads keep a failed cleanup from throwing.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Finds files set aside by the ".corrupt-" part of their name. Only dir itself is searched, so
  // this relies on the store moving a file within its own directory.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos)
        out.push_back(e.path());
    return out;
  }

  // Lives as long as the fixture, so it also catches lines logged while a store opens or closes.
  // Tests that expect a quiet run check that it is empty at the end.
  LogCapture log;
  fs::path root, dir;
  std::string path;
};

TEST_F(PrefsFileTest, ValuesSurviveClosingAndReopening) {
  struct Case {
    std::string key;
    std::variant<int, std::string> value;
  };
  // Covers the ends of the int range, and values that a careless text conversion would damage.
  // "a\0b" is built with an explicit length of 3 because the plain literal would end at the zero
  // byte and store just "a".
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
    // These keys check that the last operation wins: a second write replaces the first, a delete
    // leaves no row, and a key may change from int to string without keeping its old type.
    store->SetInt("Overwritten", 1);
    store->SetInt("Overwritten", 2);
    store->SetString("Deleted", "soon");
    store->Delete("Deleted");
    store->SetInt("Retyped", 7);
    store->SetString("Retyped", "now text");
  }
  // The first store went out of scope above, so everything read from here on comes from the file
  // and not from the writer's cache.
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
  // The nine cases plus "Overwritten" and "Retyped" make 11 keys. "Deleted" must not be counted,
  // and a retyped key must not appear twice.
  EXPECT_EQ(store->Keys().size(), cases.size() + 2);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsFileTest, DeleteAllAndFlushReachTheFile) {
  {
    auto store = PrefStore::Open(path);
    store->SetInt("a", 1);
    store->SetString("b", "2");
    // The order matters: "a" and "b" are written before the wipe and "c" after it, so finding just
    // "c" in the reopened file shows that the wipe was saved and did not swallow the later write.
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
  // A read of the wrong type behaves like a read of a missing key, although Has still reports the
  // key as present.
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
  // The child never returns into the test framework: it loops until it is killed, or leaves
  // through _exit with a code that the parent's WIFSIGNALED check turns into a failure.
  if (child == 0) {
    close(fds[0]);
    auto store = PrefStore::Open(path);
    // A store that is not attached to its file would accept writes in memory only, and the test
    // would prove nothing, so the child gives up at once.
    if (store->InMemory()) _exit(2);
    for (int32_t i = 0;; ++i) {
      store->SetInt("w" + std::to_string(i), i);
      store->SetString("last", std::to_string(i));
      // The number is sent only after both calls have returned, so whatever the parent receives
      // counts as a completed write. Four bytes are far below the pipe's atomic limit, so a kill
      // cannot leave half a number.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  // While the parent keeps its own copy of the write end, read would never report end of file, and
  // the loop that drains the pipe after the kill would hang.
  close(fds[1]);
  std::set<int32_t> reported;
  int32_t v;
  // Gives 60 to 119 writes before the kill, varying with the process id. A child id of 1234 gives
  // 60 + 34 = 94.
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
  // "last" may be ahead of the reports, since the kill can land after the write and before the
  // number is sent: with 93 as the highest report, the file may already say 94. It must not be
  // behind.
  EXPECT_GE(std::stoi(store->GetString("last")), *reported.rbegin());
  EXPECT_TRUE(log.Lines().empty());
}

// Values written together stay together: killed at any moment, the file
// holds both of a pair from the same write (a balance and the record of
// what was credited to it), never one without the other.
TEST_F(PrefsFileTest, ValuesWrittenTogetherSurviveAKillTogether) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto store = PrefStore::Open(path);
    if (store->InMemory()) _exit(2);
    for (int32_t i = 1;; ++i) {
      // Both values carry the same i, so a torn pair shows up as a mismatch between the number and
      // the text.
      store->SetAll({{"balance", i}, {"record", "credited " + std::to_string(i)}});
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  close(fds[1]);
  int32_t v = 0, last = 0;
  const int32_t killAt = 40 + static_cast<int32_t>(child % 40);
  while (last < killAt && read(fds[0], &v, sizeof v) == sizeof v) last = v;
  kill(child, SIGKILL);
  while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early, status " << status;

  auto store = PrefStore::Open(path);
  const int balance = store->GetInt("balance");
  // The file may be ahead of the last report but not behind it. The record is then compared with
  // the balance actually found, not with the reported number, because the kill may fall between
  // the commit and the report.
  EXPECT_GE(balance, last);
  EXPECT_EQ(store->GetString("record"), "credited " + std::to_string(balance));
}

// Files that are not a store: each is moved aside untouched under a name of
// its own (two moves in the same second do not collide) and the store
// starts empty on a fresh file.
TEST_F(PrefsFileTest, CorruptFilesAreMovedAsideUnderNamesOfTheirOwn) {
  // A real store with enough data to span many pages.
  std::string sound;
  {
    auto store = PrefStore::Open(path);
    for (int i = 0; i < 40; ++i) store->SetString("key" + std::to_string(i), std::string(2000, 'v'));
  }  // closing folds the journal into the main file
  // The main file is copied alone below, so it has to hold all the data; a leftover journal would
  // mean that the copy is incomplete.
  ASSERT_FALSE(fs::exists(path + "-wal"));
  sound = ReadFile(path);
  fs::remove(path);
  // The first 4096 bytes stay as they were, so the file still starts with a genuine SQLite header
  // and the damage lies only in what follows. This differs from the random bytes, which fail at
  // the header.
  std::string junkPages = sound;
  for (size_t i = 4096; i < junkPages.size(); ++i) junkPages[i] = static_cast<char>(i * 131 % 251);

  struct Case {
    const char* what;
    std::string bytes;  // empty: a directory stands in the store's place
  };
  const Case cases[] = {
      {"random bytes",
       std::string("this is not a database at all \x01\x02\x03", 33) + std::string(5000, '\xee')},
      {"zeros", std::string(8192, '\0')},
      {"truncated", sound.substr(0, sound.size() / 2)},
      {"junk pages", junkPages},
      {"a directory", ""},
  };
  // With the clock frozen, both rounds ask for an aside name at the same instant, so a name built
  // from the time alone would collide.
  Clock::SetSource([] { return int64_t{1700000000000}; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Twice each, at the same clock second.
    for (int round = 0; round < 2; ++round) {
      // The directory gets a child, "kept", so that the move can be checked for carrying its
      // contents along.
      if (c.bytes.empty())
        fs::create_directories(fs::path(path) / "kept");
      else
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
      log.Clear();
      {
        auto store = PrefStore::Open(path);
        EXPECT_FALSE(store->InMemory());
        EXPECT_TRUE(store->Keys().empty());
        EXPECT_TRUE(store->SetInt("fresh", 1));
      }
      // Exactly one line: the move is reported once, and starting afresh and writing to the new
      // file add nothing to the log.
      ASSERT_EQ(log.Entries().size(), 1u);
      EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
      EXPECT_TRUE(log.Contains("is unreadable (")) << log.Lines()[0];
      EXPECT_TRUE(log.Contains("moved aside to")) << log.Lines()[0];
      auto again = PrefStore::Open(path);  // the new file is a sound store
      EXPECT_EQ(again->GetInt("fresh"), 1);
      // The store must be closed before its file is removed, so that closing does not work on a
      // deleted file and the next round finds the path free for its own damaged content.
      again.reset();
      fs::remove(path);
    }
    auto aside = AsideFiles();
    // One file for each round. They are removed below, so the count starts from zero for the next
    // case.
    ASSERT_EQ(aside.size(), 2u);
    for (auto& p : aside) {
      if (c.bytes.empty())
        EXPECT_TRUE(fs::is_directory(p / "kept"));
      else
        EXPECT_EQ(ReadFile(p), c.bytes);  // kept for inspection, untouched
      fs::remove_all(p);
    }
  }
  Clock::SetSource(nullptr);
}

// Junk journal files are not the store: SQLite ignores a journal whose
// checksums fail and rebuilds the shared index, and nothing is lost.
TEST_F(PrefsFileTest, JunkJournalFilesLoseNothing) {
  {
    auto store = PrefStore::Open(path);
    store->SetInt("SelectedLevel", 4);
    store->SetString("QARNSceneToLoadName", "Gameplay");
  }
  // Both side files are filled with a repeated byte, so neither has a valid header. The main file
  // is complete because the store above was closed before they were written.
  std::ofstream(path + "-wal", std::ios::binary) << std::string(4096 * 3, '\x5a');
  std::ofstream(path + "-shm", std::ios::binary) << std::string(32768, '\xa5');
  auto store = PrefStore::Open(path);
  EXPECT_FALSE(store->InMemory());
  EXPECT_EQ(store->GetInt("SelectedLevel"), 4);
  EXPECT_EQ(store->GetString("QARNSceneToLoadName"), "Gameplay");
  EXPECT_TRUE(store->SetInt("after", 1));
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_TRUE(log.Lines().empty());
}

// Root ignores file permissions, and only root can mount a small disk:
// these cases run in a child process that drops to an ordinary user, or
// takes a mount namespace of its own. Exit 77 means "skipped", with the
// reason on the pipe.
class PrefsTransientTest : public PrefsFileTest {
 protected:
  // The hook is shared by all stores and the one set by CountNotices captures this fixture, so it
  // has to go before the fixture does; a later notice would otherwise call into a destroyed
  // object.
  void TearDown() override {
    PrefStore::SetNoticeHook(nullptr);
    PrefsFileTest::TearDown();
  }

  enum class As { OrdinaryUser, OwnSmallDisk };

  // Runs body in a forked child, since giving up root or entering a new namespace cannot be undone
  // for the test process. Memory is not shared after the fork: body sees copies of the fixture's
  // members, and what it changes in log or notices stays in the child. Only files, the exit code
  // and the pipe text come back.
  void RunInChild(As as, const std::function<void()>& body) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Output still buffered at the fork would be copied into the child and printed twice, because
    // the child flushes stdout too.
    fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      // Sends the reason before leaving, and uses _exit so that the child does not run the exit
      // handlers and remaining tests of the parent's process.
      auto skip = [&](const std::string& why) {
        if (write(fds[1], why.data(), why.size()) < 0) _exit(3);
        _exit(77);
      };
      // An ordinary user is already bound by file permissions, so only root has to step down.
      if (as == As::OrdinaryUser && geteuid() == 0) {
        // The order is forced: changing the owner of dir, clearing the groups and setting the
        // group id all need root, so setuid comes last. dir changes owner so that the new user can
        // write to it and alter its permissions.
        if (chown(dir.c_str(), 65534, 65534) != 0 || setgroups(0, nullptr) != 0 || setgid(65534) != 0 ||
            setuid(65534) != 0)
          skip(std::string("cannot drop to an ordinary user: ") + strerror(errno));
      }
      if (as == As::OwnSmallDisk) {
        std::string why;
        if (geteuid() != 0) {
          // The ids are read before unshare, because inside the new user namespace they show as
          // unmapped until the maps below are written.
          const uid_t uid = geteuid();
          const gid_t gid = getegid();
          if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            skip(std::string("no user namespace for a private mount: ") + strerror(errno));
          // The kernel refuses an unprivileged write to gid_map until setgroups has been denied,
          // so this line comes before the maps.
          std::ofstream("/proc/self/setgroups") << "deny";
          // Maps id 0 inside the namespace to the real user outside, for a range of one id: user
          // 1000 writes "0 1000 1". Being root inside the namespace is what permits the mount
          // below.
          std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
          std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        } else if (unshare(CLONE_NEWNS) != 0) {
          skip(std::string("no mount namespace: ") + strerror(errno));
        }
        // Mounts are made private first, so that the small disk does not spread to the rest of the
        // system. The tmpfs covers dir for this child alone and disappears with its namespace, so
        // the parent cannot inspect files made there.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=320k") != 0)
          skip(std::string("cannot mount a small tmpfs here: ") + strerror(errno));
      }
      body();
      fflush(stdout);
      // Failed expectations are recorded in the child's memory, which the parent cannot see, so
      // they are condensed into the exit code.
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    close(fds[1]);
    std::string why;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) why.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "child died, status " << status;
    // The skip returns from this helper, not from the test, so callers have nothing after
    // RunInChild that depends on body having run.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << why;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
  }

  // A store holding the player's progress, closed cleanly.
  void MakeStore() {
    auto store = PrefStore::Open(path);
    ASSERT_FALSE(store->InMemory());
    store->SetInt("UnlockedBusLevelsCount", 5);
    store->SetString("QARNSceneToLoadName", "LevelSelection");
  }
  void ExpectProgressKept(PrefStore& store) {
    EXPECT_EQ(store.GetInt("UnlockedBusLevelsCount"), 5);
    EXPECT_EQ(store.GetString("QARNSceneToLoadName"), "LevelSelection");
  }
  // The file was never moved or replaced and holds progress and later writes.
  void ExpectOnDisk(const std::vector<std::string>& keys) {
    // Call this after the writing store has been closed: it opens the file a second time and
    // expects that store to attach.
    EXPECT_TRUE(AsideFiles().empty());
    auto again = PrefStore::Open(path);
    EXPECT_FALSE(again->InMemory());
    ExpectProgressKept(*again);
    for (auto& k : keys) EXPECT_TRUE(again->Has(k)) << k;
  }
  // Must be called in the process that raises the notices, so child cases call it inside their
  // body. Setting the hook also delivers a notice that was already waiting.
  void CountNotices() {
    PrefStore::SetNoticeHook([this](const std::string& text) { notices.push_back(text); });
  }
  std::vector<std::string> notices;
};

TEST_F(PrefsTransientTest, HeldLockKeepsTheFileAndWritesLater) {
  MakeStore();
  CountNotices();
  // Another process holds the file exclusively.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // In exclusive locking mode SQLite keeps its file lock after COMMIT, so the empty transaction is
  // enough to take the lock and hold it until the connection is closed.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    auto store = PrefStore::Open(path);
    EXPECT_TRUE(store->InMemory());
    EXPECT_TRUE(log.Contains("cannot be opened for writing")) << log.Lines().at(0);
    EXPECT_FALSE(log.Contains("moved aside"));
    EXPECT_FALSE(store->SetInt("UnlockedJeepLevelsCount", 14));
    EXPECT_FALSE(store->SetInt("TotalCoins", 30));
    EXPECT_EQ(store->GetInt("TotalCoins"), 30);
    EXPECT_EQ(store->Unsaved().size(), 2u);
    EXPECT_EQ(log.Count("Preference write of \"TotalCoins\" failed"), 1);
    // Two writes have failed by now, but the player is told once.
    EXPECT_EQ(notices, std::vector<std::string>{PrefStore::kNotSavedNotice});
    sqlite3_close(other);  // the lock goes away
    // One successful write brings the backlog with it: the jeep count and the coins were waiting,
    // and with the diamonds that makes the 3 in the log line checked below.
    EXPECT_TRUE(store->SetInt("TotalDiamonds", 2));
    EXPECT_TRUE(store->Unsaved().empty());
    EXPECT_FALSE(store->InMemory());
    ExpectProgressKept(*store);  // read back once the file opened
    EXPECT_TRUE(log.Contains("3 unsaved preferences written"));
  }
  ExpectOnDisk({"UnlockedJeepLevelsCount", "TotalCoins", "TotalDiamonds"});
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(PrefsTransientTest, AValueChangedWhileTheFileWasLockedStaysNewerThanTheFile) {
  MakeStore();  // the file holds UnlockedBusLevelsCount 5
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    auto store = PrefStore::Open(path);
    ASSERT_TRUE(store->InMemory());
    ASSERT_EQ(store->GetInt("UnlockedBusLevelsCount"), 5);
    EXPECT_FALSE(store->SetInt("UnlockedBusLevelsCount", 6));
    EXPECT_FALSE(store->SetString("QARNSceneToLoadName", "MainMenu"));
    sqlite3_close(other);
    EXPECT_TRUE(store->SetInt("TotalCoins", 1));  // the file opens and takes in what it holds
    EXPECT_FALSE(store->InMemory());
    // Attaching reads the file, which still holds 5. The unsaved 6 has to win, because the file's
    // value has not changed since it was read.
    EXPECT_EQ(store->GetInt("UnlockedBusLevelsCount"), 6);
    EXPECT_EQ(store->GetString("QARNSceneToLoadName"), "MainMenu");
  }
  auto again = PrefStore::Open(path);
  EXPECT_EQ(again->GetInt("UnlockedBusLevelsCount"), 6);
  EXPECT_EQ(again->GetString("QARNSceneToLoadName"), "MainMenu");
  EXPECT_EQ(again->GetInt("TotalCoins"), 1);
}

// Another process holds the file exclusively and its newest write is still
// in the journal: only the main file's older copy can be read. What the
// game writes from that copy must not replace the newer value.
TEST_F(PrefsTransientTest, AnOlderCopyReadUnderAForeignLockNeverOverwritesTheNewerValue) {
  {
    auto store = PrefStore::Open(path);
    store->SetInt("TotalCoins", 42);
    store->SetInt("UnlockedBusLevelsCount", 5);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // With automatic checkpoints off, 99 stays in the journal while the main file still says 42. The
  // exclusive lock keeps other connections away from that journal.
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; PRAGMA wal_autocheckpoint=0;"
                         "UPDATE prefs SET ivalue=99 WHERE key='TotalCoins';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_TRUE(fs::exists(path + "-wal"));
  {
    auto store = PrefStore::Open(path);
    EXPECT_TRUE(store->InMemory());
    EXPECT_TRUE(log.Contains("only an older copy could be read")) << log.Lines().at(0);
    // The game adds ten coins to what it sees, and raises the bus count.
    store->SetInt("TotalCoins", store->GetInt("TotalCoins") + 10);
    // The store now holds two unsaved values based on the older copy: coins 42 + 10 = 52 and buses
    // 5 + 1 = 6.
    store->SetInt("UnlockedBusLevelsCount", store->GetInt("UnlockedBusLevelsCount") + 1);
    sqlite3_close(other);  // checkpoints 99 into the file and lets go
    // Flush opens the file and compares it with the older copy. Coins went from 42 to 99, so the
    // unsaved 52 is dropped; the bus count is 5 in both, so 6 is written.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->GetInt("TotalCoins"), 99) << "the file's newer value stays";
    EXPECT_EQ(store->GetInt("UnlockedBusLevelsCount"), 6) << "unchanged in the file: the write holds";
    EXPECT_TRUE(log.Contains("Preference \"TotalCoins\" changed in the file"));
  }
  auto again = PrefStore::Open(path);
  EXPECT_EQ(again->GetInt("TotalCoins"), 99);
  EXPECT_EQ(again->GetInt("UnlockedBusLevelsCount"), 6);
}

TEST_F(PrefsTransientTest, ReadOnlyFileKeepsTheFileAndWritesLater) {
  RunInChild(As::OrdinaryUser, [&] {
    MakeStore();
    CountNotices();
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
      auto store = PrefStore::Open(path);
      ExpectProgressKept(*store);
      EXPECT_FALSE(store->SetInt("TotalCoins", 30));
      // Each failed write logs its own error line, hence the count of 2 below, while the notice is
      // not repeated.
      EXPECT_FALSE(store->SetInt("TotalCoins", 31));
      EXPECT_EQ(store->GetInt("TotalCoins"), 31);
      EXPECT_EQ(log.Count("Preference write of \"TotalCoins\" failed"), 2);
      EXPECT_EQ(notices.size(), 1u);
      fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
      // Writing another key is enough to save the waiting coins, with their latest value of 31 and
      // not the first 30.
      EXPECT_TRUE(store->SetInt("TotalDiamonds", 2));
    }
    ExpectOnDisk({"TotalCoins", "TotalDiamonds"});
    EXPECT_EQ(PrefStore::Open(path)->GetInt("TotalCoins"), 31);
  });
}

TEST_F(PrefsTransientTest, ReadOnlyDirectoryKeepsTheFileAndWritesLater) {
  RunInChild(As::OrdinaryUser, [&] {
    MakeStore();
    CountNotices();
    // Without write permission on the directory, SQLite cannot create the journal files beside the
    // database, even though the database file itself is still writable.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    {
      auto store = PrefStore::Open(path);
      EXPECT_TRUE(store->InMemory());
      ExpectProgressKept(*store);  // read, without writing a journal
      EXPECT_TRUE(log.Contains("read 2 preferences from it")) << log.Lines().at(0);
      EXPECT_FALSE(store->SetInt("TotalCoins", 30));
      EXPECT_EQ(notices.size(), 1u);
      // Flush reports failure as long as a value is waiting, and the value stays queued for the
      // next attempt.
      EXPECT_FALSE(store->Flush());
      fs::permissions(dir, fs::perms::owner_all);
      EXPECT_TRUE(store->Flush());
    }
    ExpectOnDisk({"TotalCoins"});
  });
}

TEST_F(PrefsTransientTest, FullDiskKeepsTheFileAndWritesLater) {
  RunInChild(As::OwnSmallDisk, [&] {
    MakeStore();
    CountNotices();
    const fs::path filler = dir / "filler";
    // Writes 4096-byte blocks until the disk refuses one. Flushing each block makes the failure
    // show at once instead of hiding in the stream's buffer.
    auto fill = [&] {
      std::ofstream out(filler, std::ios::binary);
      const std::string block(4096, 'f');
      while (out.write(block.data(), block.size()) && out.flush()) {
      }
    };
    {
      auto store = PrefStore::Open(path);
      ASSERT_FALSE(store->InMemory());
      fill();
      // A 64 KiB value cannot fit once the filler has taken the free space, yet it must stay
      // readable from memory.
      EXPECT_FALSE(store->SetString("big", std::string(64 * 1024, 'b')));
      EXPECT_EQ(store->GetString("big").size(), 64u * 1024);
      EXPECT_TRUE(log.Contains("Preference write of \"big\" failed")) << log.Lines().at(0);
      EXPECT_EQ(notices.size(), 1u);
      fs::remove(filler);
      // With the filler gone, this small write also saves the large value left over from before,
      // which ExpectOnDisk confirms.
      EXPECT_TRUE(store->SetInt("TotalCoins", 3));
    }
    ExpectOnDisk({"big", "TotalCoins"});
    // Opened on a full disk: nothing moves, what is there is read.
    fill();
    log.Clear();
    {
      auto store = PrefStore::Open(path);
      ExpectProgressKept(*store);
      EXPECT_FALSE(log.Contains("moved aside"));
      store->SetString("big2", std::string(64 * 1024, 'c'));
      fs::remove(filler);
      // The result of the large write above is not checked; what counts is that Flush succeeds
      // once there is space again.
      EXPECT_TRUE(store->Flush());
    }
    ExpectOnDisk({"big", "TotalCoins", "big2"});
  });
}

TEST_F(PrefsTransientTest, CorruptFileThatCannotBeMovedAsideIsLeftAsItIs) {
  RunInChild(As::OrdinaryUser, [&] {
    const std::string garbage(3000, '\xab');
    std::ofstream(path, std::ios::binary) << garbage;
    // Renaming a file needs write permission on its directory, so the damaged file can be read and
    // recognised but not moved.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto store = PrefStore::Open(path);
    EXPECT_TRUE(store->InMemory());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("cannot be moved aside")) << log.Lines()[0];
    EXPECT_FALSE(log.Contains("moved aside to"));
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(ReadFile(path), garbage);
  });
}

// Damage that reading every key never meets: a freelist page, left by
// deleted values, overwritten with junk. Only the integrity check sees it.
TEST_F(PrefsFileTest, DamageOutsideTheKeysPagesIsFoundByTheCheckOnOpen) {
  {
    auto store = PrefStore::Open(path);
    for (int i = 0; i < 60; ++i)
      store->SetString("key" + std::to_string(i), std::string(3000, 'v'));
    // Deleting 50 of the 60 large values empties many pages, which SQLite puts on its freelist.
    // key0 to key9 remain readable.
    for (int i = 10; i < 60; ++i) store->Delete("key" + std::to_string(i));
  }
  ASSERT_FALSE(fs::exists(path + "-wal"));
  std::string bytes = ReadFile(path);
  // Reads n bytes as a big-endian number, the byte order of the SQLite header: the bytes 0x10 0x00
  // give 4096.
  auto be = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  // The size field has two bytes and cannot hold 65536, so the file format writes 1 for that size.
  const uint32_t pageSize = be(16, 2) == 1 ? 65536u : be(16, 2);
  // Offset 32 holds the number of the first freelist trunk page, and offset 36, checked next, the
  // count of free pages.
  const uint32_t trunk = be(32, 4);
  ASSERT_GT(be(36, 4), 0u) << "the deletes left no free pages";
  ASSERT_GT(trunk, 1u);
  // Pages are numbered from 1, so trunk page 5 with 4096-byte pages starts at 4 * 4096 = 16384.
  // Page 1 holds the header, which is why the trunk has to be greater than 1.
  const size_t at = static_cast<size_t>(trunk - 1) * pageSize;
  ASSERT_LE(at + pageSize, bytes.size());
  std::fill(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + pageSize),
            '\xff');
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  auto store = PrefStore::Open(path);
  // key0 was not deleted and its page is intact; it is absent because the whole file was set aside
  // and the store started empty.
  EXPECT_FALSE(store->Has("key0"));
  EXPECT_TRUE(log.Contains("is unreadable (integrity check: ") && log.Contains("moved aside to"))
      << (log.Lines().empty() ? "" : log.Lines()[0]);
  ASSERT_EQ(AsideFiles().size(), 1u);
  EXPECT_EQ(ReadFile(AsideFiles()[0]), bytes);
}

TEST_F(PrefsTransientTest, UnwritablePlaceKeepsValuesInMemoryWithErrorLines) {
  // A regular file where the directory should be stops everyone, root included.
  std::ofstream(dir / "not-a-dir") << "x";
  const std::string p = (dir / "not-a-dir" / "prefs.db").string();
  CountNotices();
  auto store = PrefStore::Open(p);
  EXPECT_TRUE(store->InMemory());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.Contains("cannot be opened for writing")) << log.Lines()[0];
  EXPECT_FALSE(store->SetInt("k", 4));
  EXPECT_EQ(store->GetInt("k"), 4);
  // One line comes from opening and one from the failed write.
  EXPECT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(notices.size(), 1u);
}

// A notice raised before the game wires its toast reaches it once wired.
TEST_F(PrefsTransientTest, NoticeBeforeTheHookIsDeliveredLater) {
  std::ofstream(dir / "not-a-dir") << "x";
  auto store = PrefStore::Open((dir / "not-a-dir" / "prefs.db").string());
  store->SetInt("k", 1);
  // The failed write above found no hook, so the notice was kept; setting the hook now must
  // deliver it, and only once.
  CountNotices();
  EXPECT_EQ(notices, std::vector<std::string>{PrefStore::kNotSavedNotice});
}

}  // namespace
}  // namespace engine
