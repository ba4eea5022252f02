#pragma once
// Well-formed UTF-8, one sequence at a time: the save reader checks its strings with it and the
// log escapes whatever fails it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Stompvale {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not well formed (cut short,
// overlong, a surrogate or past U+10FFFF).
inline std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<uint8_t>(text[i]);
  if (lead < 0x80) return 1;
  std::size_t extra = 0;
  uint32_t point = 0;
  uint32_t lowest = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, point = lead & 0x1Fu, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, point = lead & 0x0Fu, lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, point = lead & 0x07u, lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - i <= extra) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    point = (point << 6) | (next & 0x3Fu);
  }
  if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return extra + 1;
}

// Whether the whole text is well-formed UTF-8.
inline bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace Stompvale
