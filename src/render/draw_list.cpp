/*
 * Tells whether a new list of draw items would look any different from the last one recorded. Take
 * copies the items by value and their strings into a parallel vector, so strings that the scene
 * later edits in place still show up as a change. Matches walks both by index, so items in another
 * order differ too.
 */
#include "render/draw_list.hpp"

namespace render {

namespace {

bool SameRgba(const Rgba& a, const Rgba& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The edges count only while clipping is on: two disabled clips match whatever values are left in
// them.
bool SameClip(const ClipRect& a, const ClipRect& b) {
  return a.enabled == b.enabled && (!a.enabled || (a.left == b.left && a.bottom == b.bottom &&
                                                   a.right == b.right && a.top == b.top));
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.size == b.size && a.bold == b.bold && a.align == b.align &&
         a.wrap_width == b.wrap_width && a.line_spacing == b.line_spacing &&
         SameRgba(a.outline, b.outline) && a.outline_width == b.outline_width &&
         SameRgba(a.shadow, b.shadow) && a.shadow_dx == b.shadow_dx && a.shadow_dy == b.shadow_dy;
}

}  // namespace

bool LooksAlike(const DrawItem& a, const DrawItem& b) {
  return a.kind == b.kind && a.cx == b.cx && a.cy == b.cy && a.w == b.w && a.h == b.h &&
         a.rotation == b.rotation && a.content_scale == b.content_scale &&
         SameRgba(a.color, b.color) && a.fill == b.fill && a.fill_amount == b.fill_amount &&
         a.fill_reverse == b.fill_reverse && a.sliced == b.sliced && SameStyle(a.style, b.style) &&
         SameClip(a.clip, b.clip);
}

const std::string* ContentOf(const DrawItem& item) {
  return item.kind == DrawItem::Kind::kSprite ? item.sprite
         : item.kind == DrawItem::Kind::kText ? item.text
                                              : nullptr;
}

bool DrawListSnapshot::Matches(const DrawList& list) const {
  if (!taken_ || list.size() != items_.size()) return false;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!LooksAlike(list[i], items_[i])) return false;
    const std::string* content = ContentOf(list[i]);
    // An item without a string compares as an empty one, which is what Take stores for it.
    if ((content ? *content : std::string()) != strings_[i]) return false;
  }
  return true;
}

void DrawListSnapshot::Take(const DrawList& list) {
  taken_ = true;
  items_ = list;
  strings_.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string* content = ContentOf(list[i]);
    strings_[i] = content ? *content : std::string();
    // The strings belong to the scene and may be gone by the next comparison, so the copy keeps no
    // pointers to them.
    items_[i].sprite = items_[i].text = nullptr;
  }
}

void DrawListSnapshot::Clear() {
  taken_ = false;
  items_.clear();
  strings_.clear();
}

}  // namespace render
