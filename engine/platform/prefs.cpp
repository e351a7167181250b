#include "engine/platform/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT) WITHOUT ROWID;";
// At start another process may be finishing with the file; later attempts
// run inside a frame and must not stall it.
constexpr int kStartBusyMs = 2000;
constexpr int kRetryBusyMs = 100;
// The codes that mean the file is not a store; anything else (full disk,
// lock, permissions, I/O) may pass and leaves the file alone.
constexpr int kNotAStore = -1000;

bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return rc == kNotAStore || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::mutex& NoticeMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const std::string&)>& NoticeHook() {
  static std::function<void(const std::string&)> h;
  return h;
}
std::string& PendingNotice() {
  static std::string p;
  return p;
}

void RaiseNotice(const std::string& text) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(NoticeMutex());
    hook = NoticeHook();
    if (!hook) PendingNotice() = text;
  }
  if (hook) hook(text);
}

// A path as an SQLite file URI: '?', '#' and '%' in a directory name must
// not become URI syntax.
std::string FileUri(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Renames without ever replacing an existing file or directory.
bool RenameNoReplace(const std::string& from, const std::string& to, std::error_code& ec) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
  // A file system without the flag: a check first is the best there is.
  if (std::filesystem::exists(to, ec) || ec) return false;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

// Moves path (and its journal files) to path.corrupt-<time>[-n]; the name
// of an earlier move is never reused. Empty when it cannot be moved.
std::string MoveAside(const std::string& path, std::error_code& ec) {
  const std::string base = path + ".corrupt-" + std::to_string(Clock::NowUnix());
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    ec.clear();
    if (RenameNoReplace(path, aside, ec)) {
      std::error_code ignored;
      for (const char* suffix : {"-wal", "-shm"})
        if (std::filesystem::exists(path + suffix, ignored))
          std::filesystem::rename(path + suffix, aside + suffix, ignored);
      return aside;
    }
    if (ec) return "";
  }
  ec = std::make_error_code(std::errc::file_exists);
  return "";
}
}  // namespace

void PrefStore::SetNoticeHook(std::function<void(const std::string&)> hook) {
  std::string pending;
  {
    std::lock_guard<std::mutex> lock(NoticeMutex());
    NoticeHook() = hook;
    if (hook) pending.swap(PendingNotice());
  }
  if (hook && !pending.empty()) hook(pending);
}

std::unique_ptr<PrefStore> PrefStore::OpenMemory() {
  std::unique_ptr<PrefStore> s(new PrefStore());
  s->memory_ = true;
  return s;
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path) {
  std::unique_ptr<PrefStore> s(new PrefStore());
  s->path_ = path;
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  const int rc = s->OpenDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kStartBusyMs);
  int loaded = rc == SQLITE_OK ? s->Load(s->cache_) : rc;
  const bool directory = std::filesystem::is_directory(p, ec);
  if (loaded == SQLITE_OK && !directory) return s;
  s->CloseDb();
  s->cache_.clear();

  if (IsCorruption(loaded) || directory) {
    // Keep the unreadable file for inspection instead of overwriting it.
    const std::string why = directory ? "a directory stands in its place" : s->lastError_;
    const std::string aside = MoveAside(path, ec);
    if (aside.empty()) {
      // Leave the file and its journal alone: they are all there is of the old store.
      Log::Error("Preference store \"" + path + "\" is unreadable (" + why + ") and cannot be moved aside (" +
                 ec.message() + "); keeping preferences in memory");
      return s;
    }
    Log::Error("Preference store \"" + path + "\" is unreadable (" + why + "); moved aside to \"" + aside +
               "\" and starting empty");
    if (s->OpenDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kStartBusyMs) == SQLITE_OK &&
        s->Load(s->cache_) == SQLITE_OK)
      return s;
    s->CloseDb();
    s->cache_.clear();
    Log::Error("Preference store \"" + path + "\" cannot be created (" + s->lastError_ +
               "); keeping preferences in memory and trying the disk again on the next write");
    return s;
  }

  // Not corruption: the file stays. Read what can be read, without writing.
  const std::string why = s->lastError_;
  int n = -1;
  bool older = false;
  if (std::filesystem::exists(p, ec)) {
    // Without a journal there is nothing newer than the file itself, and an
    // immutable read creates no files at all.
    const bool journal = std::filesystem::exists(path + "-wal", ec);
    const std::string ro = FileUri(path) + "?mode=ro", immutable = FileUri(path) + "?immutable=1";
    for (const std::string& uri : journal ? std::vector<std::string>{ro, immutable} : std::vector<std::string>{immutable}) {
      if (s->OpenDb(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, kRetryBusyMs) == SQLITE_OK &&
          s->Load(s->cache_) == SQLITE_OK) {
        n = static_cast<int>(s->cache_.size());
        s->CloseDb();
        // The immutable read skips the journal, where newer values may sit
        // (another process holds the file and has not folded it in).
        older = journal && uri == immutable;
        break;
      }
      s->CloseDb();
      s->cache_.clear();
    }
  }
  if (older) s->olderCopy_ = s->cache_;
  Log::Error("Preference store \"" + path + "\" cannot be opened for writing (" + why + "); " +
             (n >= 0 ? "read " + std::to_string(n) + " preferences from it, " : "nothing could be read, ") +
             (older ? "but only an older copy could be read (its journal is held by another process): "
                      "a value changed since in the file wins over what is written from the copy; "
                    : "") +
             "keeping changes in memory and trying the disk again on the next write");
  return s;
}

PrefStore::~PrefStore() { Close(); }

int PrefStore::OpenDb(const std::string& path, int flags, int busyMs) {
  CloseDb();
  lastError_.clear();
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  auto fail = [&](int code) {
    lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    CloseDb();
    return code;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // SQLite quietly opens a file it may not write read-only; its journal
  // files would then be made read-only too and stay so after the file is
  // writable again. Stop before any of them is made.
  const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
  if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
    CloseDb();
    lastError_ = "the file is read-only";
    return SQLITE_READONLY;
  }
  sqlite3_busy_timeout(db_, busyMs);
  std::string sql;
  if (!memory_ && !readOnly) sql = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
  if (!readOnly) sql += kSchema;
  char* err = nullptr;
  if (!sql.empty() && (rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err)) != SQLITE_OK) {
    sqlite3_free(err);
    return fail(rc);
  }
  if (readOnly) return SQLITE_OK;
  if ((rc = sqlite3_prepare_v2(db_,
                               "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4) "
                               "ON CONFLICT(key) DO UPDATE SET kind=?2, ivalue=?3, svalue=?4;",
                               -1, &upsert_, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &delete_, nullptr)) != SQLITE_OK)
    return fail(rc);
  return SQLITE_OK;
}

void PrefStore::CloseDb() {
  if (upsert_) sqlite3_finalize(upsert_);
  if (delete_) sqlite3_finalize(delete_);
  upsert_ = delete_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int PrefStore::Load(std::map<std::string, std::variant<int, std::string>>& into) {
  into.clear();
  if (!db_) return SQLITE_MISUSE;
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs;", -1, &q, nullptr);
  if (rc != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_);
    // A database without our table was not written by us.
    return (rc & 0xff) == SQLITE_ERROR ? kNotAStore : rc;
  }
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(q, 0);
    std::string key(k ? reinterpret_cast<const char*>(k) : "", static_cast<size_t>(sqlite3_column_bytes(q, 0)));
    if (sqlite3_column_int(q, 1) == 0) {
      into[key] = static_cast<int>(sqlite3_column_int64(q, 2));
    } else {
      const unsigned char* t = sqlite3_column_text(q, 3);
      int n = sqlite3_column_bytes(q, 3);
      into[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(n));
    }
  }
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) {
    lastError_ = sqlite3_errmsg(db_);
    into.clear();
    return rc;
  }
  // A file can open and list fine yet hold damaged pages; check before trusting it.
  if (!memory_) {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    std::string result =
        rc == SQLITE_ROW && sqlite3_column_text(check, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    if (check) sqlite3_finalize(check);
    if (rc != SQLITE_ROW) {
      lastError_ = sqlite3_errmsg(db_);
      into.clear();
      return rc;
    }
    if (result != "ok") {
      lastError_ = "integrity check: " + result;
      into.clear();
      return kNotAStore;
    }
  }
  return SQLITE_OK;
}

// Opens the file for writing and takes in what it holds; values still
// unsaved in memory win over the file's. At start the file is simply read.
bool PrefStore::Attach(bool atStart) {
  if (memory_) return true;
  if (db_) return true;
  if (OpenDb(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, atStart ? kStartBusyMs : kRetryBusyMs) != SQLITE_OK)
    return false;
  std::map<std::string, std::variant<int, std::string>> disk;
  if (Load(disk) != SQLITE_OK || std::filesystem::is_directory(path_)) {
    CloseDb();
    return false;
  }
  if (atStart) {
    cache_ = std::move(disk);
    return true;
  }
  sqlite3_busy_timeout(db_, kStartBusyMs);
  if (olderCopy_ && !clearUnsaved_) {
    // A value written after reading an older copy was worked out from a
    // value the file no longer holds: the file's own stays.
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
      const auto seen = olderCopy_->find(*it);
      const auto now = disk.find(*it);
      const bool changed = (seen == olderCopy_->end()) != (now == disk.end()) ||
                           (now != disk.end() && seen->second != now->second);
      if (!changed) {
        ++it;
        continue;
      }
      Log::Warning("Preference \"" + *it +
                   "\" changed in the file while only an older copy could be read; the file's value is kept");
      if (now == disk.end()) cache_.erase(*it);
      it = unsaved_.erase(it);
    }
  }
  olderCopy_.reset();
  for (auto& [key, value] : disk)
    if (!unsaved_.count(key) && !clearUnsaved_) cache_[key] = value;
  return true;
}

// Writes every unsaved value in one transaction.
bool PrefStore::Save() {
  if (memory_ || (unsaved_.empty() && !clearUnsaved_)) return true;
  if (!db_ && !Attach(false)) return false;
  auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); };
  int rc = exec("BEGIN IMMEDIATE;");
  if (rc == SQLITE_OK && clearUnsaved_) rc = exec("DELETE FROM prefs;");
  for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
    const std::string& key = *it;
    auto found = cache_.find(key);
    sqlite3_stmt* st = found == cache_.end() ? delete_ : upsert_;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (found != cache_.end()) {
      if (auto* i = std::get_if<int>(&found->second)) {
        sqlite3_bind_int(st, 2, 0);
        sqlite3_bind_int64(st, 3, *i);
        sqlite3_bind_null(st, 4);
      } else {
        const std::string& v = std::get<std::string>(found->second);
        sqlite3_bind_int(st, 2, 1);
        sqlite3_bind_null(st, 3);
        sqlite3_bind_text(st, 4, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      }
    }
    rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = exec("COMMIT;");
  if (rc != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK;");
    // A connection that opened read-only, or lost its file, stays so: open
    // it again next time. A full disk or a lock may pass on the same one.
    const int primary = rc & 0xff;
    if (primary != SQLITE_FULL && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) CloseDb();
    return false;
  }
  if (noticed_)
    Log::Info("Preference store \"" + path_ + "\": " + std::to_string(unsaved_.size()) +
              " unsaved preferences written");
  unsaved_.clear();
  clearUnsaved_ = false;
  noticed_ = false;
  return true;
}

void PrefStore::Failed(const std::string& what, const std::string& why) {
  Log::Error(what + " failed (" + (why.empty() ? std::string("the store cannot be opened") : why) + "); " +
             std::to_string(unsaved_.size()) +
             " preferences are kept in memory and written when the disk takes them");
  if (!noticed_) {
    noticed_ = true;
    RaiseNotice(kNotSavedNotice);
  }
}

namespace {
PrefStore::WriteObserver& Observer() {
  static PrefStore::WriteObserver o;
  return o;
}
}  // namespace

void PrefStore::SetWriteObserver(WriteObserver observer) { Observer() = std::move(observer); }

std::map<std::string, std::variant<int, std::string>> PrefStore::Snapshot() const { return cache_; }

void PrefStore::Restore(const std::map<std::string, std::variant<int, std::string>>& values) {
  DeleteAll();
  for (const auto& [key, v] : values) Write(key, &v);
}

bool PrefStore::Write(const std::string& key, const std::variant<int, std::string>* v) {
  if (Observer()) Observer()(key, v);
  if (v)
    cache_[key] = *v;
  else
    cache_.erase(key);
  if (memory_) return true;
  unsaved_.insert(key);
  closeReported_ = false;
  if (Save()) return true;
  Failed("Preference " + std::string(v ? "write" : "delete") + " of \"" + key + "\"", lastError_);
  return false;
}

bool PrefStore::SetInt(const std::string& key, int value) {
  const std::variant<int, std::string> v = value;
  return Write(key, &v);
}
bool PrefStore::SetString(const std::string& key, const std::string& value) {
  const std::variant<int, std::string> v = value;
  return Write(key, &v);
}
bool PrefStore::Delete(const std::string& key) { return Write(key, nullptr); }

bool PrefStore::SetAll(const std::vector<std::pair<std::string, Value>>& values) {
  for (const auto& [key, value] : values) {
    cache_[key] = value;
    if (!memory_) unsaved_.insert(key);
  }
  if (memory_ || values.empty()) return true;
  closeReported_ = false;
  // Save writes every unsaved value in one transaction.
  if (Save()) return true;
  Failed("Preference write of " + std::to_string(values.size()) + " values", lastError_);
  return false;
}

void PrefStore::DeleteAll() {
  cache_.clear();
  if (memory_) return;
  unsaved_.clear();
  clearUnsaved_ = true;
  if (!Save()) Failed("Clearing the preferences", lastError_);
}

bool PrefStore::Flush() {
  if (memory_) return true;
  if (!unsaved_.empty() || clearUnsaved_) {
    if (!Save()) {
      Failed("Saving the preferences", lastError_);
      return false;
    }
  }
  if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return true;
}

void PrefStore::Close() {
  if (!memory_) {
    if ((!unsaved_.empty() || clearUnsaved_) && !closeReported_) {
      closeReported_ = true;  // once, not again from the destructor
      if (!Save())
        Log::Error("Preference store \"" + path_ + "\" closed with " + std::to_string(unsaved_.size()) +
                   " unsaved preferences (" + lastError_ + ")");
    }
    // The last connection's close folds the journal into the main file and
    // removes it; truncating first keeps it small if the close cannot.
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  CloseDb();
}

int PrefStore::GetInt(const std::string& key, int absent) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return absent;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return absent;
}

std::string PrefStore::GetString(const std::string& key, const std::string& absent) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return absent;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return absent;
}

bool PrefStore::Has(const std::string& key) const { return cache_.count(key) > 0; }

bool PrefStore::IsInt(const std::string& key) const {
  auto it = cache_.find(key);
  return it != cache_.end() && std::holds_alternative<int>(it->second);
}

std::vector<std::string> PrefStore::Keys() const {
  std::vector<std::string> out;
  for (auto& [k, v] : cache_) out.push_back(k);
  return out;
}

namespace {
std::unique_ptr<PrefStore>& Current() {
  static std::unique_ptr<PrefStore> s;
  return s;
}
}  // namespace

void Prefs::Use(std::unique_ptr<PrefStore> store) { Current() = std::move(store); }

void Prefs::Close() {
  if (Current()) Current()->Close();
}

PrefStore& Prefs::Store() {
  if (!Current()) Current() = PrefStore::OpenMemory();
  return *Current();
}

}  // namespace engine
