// The engine log: one line per entry, the text exactly as given.
//
//   Log::Info("Kestro SDK Initialized");
//   Log::Warning("...");  Log::Error("...");
//
// Lines go to stderr (unless silenced), to an optional file, and to any
// capture sinks that tests install. Thread-safe.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };
std::string_view EnumName(LogLevel l);

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(const std::string& text) { Write(LogLevel::Info, text); }
  static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
  static void Error(const std::string& text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, const std::string& text);

  // Returns false (and writes an error line) when the file cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  static void SetStderr(bool on);
  static bool StderrEnabled();

  using Sink = std::function<void(const LogEntry&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every line written while it lives; tests read it back.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Lines() const;
  bool Contains(const std::string& fragment) const;
  int Count(const std::string& fragment) const;
  // Lines that equal text exactly.
  int CountExact(const std::string& text) const;
  void Clear();

 private:
  mutable std::mutex mu_;
  std::vector<LogEntry> entries_;
  int id_;
};

}  // namespace engine
