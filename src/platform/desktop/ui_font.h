#pragma once
// The UI's typeface: a TrueType font read at run time, its glyphs baked on first use as signed
// distance fields into one atlas (sharp at any size, shadows for free), and the text layout
// with word wrap and shrink to fit. Used by the UI renderer only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Stompvale {

struct UiGlyph {
  int index = 0;         // in the font
  float advance = 0;     // bake pixels
  bool inAtlas = false;  // false for blanks and for glyphs that found no room
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float x0 = 0, y0 = 0, x1 = 0,
        y1 = 0;  // the quad from the pen on the baseline, bake pixels, y down
};

class UiFont {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakePixels = 40;  // ascent to descent of the baked glyphs
  static constexpr int kPadding = 5;        // distance field beyond the outline, bake pixels
  static constexpr int kOnEdge = 128;       // field value on the outline
  static constexpr float kFieldPerPixel = float(kOnEdge) / kPadding;

  UiFont();
  ~UiFont();
  UiFont(const UiFont&) = delete;
  UiFont& operator=(const UiFont&) = delete;

  // The first of `candidates` that reads as a font; false with `error` naming them all.
  bool Load(const std::vector<std::filesystem::path>& candidates, std::string& error);
  const std::filesystem::path& Path() const { return path_; }

  const UiGlyph& Glyph(char32_t codepoint);
  float Kerning(const UiGlyph& a, const UiGlyph& b) const;
  float Ascent() const { return ascent_; }
  float LineHeight() const { return lineHeight_; }

  // One byte per texel, kAtlasSize square; TakeDirty says whether it changed since it was last
  // asked, i.e. since the last upload.
  const std::vector<unsigned char>& Atlas() const { return atlas_; }
  bool TakeDirty();

 private:
  struct Impl;
  void Bake(UiGlyph& glyph);

  std::unique_ptr<Impl> impl_;
  std::filesystem::path path_;
  std::vector<unsigned char> atlas_;
  bool dirty_ = true;
  float ascent_ = 0, lineHeight_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool warnedFull_ = false;
};

// A text broken into lines that fit a box, at the size that lets them fit.
struct UiTextLayout {
  struct Line {
    std::size_t begin = 0, end = 0;  // into `codepoints`
    float width = 0;                 // bake pixels
  };
  std::vector<char32_t> codepoints;
  std::vector<Line> lines;
  float scale = 1;                                             // screen pixels per bake pixel
  float lineHeight = 0, ascent = 0, height = 0, maxWidth = 0;  // screen pixels
};

// Invalid bytes read as U+FFFD, so a broken string still shows where it went wrong.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

// Wraps words to `boxWidth` and shrinks the size (down to a readable floor) until the lines fit
// `boxHeight` and no single word runs past the width. Sizes in screen pixels.
void LayoutText(UiFont& font, std::string_view text, float fontPixels, float boxWidth,
                float boxHeight, UiTextLayout& out);

}  // namespace Stompvale
