/*
 * Copies the back buffer into memory, turns it into a top-down RGB picture and encodes that as a
 * PNG in a byte vector before the output file is touched. The encoder hands its bytes to Append,
 * which adds them to the vector in the order they come. WriteOutputFile is reached only once the
 * whole PNG exists, so a failed read or encoding sets `error` and returns without writing.
 */
#include "platform/desktop/screenshot.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/headless/output_file.h"

namespace Stompvale {
namespace {

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string& error) {
  if (width < 1 || height < 1) {
    error = "the window has no pixels to save";
    return false;
  }
  // RGBA bytes are the one read format every GL and GLES implementation must offer.
  std::vector<uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows must come without padding to fit the vector: at an alignment of 8, a width of 3 would
  // take 16 bytes a row instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
    error = "OpenGL could not read the frame (error " + std::to_string(status) + ")";
    return false;
  }
  // GL's rows run bottom up; the picture's top down. The window has no use for alpha.
  std::vector<uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    // With a height of 3, y = 0 copies GL's row 2, the top one.
    const uint8_t* from = rgba.data() + std::size_t(height - 1 - y) * std::size_t(width) * 4;
    uint8_t* to = rgb.data() + std::size_t(y) * std::size_t(width) * 3;
    for (int x = 0; x < width; ++x, from += 4, to += 3) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(Append, &png, width, height, 3, rgb.data(), width * 3)) {
    error = "the picture could not be encoded";
    return false;
  }
  const WriteResult result = WriteOutputFile(file, png);
  if (!result.ok) error = result.error;
  return result.ok;
}

}  // namespace Stompvale
