#pragma once

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "render/input_event.hpp"

namespace engine {

class PointerTarget;
class ScrollView;
class TextInput;

// Routes pointer and keyboard events: the top-most active target under a press gets it; a drag
// that starts inside a scroll view scrolls instead of clicking; typed text goes to the focused
// text input; other keys go to `on_key`.
class Input {
 public:
  static Input& Get();

  void Handle(const render::InputEvent& event);
  // Keys no text input took (Esc closes panels, and so on). Handlers run in the order they
  // subscribed; one that acts on the key calls ConsumeKey() so that the later ones leave it alone.
  Multicast<int> on_key;
  void ConsumeKey() { key_consumed_ = true; }
  bool KeyConsumed() const { return key_consumed_; }

  TextInput* focused_input() const;
  void SetFocus(TextInput* input);
  // Forget every press and focus (a fresh application).
  void Reset();

  static constexpr float kDragThreshold = 10.f;

 private:
  Input() = default;
  PointerTarget* Pressed() const;
  ScrollView* Scroll() const;

  NodeRef pressed_node_;
  NodeRef scroll_node_;
  NodeRef focus_node_;
  Vec2 press_pos_;
  bool scrolling_ = false;
  bool down_ = false;
  bool key_consumed_ = false;
};

}  // namespace engine
