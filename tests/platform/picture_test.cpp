// The checks a downloaded picture passes before it is decoded and shown: only a JPEG, within the
// byte and pixel caps, that decodes whole.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/ui_renderer.h"
#include "platform/picture.h"
#include "platform/recorder.h"
#include "platform/test_pictures.h"
#include "platform/ui.h"
#include "support/gl_window.h"
#include "support/temp_dir.h"
#include "support/ui_offscreen.h"

namespace Stompvale {
namespace {

PictureResult Decode(const std::string& bytes) {
  return DecodeJpeg({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// A JPEG header whose frame claims the given size; the rest of the file is a real picture's.
std::string ClaimingSize(std::string jpeg, int width, int height) {
  const std::size_t frame = jpeg.find("\xFF\xC0", 2);
  jpeg[frame + 5] = char(height >> 8);
  jpeg[frame + 6] = char(height & 0xFF);
  jpeg[frame + 7] = char(width >> 8);
  jpeg[frame + 8] = char(width & 0xFF);
  return jpeg;
}

// A huffman table segment whose code counts, `perLength` for each of the 16 lengths, add up to
// more than the decoder can take.
std::string OverfullHuffmanTable(std::string jpeg, int perLength) {
  const std::size_t table = jpeg.find("\xFF\xC4", 2);
  for (std::size_t count = table + 5; count < table + 21; ++count)
    jpeg[count] = char(perLength);
  return jpeg;
}

TEST(Picture, OnlyAWholeJpegWithinTheCapsIsTaken) {
  const std::string jpeg = TestPictures::Jpeg(60, 37);
  // A real JPEG padded past the byte cap: its decoder would read it, the cap refuses it first.
  std::string oversized = jpeg;
  oversized.resize(kPictureMaxBytes + 1, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusal;  // nullptr: taken
  };
  const Case cases[] = {
      {"a real JPEG", jpeg, nullptr},
      {"the widest taken", TestPictures::Jpeg(kPictureMaxSide, 2), nullptr},
      {"a PNG", TestPictures::Png(60, 37), "not a JPEG"},
      {"empty", "", "empty"},
      {"the start marker only", "\xFF\xD8\xFF", "unreadable header"},
      {"truncated", jpeg.substr(0, jpeg.size() / 2), "does not decode"},
      {"too big in bytes", oversized, "too large"},
      {"one pixel too wide", TestPictures::Jpeg(kPictureMaxSide + 1, 2), "too many pixels"},
      {"a header claiming 60000 x 60000", ClaimingSize(jpeg, 60000, 60000), "too many pixels"},
      {"a huffman table of 1024 codes", OverfullHuffmanTable(jpeg, 64), "corrupt huffman table"},
      // 256 codes overflow the decoder's quick lookup: a short code then reads a symbol far
      // outside its table.
      {"a huffman table of 256 codes", OverfullHuffmanTable(jpeg, 16), "corrupt huffman table"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureResult result = Decode(c.bytes);
    if (!c.refusal) {
      ASSERT_TRUE(result) << result.refusal;
      EXPECT_TRUE(result.refusal.empty());
      continue;
    }
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.refusal.starts_with(c.refusal)) << result.refusal;
  }
}

TEST(Picture, TheDecodedPixelsAreThePicturesOwnSizeInRgba) {
  const PictureResult result = Decode(TestPictures::Jpeg(60, 37));
  ASSERT_TRUE(result);
  EXPECT_EQ(result.picture->width, 60);
  EXPECT_EQ(result.picture->height, 37);
  EXPECT_EQ(result.picture->rgba.size(), 60u * 37u * 4u);
  EXPECT_EQ(result.picture->rgba[3], 255) << "opaque";
}

TEST(Picture, AFileIsReadWholeAndAMissingOrOversizedOneRefused) {
  TempDir dir;
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  };
  EXPECT_TRUE(ReadJpegFile(write("ad.jpg", TestPictures::Jpeg(20, 10))));
  EXPECT_TRUE(ReadJpegFile(dir / "none.jpg").refusal.starts_with("missing"));
  EXPECT_TRUE(ReadJpegFile(write("empty.jpg", "")).refusal.starts_with("empty"));
  EXPECT_TRUE(ReadJpegFile(write("big.jpg", std::string(kPictureMaxBytes + 1, '\xFF')))
                  .refusal.starts_with("too large"));
}

class PictureDrawing : public EngineTest {};

// The window draws an image's decoded pixels stretched over its rectangle, the right way up.
TEST_F(PictureDrawing, AnImageShowsItsPictureOverItsRectangle) {
  GlWindow gl(64, 64);
  if (!gl.Failure().empty()) GTEST_SKIP() << gl.Failure();
  UiRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(error)) << error;
  // Two by two: red and green on top, blue and white below.
  auto picture = std::make_shared<Picture>();
  picture->width = picture->height = 2;
  picture->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  GameObject& canvas = CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& shown = CreateObject("Picture", &canvas.Tf());
  shown.AddComponent<UiRect>().size = {400, 200};
  shown.AddComponent<Image>().picture = picture;
  engine.Frame(1.0 / 60);
  std::vector<unsigned char> pixels;
  DrawUiOffscreen(renderer, engine, 1280, 720, pixels);
  // One pixel a canvas unit, rows from the bottom.
  const auto at = [&pixels](int x, int y) {
    const unsigned char* p = &pixels[std::size_t(((360 + y) * 1280 + 640 + x) * 4)];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(-190, 90), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(at(190, 90), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(at(-190, -90), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(at(190, -90), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(at(-210, 0), (std::array<int, 3>{0, 0, 0})) << "nothing outside the rectangle";
}

}  // namespace
}  // namespace Stompvale
