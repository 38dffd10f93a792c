#pragma once

#include <functional>
#include <string>

#include "engine/node.hpp"
#include "render/draw_list.hpp"

// The widget toolkit: components that draw or take input. They use their node's box (size,
// pivot), colour and alpha.
namespace engine {

// A picture selected by name, with an optional fill (timer bars, progress bars).
class Sprite final : public Component {
 public:
  Sprite() = default;
  explicit Sprite(std::string name) : sprite_name(std::move(name)) {}

  std::string sprite_name;
  render::FillMethod fill = render::FillMethod::kNone;
  float fill_amount = 1.f;
  bool fill_reverse = false;
  bool sliced = false;         // 9-slice with the image's borders
  bool raycast_target = true;  // blocks the pointer for what is below
  bool visible = true;

  void SetSprite(const std::string& name) { sprite_name = name; }
  // Sizes the node to the picture's own size (in canvas units).
  void SetNativeSize();
  // The picture's own size, or (0, 0) when unknown.
  Vec2 NativeSize() const;
};

// A solid rectangle in the node's colour (dim overlays, frames).
class SolidRect final : public Component {
 public:
  bool raycast_target = true;
};

// UTF-8 text with [b]…[/b] markup.
class Label final : public Component {
 public:
  Label() = default;
  explicit Label(std::string t) : text_(std::move(t)) {}

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  render::TextStyle& style() {
    measured_ = false;
    return style_;
  }
  const render::TextStyle& style() const { return style_; }
  // Width of the laid-out text in canvas units at scale 1 (the node's scale is not applied).
  float TextWidth() const;
  float TextHeight() const;
  bool visible = true;

 private:
  void Measure() const;
  std::string text_;
  render::TextStyle style_;
  mutable bool measured_ = false;
  mutable float width_ = 0, height_ = 0;
};

// Anything the pointer can act on.
class PointerTarget : public Component {
 public:
  bool interactable = true;
  // Pointer pressed on this target (canvas position).
  virtual void OnPointerDown(Vec2) {}
  virtual void OnPointerDrag(Vec2) {}
  // Released: `inside` when still over the target and no drag took the gesture.
  virtual void OnPointerUp(Vec2, bool /*inside*/) {}
  virtual void OnPointerCancel() {}
  // Whether a drag from a press on this target may be taken over by an enclosing scroll view.
  virtual bool YieldsDragToScroll() const { return true; }
  bool pressed() const { return pressed_; }

 protected:
  friend class Input;
  bool pressed_ = false;
};

class Button final : public PointerTarget {
 public:
  std::function<void()> on_click;
  std::string click_sound;         // played through the installed sound hook when clicked
  bool grey_when_disabled = true;  // a disabled button is drawn greyed

  // The press, as the pointer or the headless driver makes it. False when the button is
  // inactive or not interactable.
  bool Click();
  void OnPointerUp(Vec2, bool inside) override;

  static void SetSoundHook(std::function<void(const std::string&)> hook);
};

class Toggle final : public PointerTarget {
 public:
  bool is_on() const { return on_; }
  // Sets the state; `notify` runs on_changed. Toggles of one group under one parent turn the
  // others off.
  void SetOn(bool on, bool notify = true);
  std::function<void(bool)> on_changed;
  std::string group;
  bool allow_switch_off = true;  // false for a group member: pressing an on toggle keeps it on
  std::string click_sound;
  bool Click();
  void OnPointerUp(Vec2, bool inside) override;

 private:
  void ShowState();
  bool on_ = false;
};

// A horizontal slider over its node's box: children "Fill" (a horizontally filled sprite) and
// "Handle" follow the value.
class Slider final : public PointerTarget {
 public:
  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  std::function<void(float)> on_changed;
  void OnPointerDown(Vec2 p) override { Drag(p); }
  void OnPointerDrag(Vec2 p) override { Drag(p); }
  bool YieldsDragToScroll() const override { return false; }

 private:
  void Drag(Vec2 p);
  void ShowValue();
  float value_ = 0.f;
};

// Scrolls its child "Content" inside its box (children are clipped). Dragging anywhere inside
// scrolls; a press that turns into a drag is not a click.
class ScrollView final : public PointerTarget {
 public:
  ScrollView();
  bool vertical = true;
  // Back to the start (top for vertical, left for horizontal).
  void ResetPosition();
  void ScrollBy(float amount);
  float offset() const { return offset_; }
  Node* content() const;
  void Update(float dt) override;
  void OnPointerDown(Vec2 p) override;
  void OnPointerDrag(Vec2 p) override;
  void OnPointerUp(Vec2, bool) override;
  bool dragging() const { return dragging_; }

 private:
  friend class Input;
  void Clamp();
  float offset_ = 0.f;  // how far the content moved from its start
  float velocity_ = 0.f;
  Vec2 press_;
  float press_offset_ = 0.f;
  bool dragging_ = false;
};

// Lays out the active children of its node in rows (or columns) of cells from the top-left,
// and sizes the node to hold them.
class Grid final : public Component {
 public:
  Grid();
  Vec2 cell{100, 100};
  Vec2 spacing{0, 0};
  int columns = 1;          // cells per row (vertical) or per column (horizontal)
  bool horizontal = false;  // fill columns first and grow to the right
  void Update(float) override { Reposition(); }
  void Reposition();
};

// Single-line text entry: child "Text" (label) shows the text, child "Placeholder" shows while
// it is empty. At most `max_length` characters; control characters never enter.
class TextInput final : public PointerTarget {
 public:
  TextInput();
  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  size_t max_length = 16;
  std::function<void(const std::string&)> on_changed;
  std::function<void(const std::string&)> on_submit;
  bool focused() const;
  void Focus();
  void Blur();
  // Keyboard input while focused.
  void InsertText(const std::string& utf8);
  void Backspace();
  void Submit();
  void Update(float dt) override;
  void OnPointerUp(Vec2, bool inside) override;

 private:
  void Show();
  std::string text_;
  float blink_ = 0.f;
};

// Counts the characters (codepoints) of UTF-8 text.
size_t Utf8Length(const std::string& s);
// Keeps the first `n` characters.
std::string Utf8Prefix(const std::string& s, size_t n);
// Removes control characters and invalid bytes.
std::string Utf8Clean(const std::string& s);

}  // namespace engine
