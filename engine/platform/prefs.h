// The preference store: 32-bit signed integers and strings by key, kept in
// an SQLite database (WAL journal) in the persistent data directory.
//
//   Prefs::SetInt("SelectedLevel", 3);
//   int s = Prefs::GetInt("SelectedLevel");      // absent: 0
//   std::string n = Prefs::GetString("QARNSceneToLoadName");  // absent: ""
//
// Every write is committed before the call returns, so a crash or a kill
// never loses a completed write. Reads are served from memory.
//
// When another process holds the file and its journal, only the main
// file's older copy can be read: the values are served, and a value the
// game writes from them gives way to the file's own once the file opens,
// if the file's value has changed since (with a warning line).
//
// Only a file that is not a store (not a database, or one that fails its
// integrity check) is moved aside, under a name of its own, with an error
// line; the store then starts empty. A full disk, a lock held by another
// process, a read-only file or directory leave the file where it is: what
// can be read is read, writes that do not reach the disk are error lines
// and stay in memory as unsaved values, and every later write (and Flush)
// tries to save them all again. The first write that cannot be saved
// raises one notice for the player (see SetNoticeHook); the engine knows
// nothing of how the game shows it.
//
// Tests use an in-memory store (PrefStore::OpenMemory()).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
 public:
  // Opens or creates the database at path. Never fails: see above for
  // what happens to a file that cannot be used.
  static std::unique_ptr<PrefStore> Open(const std::string& path);
  static std::unique_ptr<PrefStore> OpenMemory();
  ~PrefStore();

  int GetInt(const std::string& key, int absent = 0) const;
  std::string GetString(const std::string& key, const std::string& absent = "") const;
  bool Has(const std::string& key) const;
  bool IsInt(const std::string& key) const;
  // Each returns whether the change (and every earlier unsaved one) is on
  // disk; false leaves it in memory for later writes to save.
  bool SetInt(const std::string& key, int value);
  bool SetString(const std::string& key, const std::string& value);
  bool Delete(const std::string& key);
  // Several values written in one transaction: after a crash or a kill
  // either all of them are on disk or none is (a balance and the record of
  // what was credited to it).
  using Value = std::variant<int, std::string>;
  bool SetAll(const std::vector<std::pair<std::string, Value>>& values);
  void DeleteAll();
  // Writes are already durable; this saves any unsaved values and
  // checkpoints the journal into the main file.
  bool Flush();
  // Flush, fold the journal into the main file and close it. Later writes
  // open the file again.
  void Close();
  std::vector<std::string> Keys() const;
  // Every value, and putting such a set in place of everything (a replay
  // starts from the recorded store).
  std::map<std::string, std::variant<int, std::string>> Snapshot() const;
  void Restore(const std::map<std::string, std::variant<int, std::string>>& values);
  // Sees every write of any store before it is made (value null: a delete);
  // the run recorder keeps the writes a driver makes between frames.
  using WriteObserver = std::function<void(const std::string& key, const std::variant<int, std::string>* value)>;
  static void SetWriteObserver(WriteObserver observer);
  // Keys whose values are in memory only.
  const std::set<std::string>& Unsaved() const { return unsaved_; }

  const std::string& Path() const { return path_; }
  // True for a memory store and for a file store that is not attached to
  // its file at the moment.
  bool InMemory() const { return memory_ || !db_; }

  // The text of the notice raised when values cannot be saved.
  static constexpr const char* kNotSavedNotice = "Progress could not be saved";
  // Where notices go (the game shows them to the player). A notice raised
  // before a hook is set is delivered when it is set.
  static void SetNoticeHook(std::function<void(const std::string&)> hook);

 private:
  PrefStore() = default;
  int OpenDb(const std::string& path, int flags, int busyMs);
  void CloseDb();
  int Load(std::map<std::string, std::variant<int, std::string>>& into);
  bool Attach(bool atStart);
  bool Save();
  void Failed(const std::string& what, const std::string& why);
  bool Write(const std::string& key, const std::variant<int, std::string>* v);

  std::string path_;
  bool memory_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  std::map<std::string, std::variant<int, std::string>> cache_;
  std::set<std::string> unsaved_;
  bool clearUnsaved_ = false;  // DeleteAll not yet on disk
  bool noticed_ = false;       // the player was told about the unsaved values
  bool closeReported_ = false;
  std::string lastError_;
  // What was read when only the main file could be read while its journal
  // (and so perhaps newer values) was held by another process.
  std::optional<std::map<std::string, std::variant<int, std::string>>> olderCopy_;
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
  static bool SetInt(const std::string& key, int v) { return Store().SetInt(key, v); }
  static bool SetString(const std::string& key, const std::string& v) { return Store().SetString(key, v); }
  static bool Delete(const std::string& key) { return Store().Delete(key); }
  static bool SetAll(const std::vector<std::pair<std::string, PrefStore::Value>>& values) {
    return Store().SetAll(values);
  }
  static bool Flush() { return Store().Flush(); }
  // Saves, checkpoints and closes the store in use (at shutdown).
  static void Close();
};

}  // namespace engine
