// prefs_crash_trial: does every acknowledged preference write survive a
// SIGKILL at a random moment?
//
//   prefs_crash_trial [--trials N] [--dir DIR] [--seed S]
//
// Each trial starts a child that opens the store in DIR and writes as fast
// as it can (new keys, an overwritten counter, texts of changing length),
// telling the parent after each write returned. The parent kills it with
// SIGKILL after a random time, then checks that the file passes SQLite's
// integrity check, that the store opens without an error line, and that
// every write the child acknowledged is there. The last line is
// "N/TRIALS held"; the exit code is 0 only when all held.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace {

struct Ack {
  int32_t trial;
  int32_t index;
};

std::string KeyOf(int trial, int index) { return "t" + std::to_string(trial) + "_" + std::to_string(index); }
std::string TextOf(int trial, int index) {
  return std::string(static_cast<size_t>((index * 37 + trial) % 700), static_cast<char>('a' + index % 26));
}

[[noreturn]] void Writer(const std::string& path, int trial, int fd) {
  auto store = engine::PrefStore::Open(path);
  if (store->InMemory()) _exit(2);
  for (int32_t i = 0;; ++i) {
    const std::string key = KeyOf(trial, i);
    const bool ok = i % 3 == 2 ? store->SetString(key, TextOf(trial, i)) : store->SetInt(key, i);
    if (!ok || !store->SetInt("counter", trial * 1000000 + i)) _exit(3);
    const Ack a{trial, i};
    if (write(fd, &a, sizeof a) != sizeof a) _exit(4);
  }
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  int trials = 200;
  std::string dir;
  uint64_t seed = std::random_device{}();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trials" && i + 1 < argc) {
      trials = std::atoi(argv[++i]);
    } else if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: prefs_crash_trial [--trials N] [--dir DIR] [--seed S]\n");
      return 2;
    }
  }
  if (trials <= 0) {
    std::fprintf(stderr, "--trials must be 1 or more\n");
    return 2;
  }
  bool own = dir.empty();
  if (own) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "prefs_crash_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 2;
    dir = tmpl;
  }
  const std::string path = dir + "/prefs.db";
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 40000);
  std::printf("prefs_crash_trial: %d trials on %s, seed %llu\n", trials, path.c_str(),
              static_cast<unsigned long long>(seed));

  int held = 0;
  long long acknowledged = 0;
  for (int t = 0; t < trials; ++t) {
    int fds[2];
    if (pipe(fds) != 0) return 2;
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      engine::Log::SetStderr(false);
      Writer(path, t, fds[1]);
    }
    close(fds[1]);
    // Let it write for a while, reading acknowledgements as they come.
    std::map<int32_t, int32_t> acks;  // index -> index (every acked write of this trial)
    int32_t lastCounter = -1;
    auto readAcks = [&](bool block) {
      Ack a;
      while (true) {
        if (!block) {
          fd_set set;
          FD_ZERO(&set);
          FD_SET(fds[0], &set);
          timeval zero{0, 0};
          if (select(fds[0] + 1, &set, nullptr, nullptr, &zero) <= 0) return;
        }
        if (read(fds[0], &a, sizeof a) != sizeof a) return;
        acks[a.index] = a.index;
        lastCounter = a.index;
      }
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(rng));
    while (std::chrono::steady_clock::now() < until) {
      readAcks(false);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, SIGKILL);
    readAcks(true);  // what was sent before the kill
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) {
      std::printf("trial %d: the writer ended by itself (status %d)\n", t, status);
      continue;
    }
    acknowledged += static_cast<long long>(acks.size());

    bool ok = true;
    const std::string integrity = IntegrityCheck(path);
    if (integrity != "ok") {
      std::printf("trial %d: integrity check says \"%s\"\n", t, integrity.c_str());
      ok = false;
    }
    engine::LogCapture log;
    engine::Log::SetStderr(false);
    {
      auto store = engine::PrefStore::Open(path);
      engine::Log::SetStderr(true);
      if (store->InMemory() || !log.Lines().empty()) {
        std::printf("trial %d: the store did not open cleanly%s%s\n", t, log.Lines().empty() ? "" : ": ",
                    log.Lines().empty() ? "" : log.Lines()[0].c_str());
        ok = false;
      }
      for (const auto& [i, v] : acks) {
        const std::string key = KeyOf(t, i);
        const bool present = i % 3 == 2 ? store->GetString(key, "\x01") == TextOf(t, i) : store->GetInt(key, -1) == v;
        if (!present) {
          std::printf("trial %d: acknowledged write %s is missing\n", t, key.c_str());
          ok = false;
          break;
        }
      }
      if (lastCounter >= 0 && store->GetInt("counter") < t * 1000000 + lastCounter) {
        std::printf("trial %d: the counter went back\n", t);
        ok = false;
      }
    }
    held += ok;
  }
  if (own) std::filesystem::remove_all(dir);
  std::printf("%lld acknowledged writes over %d trials\n", acknowledged, trials);
  std::printf("%d/%d held\n", held, trials);
  return held == trials ? 0 : 1;
}
