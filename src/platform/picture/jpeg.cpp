#include "platform/picture.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <system_error>

// The decoder is libjpeg-turbo's, the most tested JPEG decoder there is: the pictures come from
// outside, and the header-only decoder at hand (stb_image 2.27) reads far outside its tables on
// corrupt data.
#include <jpeglib.h>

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

// A huffman table segment, table after table until its length is used up. A real table has at
// most 162 codes; one of 256 or more is a corrupt file, refused before any decoder sees it.
bool HuffmanSegmentFits(Cursor cursor) {
  int left = (cursor.Byte() << 8 | cursor.Byte()) - 2;
  while (left > 0) {
    cursor.Byte();  // the table's class and slot
    int codes = 0;
    for (int i = 0; i < 16; ++i)
      codes += cursor.Byte();
    if (codes >= 256) return false;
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

// The library's errors and warnings both end the decode: a warning is a corrupt or cut-off
// picture, which would only show as grey. They jump back to where the decode began.
struct DecodeErrors {
  jpeg_error_mgr library;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void Fail(j_common_ptr decoder) {
  auto* errors = reinterpret_cast<DecodeErrors*>(decoder->err);
  (*decoder->err->format_message)(decoder, errors->message);
  std::longjmp(errors->back, 1);
}

void Warn(j_common_ptr decoder, int level) {
  if (level < 0) Fail(decoder);
}

enum class Stage { Header, Size, Pixels, Done };

// Decodes into `rgba`; the stage reached tells what failed. Nothing with a destructor lives in
// this frame between the jump's start and its end but the decoder, which is destroyed on both
// ways out.
Stage Decompress(std::span<const uint8_t> bytes, int& width, int& height,
                 std::vector<uint8_t>& rgba, std::string& message) {
  jpeg_decompress_struct decoder{};
  DecodeErrors errors;
  decoder.err = jpeg_std_error(&errors.library);
  errors.library.error_exit = Fail;
  errors.library.emit_message = Warn;
  volatile Stage stage = Stage::Header;
  if (setjmp(errors.back)) {
    jpeg_destroy_decompress(&decoder);
    message = errors.message;
    return stage;
  }
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&decoder, TRUE);
  width = int(decoder.image_width);
  height = int(decoder.image_height);
  if (width > kPictureMaxSide || height > kPictureMaxSide) {
    jpeg_destroy_decompress(&decoder);
    return Stage::Size;
  }
  stage = Stage::Pixels;
  decoder.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&decoder);
  const std::size_t row = std::size_t(width) * 4;
  rgba.assign(row * std::size_t(height), 0);
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW line = rgba.data() + row * decoder.output_scanline;
    jpeg_read_scanlines(&decoder, &line, 1);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return Stage::Done;
}

}  // namespace

PictureResult DecodeJpeg(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return Refused("empty");
  if (bytes.size() > kPictureMaxBytes)
    return Refused("too large (" + std::to_string(bytes.size()) + " bytes)");
  if (!HasJpegMagic(bytes)) return Refused("not a JPEG");
  if (!HuffmanTablesFit(bytes)) return Refused("corrupt huffman table");
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::string message;
  // The header alone gives the size, so a huge picture is refused before any pixel is made.
  switch (Decompress(bytes, width, height, rgba, message)) {
    case Stage::Header:
      return Refused("unreadable header (" + message + ")");
    case Stage::Size:
      return Refused("too many pixels (" + std::to_string(width) + " x " + std::to_string(height) +
                     ")");
    case Stage::Pixels:
      return Refused("does not decode (" + message + ")");
    case Stage::Done:
      break;
  }
  auto picture = std::make_shared<Picture>();
  picture->width = width;
  picture->height = height;
  picture->rgba = std::move(rgba);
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
