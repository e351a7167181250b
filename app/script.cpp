/*
 * Turns a text script into checked commands and carries them out against a running engine.
 * ParseScript reads the whole source and gathers the errors of its lines, so that argument
 * mistakes show before anything runs. ScriptRunner::Run then hands the commands one by one to
 * Execute, which feeds input, advances frames or tests a condition, and stops at the first failure
 * or quit. Log checks go through a search function set by the constructor, over a RunLog or a
 * LogCapture. Execute relies on the parser's checks: it indexes arguments and converts numbers
 * without testing them again.
 */
#include "app/script.h"

#include "engine/platform/run_recorder.h"

#include "engine/platform/platform.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "engine/core/input.h"
#include "engine/core/script_hooks.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"

namespace app {

namespace {

// How many arguments a verb takes, and the text shown when they do not fit. With max at -1, min is
// not consulted: the parser just requires that something follows the verb.
struct Arity {
  int min;
  int max;  // -1: rest of line is one argument
  const char* usage;
};

// The parser's list of verbs. A new verb needs an entry here and a branch in
// ScriptRunner::Execute; an entry alone parses, then fails there as an unknown command.
const std::map<std::string, Arity>& Verbs() {
  static const std::map<std::string, Arity> v = {
      {"scene", {1, -1, "scene NAME"}},
      {"frames", {1, 1, "frames N"}},
      {"wait", {1, 1, "wait SECONDS"}},
      {"until-log", {1, -1, "until-log TEXT [TIMEOUT]"}},
      {"click", {1, -1, "click TARGET"}},
      {"press", {1, -1, "press TARGET"}},
      {"release", {1, -1, "release TARGET"}},
      {"key", {1, 1, "key NAME"}},
      {"hold", {1, 1, "hold NAME"}},
      {"unhold", {1, 1, "unhold NAME"}},
      {"set-pref", {3, 3, "set-pref int|string KEY VALUE"}},
      {"seed", {1, 1, "seed N"}},
      {"expect-pref", {3, 3, "expect-pref int|string KEY VALUE"}},
      {"expect-no-pref", {1, 1, "expect-no-pref KEY"}},
      {"expect-log", {1, -1, "expect-log TEXT"}},
      {"expect-no-log", {1, -1, "expect-no-log TEXT"}},
      {"expect-scene", {1, -1, "expect-scene NAME"}},
      {"expect-active", {1, -1, "expect-active NAME"}},
      {"expect-inactive", {1, -1, "expect-inactive NAME"}},
      {"expect-timescale", {1, 1, "expect-timescale VALUE"}},
      {"screenshot", {1, -1, "screenshot FILE"}},
      {"native-sdk", {1, 2, "native-sdk success|fail|never|cancel | delay|video|channel|watchdog|repeat|ads NUMBER"}},
      {"state", {0, 0, "state"}},
      {"expect-state", {3, 3, "expect-state FIELD <|<=|>|>= VALUE"}},
      {"overturn", {0, 0, "overturn"}},
      {"quit", {0, 0, "quit"}},
  };
  return v;
}

// Also strips the carriage return that getline leaves on lines ending in CRLF.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Splits "a b c" into words; a word in double quotes may hold spaces.
bool Words(const std::string& s, std::vector<std::string>& out, std::string& err) {
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    std::string w;
    // A quote counts only at the start of a word: a"b keeps its quote as an ordinary character.
    // Two quotes in a row give an empty word, which is how a script can name an empty string
    // value.
    if (s[i] == '"') {
      size_t end = s.find('"', i + 1);
      if (end == std::string::npos) {
        err = "unterminated quote";
        return false;
      }
      w = s.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') w += s[i++];
    }
    out.push_back(w);
  }
  return true;
}

std::string Unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// These names must stay the same as those in VehicleStateField. A name found only here would pass
// the parser and then be compared as 0, because Execute does not look at that function's result.
const char* const kStateFields[] = {"x", "y", "z", "speed", "height", "grounded", "upright", "target"};

bool IsStateField(const std::string& f) {
  for (const char* k : kStateFields)
    if (f == k) return true;
  return false;
}

bool IsComparison(const std::string& op) { return op == "<" || op == "<=" || op == ">" || op == ">="; }

bool IsNumber(const std::string& s) {
  double d;
  return engine::ParseDouble(s, d);
}

}  // namespace

// Builds the line that the state command logs and that a failed expect-state quotes, with one
// decimal per number. For example -0.04 prints as "-0.0" and is turned into "0.0", so the sign of
// a tiny value does not make two lines differ.
std::string FormatVehicleState(const VehicleState& s) {
  // Rounding happens in the text: a value that prints as -0.0 reads 0.0.
  auto num = [](float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    std::string t = buf;
    return t == "-0.0" ? std::string("0.0") : t;
  };
  return "state: " + s.name + " pos " + num(s.x) + " " + num(s.y) + " " + num(s.z) + " speed " +
         num(s.speedKmh) + " height " + num(s.height) + " grounded " + (s.grounded ? "1" : "0") +
         " upright " + num(s.upright) + " target " + num(s.target);
}

// Gives the unrounded value; Execute rounds it. Grounded reads as 1 or 0, so it can be compared
// like the others. An unknown name returns false and leaves value untouched.
bool VehicleStateField(const VehicleState& s, const std::string& field, double& value) {
  const std::pair<const char*, float> fields[] = {
      {"x", s.x},         {"y", s.y},           {"z", s.z},
      {"speed", s.speedKmh}, {"height", s.height}, {"grounded", s.grounded ? 1.0f : 0.0f},
      {"upright", s.upright}, {"target", s.target}};
  for (const auto& [name, v] : fields)
    if (field == name) {
      value = v;
      return true;
    }
  return false;
}

// A line with a mistake adds one error and is left out of the commands, while parsing goes on with
// the next line. The caller must therefore look at errors before running the commands: a script
// with mistakes still yields its good lines.
ScriptParseResult ParseScript(const std::string& source, const std::string& fileName) {
  ScriptParseResult r;
  std::istringstream in(source);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    // A # starts a comment only as the first character of a line. In "frames 2 # pause" it is read
    // as two more words, and the line is refused for having too many arguments.
    if (line.empty() || line[0] == '#') continue;
    auto where = fileName + ":" + std::to_string(lineNo) + ": ";
    size_t sp = line.find_first_of(" \t");
    std::string verb = line.substr(0, sp);
    // A verb on its own has no separator, so sp is npos; the verb is then the whole line and rest
    // must be set to empty here.
    std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp));
    auto it = Verbs().find(verb);
    if (it == Verbs().end()) {
      r.errors.push_back(where + "unknown command \"" + verb + "\"");
      continue;
    }
    const Arity& a = it->second;
    ScriptCommand c;
    c.line = lineNo;
    c.text = line;
    c.verb = verb;
    // Names and log texts may hold spaces without quotes: "click Big Button" has the single
    // argument "Big Button".
    if (a.max == -1) {
      if (rest.empty()) {
        r.errors.push_back(where + "expected " + a.usage);
        continue;
      }
      // Quotes are what allow a timeout. In until-log "Selected level0" 12 the text ends at the
      // quote and 12 is the limit; without quotes the 12 would be part of the text searched for.
      if (verb == "until-log" && !rest.empty() && rest[0] == '"') {
        std::vector<std::string> w;
        std::string err;
        if (!Words(rest, w, err) || w.empty() || w.size() > 2 ||
            (w.size() == 2 && !IsNumber(w[1]))) {
          r.errors.push_back(where + "expected " + a.usage + (err.empty() ? "" : " (" + err + ")"));
          continue;
        }
        c.args = w;
      } else {
        // A pair of quotes around the whole rest is dropped, so a text can be written either way,
        // or begin or end with spaces.
        c.args = {Unquote(rest)};
      }
    } else {
      std::vector<std::string> w;
      std::string err;
      if (!Words(rest, w, err) || static_cast<int>(w.size()) < a.min ||
          static_cast<int>(w.size()) > a.max) {
        r.errors.push_back(where + "expected " + a.usage + (err.empty() ? "" : " (" + err + ")"));
        continue;
      }
      c.args = w;
    }
    // Argument forms that can be checked before anything runs.
    std::string bad;
    int iv = 0;
    double dv = 0;
    // Execute ignores what ParseInt and ParseDouble return for the arguments checked from here on,
    // so a check removed here would let a bad number run as whatever the variable started with.
    if ((verb == "frames" || verb == "seed") && (!engine::ParseInt(c.args[0], iv) || iv < 0))
      bad = "N must be a whole number >= 0";
    // strtod reads "nan", "inf" and 1e400 (as infinity): a wait that never
    // ends, or a check that cannot fail.
    auto finiteNonNegative = [&dv](const std::string& s) {
      // The comparison dv >= 0 accepts 0, so "wait 0" is valid and runs no frame.
      return engine::ParseDouble(s, dv) && std::isfinite(dv) && dv >= 0;
    };
    if ((verb == "wait" || verb == "expect-timescale") && !finiteNonNegative(c.args[0]))
      bad = "expected a finite number >= 0";
    if (verb == "until-log" && c.args.size() == 2 && !finiteNonNegative(c.args[1]))
      bad = "TIMEOUT must be a finite number >= 0";
    if (verb == "native-sdk" && c.args.size() == 2 && !finiteNonNegative(c.args[1]))
      bad = "NUMBER must be a finite number >= 0";
    if ((verb == "set-pref" || verb == "expect-pref") && c.args[0] != "int" && c.args[0] != "string")
      bad = "type must be int or string";
    if ((verb == "set-pref" || verb == "expect-pref") && c.args[0] == "int" &&
        !engine::ParseInt(c.args[2], iv))
      bad = "VALUE must be a 32-bit integer";
    // Execute dereferences the parsed key without a test, which holds only because unknown names
    // stop here. The names given to hold and unhold are not checked, since those that are no key
    // are taken as button names.
    if (verb == "key" && !engine::ParseKey(c.args[0])) bad = "unknown key \"" + c.args[0] + "\"";
    if (verb == "expect-state") {
      if (!IsStateField(c.args[0]))
        bad = "unknown field \"" + c.args[0] + "\" (x y z speed height grounded upright target)";
      else if (!IsComparison(c.args[1]))
        bad = "OP must be one of < <= > >=";
      else if (!engine::ParseDouble(c.args[2], dv))
        bad = "VALUE must be a number";
    }
    if (!bad.empty()) {
      r.errors.push_back(where + c.text + ": " + bad);
      continue;
    }
    r.commands.push_back(std::move(c));
  }
  return r;
}

// Collects the distinct log lines from construction to destruction. The sink captures this, so the
// object must stay at one address while it is registered.
RunLog::RunLog() {
  sink_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
    std::lock_guard<std::mutex> lock(mu_);
    auto [it, added] = lines_.insert(e.text);
    // The order list points at the text stored in lines_ and does not copy it. A repeated line is
    // not added again, so memory grows with the number of different lines and not with the length
    // of the run.
    if (added) order_.push_back(&*it);
  });
}

// Unregisters before the members go away, since the sink uses the mutex and both containers.
RunLog::~RunLog() { engine::Log::RemoveSink(sink_); }

// Searches from the oldest line on and returns a copy, so the result stays valid after the lock is
// released.
std::optional<std::string> RunLog::FindLine(const std::string& fragment) const {
  std::lock_guard<std::mutex> lock(mu_);
  for (const std::string* line : order_)
    if (line->find(fragment) != std::string::npos) return *line;
  return std::nullopt;
}

size_t RunLog::DistinctLines() const {
  std::lock_guard<std::mutex> lock(mu_);
  return order_.size();
}

// The search function keeps a reference to the log, so the log must outlive the runner; the same
// holds for the other constructor.
ScriptRunner::ScriptRunner(engine::Engine& engine, RunLog& log, float dt)
    : engine_(engine), findLine_([&log](const std::string& f) { return log.FindLine(f); }), dt_(dt) {}

ScriptRunner::ScriptRunner(engine::Engine& engine, engine::LogCapture& log, float dt)
    : engine_(engine),
      findLine_([&log](const std::string& f) -> std::optional<std::string> {
        for (const auto& line : log.Lines())
          if (line.find(f) != std::string::npos) return line;
        return std::nullopt;
      }),
      dt_(dt) {}

// Every frame a script causes passes through here. When frameDelta is set it supplies the step in
// place of the fixed dt_, and afterFrame runs once the engine has ticked.
void ScriptRunner::Frame() {
  engine_.Tick(frameDelta ? frameDelta() : dt_);
  if (afterFrame) afterFrame();
}

// Runs commands in order until one fails or the run quits. The count includes the command that
// ended it, so a failure in the third command reports 3.
ScriptOutcome ScriptRunner::Run(const std::vector<ScriptCommand>& commands,
                                const std::string& fileName) {
  ScriptOutcome out;
  for (const ScriptCommand& c : commands) {
    std::string failure;
    bool quit = false;
    ++out.commandsRun;
    if (echo) std::fprintf(stderr, "[script] %s:%d: %s\n", fileName.c_str(), c.line, c.text.c_str());
    if (!Execute(c, failure, quit)) {
      out.ok = false;
      out.failure = fileName + ":" + std::to_string(c.line) + ": " + c.text + ": " + failure;
      return out;
    }
    // The game's own quit (the menu's quit dialog) ends a scripted run too.
    if (quit || engine_.QuitRequested() || engine::Platform::QuitRequested()) {
      // Tested after the command succeeded, so a failing command is reported as a failure even if
      // the game has also asked to quit.
      out.quit = true;
      return out;
    }
  }
  return out;
}

// Carries out one command. False means the script failed, with the reason in failure; Run adds the
// file, line and command text. Some commands advance frames and others leave the time where it is,
// which decides when their effect can be seen by the next command.
bool ScriptRunner::Execute(const ScriptCommand& c, std::string& failure, bool& quit) {
  const std::string& v = c.verb;
  const auto& a = c.args;
  if (v == "scene") {
    if (!engine_.LoadScene(a[0])) {
      failure = "no scene named \"" + a[0] + "\" is registered";
      return false;
    }
    Frame();
    return true;
  }
  if (v == "frames") {
    int n = 0;
    engine::ParseInt(a[0], n);
    // A quit ends the loop early and still counts as success here; Run then sees the quit and
    // stops the script.
    for (int i = 0; i < n && !engine_.QuitRequested() && !engine::Platform::QuitRequested(); ++i) Frame();
    return true;
  }
  if (v == "wait") {
    double s = 0;
    engine::ParseDouble(a[0], s);
    // The small margin absorbs rounding in the summed time. Ten steps of 0.1 add up to
    // 0.9999999999999999 in a double, and without it "wait 1" would run an eleventh frame.
    const double end = engine::Time::realTime + s - 1e-9;
    while (engine::Time::realTime < end && !engine_.QuitRequested() && !engine::Platform::QuitRequested()) Frame();
    return true;
  }
  if (v == "until-log") {
    double timeout = 60;
    if (a.size() == 2) engine::ParseDouble(a[1], timeout);
    const double end = engine::Time::realTime + timeout;
    // The search comes before the first frame and covers the lines logged so far, so an older
    // match ends the wait at once. The timeout counts engine time, not the wall clock, and a quit
    // while waiting is a failure, unlike in wait.
    while (!findLine_(a[0])) {
      if (engine::Time::realTime >= end || engine_.QuitRequested() || engine::Platform::QuitRequested()) {
        failure = "no log line containing \"" + a[0] + "\" within " + engine::ToText(timeout) +
                  " s";
        return false;
      }
      Frame();
    }
    return true;
  }
  if (v == "click" || v == "press" || v == "release") {
    engine::PointerAction act = v == "click"   ? engine::PointerAction::Click
                                : v == "press" ? engine::PointerAction::Press
                                               : engine::PointerAction::Release;
    std::string why;
    // With a route installed, its refusal fails the command; there is no second try through the
    // object's own operations.
    if (engine::ScriptHooks::HasPointerRoute()) {
      if (!engine::ScriptHooks::Pointer(a[0], act, why)) {
        failure = why;
        return false;
      }
    } else {
      // Without a UI event system, reach the operations bound to the object itself.
      engine::SceneObject* o = engine_.FindByName(a[0]);
      if (!o) {
        failure = "no active object named \"" + a[0] + "\"";
        return false;
      }
      const char* op = act == engine::PointerAction::Click   ? "OnClick"
                       : act == engine::PointerAction::Press ? "OnPointerDown"
                                                             : "OnPointerUp";
      // A count of zero is treated as a failure, so a click that reaches nothing does not pass
      // unnoticed.
      if (engine_.Send(o, op) == 0) {
        failure = "\"" + a[0] + "\" has no " + op + " operation";
        return false;
      }
    }
    Frame();
    return true;
  }
  if (v == "key") {
    auto k = engine::ParseKey(a[0]);
    // The key is down for one frame and up for the next, so both changes fall in frames of their
    // own before the script goes on.
    engine::Input::FeedKey(*k, true);
    Frame();
    engine::Input::FeedKey(*k, false);
    Frame();
    return true;
  }
  if (v == "hold" || v == "unhold") {
    // No frame runs here, so several holds in a row take effect together in the next command that
    // advances time. The input stays down until an unhold.
    bool down = v == "hold";
    if (auto k = engine::ParseKey(a[0]))
      engine::Input::FeedKey(*k, down);
    else
      engine::Input::FeedButton(a[0], down);
    return true;
  }
  if (v == "seed") {
    int n = 0;
    engine::ParseInt(a[0], n);  // checked when the script was read
    engine::Random::Seed(static_cast<uint64_t>(n));
    engine::NoteDriverSetting("seed", a[0]);  // a replay seeds at the same frame
    return true;
  }
  if (v == "set-pref") {
    if (a[0] == "int") {
      int iv = 0;
      engine::ParseInt(a[2], iv);
      engine::Prefs::SetInt(a[1], iv);
    } else {
      engine::Prefs::SetString(a[1], a[2]);
    }
    return true;
  }
  if (v == "expect-pref") {
    if (!engine::Prefs::Has(a[1])) {
      failure = "the key is absent";
      return false;
    }
    if (a[0] == "int") {
      int want = 0;
      engine::ParseInt(a[2], want);
      // The type is tested apart from the value: a string "5" does not satisfy a check for the
      // integer 5, and the string branch refuses an integer in the same way.
      if (!engine::Prefs::Store().IsInt(a[1])) {
        failure = "the key holds a string \"" + engine::Prefs::GetString(a[1]) + "\"";
        return false;
      }
      int got = engine::Prefs::GetInt(a[1]);
      if (got != want) {
        failure = "found " + std::to_string(got);
        return false;
      }
    } else {
      std::string got = engine::Prefs::GetString(a[1]);
      if (engine::Prefs::Store().IsInt(a[1])) {
        failure = "the key holds an integer " + std::to_string(engine::Prefs::GetInt(a[1]));
        return false;
      }
      if (got != a[2]) {
        failure = "found \"" + got + "\"";
        return false;
      }
    }
    // The value is right in memory, but a restart would not find it.
    if (engine::Prefs::Store().Unsaved().count(a[1])) {
      failure = "the value is right but not saved: the store could not write it";
      return false;
    }
    return true;
  }
  if (v == "expect-no-pref") {
    if (engine::Prefs::Has(a[0])) {
      failure = "the key is present";
      return false;
    }
    return true;
  }
  if (v == "expect-log") {
    // Looks only at what has been logged up to now and runs no frame; until-log is the command
    // that waits.
    if (!findLine_(a[0])) {
      failure = "no log line so far contains it";
      return false;
    }
    return true;
  }
  if (v == "expect-no-log") {
    if (auto line = findLine_(a[0])) {
      failure = "found the line \"" + *line + "\"";
      return false;
    }
    return true;
  }
  if (v == "expect-scene") {
    // The name is resolved through the scene registry first, so what is compared with the current
    // scene is the resolved name and not the script's spelling.
    auto want = engine_.Scenes().Resolve(a[0]);
    if (!want || *want != engine_.SceneName()) {
      failure = "the current scene is \"" + engine_.SceneName() + "\"";
      return false;
    }
    return true;
  }
  if (v == "expect-active" || v == "expect-inactive") {
    // Looked up with inactive objects included, so expect-inactive still needs the object to
    // exist: a misspelt name fails and does not pass as inactive.
    engine::SceneObject* o = engine_.FindByNameIncludingInactive(a[0]);
    // Prefer an active one when several objects share the name.
    if (engine::SceneObject* act = engine_.FindByName(a[0])) o = act;
    if (!o) {
      failure = "no object of that name exists";
      return false;
    }
    bool want = v == "expect-active";
    // Asks about the object within its hierarchy, so one that is enabled under a disabled parent
    // counts as inactive.
    if (o->ActiveInHierarchy() != want) {
      failure = want ? "the object is inactive" : "the object is active";
      return false;
    }
    return true;
  }
  if (v == "expect-timescale") {
    double want = 0;
    engine::ParseDouble(a[0], want);
    if (std::abs(engine::Time::scale - want) > 1e-6) {
      failure = "the time scale is " + engine::ToText(engine::Time::scale);
      return false;
    }
    return true;
  }
  if (v == "screenshot") {
    std::string why;
    // A picture that cannot be taken is only reported on stderr and the script goes on, so the
    // same script also runs in builds without a renderer.
    if (!screenshot || !screenshot(a[0], why)) {
      std::fprintf(stderr, "screenshot %s not written: %s\n", a[0].c_str(),
                   why.empty() ? "no renderer" : why.c_str());
    }
    return true;
  }
  if (v == "state" || v == "expect-state") {
    VehicleState st;
    std::string why;
    if (!readState || !readState(st, why)) {
      failure = why.empty() ? "this run cannot read the player's vehicle" : why;
      return false;
    }
    const std::string line = FormatVehicleState(st);
    if (v == "state") {
      engine::Log::Info(line);
      return true;
    }
    double got = 0, want = 0;
    VehicleStateField(st, a[0], got);
    // A speed of 9.96 is shown as 10.0 and compared as 10, so "speed >= 10" holds and "speed < 10"
    // does not. The check thus agrees with the line quoted when it fails.
    got = std::round(got * 10.0) / 10.0;  // the value as the line shows it
    engine::ParseDouble(a[2], want);
    const std::string& op = a[1];
    const bool ok = op == "<" ? got < want : op == "<=" ? got <= want : op == ">" ? got > want : got >= want;
    if (!ok) {
      failure = "found \"" + line + "\"";
      return false;
    }
    return true;
  }
  if (v == "overturn") {
    std::string why;
    if (!overturn || !overturn(why)) {
      failure = why.empty() ? "this run cannot reach the player's vehicle" : why;
      return false;
    }
    engine::NoteDriverSetting("overturn", "");  // a replay tips it over at the same frame
    // Runs a frame so that the next command sees the vehicle after a step with the change in
    // place.
    Frame();
    return true;
  }
  if (v == "quit") {
    quit = true;
    return true;
  }
  if (v == "native-sdk") {
    if (!nativeSdk) {
      failure = "this run has no native SDK stand-in";
      return false;
    }
    // The mode words are not known to the parser, which checks only their count and the number;
    // the callback judges them and fills in failure itself.
    return nativeSdk(a, failure);
  }
  failure = "unknown command";
  return false;
}

}  // namespace app
