/*
 * Implements the widgets' behaviour on top of their nodes: pointer events or direct calls change a
 * widget's state, which is then written to the node or to children looked up by name. Missing
 * children are skipped, so a widget works with only some of its parts. Button, Toggle and Slider
 * copy a callback before running it, since the callback may replace or destroy its owner.
 * ScrollView, Grid and TextInput also refresh themselves in Update, which overrides what other
 * code wrote to the properties they control. The UTF-8 helpers at the end keep TextInput's text
 * valid and within its length.
 */
#include "engine/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input.hpp"
#include "render/fonts.hpp"
#include "render/sprite_factory.hpp"

namespace engine {

namespace {
// One hook serves all buttons and toggles. As a function-local static it is built on first use,
// whatever the order of static initialisation.
std::function<void(const std::string&)>& SoundHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
void PlayClick(const std::string& sound) {
  if (!sound.empty() && SoundHook()) SoundHook()(sound);
}
}  // namespace

// ---------------------------------------------------------------- Sprite

Vec2 Sprite::NativeSize() const {
  Vec2 size;
  if (!render::SpriteFactory::Get().NativeSize(sprite_name, size.x, size.y)) return {};
  return size;
}

void Sprite::SetNativeSize() {
  const Vec2 s = NativeSize();
  // An unknown picture reports zero width, and the node then keeps the size it had.
  if (s.x > 0 && node_) node_->size = s;
}

// ---------------------------------------------------------------- Label

void Label::SetText(const std::string& text) {
  // Keeps the cached measurement when nothing changed, which matters for callers such as
  // TextInput::Show that set the text on every update.
  if (text == text_) return;
  text_ = text;
  measured_ = false;
}

void Label::Measure() const {
  // The cache is dropped by SetText and by the non-const style(). Ask for style() again for each
  // later change: writing through a reference kept from before a measurement does not reset it.
  if (measured_) return;
  const render::TextSize s = render::MeasureText(text_, style_);
  width_ = s.w;
  height_ = s.h;
  measured_ = true;
}

float Label::TextWidth() const {
  Measure();
  return width_;
}

float Label::TextHeight() const {
  Measure();
  return height_;
}

// ---------------------------------------------------------------- Button

void Button::SetSoundHook(std::function<void(const std::string&)> hook) {
  SoundHook() = std::move(hook);
}

bool Button::Click() {
  if (!node_ || !node_->ActiveInHierarchy() || !interactable) return false;
  PlayClick(click_sound);
  // The callback may destroy this button's screen; copy it first.
  auto callback = on_click;
  if (callback) callback();
  // No member may be touched after the callback, as the button may be gone. A click without a
  // callback still counts as done.
  return true;
}

void Button::OnPointerUp(Vec2, bool inside) {
  if (inside) Click();
}

// ---------------------------------------------------------------- Toggle

void Toggle::ShowState() {
  if (!node_) return;
  if (Node* mark = node_->Find("Checkmark")) mark->SetActive(on_);
  if (Node* on = node_->Find("On")) on->SetActive(on_);
  if (Node* off = node_->Find("Off")) off->SetActive(!on_);
}

// Siblings go off before this toggle goes on, so with notify their on_changed(false) runs ahead of
// this one's on_changed(true). The nested calls pass false and skip the group branch, which ends
// the recursion.
void Toggle::SetOn(bool on, bool notify) {
  if (on && !group.empty() && node_ && node_->parent()) {
    for (const auto& sibling : node_->parent()->children()) {
      Toggle* t = sibling->Get<Toggle>();
      if (t && t != this && t->group == group && t->on_) t->SetOn(false, notify);
    }
  }
  const bool changed = on != on_;
  on_ = on;
  ShowState();
  if (changed && notify && on_changed) {
    auto callback = on_changed;
    callback(on_);
  }
}

bool Toggle::Click() {
  if (!node_ || !node_->ActiveInHierarchy() || !interactable) return false;
  PlayClick(click_sound);
  // The press is accepted and has made its sound, but the state stays and on_changed does not run.
  if (on_ && !allow_switch_off) return true;
  SetOn(!on_);
  return true;
}

void Toggle::OnPointerUp(Vec2, bool inside) {
  if (inside) Click();
}

// ---------------------------------------------------------------- Slider

void Slider::SetValue(float v, bool notify) {
  v = std::clamp(v, 0.f, 1.f);
  // Compared after clamping, so dragging on beyond an end does not repeat on_changed.
  const bool changed = v != value_;
  value_ = v;
  ShowValue();
  if (changed && notify && on_changed) {
    auto callback = on_changed;
    callback(value_);
  }
}

void Slider::ShowValue() {
  if (!node_) return;
  if (Node* fill = node_->Find("Fill")) {
    if (Sprite* s = fill->Get<Sprite>()) {
      s->fill = render::FillMethod::kHorizontal;
      s->fill_amount = value_;
    }
  }
  if (Node* handle = node_->Find("Handle")) {
    // Anchor -0.5 is the left edge, so the position is the distance from there: value 0.25 on a
    // width of 200 puts the handle at 50.
    handle->anchor = {-0.5f, 0.f};
    handle->position.x = value_ * node_->Width();
  }
}

void Slider::Drag(Vec2 p) {
  if (!node_ || !interactable) return;
  // Measured from the box centre whatever the pivot, hence the 0.5 added below: -50 on a width of
  // 200 gives 0.25.
  const Vec2 local = node_->World().ToLocal(p) - node_->BoxCentreOffset();
  const float w = node_->Width();
  if (w <= 0) return;
  SetValue(local.x / w + 0.5f);
}

// ---------------------------------------------------------------- ScrollView

ScrollView::ScrollView() {
  wants_update = true;
}

Node* ScrollView::content() const {
  return node_ ? node_->Find("Content") : nullptr;
}

void ScrollView::Clamp() {
  Node* c = content();
  if (!c) return;
  // The scroll range is what the content has beyond the view: 500 in a view of 300 allows offsets
  // 0 to 200. Content that fits is held at 0.
  const float extent = vertical ? c->Height() - node_->Height() : c->Width() - node_->Width();
  offset_ = std::clamp(offset_, 0.f, std::max(0.f, extent));
  // Vertical content hangs from the top and moves up; horizontal starts left and moves left.
  if (vertical) {
    c->anchor = {c->anchor.x, 0.5f};
    c->pivot = {c->pivot.x, 1.f};
    c->position.y = offset_;
  } else {
    c->anchor = {-0.5f, c->anchor.y};
    c->pivot = {0.f, c->pivot.y};
    c->position.x = -offset_;
  }
}

void ScrollView::ResetPosition() {
  offset_ = 0.f;
  velocity_ = 0.f;
  Clamp();
}

void ScrollView::ScrollBy(float amount) {
  offset_ += amount;
  Clamp();
}

void ScrollView::Update(float dt) {
  if (!dragging_ && std::fabs(velocity_) > 1.f) {
    offset_ += velocity_ * dt;
    // Raising to dt makes the decay independent of the frame rate: a speed of 1000 is 50 after one
    // second, in however many steps.
    velocity_ *= std::pow(0.05f, dt);  // inertia that fades within about a second
  } else if (!dragging_) {
    velocity_ = 0.f;
  }
  // Also runs when idle, so the offset is limited again after the content or view changes size.
  Clamp();
}

void ScrollView::OnPointerDown(Vec2 p) {
  press_ = p;
  press_offset_ = offset_;
  velocity_ = 0.f;
  dragging_ = false;
}

void ScrollView::OnPointerDrag(Vec2 p) {
  // A positive delta scrolls onward: pointer up for vertical, pointer left for horizontal.
  const float delta = vertical ? p.y - press_.y : press_.x - p.x;
  if (std::fabs(delta) > 2.f) dragging_ = true;
  const float before = offset_;
  // Counted from the press, not from the last event, so content pulled past its limit follows the
  // pointer again at the same spot on the way back.
  offset_ = press_offset_ + delta;
  Clamp();
  // Taken after Clamp, so pushing against an end leaves no speed. The factor treats drag events as
  // coming 60 times a second: 5 units give 300 per second.
  velocity_ = (offset_ - before) * 60.f;
}

void ScrollView::OnPointerUp(Vec2, bool) {
  // velocity_ is kept on release; Update coasts on it.
  dragging_ = false;
}

// ---------------------------------------------------------------- Grid

Grid::Grid() {
  wants_update = true;
}

void Grid::Reposition() {
  if (!node_) return;
  int n = 0;
  for (const auto& c : node_->children()) n += c->active() && !c->destroyed() ? 1 : 0;
  const int per = std::max(1, columns);
  // Rounds up: 7 children at 3 per line need 3 lines.
  const int lines = (n + per - 1) / per;
  if (horizontal) {
    node_->size = {lines * cell.x + std::max(0, lines - 1) * spacing.x,
                   per * cell.y + (per - 1) * spacing.y};
  } else {
    node_->size = {per * cell.x + (per - 1) * spacing.x,
                   lines * cell.y + std::max(0, lines - 1) * spacing.y};
  }
  const float W = node_->Width(), H = node_->Height();
  int i = 0;
  for (const auto& c : node_->children()) {
    if (!c->active() || c->destroyed()) continue;
    // Inactive children take no cell. With 3 per line, child 5 has major 1 and minor 2: column 2
    // of row 1, or column 1 of row 2 when horizontal.
    const int major = i / per, minor = i % per;
    const int col = horizontal ? major : minor;
    const int row = horizontal ? minor : major;
    c->anchor = {0, 0};
    // Positions are cell centres relative to the node's centre: three columns of 100 with spacing
    // 10 make W 320 and x -110, 0 and 110.
    c->position = {-W / 2 + cell.x / 2 + col * (cell.x + spacing.x),
                   H / 2 - cell.y / 2 - row * (cell.y + spacing.y)};
    ++i;
  }
}

// ---------------------------------------------------------------- TextInput

size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx; counting the others counts characters.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

std::string Utf8Prefix(const std::string& s, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Cuts where the next character begins, so a multi-byte character is never split.
      if (count == n) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}

std::string Utf8Clean(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!ok) {
      // Skips a single byte, so a valid character right after a broken sequence survives.
      ++i;
      continue;
    }
    // The mask strips the length bits of the lead byte: C3 A9 becomes 3 << 6 | 0x29, which is
    // 0xE9.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    const bool control =
        cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
    if (!control) out.append(s, i, len);
    i += len;
  }
  return out;
}

TextInput::TextInput() {
  wants_update = true;
}

bool TextInput::focused() const {
  return Input::Get().focused_input() == this;
}

void TextInput::Focus() {
  Input::Get().SetFocus(this);
}

void TextInput::Blur() {
  // Only gives up its own focus, leaving another input's focus alone.
  if (focused()) Input::Get().SetFocus(nullptr);
  Show();
}

void TextInput::SetText(const std::string& text) {
  // Cleaning comes first so that removed characters don't use up max_length. on_changed is not
  // called here, unlike for typed input.
  text_ = Utf8Prefix(Utf8Clean(text), max_length);
  Show();
}

void TextInput::InsertText(const std::string& utf8) {
  const std::string clean = Utf8Clean(utf8);
  // Tested before subtracting because size_t would wrap if max_length was lowered below the
  // current length. With 14 of 16 used, inserting "abcd" adds "ab".
  const size_t room = max_length > Utf8Length(text_) ? max_length - Utf8Length(text_) : 0;
  if (clean.empty() || room == 0) return;
  text_ += Utf8Prefix(clean, room);
  Show();
  if (on_changed) on_changed(text_);
}

void TextInput::Backspace() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a whole character goes.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.erase(i);
  Show();
  if (on_changed) on_changed(text_);
}

void TextInput::Submit() {
  if (on_submit) on_submit(text_);
}

void TextInput::Show() {
  if (!node_) return;
  const bool caret = focused() && std::fmod(blink_, 1.f) < 0.5f;
  // The caret exists only in the label; text_ and the callbacks never see it.
  if (Label* l = node_->FindComponent<Label>("Text")) l->SetText(text_ + (caret ? "|" : ""));
  if (Node* p = node_->Find("Placeholder")) p->SetActive(text_.empty() && !focused());
}

void TextInput::Update(float dt) {
  // Held at 0 without focus, so the caret begins its half second on as soon as focus arrives.
  blink_ = focused() ? blink_ + dt : 0.f;
  Show();
}

void TextInput::OnPointerUp(Vec2, bool inside) {
  if (inside && interactable) Focus();
}

}  // namespace engine
