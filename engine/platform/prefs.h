// The preference store: 32-bit signed integers and strings by key, kept in
// an SQLite database (WAL journal) in the persistent data directory.
//
//   Prefs::SetInt("SelectedLevel", 3);
//   int s = Prefs::GetInt("SelectedLevel");      // absent: 0
//   std::string n = Prefs::GetString("QARNSceneToLoadName");  // absent: ""
//
// Every write is committed before the call returns, so a crash or a kill
// never loses a completed write. Reads are served from memory. A corrupt
// database file is moved aside (with an error line) and the store starts
// empty. Tests use an in-memory store (PrefStore::OpenMemory()).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
 public:
  // Opens or creates the database at path. Never fails: a file that cannot
  // be read as a store is moved aside, and an unwritable place falls back to
  // memory; both with an error line.
  static std::unique_ptr<PrefStore> Open(const std::string& path);
  static std::unique_ptr<PrefStore> OpenMemory();
  ~PrefStore();

  int GetInt(const std::string& key, int absent = 0) const;
  std::string GetString(const std::string& key, const std::string& absent = "") const;
  bool Has(const std::string& key) const;
  bool IsInt(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void Delete(const std::string& key);
  void DeleteAll();
  // Writes are already durable; this checkpoints the journal into the main file.
  void Flush();
  std::vector<std::string> Keys() const;

  const std::string& Path() const { return path_; }
  bool InMemory() const { return path_.empty() || path_ == ":memory:"; }

 private:
  PrefStore() = default;
  bool OpenDb(const std::string& path);
  void CloseDb();
  bool Load();
  void Write(const std::string& key, const std::variant<int, std::string>& v);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  std::map<std::string, std::variant<int, std::string>> cache_;
};

// Static access to the store in use (the app installs the file store; tests
// an in-memory one). Without one installed, an in-memory store is created.
class Prefs {
 public:
  static void Use(std::unique_ptr<PrefStore> store);
  static PrefStore& Store();

  static int GetInt(const std::string& key, int absent = 0) { return Store().GetInt(key, absent); }
  static std::string GetString(const std::string& key, const std::string& absent = "") {
    return Store().GetString(key, absent);
  }
  static bool Has(const std::string& key) { return Store().Has(key); }
  static void SetInt(const std::string& key, int v) { Store().SetInt(key, v); }
  static void SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); }
  static void Delete(const std::string& key) { Store().Delete(key); }
  static void Flush() { Store().Flush(); }
};

}  // namespace engine
