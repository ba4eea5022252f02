// The UI font's distance-field atlas, packed shelf by shelf as new characters show up, and the
// text layout over it.

#include "platform/desktop/ui_font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "platform/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace Stompvale {

// Keeps the stb types out of the header. `info` points into `data`, so the bytes must live
// unchanged for as long as glyphs are baked or kerning is looked up.
struct UiFont::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 0;  // font units to bake pixels
  // References to the map's elements survive a rehash, so callers may hold one glyph while asking
  // for the next, as RunWidth does.
  std::unordered_map<char32_t, UiGlyph> glyphs;
};

// A zero byte means far outside any outline, so unused atlas space draws as nothing.
UiFont::UiFont() : impl_(std::make_unique<Impl>()), atlas_(kAtlasSize * kAtlasSize, 0) {}
UiFont::~UiFont() = default;

bool UiFont::Load(const std::vector<std::filesystem::path>& candidates, std::string& error) {
  std::string tried;
  for (const std::filesystem::path& candidate : candidates) {
    std::ifstream in(candidate, std::ios::binary);
    // A file that can't be opened gives an empty buffer, so it is passed over just like one that
    // isn't a font.
    std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), {}};
    const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset >= 0 && stbtt_InitFont(&impl_->info, data.data(), offset)) {
      impl_->data = std::move(data);  // the font info points into the buffer: moving keeps it
      impl_->scale = stbtt_ScaleForPixelHeight(&impl_->info, kBakePixels);
      int ascent = 0, descent = 0, gap = 0;
      stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
      ascent_ = float(ascent) * impl_->scale;
      // `descent` is negative below the baseline, hence the subtraction. With ascent 1900, descent
      // -500 and no gap, the scale is 40 / 2400 and a line is exactly 40 bake pixels high.
      lineHeight_ = float(ascent - descent + gap) * impl_->scale;
      path_ = candidate;
      return true;
    }
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  error = candidates.empty() ? "No UI font was given"
                             : "No usable UI font among " + tried +
                                   " (the fonts-dejavu-core package installs them)";
  return false;
}

// The first request measures and bakes the character, later ones just look it up. A character that
// isn't in the font gets index 0, the font's own missing-glyph picture. One that found no room is
// remembered too, so baking isn't tried again.
const UiGlyph& UiFont::Glyph(char32_t codepoint) {
  auto [it, added] = impl_->glyphs.try_emplace(codepoint);
  UiGlyph& glyph = it->second;
  if (added) {
    glyph.index = stbtt_FindGlyphIndex(&impl_->info, int(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph.index, &advance, &bearing);
    glyph.advance = float(advance) * impl_->scale;
    Bake(glyph);
  }
  return glyph;
}

float UiFont::Kerning(const UiGlyph& a, const UiGlyph& b) const {
  return float(stbtt_GetGlyphKernAdvance(&impl_->info, a.index, b.index)) * impl_->scale;
}

// Glyphs go left to right on a shelf as tall as its tallest glyph, and a new shelf opens below
// when the row is full. Nothing is moved or evicted, so coordinates handed out earlier stay right.
void UiFont::Bake(UiGlyph& glyph) {
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The field falls by 128 / 5 = 25.6 per pixel away from the outline, so it reaches 0 just where
  // the padding ends.
  unsigned char* field = stbtt_GetGlyphSDF(&impl_->info, impl_->scale, glyph.index, kPadding,
                                           kOnEdge, kFieldPerPixel, &w, &h, &xoff, &yoff);
  if (!field) return;  // a blank: nothing to draw
  constexpr int kGap = 1;
  // At shelfX_ = 1000 a glyph 30 wide would end at 1030, past 1024, so it opens a new shelf. The
  // gap keeps linear filtering from picking up a neighbour's texels.
  if (shelfX_ + w > kAtlasSize) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + kGap;
    shelfHeight_ = 0;
  }
  // The glyph keeps its advance but not `inAtlas`, so text leaves a space for it. Later glyphs are
  // still tried, and a lower one may yet fit.
  if (w > kAtlasSize || shelfY_ + h > kAtlasSize) {
    if (!warnedFull_) Log::Warn("The UI glyph atlas is full: new characters stay blank");
    warnedFull_ = true;
    stbtt_FreeSDF(field, nullptr);
    return;
  }
  for (int row = 0; row < h; ++row) {
    std::copy_n(field + row * w, w, atlas_.begin() + (shelfY_ + row) * kAtlasSize + shelfX_);
  }
  stbtt_FreeSDF(field, nullptr);
  constexpr float kTexel = 1.0f / kAtlasSize;
  glyph.inAtlas = true;
  glyph.u0 = float(shelfX_) * kTexel;
  glyph.v0 = float(shelfY_) * kTexel;
  glyph.u1 = float(shelfX_ + w) * kTexel;
  glyph.v1 = float(shelfY_ + h) * kTexel;
  // The offsets include the padding, so the quad is larger than the visible letter and has room
  // for the soft edge of a shadow.
  glyph.x0 = float(xoff);
  glyph.y0 = float(yoff);
  glyph.x1 = float(xoff + w);
  glyph.y1 = float(yoff + h);
  shelfX_ += w + kGap;
  shelfHeight_ = std::max(shelfHeight_, h);
  dirty_ = true;
}

bool UiFont::TakeDirty() {
  return std::exchange(dirty_, false);
}

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  constexpr char32_t kReplacement = 0xfffd;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A stray continuation byte (0x80 to 0xbf) or a lead of 0xf8 and above matches no pattern and
    // gets length 0, which marks it invalid.
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xe  ? 3
                       : (lead >> 3) == 0x1e ? 4
                                             : 0;
    // The shift leaves the lead's payload bits: 0x0f for three bytes. 0xe2 0x82 0xac gives 2, then
    // 0x82, then 0x20ac.
    char32_t cp = length == 1 ? lead : lead & (0x7f >> length);
    // The length is checked before the loop, so a sequence cut off by the end of the text is never
    // read past it.
    bool valid = length > 0 && i + std::size_t(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
      valid = (next & 0xc0) == 0x80;
      cp = (cp << 6) | (next & 0x3f);
    }
    // Overlong forms and surrogates are as broken as a cut sequence.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // 0xc0 0x80, for one, decodes to 0, below the minimum of 0x80 for two bytes, and is rejected.
    valid = valid && cp >= kMinimum[length] && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff);
    out.push_back(valid ? cp : kReplacement);
    // After a bad sequence only its first byte is skipped, so 0xe2 followed by 'A' gives the
    // replacement character and then 'A'.
    i += valid ? std::size_t(length) : 1;
  }
}

namespace {

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t';
}

// Pen advance over [begin, end) in bake pixels.
float RunWidth(UiFont& font, const std::vector<char32_t>& cps, std::size_t begin, std::size_t end) {
  float width = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const UiGlyph& glyph = font.Glyph(cps[i]);
    width += glyph.advance;
    // Kerning counts only between two characters inside the range, so the last one adds nothing
    // beyond its advance.
    if (i + 1 < end) width += font.Kerning(glyph, font.Glyph(cps[i + 1]));
  }
  return width;
}

// Greedy word wrap; a word longer than the line gets a line to itself, and an empty paragraph
// still takes a line.
void Wrap(UiFont& font, const std::vector<char32_t>& cps, float limit,
          std::vector<UiTextLayout::Line>& lines) {
  lines.clear();
  std::size_t start = 0;
  while (true) {
    const auto newline = std::find(cps.begin() + std::ptrdiff_t(start), cps.end(), U'\n');
    const std::size_t paragraphEnd = std::size_t(newline - cps.begin());
    // Stays as it is for a paragraph without words, which then gives a line of zero width.
    UiTextLayout::Line line{start, start, 0};
    bool empty = true;
    for (std::size_t at = start; at < paragraphEnd;) {
      std::size_t wordBegin = at;
      while (wordBegin < paragraphEnd && IsSpace(cps[wordBegin]))
        ++wordBegin;
      if (wordBegin == paragraphEnd) break;
      std::size_t wordEnd = wordBegin;
      while (wordEnd < paragraphEnd && !IsSpace(cps[wordEnd]))
        ++wordEnd;
      const float word = RunWidth(font, cps, wordBegin, wordEnd);
      const float gap = RunWidth(font, cps, at, wordBegin);
      if (empty) {
        // The line starts at the word rather than at the spaces before it, so indentation and the
        // spaces at a wrap are dropped; trailing spaces never get in either.
        line = {wordBegin, wordEnd, word};
        empty = false;
      } else if (line.width + gap + word <= limit) {
        line.end = wordEnd;
        line.width += gap + word;
      } else {
        lines.push_back(line);
        line = {wordBegin, wordEnd, word};
      }
      at = wordEnd;
    }
    lines.push_back(line);
    // Pushing before this test means there is at least one line even for empty text, and a final
    // newline adds an empty line after it.
    if (paragraphEnd >= cps.size()) break;
    start = paragraphEnd + 1;
  }
}

}  // namespace

void LayoutText(UiFont& font, std::string_view text, float fontPixels, float boxWidth,
                float boxHeight, UiTextLayout& out) {
  DecodeUtf8(text, out.codepoints);
  std::erase(out.codepoints, U'\r');
  // Below this a shrunk text is no longer worth reading; it overflows instead.
  const float floor = std::min(fontPixels, std::max(6.0f, fontPixels * 0.3f));
  float pixels = fontPixels;
  while (true) {
    out.scale = pixels / UiFont::kBakePixels;
    // Widths are measured in bake pixels, so the box is converted to them. Each size needs a fresh
    // wrap, because smaller text can fit more words on a line.
    Wrap(font, out.codepoints, boxWidth / out.scale, out.lines);
    out.maxWidth = 0;
    for (const UiTextLayout::Line& line : out.lines) {
      out.maxWidth = std::max(out.maxWidth, line.width * out.scale);
    }
    out.lineHeight = font.LineHeight() * out.scale;
    out.ascent = font.Ascent() * out.scale;
    // The first line counts as the font size and further ones as a full line height: three lines
    // at 20 pixels with a line height of 23 take 20 + 46 = 66.
    out.height = pixels + float(out.lines.size() - 1) * out.lineHeight;
    const bool fits = out.height <= boxHeight + 0.5f && out.maxWidth <= boxWidth + 0.5f;
    // At the floor the layout is accepted even if it overflows. The step below never goes under
    // the floor, so the loop is sure to end here.
    if (fits || pixels <= floor) return;
    pixels = std::max(floor, pixels * 0.9f);
  }
}

}  // namespace Stompvale
