#include "engine/platform/prefs.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT) WITHOUT ROWID;";
}

std::unique_ptr<PrefStore> PrefStore::OpenMemory() {
  std::unique_ptr<PrefStore> s(new PrefStore());
  s->OpenDb(":memory:");
  return s;
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path) {
  std::unique_ptr<PrefStore> s(new PrefStore());
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  if (s->OpenDb(path) && s->Load()) return s;
  s->CloseDb();
  if (std::filesystem::exists(p, ec)) {
    // Keep the unreadable file for inspection instead of overwriting it.
    std::string aside = path + ".corrupt-" + std::to_string(Clock::NowUnix());
    std::filesystem::rename(p, aside, ec);
    if (ec) {
      // Leave the file and its journal alone: they are all there is of the old store.
      Log::Error("Preference store \"" + path + "\" is unreadable and cannot be moved aside (" +
                 ec.message() + "); keeping preferences in memory");
      s->OpenDb(":memory:");
      s->Load();
      return s;
    }
    std::filesystem::remove(path + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    Log::Error("Preference store \"" + path + "\" is unreadable; moved aside to \"" + aside +
               "\" and starting empty");
    if (s->OpenDb(path) && s->Load()) return s;
    s->CloseDb();
  }
  Log::Error("Preference store \"" + path + "\" cannot be opened; keeping preferences in memory");
  s->OpenDb(":memory:");
  s->Load();
  return s;
}

PrefStore::~PrefStore() { CloseDb(); }

bool PrefStore::OpenDb(const std::string& path) {
  path_ = path;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    CloseDb();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  char* err = nullptr;
  bool mem = InMemory();
  std::string pragmas =
      mem ? "" : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
  if (sqlite3_exec(db_, (pragmas + kSchema).c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    sqlite3_free(err);
    CloseDb();
    return false;
  }
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4) "
                         "ON CONFLICT(key) DO UPDATE SET kind=?2, ivalue=?3, svalue=?4;",
                         -1, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &delete_, nullptr) !=
          SQLITE_OK) {
    CloseDb();
    return false;
  }
  if (mem) return true;
  return true;
}

void PrefStore::CloseDb() {
  if (upsert_) sqlite3_finalize(upsert_);
  if (delete_) sqlite3_finalize(delete_);
  upsert_ = delete_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool PrefStore::Load() {
  cache_.clear();
  if (!db_) return false;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs;", -1, &q, nullptr) !=
      SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    if (sqlite3_column_int(q, 1) == 0) {
      cache_[key] = static_cast<int>(sqlite3_column_int64(q, 2));
    } else {
      const unsigned char* t = sqlite3_column_text(q, 3);
      int n = sqlite3_column_bytes(q, 3);
      cache_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(n));
    }
  }
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) return false;
  // A file can open and list fine yet hold damaged pages; check before trusting it.
  if (!InMemory()) {
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (check) sqlite3_finalize(check);
    if (!ok) return false;
  }
  return true;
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

void PrefStore::Write(const std::string& key, const std::variant<int, std::string>& v) {
  cache_[key] = v;
  if (!db_) return;
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int>(&v)) {
    sqlite3_bind_int(upsert_, 2, 0);
    sqlite3_bind_int64(upsert_, 3, *i);
    sqlite3_bind_null(upsert_, 4);
  } else {
    const std::string& s = std::get<std::string>(v);
    sqlite3_bind_int(upsert_, 2, 1);
    sqlite3_bind_null(upsert_, 3);
    sqlite3_bind_text(upsert_, 4, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  if (rc != SQLITE_DONE)
    Log::Error("Preference write of \"" + key + "\" failed: " + sqlite3_errmsg(db_));
}

void PrefStore::SetInt(const std::string& key, int value) { Write(key, value); }
void PrefStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

void PrefStore::Delete(const std::string& key) {
  cache_.erase(key);
  if (!db_) return;
  sqlite3_reset(delete_);
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(delete_);
  sqlite3_reset(delete_);
  if (rc != SQLITE_DONE)
    Log::Error("Preference delete of \"" + key + "\" failed: " + sqlite3_errmsg(db_));
}

void PrefStore::DeleteAll() {
  cache_.clear();
  if (db_) sqlite3_exec(db_, "DELETE FROM prefs;", nullptr, nullptr, nullptr);
}

void PrefStore::Flush() {
  if (db_ && !InMemory()) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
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

PrefStore& Prefs::Store() {
  if (!Current()) Current() = PrefStore::OpenMemory();
  return *Current();
}

}  // namespace engine
