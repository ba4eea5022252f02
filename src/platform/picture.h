#pragma once
// Pictures from outside the app (the house ad's download): a JPEG is checked by its first bytes,
// its size in bytes and in pixels before it is decoded, and refused with the reason otherwise.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Stompvale {

inline constexpr std::size_t kPictureMaxBytes = 2 * 1024 * 1024;
inline constexpr int kPictureMaxSide = 4096;

// Decoded pixels, 8-bit RGBA, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

struct PictureResult {
  std::shared_ptr<const Picture> picture;  // null when refused
  std::string refusal;                     // why, fit for the log and the report; empty when taken
  explicit operator bool() const { return picture != nullptr; }
};

// Only a JPEG within the caps that decodes whole is taken.
PictureResult DecodeJpeg(std::span<const uint8_t> bytes);
// The same for a file; one larger than the cap is refused without reading it.
PictureResult ReadJpegFile(const std::filesystem::path& file);

}  // namespace Stompvale
