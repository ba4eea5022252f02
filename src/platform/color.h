#pragma once
// Colours of UI elements and, later, of the primitive models: plain linear RGBA in [0, 1].
// Set by the scene builders, read by whatever draws.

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
  bool operator==(const Color&) const = default;
};

}  // namespace Stompvale
