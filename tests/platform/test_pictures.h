#pragma once
// Real picture files made in memory for the tests of the picture checks and the house ad: JPEGs
// and PNGs of a chosen size, written by stb's encoder.

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Stompvale::TestPictures {

inline void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), std::size_t(size));
}

// A colour gradient, so the encoder has something to encode.
inline std::vector<uint8_t> Pixels(int width, int height) {
  std::vector<uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = uint8_t(i * 7 % 251);
  return rgb;
}

inline std::string Jpeg(int width, int height) {
  std::string out;
  stbi_write_jpg_to_func(Append, &out, width, height, 3, Pixels(width, height).data(), 80);
  return out;
}

inline std::string Png(int width, int height) {
  std::string out;
  stbi_write_png_to_func(Append, &out, width, height, 3, Pixels(width, height).data(), width * 3);
  return out;
}

}  // namespace Stompvale::TestPictures
