/*
 * Sends each log line to stderr, an optional file and the registered sinks, with the shared
 * settings kept in one state behind one mutex. Write prints under that mutex, copies the sink
 * list, then calls the copies after unlocking. LogCapture is one such sink: it stores entries
 * under a mutex of its own, and its queries read them back under the same one.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace engine {

std::string_view EnumName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "Info";
}

namespace {
struct LogState {
  std::mutex mu;
  bool toStderr = true;
  FILE* file = nullptr;
  // Only counts up, so the id of a removed sink does not come to mean a later one.
  int nextId = 1;
  std::map<int, Log::Sink> sinks;
};
LogState& State() {
  static LogState* s = new LogState();  // never destroyed: logging from static destructors stays safe
  return *s;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  std::vector<Sink> sinks;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.toStderr) {
      std::fwrite(text.data(), 1, text.size(), stderr);
      std::fputc('\n', stderr);
    }
    if (s.file) {
      std::fwrite(text.data(), 1, text.size(), s.file);
      std::fputc('\n', s.file);
      // Flushed per line so that lines already written survive a crash of the process.
      std::fflush(s.file);
    }
    // Copied so that the calls below run unlocked: std::mutex is not recursive, and a sink calling
    // AddSink or RemoveSink would otherwise deadlock. The map yields the sinks in ascending id
    // order.
    sinks.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  LogEntry e{level, text};
  for (auto& sink : sinks) sink(e);
}

bool Log::OpenFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    // Must run before the lock below is taken, because Error goes through Write, which locks the
    // same mutex. A log file that was already open stays in use.
    Error("Cannot open log file \"" + path + "\"");
    return false;
  }
  std::lock_guard<std::mutex> lock(State().mu);
  if (State().file) std::fclose(State().file);
  State().file = f;
  return true;
}

void Log::CloseFile() {
  std::lock_guard<std::mutex> lock(State().mu);
  if (State().file) std::fclose(State().file);
  State().file = nullptr;
}

void Log::SetStderr(bool on) {
  std::lock_guard<std::mutex> lock(State().mu);
  State().toStderr = on;
}

bool Log::StderrEnabled() {
  std::lock_guard<std::mutex> lock(State().mu);
  return State().toStderr;
}

int Log::AddSink(Sink sink) {
  std::lock_guard<std::mutex> lock(State().mu);
  int id = State().nextId++;
  State().sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard<std::mutex> lock(State().mu);
  State().sinks.erase(id);
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogEntry& e) {
    std::lock_guard<std::mutex> lock(mu_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard<std::mutex> lock(mu_);
  return entries_;
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts entries, not occurrences: "aa" in the single entry "aaaa" gives 1. An empty fragment
// matches every entry.
int LogCapture::Count(const std::string& fragment) const {
  std::lock_guard<std::mutex> lock(mu_);
  int n = 0;
  for (auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) ++n;
  return n;
}

int LogCapture::CountExact(const std::string& text) const {
  std::lock_guard<std::mutex> lock(mu_);
  int n = 0;
  for (auto& e : entries_)
    if (e.text == text) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mu_);
  entries_.clear();
}

}  // namespace engine
