// Input state: keys (with the device back key), the pointer and named
// virtual buttons. The window and scripted play feed events in; the engine
// moves the state on once per frame (stage 4), so "down this frame" and
// "up this frame" hold for exactly one frame, even for a press and release
// that arrive within the same frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class Key {
  Back,  // Escape on the desktop, the device back key on phones
  Up, Down, Left, Right,
  W, A, S, D, Q, E, R, F, C, V, N, M, P, Z, X, H,
  Space, Enter, Shift, Tab,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F9, F10, F11, F12,
  Home,  // the Home key (the device home button on phones)
  Count
};
std::string_view EnumName(Key k);
// "escape"/"back", "up", "w", "space", "f5", "1"... (case-insensitive).
std::optional<Key> ParseKey(const std::string& name);

class Input {
 public:
  static bool KeyDown(Key k);
  static bool KeyHeld(Key k);
  static bool KeyUp(Key k);
  static bool BackDown() { return KeyDown(Key::Back); }
  // The key's press this frame is spent: KeyDown is false for it from now
  // on (a screen on top kept it); held and up are left alone.
  static void TakeKeyDown(Key k);

  // Pointer in screen pixels, origin at the top left.
  static Vec2 PointerPosition();
  static bool PointerDown();
  static bool PointerHeld();
  static bool PointerUp();
  // Touch screens have several fingers at once (a thumb on a pedal, the
  // other on the steering). Finger 0 is the mouse pointer above.
  static bool TouchHeld(int finger);
  static Vec2 TouchPosition(int finger);

  static bool ButtonDown(const std::string& name);
  static bool ButtonHeld(const std::string& name);
  static bool ButtonUp(const std::string& name);
  // Analogue axes by name (a game controller's "pad:leftx", "pad:righttrigger"...),
  // -1..1 (triggers 0..1); 0 when never fed.
  static float Axis(const std::string& name);

  // --- feeding ---
  static void FeedKey(Key k, bool down);
  static void FeedPointerMove(Vec2 pos);
  static void FeedPointer(Vec2 pos, bool down);
  static void FeedTouch(int finger, Vec2 pos, bool down);
  static void FeedTouchMove(int finger, Vec2 pos);
  static void FeedButton(const std::string& name, bool down);
  static void FeedAxis(const std::string& name, float value);
  // Typed text for the focused text field, in order: UTF-8 text, or
  // kTypedBackspace / kTypedEnter. Moves with the frame like keys.
  static constexpr const char* kTypedBackspace = "\b";
  static constexpr const char* kTypedEnter = "\n";
  static void FeedTyped(const std::string& utf8);
  static const std::vector<std::string>& Typed();
  // The window gained or lost the keyboard focus (true while focused).
  static void FeedFocus(bool focused);
  static bool Focused();

  // Moves queued events into the state; called by the engine at stage 4.
  static void BeginFrame();
  static void Reset();

  // Pointer presses of this frame, for the UI dispatcher (in order).
  struct PointerEvent {
    Vec2 pos;
    bool down;
    int finger = 0;
    // FramesPresented() when the event was fed: what the person could have
    // seen when they touched.
    uint64_t seen = 0;
  };
  static const std::vector<PointerEvent>& PointerEvents();

  // Counts the frames laid out for drawing (the UI's GUI stage marks each),
  // so a touch can be told apart from one made before a screen was seen.
  static void MarkFramePresented();
  static uint64_t FramesPresented();
  // Everything that reached the input layer since the last frame, as stage 4
  // takes it in. The run recorder reads it; a replay puts the recorded
  // events in its place, so the live ones are ignored.
  struct KeyChange {
    Key key;
    bool down;
  };
  struct ButtonChange {
    std::string name;
    bool down;
  };
  struct FrameEvents {
    std::vector<KeyChange> keys;
    std::vector<ButtonChange> buttons;
    std::vector<PointerEvent> pointers;
    std::optional<Vec2> pointerMove;
    std::map<int, Vec2> fingerMoves;
    std::map<std::string, float> axes;  // the axes that moved
    std::optional<bool> focus;
    std::vector<std::string> typed;
    bool Empty() const {
      return keys.empty() && buttons.empty() && pointers.empty() && !pointerMove && fingerMoves.empty() &&
             axes.empty() && !focus && typed.empty();
    }
  };
  using Tap = std::function<void(FrameEvents&)>;
  // An empty tap removes it. The tap runs under the input lock: it must not
  // call back into Input.
  static void SetTap(Tap tap);
  // Sees each key as it is fed, before any tap (a replay window's own
  // pause and speed keys, read while the game's input is ignored).
  static void SetKeyListener(std::function<void(Key, bool)> listener);
};

}  // namespace engine
