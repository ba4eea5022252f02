// Colours as the data files write them, and their shades.

#include "platform/color.h"

#include <gtest/gtest.h>

namespace Stompvale {
namespace {

TEST(Color, HexTextReadsOnlySixHexDigitsAfterZeroX) {
  EXPECT_EQ(Color::FromHexText("0x7a8F3c"), Color::Hex(0x7a8f3c));
  EXPECT_EQ(Color::FromHexText("0XFFFFFF"), Color::White());
  // Each text breaks one rule: empty, no prefix, five digits, seven digits, a letter that isn't
  // hex, and a # in place of 0x.
  for (const char* bad : {"", "7a8f3c", "0x7a8f3", "0x7a8f3c0", "0x7g8f3c", "#7a8f3c"})
    EXPECT_FALSE(Color::FromHexText(bad)) << bad;
}

TEST(Color, AShadeScalesTheLightKeepsTheAlphaAndStaysInRange) {
  const Color c{0.5f, 0.2f, 0.8f, 0.4f};
  EXPECT_EQ(c.Shaded(0.5f), (Color{0.25f, 0.1f, 0.4f, 0.4f}));
  // Doubling takes 0.8 to 1.6, which is cut to 1, while 0.2 becomes 0.4.
  EXPECT_EQ(c.Shaded(2), (Color{1, 0.4f, 1, 0.4f}));
  EXPECT_EQ(c.Shaded(-1), (Color{0, 0, 0, 0.4f}));
}

}  // namespace
}  // namespace Stompvale
