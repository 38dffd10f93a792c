#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/draw_list.hpp"
#include "render/image.hpp"

typedef struct _TTF_Font TTF_Font;

// Fonts found on the system (Noto Sans for text — it sets Vietnamese tone marks well — and
// DejaVu Sans for the symbols Noto lacks, such as the card suits), and text layout with the
// labels' [b]…[/b] markup. Works without a window, so headless runs measure text exactly as
// the game does.
namespace render {

class Fonts {
 public:
  static Fonts& Get();

  // False when no usable font file was found (the game then says so once and draws no text).
  bool Available();
  // The font file paths in use, for the log.
  std::string Describe();
  // What the glyphs depend on (the library's version, each font file's path, size and time):
  // art with text painted under another identity may look different.
  std::string Identity();

  // `outline`: the glyphs' outline width in pixels (0: none), a font of its own.
  TTF_Font* Font(FontFace face, int pixel_size, int outline = 0);
  // The face that draws codepoint `cp` for the wanted weight (falls back to the symbol font).
  FontFace FaceFor(uint32_t cp, bool bold);
  // This thread draws text with fonts of its own from now on, beside the other threads (the
  // fonts live as long as these).
  void UseOwnFonts();

  ~Fonts();

 private:
  Fonts();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A run of text in one face.
struct TextRun {
  std::string text;
  FontFace face;
};

// Splits markup into runs by weight and by the face that has the glyphs.
std::vector<TextRun> SplitRuns(const std::string& markup, bool bold_default);
// Text with the markup removed.
std::string StripMarkup(const std::string& markup);

struct TextSize {
  float w = 0, h = 0;
};

// Size of the laid-out text (canvas units at scale 1): widest line, lines × line height.
TextSize MeasureText(const std::string& markup, const TextStyle& style);

// Rasterises the text at `pixel_scale` pixels per canvas unit, with outline and shadow, in its
// colour `color` (outline and shadow keep theirs).
Image RasteriseText(const std::string& markup, const TextStyle& style, Rgba color,
                    float pixel_scale);

struct TextJob {
  const std::string* markup;
  TextStyle style;
  Rgba color;
  float pixel_scale;
};
// RasteriseText for each job, in order, several at once on the row pool's threads (a screen's
// first frame lays out dozens of labels). From the frame loop's thread only.
std::vector<Image> RasteriseTexts(const std::vector<TextJob>& jobs);

}  // namespace render
