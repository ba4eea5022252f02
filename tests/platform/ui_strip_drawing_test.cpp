// What the window draws of a strip, a sprite list and the focus: drawn for real into an
// offscreen framebuffer of a hidden window's GL context at the reference size and read back.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/desktop/ui_renderer.h"
#include "platform/recorder.h"
#include "platform/ui.h"
#include "support/gl_window.h"
#include "support/ui_offscreen.h"

namespace Stompvale {
namespace {

constexpr int kWidth = 1280, kHeight = 720;  // one pixel a canvas unit

class UiStripDrawingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The window comes before the renderer, whose Init needs a current GL context. Its 64 by 64
    // size doesn't matter, since the drawing goes to an offscreen framebuffer.
    gl_ = std::make_unique<GlWindow>(64, 64);
    // Skipping leaves SetUp here, with renderer_ and canvas still null. The test body is not run
    // then, but TearDown is.
    if (!gl_->Failure().empty()) GTEST_SKIP() << gl_->Failure();
    renderer_ = std::make_unique<UiRenderer>();
    std::string error;
    ASSERT_TRUE(renderer_->Init(error)) << error;
    canvas = &CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  void TearDown() override {
    // The renderer goes first, while the context that its GL objects belong to still exists. After
    // a skipped SetUp it is null, and resetting it does nothing.
    renderer_.reset();
    gl_.reset();
    EngineTest::TearDown();
  }

  GameObject& Panel(Transform& parent, Vector2 at, Vector2 size, Color color) {
    GameObject& object = CreateObject("Panel", &parent);
    object.Tf().SetLocalPosition({at.x, at.y, 0});
    object.AddComponent<UiRect>().size = size;
    object.AddComponent<Image>().color = color;
    return object;
  }

  void Render() { DrawUiOffscreen(*renderer_, engine, kWidth, kHeight, pixels_); }

  // The brightest channel at a canvas point.
  int Lit(Vector2 canvasPoint) const {
    // Both axes are added, because GL's rows are read from the bottom up, as canvas y grows: (0,
    // 300) is column 640 of row 660. The point must lie on the canvas, as nothing checks the
    // index.
    const int x = int(kWidth / 2 + canvasPoint.x), y = int(kHeight / 2 + canvasPoint.y);
    const unsigned char* p = &pixels_[std::size_t((y * kWidth + x) * 4)];
    return std::max({p[0], p[1], p[2]});
  }

  GameObject* canvas = nullptr;

 private:
  std::unique_ptr<GlWindow> gl_;
  std::unique_ptr<UiRenderer> renderer_;
  std::vector<unsigned char> pixels_;
};

TEST_F(UiStripDrawingTest, AStripShowsItsChildrenOnlyWithinItsRectangle) {
  GameObject& stripObject = CreateObject("Strip", &canvas->Tf());
  stripObject.AddComponent<UiRect>().size = {400, 200};
  ScrollView& strip = stripObject.AddComponent<ScrollView>();
  strip.spacing = 300;
  for (int i = 0; i < 3; ++i)
    Panel(stripObject.Tf(), {}, {280, 150}, Color::White());
  Panel(canvas->Tf(), {0, 300}, {100, 40}, Color::White());  // outside the strip, after it
  engine.Frame(kFrame);
  Render();
  // Children at -60, 240 and 540: the second is cut at the strip's edge, 200.
  EXPECT_GT(Lit({-60, 0}), 200);
  EXPECT_GT(Lit({190, 0}), 200);
  EXPECT_LT(Lit({210, 0}), 20) << "clipped";
  EXPECT_LT(Lit({540, 0}), 20) << "clipped";
  // The strip reaches up to y 100 but its children only to 75, so this point is inside the strip
  // with nothing drawn on it.
  EXPECT_LT(Lit({-60, 90}), 20) << "above the children, inside nothing";
  EXPECT_GT(Lit({0, 300}), 200) << "what comes after the strip is not clipped";

  // The row is 2 * 300 + 280 = 880 long, so the offset stops at 880 - 400 = 480. The third child
  // then spans -80 to 200, and the second, -380 to -100, is cut at -200, which leaves -310 dark.
  strip.ScrollTo(600);
  Render();
  EXPECT_GT(Lit({-60, 0}), 200) << "the third, scrolled in";
  EXPECT_LT(Lit({-310, 0}), 20);
}

TEST_F(UiStripDrawingTest, TheFocusShowsAsAFrameAndAnEmptySpriteListAsNothing) {
  // The button covers x -300 to -100 and y -50 to 50, so the frame is probed 8 units beyond its
  // top and left edges. Its grey is 32 a channel, well below the 60 that would show the frame had
  // filled it.
  GameObject& button = Panel(canvas->Tf(), {-200, 0}, {200, 100}, Color::Hex(0x202020));
  button.AddComponent<Button>();
  GameObject& blank = Panel(canvas->Tf(), {300, 0}, {100, 100}, Color::White());
  blank.AddComponent<SpriteList>();
  engine.Frame(kFrame);
  Render();
  EXPECT_LT(Lit({-200, 55}), 20) << "no frame before a key is used";
  EXPECT_LT(Lit({300, 0}), 20) << "an empty list draws no box";

  Ui::Focus(button.GetComponent<Button>());
  Render();
  EXPECT_GT(Lit({-200, 58}), 150) << "the frame just outside the button's edge";
  EXPECT_GT(Lit({-308, 0}), 150);
  EXPECT_LT(Lit({-200, 0}), 60) << "the button itself as it was";
}

}  // namespace
}  // namespace Stompvale
