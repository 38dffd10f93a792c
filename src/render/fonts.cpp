/*
 * Turns marked-up UTF-8 text into images: it finds and opens fonts, chooses a face for each
 * codepoint, breaks the text into lines and blends the rendered runs into a picture. RasteriseText
 * and MeasureText share Layout, which calls SplitRuns for the faces and measures every run with
 * the font that later draws it. Opened fonts are kept in a shared map under FontLock, or in a map
 * of the thread's own once it has called UseOwnFonts. Available does the one-time setup, and Font
 * calls it before opening a file.
 */
#include "render/fonts.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <tuple>

#include "render/row_pool.hpp"

namespace render {

namespace {

// Faces by preference: the first file found of each list serves.
const std::vector<std::string>& Candidates(FontFace face) {
  static const std::vector<std::string> regular = {
      "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
      "/usr/share/fonts/noto/NotoSans-Regular.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
  };
  static const std::vector<std::string> bold = {
      "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
      "/usr/share/fonts/noto/NotoSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
  };
  static const std::vector<std::string> symbol = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
  };
  static const std::vector<std::string> symbol_bold = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  switch (face) {
    case FontFace::kRegular:
      return regular;
    case FontFace::kBold:
      return bold;
    case FontFace::kSymbol:
      return symbol;
    case FontFace::kSymbolBold:
      return symbol_bold;
  }
  return regular;
}

std::string FindFile(FontFace face) {
  namespace fs = std::filesystem;
  static const std::array<const char*, 4> names = {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf",
                                                   "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
  // The folder from the environment is tried first, with one fixed file name per face, so the
  // order of `names` has to follow the enum's values. If the file is not there, the search goes on
  // through the system paths.
  if (const char* dir = std::getenv("SAMLOC_FONT_DIR")) {
    fs::path p = fs::path(dir) / names[static_cast<int>(face)];
    if (fs::exists(p)) return p.string();
  }
  for (const auto& c : Candidates(face)) {
    if (fs::exists(c)) return c;
  }
  return "";
}

// Decodes one UTF-8 codepoint at s[i], advancing i; invalid bytes give U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // The top bits of the first byte give the number of bytes that follow: 0xE1 >> 4 is 14, so two
  // more. A stray continuation byte, or one from 0xF8 up, matches no pattern and gives -1.
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // A bad or cut-off sequence uses up just one byte, so the caller's loop moves on and decoding
  // can resume at the next byte.
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the first byte. For the bytes C3 A9, 0xC3 & 0x1F is 3, and
  // (3 << 6) | 0x29 gives 0xE9.
  uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace

// Art is painted on worker threads too, and neither SDL_ttf's fonts nor these caches may be used
// from two threads at once: every entry point holds this. Opening and closing a font always does
// (FreeType's faces share one library).
std::recursive_mutex& FontLock() {
  // Recursive because the entry points nest: RasteriseText holds it while calling Font, which
  // locks it again and calls Available, which may do so once more.
  static std::recursive_mutex lock;
  return lock;
}

namespace {
using FontMap = std::map<std::tuple<int, int, int>, TTF_Font*>;  // face, pixel size, outline
// A thread that rasterises text beside the others has fonts of its own (see RasteriseTexts),
// used by it alone, so it needs no lock but to open them.
thread_local FontMap* t_own_fonts = nullptr;

// The lock, unless this thread draws with fonts of its own.
std::unique_lock<std::recursive_mutex> LockSharedFonts() {
  // Deferred, so that a thread with its own fonts gets an unlocked guard, which Font can still
  // lock when it must open a file.
  std::unique_lock<std::recursive_mutex> hold(FontLock(), std::defer_lock);
  if (!t_own_fonts) hold.lock();
  return hold;
}
}  // namespace

struct Fonts::Impl {
  bool initialised = false;
  bool ttf_ok = false;
  std::atomic<bool> usable{false};  // set once, read without the lock
  std::array<std::string, 4> files;
  // Keeps null for a font that failed to open, so users of the map must check the pointer.
  FontMap cache;
  // Held by pointer so that a map stays where it is when the vector grows: t_own_fonts points
  // straight at it.
  std::vector<std::unique_ptr<FontMap>> own;  // the threads' own fonts, closed with the rest
  std::map<std::pair<uint32_t, bool>, FontFace> face_for;
};

Fonts& Fonts::Get() {
  static Fonts fonts;
  return fonts;
}

// Opens nothing yet; the library is started and the files are looked up on the first call to
// Available.
Fonts::Fonts() : impl_(std::make_unique<Impl>()) {}

// The fonts have to be closed before TTF_Quit shuts down the library they belong to.
Fonts::~Fonts() {
  for (auto& [key, font] : impl_->cache) {
    if (font) TTF_CloseFont(font);
  }
  for (auto& fonts : impl_->own) {
    for (auto& [key, font] : *fonts) {
      if (font) TTF_CloseFont(font);
    }
  }
  if (impl_->ttf_ok) TTF_Quit();
}

// Gives the calling thread a font map for the rest of its life; further calls return at once. The
// map belongs to Fonts, so its fonts stay open after the thread ends, and the lock guards the
// growing list of maps.
void Fonts::UseOwnFonts() {
  if (t_own_fonts) return;
  const std::lock_guard<std::recursive_mutex> hold(FontLock());
  t_own_fonts = impl_->own.emplace_back(std::make_unique<FontMap>()).get();
}

bool Fonts::Available() {
  // The acquire pairs with the release store below: a thread that reads true here also sees the
  // finished `files`, without taking the lock.
  if (impl_->usable.load(std::memory_order_acquire)) return true;
  const std::lock_guard<std::recursive_mutex> hold(FontLock());
  if (!impl_->initialised) {
    // Setup runs once even if it fails, so fonts installed later are not noticed until the next
    // run.
    impl_->initialised = true;
    impl_->ttf_ok = TTF_Init() == 0;
    for (int f = 0; f < 4; ++f) impl_->files[f] = FindFile(static_cast<FontFace>(f));
    // A missing symbol face falls back to the text face and the other way round.
    if (impl_->files[2].empty()) impl_->files[2] = impl_->files[0];
    if (impl_->files[3].empty()) impl_->files[3] = impl_->files[1];
    if (impl_->files[0].empty()) impl_->files[0] = impl_->files[2];
    if (impl_->files[1].empty()) impl_->files[1] = impl_->files[0];
    // Slot 0 is empty here only when neither a regular nor a symbol face was found, as each stands
    // in for the other.
    impl_->usable.store(impl_->ttf_ok && !impl_->files[0].empty(), std::memory_order_release);
  }
  return impl_->usable.load(std::memory_order_relaxed);
}

std::string Fonts::Describe() {
  const std::lock_guard<std::recursive_mutex> hold(FontLock());
  // Called for its side effect: the first call fills `files`.
  Available();
  std::ostringstream out;
  out << "text " << impl_->files[0] << ", bold " << impl_->files[1] << ", symbols "
      << impl_->files[2];
  return out.str();
}

// Builds a string that changes with whatever shapes the glyphs: the library versions and the path,
// size and modification time of each font file. Replacing a font under the same path therefore
// gives another identity.
std::string Fonts::Identity() {
  const std::lock_guard<std::recursive_mutex> hold(FontLock());
  std::string id = TTF_Linked_Version() ? std::to_string(TTF_Linked_Version()->major) + "." +
                                              std::to_string(TTF_Linked_Version()->minor) + "." +
                                              std::to_string(TTF_Linked_Version()->patch)
                                        : "";
  int major = 0, minor = 0, patch = 0;
  TTF_GetFreeTypeVersion(&major, &minor, &patch);
  id += " freetype " + std::to_string(major) + "." + std::to_string(minor) + "." +
        std::to_string(patch);
  if (!Available()) return id + " none";
  for (const std::string& file : impl_->files) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    const auto time = std::filesystem::last_write_time(file, ec);
    id += " " + file + ":" + std::to_string(ec ? 0 : size) + ":" +
          std::to_string(ec ? 0 : time.time_since_epoch().count());
  }
  return id;
}

// The returned font stays owned by the map and must not be closed by the caller; null means that
// it could not be opened. The values are clamped before the key is built, so sizes 600 and 512
// share one font.
TTF_Font* Fonts::Font(FontFace face, int pixel_size, int outline) {
  pixel_size = std::max(1, std::min(pixel_size, 512));
  outline = std::max(0, outline);
  const auto key = std::make_tuple(static_cast<int>(face), pixel_size, outline);
  FontMap& fonts = t_own_fonts ? *t_own_fonts : impl_->cache;
  std::unique_lock<std::recursive_mutex> hold = LockSharedFonts();
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  // A thread with its own fonts arrives here unlocked and takes the lock just for the opening; the
  // others already hold it.
  if (!hold.owns_lock()) hold.lock();
  if (!Available()) return nullptr;
  TTF_Font* font = TTF_OpenFont(impl_->files[static_cast<int>(face)].c_str(), pixel_size);
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Set once for good: changing a font's outline empties its cache of rendered glyphs.
    if (outline > 0) TTF_SetFontOutline(font, outline);
  }
  // A failed opening is stored too, so the file is not tried again on every call.
  fonts[key] = font;
  return font;
}

// Chooses the text face unless it lacks the glyph, in which case the symbol face of the same
// weight is taken. Answers are remembered per codepoint and weight for all threads, since every
// font map opens the same files.
FontFace Fonts::FaceFor(uint32_t cp, bool bold) {
  const FontFace text = bold ? FontFace::kBold : FontFace::kRegular;
  if (cp < 0x250) return text;  // Latin, including the Vietnamese letters
  const std::lock_guard<std::recursive_mutex> hold(FontLock());
  auto key = std::make_pair(cp, bold);
  auto it = impl_->face_for.find(key);
  if (it != impl_->face_for.end()) return it->second;
  FontFace chosen = text;
  // The size is arbitrary, as which glyphs a face has does not depend on it. If the font cannot be
  // opened, the text face stays chosen.
  TTF_Font* f = Font(text, 16);
  if (f && !TTF_GlyphIsProvided32(f, cp)) {
    chosen = bold ? FontFace::kSymbolBold : FontFace::kSymbol;
  }
  impl_->face_for[key] = chosen;
  return chosen;
}

std::string StripMarkup(const std::string& markup) {
  std::string out;
  out.reserve(markup.size());
  for (size_t i = 0; i < markup.size();) {
    // Near the end, compare looks at the shorter remainder, so an unfinished tag such as "[b" does
    // not match and stays as text.
    if (markup.compare(i, 3, "[b]") == 0) {
      i += 3;
    } else if (markup.compare(i, 4, "[/b]") == 0) {
      i += 4;
    } else {
      out += markup[i++];
    }
  }
  return out;
}

// Cuts the text wherever the face changes, so "Win [b]5[/b]x" becomes "Win ", "5" and "x".
// Neighbours with the same face are merged, so a tag or symbol that leaves the face unchanged
// starts no new run.
std::vector<TextRun> SplitRuns(const std::string& markup, bool bold_default) {
  const std::unique_lock<std::recursive_mutex> hold = LockSharedFonts();
  std::vector<TextRun> runs;
  bool bold = bold_default;
  Fonts& fonts = Fonts::Get();
  for (size_t i = 0; i < markup.size();) {
    if (markup.compare(i, 3, "[b]") == 0) {
      bold = true;
      i += 3;
      continue;
    }
    if (markup.compare(i, 4, "[/b]") == 0) {
      // Goes back to the default, not to plain: in text that is bold throughout, the tags change
      // nothing. Tags do not nest, so one closing tag ends any number of opening ones.
      bold = bold_default;
      i += 4;
      continue;
    }
    const size_t start = i;
    const uint32_t cp = NextCodepoint(markup, i);
    const FontFace face = fonts.FaceFor(cp, bold);
    if (runs.empty() || runs.back().face != face) runs.push_back({"", face});
    // Copies the source bytes that NextCodepoint has just passed over, so multi-byte characters
    // stay whole.
    runs.back().text.append(markup, start, i - start);
  }
  return runs;
}

namespace {

struct Line {
  std::vector<TextRun> runs;
  int width = 0;  // pixels
};

// A run that cannot be measured counts as 0 wide, whether its font is missing, its text is empty
// or the library reports an error.
int RunWidth(const TextRun& run, int px) {
  TTF_Font* f = Fonts::Get().Font(run.face, px);
  int w = 0, h = 0;
  if (!f || run.text.empty() || TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Adds up runs measured separately, just as RasteriseText steps from run to run, so the measured
// and the drawn widths agree.
int LineWidth(const std::vector<TextRun>& runs, int px) {
  int w = 0;
  for (const auto& r : runs) w += RunWidth(r, px);
  return w;
}

// Lines of the text at pixel size `px`, wrapped at `wrap_px` (0: no wrapping).
std::vector<Line> Layout(const std::string& markup, bool bold, int px, int wrap_px) {
  std::vector<Line> lines;
  // Paragraphs by newline; markup state carries across them.
  std::vector<std::string> paragraphs;
  {
    std::string cur;
    bool in_bold = false;
    for (size_t i = 0; i < markup.size(); ++i) {
      if (markup.compare(i, 3, "[b]") == 0) in_bold = true;
      if (markup.compare(i, 4, "[/b]") == 0) in_bold = false;
      if (markup[i] == '\n') {
        // SplitRuns starts every paragraph from the default weight, so an open bold span is closed
        // here and reopened in the next: "[b]a\nb[/b]" becomes "[b]a[/b]" and "[b]b[/b]".
        paragraphs.push_back(cur + (in_bold ? "[/b]" : ""));
        cur = in_bold ? "[b]" : "";
      } else {
        cur += markup[i];
      }
    }
    // Added even when empty, so empty text still has one line and a final newline adds a blank
    // one.
    paragraphs.push_back(cur);
  }
  for (const auto& para : paragraphs) {
    std::vector<TextRun> runs = SplitRuns(para, bold);
    if (wrap_px <= 0) {
      lines.push_back({runs, LineWidth(runs, px)});
      continue;
    }
    // Greedy word wrap: split runs into words (keeping trailing spaces with the word).
    struct Word {
      std::vector<TextRun> runs;
      int width;
    };
    std::vector<Word> words;
    Word cur;
    for (const auto& run : runs) {
      // A short bold span in plain text (a payout "(1 : 5)") reads as one unit: it is moved to
      // the next line whole rather than split, as long as it fits a line.
      const bool marked =
          !bold && (run.face == FontFace::kBold || run.face == FontFace::kSymbolBold);
      // A marked span wider than the line falls back to breaking at its spaces.
      const bool unbroken = marked && RunWidth(run, px) <= wrap_px;
      std::string piece;
      for (size_t i = 0; i < run.text.size(); ++i) {
        piece += run.text[i];
        // Breaks after the last of several spaces, so "a  b" gives the words "a  " and "b".
        const bool boundary =
            !unbroken && run.text[i] == ' ' && (i + 1 == run.text.size() || run.text[i + 1] != ' ');
        if (boundary) {
          cur.runs.push_back({piece, run.face});
          piece.clear();
          cur.width = LineWidth(cur.runs, px);
          words.push_back(cur);
          cur = Word{};
        }
      }
      // A run ending in mid-word leaves its piece in `cur` for the next run to continue. In
      // "a[b]b[/b] c" the a, the b and the space after them form one word, which is not torn at
      // the change of weight.
      if (!piece.empty()) cur.runs.push_back({piece, run.face});
    }
    if (!cur.runs.empty()) {
      cur.width = LineWidth(cur.runs, px);
      words.push_back(cur);
    }
    Line line;
    for (const auto& w : words) {
      // With a wrap of 100, a line of 60 and a word of 50, the word starts a new line. A word too
      // wide for any line is placed alone and runs over, because an empty line is never closed
      // here. The word's width includes its trailing spaces.
      if (!line.runs.empty() && line.width + w.width > wrap_px) {
        // Trailing spaces do not count at a line end.
        if (!line.runs.empty()) {
          auto& last = line.runs.back().text;
          while (!last.empty() && last.back() == ' ') last.pop_back();
        }
        // Measured again after trimming, so that centred and right-aligned lines are placed by
        // what is visible.
        line.width = LineWidth(line.runs, px);
        lines.push_back(line);
        line = Line{};
      }
      for (const auto& r : w.runs) {
        if (!line.runs.empty() && line.runs.back().face == r.face) {
          line.runs.back().text += r.text;
        } else {
          line.runs.push_back(r);
        }
      }
      // Measured afresh rather than summed, as joined text can differ in width from its parts
      // through kerning.
      line.width = LineWidth(line.runs, px);
    }
    // The last line is not trimmed, and a blank paragraph ends up here as a line without runs.
    lines.push_back(line);
  }
  return lines;
}

// The regular face sets the distance for all lines, so bold words and symbols do not make the
// spacing uneven. A skip of 33 at spacing 1.2 gives 39.6, rounded to 40.
int LineSkip(int px, float spacing) {
  TTF_Font* f = Fonts::Get().Font(FontFace::kRegular, px);
  const int skip = f ? TTF_FontLineSkip(f) : px;
  return static_cast<int>(std::lround(skip * spacing));
}

// Uses the surface only as a stencil: its alpha is the coverage and `color` supplies the colour.
// Pixels outside the image are dropped. The caller still owns `s`; only the converted copy is
// freed here.
void BlitSurface(Image& img, SDL_Surface* s, int dx, int dy, Rgba color) {
  if (!s) return;
  // This format fixes the byte order as R, G, B, A on any machine, so that alpha is found at
  // offset 3.
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) return;
  Painter painter(img);
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch;
    for (int x = 0; x < conv->w; ++x) {
      const uint8_t a = row[x * 4 + 3];
      if (a == 0) continue;
      const int tx = dx + x, ty = dy + y;
      if (tx < 0 || ty < 0 || tx >= img.w || ty >= img.h) continue;
      painter.Blend(tx, ty, color, a / 255.f);
    }
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
}

// The caller must free the surface. White is a neutral choice, since BlitSurface reads nothing but
// the alpha.
SDL_Surface* RenderRun(const TextRun& run, int px, int outline) {
  TTF_Font* f = Fonts::Get().Font(run.face, px, outline);
  if (!f || run.text.empty()) return nullptr;
  return TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
}

}  // namespace

// Measures at scale 1 and leaves out outline and shadow, so RasteriseText can return a larger
// image for the same style.
TextSize MeasureText(const std::string& markup, const TextStyle& style) {
  const std::unique_lock<std::recursive_mutex> hold = LockSharedFonts();
  const int px = std::max(1, static_cast<int>(std::lround(style.size)));
  if (!Fonts::Get().Available()) {
    // Without fonts text is not drawn; an estimate keeps layouts sane.
    const float w = static_cast<float>(StripMarkup(markup).size()) * style.size * 0.5f;
    // Counts bytes and ignores line breaks: ten ASCII letters at size 24 give 120 by 33.6.
    return {w, style.size * 1.4f};
  }
  const auto lines = Layout(markup, style.bold, px, static_cast<int>(style.wrap_width));
  int w = 0;
  for (const auto& l : lines) w = std::max(w, l.width);
  const int h = LineSkip(px, style.line_spacing) * static_cast<int>(lines.size());
  return {static_cast<float>(w), static_cast<float>(h)};
}

Image RasteriseText(const std::string& markup, const TextStyle& style, Rgba color,
                    float pixel_scale) {
  // With shared fonts the lock is held until the image is done, because rendering also changes a
  // font's glyph cache.
  const std::unique_lock<std::recursive_mutex> hold = LockSharedFonts();
  if (!Fonts::Get().Available() || markup.empty()) return {};
  // The scale goes into the font size, so glyphs are drawn at their final resolution: size 24 at
  // scale 1.5 opens a 36 pixel font.
  const int px = std::max(1, static_cast<int>(std::lround(style.size * pixel_scale)));
  const int wrap = static_cast<int>(style.wrap_width * pixel_scale);
  const auto lines = Layout(markup, style.bold, px, wrap);
  const int skip = LineSkip(px, style.line_spacing);
  // A visible outline is at least one pixel wide, even where a width of 0.4 would round to 0; a
  // fully transparent one adds nothing.
  const int outline =
      style.outline.a > 0
          ? std::max(1, static_cast<int>(std::lround(style.outline_width * pixel_scale)))
          : 0;
  const int sdx = static_cast<int>(std::lround(style.shadow_dx * pixel_scale));
  const int sdy = static_cast<int>(std::lround(-style.shadow_dy * pixel_scale));  // y up
  const bool shadow = style.shadow.a > 0 && (sdx != 0 || sdy != 0);
  int max_w = 0;
  for (const auto& l : lines) max_w = std::max(max_w, l.width);
  const int pad = outline;
  // The outline needs room on both sides, the shadow only on the side it falls: 100 wide with an
  // outline of 2 and a shadow offset of 3 gives 107.
  const int w = max_w + 2 * pad + (shadow ? std::abs(sdx) : 0);
  const int h = skip * static_cast<int>(lines.size()) + 2 * pad + (shadow ? std::abs(sdy) : 0);
  if (w <= 0 || h <= 0) return {};
  Image img(w, h);
  // The text moves over only for a shadow to the left or upwards. With a pad of 2 and an offset of
  // -3 it starts at 5, and the shadow at 2, still inside the image.
  const int ox = pad + (shadow && sdx < 0 ? -sdx : 0);
  const int oy = pad + (shadow && sdy < 0 ? -sdy : 0);
  auto draw_pass = [&](int offx, int offy, int outline_px, Rgba c) {
    for (size_t li = 0; li < lines.size(); ++li) {
      const auto& line = lines[li];
      int x = ox + offx;
      // Lines are aligned within the widest one, not the wrap width: a line of 60 under one of 100
      // is centred by moving it 20.
      if (style.align == 0) x += (max_w - line.width) / 2;
      if (style.align > 0) x += max_w - line.width;
      const int y = oy + offy + static_cast<int>(li) * skip;
      for (const auto& run : line.runs) {
        SDL_Surface* s = RenderRun(run, px, outline_px);
        if (s) {
          // An outlined surface is larger by the outline on every side, so it is shifted back to
          // lie evenly around the plain glyphs.
          BlitSurface(img, s, x - outline_px, y - outline_px, c);
          SDL_FreeSurface(s);
        }
        // Advances by the width without outline, which keeps the runs of all passes in the same
        // places.
        x += RunWidth(run, px);
      }
    }
  };
  // Each pass covers the one before, so the order is shadow, outline, text. The shadow is drawn
  // with the outline's width and so has the full shape.
  if (shadow) draw_pass(sdx, sdy, outline, style.shadow);
  if (outline > 0) draw_pass(0, 0, outline, style.outline);
  draw_pass(0, 0, 0, color);
  return img;
}

// Returns one image per job, in the order of the jobs; without fonts they are all empty. Each
// job's markup pointer must be set and stay valid until this returns.
std::vector<Image> RasteriseTexts(const std::vector<TextJob>& jobs) {
  std::vector<Image> out(jobs.size());
  if (!Fonts::Get().Available()) return out;
  RowPool::Get().Run(static_cast<int>(jobs.size()), [&](int begin, int end) {
    // The frame loop and the pool draw with fonts of their own, never waiting on art painted
    // behind them with the shared ones.
    Fonts::Get().UseOwnFonts();
    for (int i = begin; i < end; ++i) {
      const TextJob& job = jobs[static_cast<size_t>(i)];
      // Each job writes only its own slot of the vector, which was sized beforehand, so the
      // threads need no lock for the results.
      out[static_cast<size_t>(i)] =
          RasteriseText(*job.markup, job.style, job.color, job.pixel_scale);
    }
  });
  return out;
}

}  // namespace render
