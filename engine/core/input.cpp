/*
 * Collects input events as they are fed and turns them into a state that holds still for a whole
 * frame. The feeding calls lock one shared state and put events in its queues, or keep just the
 * newest value for moves, axes and focus. BeginFrame then takes everything at once, lets the tap
 * read or replace it, and works out what went down, what went up and what is held. The queries
 * read that result, so something fed in the middle of a frame shows up only after the next
 * BeginFrame.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <cctype>
#include <cmath>
#include <mutex>

namespace engine {

namespace {
// Indexed by the value of Key, so the names must stand in the order of the enum. The check below
// compares only the number of entries, not their order.
constexpr const char* kKeyNames[] = {
    "Back", "Up", "Down", "Left", "Right", "W", "A", "S", "D", "Q", "E", "R", "F", "C", "V",
    "N", "M", "P", "Z", "X", "H", "Space", "Enter", "Shift", "Tab", "Num0", "Num1", "Num2", "Num3",
    "Num4", "Num5", "Num6", "Num7", "Num8", "Num9", "F1", "F2", "F3", "F4", "F5", "F9", "F10",
    "F11", "F12", "Home"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));

struct KeyEvent {
  int key;
  bool down;
};
struct ButtonEvent {
  std::string name;
  bool down;
};

// Holds both sides of the input: the queues and pending values waiting for the next frame, and the
// state the queries read. The mutex guards the feeding side against BeginFrame.
struct State {
  std::mutex mu;
  std::vector<KeyEvent> keyQueue;
  std::vector<ButtonEvent> buttonQueue;
  std::vector<Input::PointerEvent> pointerQueue;
  std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{}, up{};
  std::set<std::string> buttonsHeld, buttonsDown, buttonsUp;
  Vec2 pointer{0, 0};
  std::optional<Vec2> pendingMove;
  bool pointerHeld = false, pointerDown = false, pointerUp = false;
  struct Finger {
    Vec2 pos{0, 0};
    bool held = false;
  };
  std::map<int, Finger> fingers;  // finger 0 lives in pointer/pointerHeld
  std::map<int, Vec2> fingerMoves;
  std::vector<Input::PointerEvent> frameEvents;
  std::map<std::string, float> axes;
  // Atomic, so frames can be counted and read without taking the mutex.
  std::atomic<uint64_t> presented{0};
  std::map<std::string, float> axisQueue;
  std::optional<bool> focusQueue;
  std::vector<std::string> typedQueue, typed;
  bool focused = true;
  Input::Tap tap;
};
State& S() {
  // Created on first use, so input can be fed even while other static objects are being set up.
  static State s;
  return s;
}
}  // namespace

std::string_view EnumName(Key k) {
  auto i = static_cast<size_t>(k);
  return i < static_cast<size_t>(Key::Count) ? kKeyNames[i] : "Unknown";
}

// Tries the extra spellings first, then a single digit, then the name table without regard to
// case. An unknown or empty name gives nothing.
std::optional<Key> ParseKey(const std::string& raw) {
  std::string n;
  for (char c : raw) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "escape" || n == "esc" || n == "back") return Key::Back;
  if (n == "return") return Key::Enter;
  // Relies on Num0 to Num9 being consecutive in Key: "7" becomes Num0 + 7, which is Num7.
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
    std::string k;
    for (const char* p = kKeyNames[i]; *p; ++p)
      k += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    if (k == n) return static_cast<Key>(i);
  }
  return std::nullopt;
}

bool Input::KeyDown(Key k) { return S().down[static_cast<size_t>(k)]; }
void Input::TakeKeyDown(Key k) {
  std::lock_guard<std::mutex> l(S().mu);
  S().down[static_cast<size_t>(k)] = false;
}
bool Input::KeyHeld(Key k) { return S().held[static_cast<size_t>(k)]; }
bool Input::KeyUp(Key k) { return S().up[static_cast<size_t>(k)]; }
Vec2 Input::PointerPosition() { return S().pointer; }
bool Input::PointerDown() { return S().pointerDown; }
bool Input::PointerHeld() { return S().pointerHeld; }
bool Input::PointerUp() { return S().pointerUp; }
// Looks the finger up without adding it, so asking about one that never touched gives false and
// leaves no entry behind.
bool Input::TouchHeld(int finger) {
  if (finger == 0) return S().pointerHeld;
  auto it = S().fingers.find(finger);
  return it != S().fingers.end() && it->second.held;
}
// A lifted finger keeps its last position until Reset; one never seen reads as 0, 0.
Vec2 Input::TouchPosition(int finger) {
  if (finger == 0) return S().pointer;
  auto it = S().fingers.find(finger);
  return it != S().fingers.end() ? it->second.pos : Vec2{0, 0};
}
bool Input::ButtonDown(const std::string& n) { return S().buttonsDown.count(n) > 0; }
bool Input::ButtonHeld(const std::string& n) { return S().buttonsHeld.count(n) > 0; }
bool Input::ButtonUp(const std::string& n) { return S().buttonsUp.count(n) > 0; }

namespace {
std::function<void(Key, bool)>& KeyListener() {
  static std::function<void(Key, bool)> l;
  return l;
}
}  // namespace

void Input::SetKeyListener(std::function<void(Key, bool)> listener) { KeyListener() = std::move(listener); }

void Input::FeedKey(Key k, bool down) {
  // Called before the lock is taken, so the listener may itself use Input calls that lock.
  if (KeyListener()) KeyListener()(k, down);
  std::lock_guard<std::mutex> l(S().mu);
  S().keyQueue.push_back({static_cast<int>(k), down});
}
void Input::FeedPointerMove(Vec2 pos) {
  std::lock_guard<std::mutex> l(S().mu);
  // Only the newest move of a frame is kept, while presses and releases are queued one by one.
  S().pendingMove = pos;
}
void Input::FeedPointer(Vec2 pos, bool down) {
  std::lock_guard<std::mutex> l(S().mu);
  S().pointerQueue.push_back({pos, down, 0, S().presented.load()});
}
float Input::Axis(const std::string& name) {
  std::lock_guard<std::mutex> l(S().mu);
  auto it = S().axes.find(name);
  return it != S().axes.end() ? it->second : 0.0f;
}
// Axes move with the frame like everything else, so a recorded run sees
// them change at the same frame.
void Input::FeedAxis(const std::string& name, float value) {
  std::lock_guard<std::mutex> l(S().mu);
  // Values outside the range are cut, so 1.7 becomes 1, and NaN or infinity counts as 0 rather
  // than reaching game code.
  S().axisQueue[name] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}
void Input::FeedFocus(bool focused) {
  std::lock_guard<std::mutex> l(S().mu);
  S().focusQueue = focused;
}
bool Input::Focused() { return S().focused; }
void Input::FeedTyped(const std::string& utf8) {
  std::lock_guard<std::mutex> l(S().mu);
  S().typedQueue.push_back(utf8);
}
const std::vector<std::string>& Input::Typed() { return S().typed; }
void Input::SetTap(Tap tap) {
  std::lock_guard<std::mutex> l(S().mu);
  S().tap = std::move(tap);
}

namespace {
// The queues as one frame's events, and back.
Input::FrameEvents TakeQueues(State& s) {
  Input::FrameEvents f;
  for (auto& e : s.keyQueue) f.keys.push_back({static_cast<Key>(e.key), e.down});
  for (auto& e : s.buttonQueue) f.buttons.push_back({std::move(e.name), e.down});
  f.pointers = std::move(s.pointerQueue);
  f.pointerMove = s.pendingMove;
  f.fingerMoves = std::move(s.fingerMoves);
  // Only axes whose value differs from the current one are passed on, so a stick resting at 0.5
  // and fed 0.5 again adds nothing. An axis seen for the first time is passed on even at 0.
  for (auto& [name, v] : s.axisQueue) {
    auto it = s.axes.find(name);
    if (it == s.axes.end() || it->second != v) f.axes[name] = v;
  }
  f.focus = s.focusQueue;
  f.typed = std::move(s.typedQueue);
  // A moved-from container may still hold something, so each queue is emptied explicitly.
  s.typedQueue.clear();
  s.keyQueue.clear();
  s.buttonQueue.clear();
  s.pointerQueue.clear();
  s.pendingMove.reset();
  s.fingerMoves.clear();
  s.axisQueue.clear();
  s.focusQueue.reset();
  return f;
}
// Keys, buttons and pointers return to the queues because BeginFrame still has to compare them
// with what is held. Axes, focus and typed text have no such step and go straight into the state;
// the typed text replaces that of the frame before.
void PutQueues(State& s, Input::FrameEvents& f) {
  for (auto& e : f.keys) s.keyQueue.push_back({static_cast<int>(e.key), e.down});
  for (auto& e : f.buttons) s.buttonQueue.push_back({std::move(e.name), e.down});
  s.pointerQueue = std::move(f.pointers);
  s.pendingMove = f.pointerMove;
  s.fingerMoves = std::move(f.fingerMoves);
  for (auto& [name, v] : f.axes) s.axes[name] = v;
  if (f.focus) s.focused = *f.focus;
  s.typed = std::move(f.typed);
}
}  // namespace
void Input::FeedTouch(int finger, Vec2 pos, bool down) {
  std::lock_guard<std::mutex> l(S().mu);
  S().pointerQueue.push_back({pos, down, finger, S().presented.load()});
}
void Input::FeedTouchMove(int finger, Vec2 pos) {
  if (finger == 0) return FeedPointerMove(pos);
  std::lock_guard<std::mutex> l(S().mu);
  S().fingerMoves[finger] = pos;
}
void Input::FeedButton(const std::string& name, bool down) {
  std::lock_guard<std::mutex> l(S().mu);
  S().buttonQueue.push_back({name, down});
}

void Input::BeginFrame() {
  State& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  // The down and up marks last one frame, so they are dropped before new events are applied.
  s.down.fill(false);
  s.up.fill(false);
  s.buttonsDown.clear();
  s.buttonsUp.clear();
  s.pointerDown = s.pointerUp = false;
  s.frameEvents.clear();
  {
    Input::FrameEvents f = TakeQueues(s);
    if (s.tap) s.tap(f);
    PutQueues(s, f);
  }
  // Every touch of this frame came in after the last presented frame: what
  // it saw is that frame. Set here rather than kept from the feed, so a
  // replayed touch sees exactly what the recorded one did.
  for (auto& e : s.pointerQueue) e.seen = s.presented.load();
  for (auto& e : s.keyQueue) {
    auto i = static_cast<size_t>(e.key);
    // Compared with the held state event by event: a press and release in one frame set both down
    // and up and leave the key not held, while a repeated press of a held key sets nothing.
    if (e.down && !s.held[i]) s.down[i] = true;
    if (!e.down && s.held[i]) s.up[i] = true;
    s.held[i] = e.down;
  }
  s.keyQueue.clear();
  for (auto& e : s.buttonQueue) {
    bool held = s.buttonsHeld.count(e.name) > 0;
    if (e.down && !held) {
      s.buttonsDown.insert(e.name);
      s.buttonsHeld.insert(e.name);
    }
    if (!e.down && held) {
      s.buttonsUp.insert(e.name);
      s.buttonsHeld.erase(e.name);
    }
  }
  s.buttonQueue.clear();
  // Moves are applied before presses and releases, so where both arrive in one frame the position
  // of the last press or release stands.
  if (s.pendingMove) {
    s.pointer = *s.pendingMove;
    s.pendingMove.reset();
  }
  for (auto& [finger, pos] : s.fingerMoves) s.fingers[finger].pos = pos;
  s.fingerMoves.clear();
  for (auto& e : s.pointerQueue) {
    // Other fingers update only their own entry; the pointer marks follow finger 0 alone. Both
    // kinds go into the frame's event list in the order they came.
    if (e.finger != 0) {
      auto& f = s.fingers[e.finger];
      f.pos = e.pos;
      f.held = e.down;
      s.frameEvents.push_back(e);
      continue;
    }
    s.pointer = e.pos;
    if (e.down && !s.pointerHeld) s.pointerDown = true;
    if (!e.down && s.pointerHeld) s.pointerUp = true;
    s.pointerHeld = e.down;
    s.frameEvents.push_back(e);
  }
  s.pointerQueue.clear();
}

// Drops queued events and current state without producing any up marks. The tap, the key listener
// and the count of presented frames stay as they are.
void Input::Reset() {
  State& s = S();
  std::lock_guard<std::mutex> l(s.mu);
  s.keyQueue.clear();
  s.buttonQueue.clear();
  s.pointerQueue.clear();
  s.held.fill(false);
  s.down.fill(false);
  s.up.fill(false);
  s.buttonsHeld.clear();
  s.buttonsDown.clear();
  s.buttonsUp.clear();
  s.pointerHeld = s.pointerDown = s.pointerUp = false;
  s.pendingMove.reset();
  s.fingers.clear();
  s.fingerMoves.clear();
  s.axes.clear();
  s.axisQueue.clear();
  s.focusQueue.reset();
  s.focused = true;
  s.typedQueue.clear();
  s.typed.clear();
  s.frameEvents.clear();
}

const std::vector<Input::PointerEvent>& Input::PointerEvents() { return S().frameEvents; }
void Input::MarkFramePresented() { ++S().presented; }
uint64_t Input::FramesPresented() { return S().presented.load(); }

}  // namespace engine
