#pragma once

#include <cstdint>
#include <string>

namespace render {

// A window event in canvas units (origin at the centre, y upwards), for the engine's input.
struct InputEvent {
  enum class Kind : uint8_t {
    kPointerDown,
    kPointerMove,
    kPointerUp,
    kWheel,
    kKeyDown,
    kText,
    kQuit,
    kPause,   // focus lost or minimised
    kResume,  // focus regained or restored
    kResize,
  };
  enum Key : int32_t {
    kKeyOther = 0,
    kKeyEscape,
    kKeyEnter,
    kKeyBackspace,
    kKeyDelete,
    kKeyLeft,
    kKeyRight,
    kKeyHome,
    kKeyEnd,
    kKeySpace,
    kKeyTab,
  };
  // A letter key ('a' … 'z'), above the named keys.
  static constexpr int32_t Letter(char c) { return 0x100 + (c - 'a'); }
  InputEvent() = default;
  explicit InputEvent(Kind k) : kind(k) {}

  Kind kind = Kind::kPointerMove;
  float x = 0, y = 0;  // pointer position; wheel: scroll amount in y
  int32_t key = kKeyOther;
  std::string text;  // kText: UTF-8 typed text
};

}  // namespace render
