/*
 * Turns a recorded run into bytes and back, with a CRC-32 around every chunk payload. EncodeRun
 * strings together a magic and version, a JSON header chunk, chunks of tagged binary frames and an
 * end chunk, all built with the little-endian writer Out. DecodeRun walks the same layout with the
 * reader In, checks each chunk's length and CRC before parsing its payload, and stops at the first
 * mismatch with a reason in why. The piecewise encoders give the same bytes one part at a time, so
 * a caller must emit file start, frames and end in that order.
 */
#include "engine/platform/run_file.h"

#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The array has no terminating zero, so its length is sizeof kMagic, 8 bytes. A copy that rewrites
// line endings changes the last two, and DecodeRun then refuses the file at its first check.
constexpr char kMagic[8] = {'T', '3', 'D', 'R', 'U', 'N', '\r', '\n'};

// Frame stream tags. A frame is 'F' and its length, then its items; the
// next 'F' (or the end of the chunk) closes it.
enum Tag : uint8_t {
  kFrame = 'F',
  kAction = 'a',
  kKey = 'K',
  kButton = 'B',
  kPointer = 'P',
  kPointerMove = 'M',
  kFingerMove = 'm',
  kAxis = 'X',
  kFocus = 'W',
  kTyped = 'Y',
  kScreen = 'S',
  kHostAnswer = 'N',
  kHttp = 'H',
  kNote = 'O',
  kState = 'Z',
  kCheck = 'C',
};

// ---- writing ----

struct Out {
  // The bytes written so far; Chunk and AppendFrame also work on this string directly.
  std::string b;
  void U8(uint8_t v) { b.push_back(static_cast<char>(v)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Seven bits per byte, lowest first, with the top bit set on every byte but the last. 300
  // becomes 0xAC 0x02; values below 128 take a single byte.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
  }
  // Zigzag: the sign moves to the lowest bit so that small negative numbers stay short. 1 becomes
  // 2, -1 becomes 1 and -3 becomes 5, where a plain Var of -3 would take ten bytes.
  void SVar(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  // Copies the bit pattern, so a float comes back exactly, with no rounding through text.
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void Str(const std::string& s) {
    Var(s.size());
    b += s;
  }
  void Vec(Vec2 v) {
    F32(v.x);
    F32(v.y);
  }
};

// ---- reading ----

struct In {
  // A reference, not a copy: the string must outlive the reader.
  const std::string& b;
  size_t p = 0;
  // Set by a failed read and not cleared by later ones, so a caller may read several values in a
  // row and test once before using them.
  bool bad = false;
  explicit In(const std::string& bytes, size_t start = 0) : b(bytes), p(start) {}
  bool More() const { return !bad && p < b.size(); }
  uint8_t U8() {
    if (p >= b.size()) {
      bad = true;
      return 0;
    }
    return static_cast<uint8_t>(b[p++]);
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
    return v;
  }
  uint64_t U64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
    return v;
  }
  // Ten bytes at most, the length of a full 64-bit value. If the tenth still has its top bit set,
  // the number is malformed and the reader goes bad.
  uint64_t Var() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t c = U8();
      v |= static_cast<uint64_t>(c & 0x7f) << shift;
      if (!(c & 0x80)) return v;
    }
    bad = true;
    return 0;
  }
  int64_t SVar() {
    const uint64_t u = Var();
    // Undoes the zigzag: an odd u flips all bits of u >> 1. 5 gives 2 ^ -1, which is -3.
    return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  }
  float F32() {
    const uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  std::string Str() {
    const uint64_t n = Var();
    // Compares against the bytes left instead of computing p + n, which could wrap for a huge n. p
    // does not pass b.size(), so the subtraction cannot wrap either.
    if (bad || n > b.size() - p) {
      bad = true;
      return {};
    }
    std::string s = b.substr(p, n);
    p += n;
    return s;
  }
  Vec2 Vec() {
    const float x = F32();
    return {x, F32()};
  }
};

// The length and CRC describe the payload alone; the kind byte and the length itself are outside
// the checksum. An empty payload still makes a chunk of 9 bytes, the minimum DecodeRun tests for.
std::string Chunk(uint8_t kind, const std::string& payload) {
  Out o;
  o.U8(kind);
  o.U32(static_cast<uint32_t>(payload.size()));
  o.b += payload;
  o.U32(Crc32(payload.data(), payload.size()));
  return o.b;
}

nlohmann::json HeaderJson(const RunHeader& h) {
  nlohmann::json j;
  j["game"] = h.gameVersion;
  j["seed"] = h.seed;
  j["settings"] = h.settings;
  j["scene"] = h.startScene;
  j["level"] = h.level;
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [k, v] : h.prefs) {
    // The JSON type carries the variant's type: ParseHeader turns an integer back into an int and
    // anything else into a string.
    if (const int* i = std::get_if<int>(&v))
      prefs[k] = *i;
    else
      prefs[k] = std::get<std::string>(v);
  }
  j["prefs"] = prefs;
  j["clock"] = h.clockStartMillis;
  j["utcOffset"] = h.localOffsetSeconds;
  j["screen"] = {h.screenWidth, h.screenHeight};
  // These fields go in as a group, and ParseHeader takes the presence of "random" as the sign that
  // all of them are there. With an empty randomState the times, frame and scale are not stored,
  // and a reader gets the RunHeader defaults.
  if (!h.randomState.empty()) {
    j["random"] = h.randomState;
    j["gameTime"] = h.gameTime;
    j["realTime"] = h.realTime;
    j["frame"] = h.frame;
    j["timeScale"] = h.timeScale;
    j["physicsCarry"] = h.physicsCarry;
  }
  return j;
}

// A key that is absent or has the wrong type throws, as malformed JSON does, and the catch turns
// all of these into one reason. h may be partly filled when this returns false.
bool ParseHeader(const std::string& text, RunHeader& h, std::string& why) {
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    h.gameVersion = j.at("game").get<std::string>();
    h.seed = j.at("seed").get<uint64_t>();
    h.settings = j.at("settings").get<std::map<std::string, std::string>>();
    h.startScene = j.at("scene").get<std::string>();
    h.level = j.at("level").get<int>();
    for (const auto& [k, v] : j.at("prefs").items()) {
      if (v.is_number_integer())
        h.prefs[k] = v.get<int>();
      else
        h.prefs[k] = v.get<std::string>();
    }
    h.clockStartMillis = j.at("clock").get<int64_t>();
    h.localOffsetSeconds = j.at("utcOffset").get<int64_t>();
    h.screenWidth = j.at("screen").at(0).get<int>();
    h.screenHeight = j.at("screen").at(1).get<int>();
    if (j.contains("random")) {
      h.randomState = j.at("random").get<std::string>();
      h.gameTime = j.at("gameTime").get<double>();
      h.realTime = j.at("realTime").get<double>();
      h.frame = j.at("frame").get<int64_t>();
      h.timeScale = j.at("timeScale").get<float>();
      h.physicsCarry = j.at("physicsCarry").get<double>();
    }
    return true;
  } catch (const std::exception& e) {
    why = std::string("the header is not a run header (") + e.what() + ")";
    return false;
  }
}

// Field order here must match DecodeFrames read for read, since items carry neither a length nor
// field names. Lists and optionals that are empty write nothing: a frame without events is 10
// bytes, 'F' with its delta and 'Z' with the state hash.
void EncodeFrame(Out& o, const RunFrame& f) {
  o.U8(kFrame);
  o.F32(f.delta);
  for (const RunAction& a : f.before) {
    o.U8(kAction);
    o.U8(a.kind);
    o.Str(a.key);
    // Only the kinds that use a number or a text store one. DecodeFrames picks the same fields
    // from the kind byte, so a new kind needs both places changed.
    if (a.kind == RunAction::SetInt) o.SVar(a.number);
    if (a.kind == RunAction::SetString || a.kind == RunAction::Setting) o.Str(a.text);
  }
  for (const auto& k : f.input.keys) {
    o.U8(kKey);
    o.U8(static_cast<uint8_t>(k.key));
    o.U8(k.down);
  }
  for (const auto& b : f.input.buttons) {
    o.U8(kButton);
    o.Str(b.name);
    o.U8(b.down);
  }
  for (const auto& p : f.input.pointers) {
    o.U8(kPointer);
    o.Var(static_cast<uint64_t>(p.finger));
    o.Vec(p.pos);
    o.U8(p.down);
  }
  if (f.input.pointerMove) {
    o.U8(kPointerMove);
    o.Vec(*f.input.pointerMove);
  }
  for (const auto& [finger, pos] : f.input.fingerMoves) {
    o.U8(kFingerMove);
    o.Var(static_cast<uint64_t>(finger));
    o.Vec(pos);
  }
  for (const auto& [name, v] : f.input.axes) {
    o.U8(kAxis);
    o.Str(name);
    o.F32(v);
  }
  if (f.input.focus) {
    o.U8(kFocus);
    o.U8(*f.input.focus);
  }
  for (const std::string& t : f.input.typed) {
    o.U8(kTyped);
    o.Str(t);
  }
  if (f.screen) {
    o.U8(kScreen);
    o.Var(static_cast<uint64_t>(f.screen->first));
    o.Var(static_cast<uint64_t>(f.screen->second));
  }
  for (const std::string& a : f.hostAnswers) {
    o.U8(kHostAnswer);
    o.Str(a);
  }
  for (const RunHttpAnswer& h : f.http) {
    o.U8(kHttp);
    o.Var(h.request);
    o.SVar(h.response.status);
    o.Str(h.response.statusLine);
    o.Var(h.response.headers.Size());
    for (const auto& [name, value] : h.response.headers) {
      o.Str(name);
      o.Str(value);
    }
    o.Str(h.response.body);
    o.Str(h.response.url);
    o.Str(h.response.error);
  }
  for (const std::string& n : f.notes) {
    o.U8(kNote);
    o.Str(n);
  }
  o.U8(kState);
  o.U32(f.stateHash);
  if (f.check) {
    o.U8(kCheck);
    o.U64(f.check->hash);
    o.F32(f.check->position.x);
    o.F32(f.check->position.y);
    o.F32(f.check->position.z);
  }
}

}  // namespace

// Appends to frames without clearing it, which lets DecodeRun call it once per chunk. Each call
// starts with no current frame, so a chunk has to begin at a frame boundary. On failure the frames
// decoded so far stay in the vector.
bool DecodeFrames(const std::string& payload, std::vector<RunFrame>& frames, std::string& why) {
  In in(payload);
  RunFrame* f = nullptr;
  while (in.More()) {
    const uint8_t tag = in.U8();
    if (tag == kFrame) {
      frames.emplace_back();
      // Taken afresh for each frame because emplace_back may move the vector's storage and leave
      // the old pointer dangling.
      f = &frames.back();
      f->delta = in.F32();
      continue;
    }
    if (!f) {
      why = "a frames chunk does not start with a frame";
      return false;
    }
    switch (tag) {
      case kAction: {
        RunAction a;
        a.kind = static_cast<RunAction::Kind>(in.U8());
        a.key = in.Str();
        // An unknown kind marks the reader bad: its fields cannot be known, so the position of the
        // next item would be lost.
        if (a.kind == RunAction::SetInt) a.number = static_cast<int32_t>(in.SVar());
        else if (a.kind == RunAction::SetString || a.kind == RunAction::Setting) a.text = in.Str();
        else if (a.kind != RunAction::LoadScene && a.kind != RunAction::RequestScene && a.kind != RunAction::Delete)
          in.bad = true;
        f->before.push_back(std::move(a));
        break;
      }
      case kKey: {
        const uint8_t k = in.U8();
        if (k >= static_cast<uint8_t>(Key::Count)) in.bad = true;
        f->input.keys.push_back({static_cast<Key>(k), in.U8() != 0});
        break;
      }
      case kButton: {
        std::string name = in.Str();
        f->input.buttons.push_back({std::move(name), in.U8() != 0});
        break;
      }
      case kPointer: {
        Input::PointerEvent e;
        e.finger = static_cast<int>(in.Var());
        e.pos = in.Vec();
        e.down = in.U8() != 0;
        f->input.pointers.push_back(e);
        break;
      }
      case kPointerMove: f->input.pointerMove = in.Vec(); break;
      case kFingerMove: {
        // Read into a local first: in an assignment the right side is evaluated before the
        // subscript, so reading both in one statement would take the position before the finger.
        // The axis name below is held for the same reason.
        const int finger = static_cast<int>(in.Var());
        f->input.fingerMoves[finger] = in.Vec();
        break;
      }
      case kAxis: {
        std::string name = in.Str();
        f->input.axes[name] = in.F32();
        break;
      }
      case kFocus: f->input.focus = in.U8() != 0; break;
      case kTyped: f->input.typed.push_back(in.Str()); break;
      case kScreen: {
        // The width gets its own statement because the order in which function arguments are
        // evaluated is not fixed.
        const int w = static_cast<int>(in.Var());
        f->screen = std::make_pair(w, static_cast<int>(in.Var()));
        break;
      }
      case kHostAnswer: f->hostAnswers.push_back(in.Str()); break;
      case kHttp: {
        RunHttpAnswer h;
        h.request = in.Var();
        h.response.status = static_cast<int>(in.SVar());
        h.response.statusLine = in.Str();
        const uint64_t n = in.Var();
        // The More test ends the loop when the data runs out, so a damaged count cannot keep it
        // spinning.
        for (uint64_t i = 0; i < n && in.More(); ++i) {
          std::string name = in.Str();
          h.response.headers.Add(std::move(name), in.Str());
        }
        h.response.body = in.Str();
        h.response.url = in.Str();
        h.response.error = in.Str();
        f->http.push_back(std::move(h));
        break;
      }
      case kNote: f->notes.push_back(in.Str()); break;
      case kState: f->stateHash = in.U32(); break;
      case kCheck: {
        RunCheck c;
        c.hash = in.U64();
        c.position.x = in.F32();
        c.position.y = in.F32();
        c.position.z = in.F32();
        f->check = c;
        break;
      }
      default:
        why = "unknown item " + std::to_string(tag) + " in frame " + std::to_string(frames.size());
        return false;
    }
    if (in.bad) break;
  }
  // Tested again after the loop, because a delta cut short leaves through the loop condition and
  // not through the break. The number reported counts from 1 across all chunks decoded into
  // frames.
  if (in.bad) {
    why = "frame " + std::to_string(frames.size()) + " is damaged";
    return false;
  }
  return true;
}

// The swaps lend the stream's buffer to the writer and hand it back, so adding a frame does not
// copy the frames before it.
void AppendFrame(std::string& stream, const RunFrame& frame) {
  Out o;
  o.b.swap(stream);
  EncodeFrame(o, frame);
  o.b.swap(stream);
}

// from and to are byte offsets into the stream, not frame numbers as in EncodeFramesChunk. Both
// must fall between frames, or DecodeFrames refuses the chunk.
std::string FramesChunk(const std::string& stream, size_t from, size_t to) {
  return Chunk('F', stream.substr(from, to - from));
}

// Table-driven, one byte per step; the table is built on the first call. Zero bytes give 0, as the
// initial value and the final inversion cancel out.
uint32_t Crc32(const void* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string EncodeFileStart(const RunHeader& header) {
  Out o;
  o.b.assign(kMagic, sizeof kMagic);
  o.U32(kRunFormatVersion);
  return o.b + Chunk('H', HeaderJson(header).dump());
}

std::string EncodeFramesChunk(const std::vector<RunFrame>& frames, size_t from, size_t to) {
  Out o;
  // Also bounded by frames.size(), so EncodeRun may pass a to beyond the end for its last chunk.
  for (size_t i = from; i < to && i < frames.size(); ++i) EncodeFrame(o, frames[i]);
  return Chunk('F', o.b);
}

std::string EncodeEndChunk(const RunSummary& s) {
  Out o;
  o.Var(static_cast<uint64_t>(s.frames));
  o.U64(std::bit_cast<uint64_t>(s.gameTime));
  o.Var(s.logLines);
  o.U64(s.logHash);
  return Chunk('E', o.b);
}

std::string EncodeRun(const RunFile& run) {
  std::string out = EncodeFileStart(run.header);
  constexpr size_t kPerChunk = 600;
  // 1250 frames make chunks of 600, 600 and 50. A run without frames gets no 'F' chunk, and
  // DecodeRun accepts that when the summary says 0.
  for (size_t i = 0; i < run.frames.size(); i += kPerChunk)
    out += EncodeFramesChunk(run.frames, i, i + kPerChunk);
  return out + EncodeEndChunk(run.summary);
}

bool DecodeRun(const std::string& bytes, RunFile& out, std::string& why) {
  // Clears whatever the caller passed in, as frames are appended below. After a failure out may
  // hold part of a run, so use it only when this returns true.
  out = RunFile{};
  if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "not a recorded run of this game (no run file header)";
    return false;
  }
  In in(bytes, sizeof kMagic);
  const uint32_t version = in.U32();
  if (version != kRunFormatVersion) {
    why = "recorded in run format version " + std::to_string(version) + "; this build reads version " +
          std::to_string(kRunFormatVersion) + " only";
    return false;
  }
  bool header = false, end = false;
  int chunk = 0;
  while (in.p < bytes.size()) {
    ++chunk;
    if (end) {
      why = "data after the end of the run (chunk " + std::to_string(chunk) + ")";
      return false;
    }
    // 9 bytes are kind, length and CRC around an empty payload, so the two reads below cannot run
    // out.
    if (bytes.size() - in.p < 9) {
      why = "the file is cut short in chunk " + std::to_string(chunk);
      return false;
    }
    const uint8_t kind = in.U8();
    const uint32_t length = in.U32();
    // The first test must come before the second: it guarantees that subtracting length does not
    // wrap. The 4 is the CRC after the payload.
    if (length > bytes.size() - in.p || bytes.size() - in.p - length < 4) {
      why = "the file is cut short in chunk " + std::to_string(chunk);
      return false;
    }
    const std::string payload = bytes.substr(in.p, length);
    in.p += length;
    if (in.U32() != Crc32(payload.data(), payload.size())) {
      why = "chunk " + std::to_string(chunk) + " is corrupt (checksum mismatch)";
      return false;
    }
    if (!header && kind != 'H') {
      why = "the file does not start with a run header";
      return false;
    }
    switch (kind) {
      case 'H':
        if (header) {
          why = "a second run header in chunk " + std::to_string(chunk);
          return false;
        }
        if (!ParseHeader(payload, out.header, why)) return false;
        header = true;
        break;
      case 'F':
        if (!DecodeFrames(payload, out.frames, why)) return false;
        break;
      case 'E': {
        In e(payload);
        out.summary.frames = static_cast<int64_t>(e.Var());
        out.summary.gameTime = std::bit_cast<double>(e.U64());
        out.summary.logLines = e.Var();
        out.summary.logHash = e.U64();
        if (e.bad) {
          why = "the end of the run is damaged";
          return false;
        }
        end = true;
        break;
      }
      default:
        why = "unknown chunk kind " + std::to_string(kind) + " (chunk " + std::to_string(chunk) + ")";
        return false;
    }
  }
  if (!end) {
    why = "the file is cut short: the run has no end (the recording was interrupted)";
    return false;
  }
  // Catches whole 'F' chunks that were lost or repeated, which the CRC of each single chunk cannot
  // show.
  if (out.summary.frames != static_cast<int64_t>(out.frames.size())) {
    why = "the run says " + std::to_string(out.summary.frames) + " frames but holds " +
          std::to_string(out.frames.size());
    return false;
  }
  return true;
}

bool ReadRunFile(const std::string& path, RunFile& out, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    why = path + ": cannot read the file";
    return false;
  }
  std::stringstream ss;
  // An empty file yields an empty string here, which DecodeRun refuses for its missing magic.
  ss << f.rdbuf();
  if (!DecodeRun(ss.str(), out, why)) {
    why = path + ": " + why;
    return false;
  }
  return true;
}

bool WriteRunFile(const std::string& path, const RunFile& run, std::string& why) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = EncodeRun(run);
  // The flush belongs to the test: a write may only reach the stream's buffer, and an error on the
  // way to the file would otherwise surface in the destructor, where nothing reports it.
  if (!f || !f.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !f.flush()) {
    why = path + ": cannot write the file";
    return false;
  }
  return true;
}

}  // namespace engine
