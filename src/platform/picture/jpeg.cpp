#include "platform/picture.h"

#include <fstream>
#include <system_error>

// Only the JPEG decoder is compiled in: no other format can reach it, whatever the bytes claim.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// stb_image 2.27's bit reader lets its bit count go negative on a corrupt stream, then shifts by
// more than 32: on our targets the shift wraps and the picture decodes to noise, nothing worse.
// Clang builds (the fuzzer's) leave that one check out for stb's functions only; memory errors
// are still caught.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("shift-exponent"))), apply_to = function)
#endif
#include <stb_image.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

namespace Stompvale {
namespace {

PictureResult Refused(std::string why) {
  return {nullptr, std::move(why)};
}

// Every JPEG starts with the start-of-image marker followed by another marker.
bool HasJpegMagic(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// The bytes from `at` on, as the decoder reads them: zero past the end.
struct Cursor {
  std::span<const uint8_t> bytes;
  std::size_t at;
  int Byte() { return at < bytes.size() ? bytes[at++] : (at++, 0); }
};

// A huffman table segment as the decoder reads it, table after table until its length is used
// up. The decoder writes each table's code counts into arrays of 256 entries without checking
// their sum, so a table of more codes than that is refused here.
bool HuffmanSegmentFits(Cursor cursor) {
  int left = (cursor.Byte() << 8 | cursor.Byte()) - 2;
  while (left > 0) {
    cursor.Byte();  // the table's class and slot
    int codes = 0;
    for (int i = 0; i < 16; ++i)
      codes += cursor.Byte();
    if (codes > 256) return false;
    cursor.at += std::size_t(codes);
    left -= 17 + codes;
  }
  return true;
}

// Walks the segments to the end marker, through the coded data between them (where a marker is
// 0xFF followed by anything but a stuffed zero, more 0xFF or a restart), the way the decoder
// meets them, and checks every huffman table segment, those between progressive scans included.
bool HuffmanTablesFit(std::span<const uint8_t> bytes) {
  constexpr uint8_t kHuffmanTables = 0xC4, kEnd = 0xD9;
  std::size_t at = 2;
  while (at + 1 < bytes.size()) {
    const uint8_t marker = bytes[at + 1];
    if (bytes[at] != 0xFF || marker == 0xFF) {
      ++at;
    } else if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
    } else if (marker == kEnd) {
      return true;
    } else {
      if (marker == kHuffmanTables && !HuffmanSegmentFits({bytes, at + 2})) return false;
      if (at + 3 >= bytes.size()) return true;
      at += 2 + std::size_t(bytes[at + 2] << 8 | bytes[at + 3]);
    }
  }
  return true;
}

// stb leaves the reason unset on some of its failures.
std::string Reason() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "no reason given";
}

}  // namespace

PictureResult DecodeJpeg(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return Refused("empty");
  if (bytes.size() > kPictureMaxBytes)
    return Refused("too large (" + std::to_string(bytes.size()) + " bytes)");
  if (!HasJpegMagic(bytes)) return Refused("not a JPEG");
  if (!HuffmanTablesFit(bytes)) return Refused("corrupt huffman table");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = int(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The header alone gives the size, so a huge picture is refused before any pixel is made.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels))
    return Refused("unreadable header (" + Reason() + ")");
  if (width > kPictureMaxSide || height > kPictureMaxSide)
    return Refused("too many pixels (" + std::to_string(width) + " x " + std::to_string(height) +
                   ")");
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels) return Refused("does not decode (" + Reason() + ")");
  auto picture = std::make_shared<Picture>();
  picture->width = width;
  picture->height = height;
  picture->rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
  stbi_image_free(pixels);
  return {std::move(picture), {}};
}

PictureResult ReadJpegFile(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return Refused("missing (" + error.message() + ")");
  if (size > kPictureMaxBytes) return Refused("too large (" + std::to_string(size) + " bytes)");
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
    return Refused("unreadable");
  return DecodeJpeg(bytes);
}

}  // namespace Stompvale
