#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the engine hands the renderer each frame: a flat list of quads in drawing order, in
// canvas units (origin at the centre, y upwards). No scene types reach this layer.
namespace render {

struct Rgba {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
};

struct ClipRect {
  bool enabled = false;
  float left = 0, bottom = 0, right = 0, top = 0;  // canvas units
};

enum class FillMethod : uint8_t { kNone, kHorizontal, kVertical, kRadial360 };

// Text with its style, laid out and rasterised by the renderer's text cache.
struct TextStyle {
  float size = 24.f;
  bool bold = false;
  int align = 0;         // -1 left, 0 centre, 1 right
  float wrap_width = 0;  // 0: a single line per paragraph
  float line_spacing = 1.f;
  Rgba outline{0, 0, 0, 0};
  float outline_width = 0;  // in canvas units at scale 1
  Rgba shadow{0, 0, 0, 0};
  float shadow_dx = 0, shadow_dy = 0;
  bool operator==(const TextStyle&) const = default;
};

struct DrawItem {
  enum class Kind : uint8_t { kSprite, kText, kSolid };
  Kind kind = Kind::kSprite;
  // Centre, size, rotation (degrees, counter-clockwise) in canvas units.
  float cx = 0, cy = 0, w = 0, h = 0, rotation = 0;
  // Scale applied to the content (text size multiplier; sliced borders keep their pixel size
  // times this factor).
  float content_scale = 1.f;
  Rgba color;
  const std::string* sprite = nullptr;  // kSprite: the sprite name (owned by the scene)
  FillMethod fill = FillMethod::kNone;
  float fill_amount = 1.f;
  bool fill_reverse = false;  // radial: clockwise; linear: from the far end
  bool sliced = false;
  const std::string* text = nullptr;  // kText: UTF-8 with [b]…[/b] markup
  TextStyle style;
  ClipRect clip;
};

using DrawList = std::vector<DrawItem>;

// Whether two items draw the same pixels, their sprite name or text aside (compared apart, by
// content: the scene changes its strings in place).
bool LooksAlike(const DrawItem& a, const DrawItem& b);
// The item's sprite name or text, if it has one.
const std::string* ContentOf(const DrawItem& item);

// What a presented frame showed, kept to tell whether a new list would look any different
// (a node moved, scaled or faded, a text, sprite, fill, visibility or order changed).
class DrawListSnapshot {
 public:
  bool Matches(const DrawList& list) const;
  void Take(const DrawList& list);
  // Nothing shown yet: the next list never matches.
  void Clear();

 private:
  bool taken_ = false;
  DrawList items_;                    // with their name and text pointers cleared
  std::vector<std::string> strings_;  // each item's sprite name or text
};

}  // namespace render
