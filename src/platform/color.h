#pragma once
// Colours of UI elements and of the primitive models: plain linear RGBA in [0, 1]. Set by the
// scene builders, read by whatever draws.

#include <algorithm>
#include <optional>
#include <string_view>

namespace Stompvale {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB, the way designers write them.
  static constexpr Color Hex(unsigned rgb, float alpha = 1) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
            float(rgb & 0xff) / 255.0f, alpha};
  }
  // "0xRRGGBB" as the data files write it; nothing for any other text.
  static constexpr std::optional<Color> FromHexText(std::string_view text) {
    if (text.size() != 8 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return {};
    unsigned rgb = 0;
    for (const char ch : text.substr(2)) {
      const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
      if (digit < 0) return {};
      rgb = rgb * 16 + unsigned(digit);
    }
    return Hex(rgb);
  }
  // Red, green and blue scaled by `by` and kept in range: darker below 1, lighter above.
  constexpr Color Shaded(float by) const {
    return {std::clamp(r * by, 0.0f, 1.0f), std::clamp(g * by, 0.0f, 1.0f),
            std::clamp(b * by, 0.0f, 1.0f), a};
  }
  bool operator==(const Color&) const = default;
};

}  // namespace Stompvale
