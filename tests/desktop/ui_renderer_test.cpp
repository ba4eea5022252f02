// The UI pass drawn for real into an offscreen framebuffer of a hidden window's GL context and
// read back: where elements land, what fill, sorting, buttons, text layout and toasts look
// like, and that the letterboxed layout agrees with the touch mapping.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/desktop/ui_renderer.h"
#include "platform/native.h"
#include "platform/recorder.h"
#include "platform/ui.h"
#include "support/gl_window.h"
#include "support/ui_offscreen.h"

namespace Stompvale {
namespace {

// Two brightness tests for the picture, which is drawn over black. They separate a drawn pixel
// from the background, and near-white text or markers from coloured surfaces.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  // The brightest channel decides, so pure blue counts as lit, while a faint edge pixel of 40 or
  // less passes for background.
  bool Lit() const { return std::max({r, g, b}) > 40; }
  // The darkest channel decides, so only near-white passes: pure red is lit but not light.
  bool Light() const { return std::min({r, g, b}) > 200; }
};

// Pixel rectangles, y down, end exclusive.
struct Area {
  int x0, y0, x1, y1;
};

// A test builds elements under the canvas, calls Render, then reads the picture through At, Count
// and LitOutside. Those see only the latest Render, so after a change to the scene the test must
// render again before it checks.
class UiRendererTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Toasts are held outside the fixture, so one left over from an earlier test could otherwise
    // show up in this one's picture.
    NativeLibrary::ClearToasts();
    // The window only supplies the GL context. Its 64 by 64 size has no bearing on the pictures,
    // which take the size given to Render.
    gl_ = std::make_unique<GlWindow>(64, 64);
    // After a skip or a failed assertion here the test body does not run but TearDown still does,
    // with renderer_ or canvas possibly unset. Resetting an empty pointer there does nothing.
    if (!gl_->Failure().empty()) GTEST_SKIP() << gl_->Failure();
    renderer_ = std::make_unique<UiRenderer>();
    std::string error;
    ASSERT_TRUE(renderer_->Init(error)) << error;

    canvas = &CreateObject("Canvas").AddComponent<Canvas>();
  }

  void TearDown() override {
    renderer_.reset();  // its GL objects go while the context is still current
    gl_.reset();
    NativeLibrary::ClearToasts();
    EngineTest::TearDown();
  }

  // Position and size are in canvas units with y up, and the position is relative to the parent,
  // which is the fixture's canvas when none is given.
  GameObject& Element(const char* name, Vector2 position, Vector2 size,
                      Transform* parent = nullptr) {
    GameObject& object = CreateObject(name, parent ? parent : &canvas->Owner().Tf());
    object.Tf().SetLocalPosition({position.x, position.y, 0});
    object.AddComponent<UiRect>().size = size;
    return object;
  }
  Image& AddImage(Vector2 position, Vector2 size, Color color, Transform* parent = nullptr) {
    Image& image = Element("Image", position, size, parent).AddComponent<Image>();
    image.color = color;
    return image;
  }
  Text& AddText(const std::string& text, Vector2 position, Vector2 size, float fontSize) {
    Text& t = Element("Text", position, size).AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
  }

  // Draws the UI over black into a fresh framebuffer and reads it back.
  void Render(int width, int height) {
    // At and Count need the size of the picture last drawn to find a pixel and to stay within the
    // rows.
    width_ = width;
    height_ = height;
    DrawUiOffscreen(*renderer_, engine, width, height, pixels_);
  }

  // y down, as the screen counts it.
  Rgba At(int x, int y) const {
    // The rows are stored bottom first, four bytes a pixel, so y is turned over: in a 640 by 360
    // picture (0, 0) is in row 359, at byte 919040. There is no range check; callers must stay
    // inside the picture.
    const unsigned char* p = &pixels_[std::size_t(((height_ - 1 - y) * width_ + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
  }
  // The area is cut to the picture first, so one reaching past an edge is fine and an empty one
  // counts 0.
  template <class Test>
  int Count(Area area, Test test) const {
    int n = 0;
    for (int y = std::max(0, area.y0); y < std::min(height_, area.y1); ++y) {
      for (int x = std::max(0, area.x0); x < std::min(width_, area.x1); ++x)
        n += test(At(x, y));
    }
    return n;
  }
  // The areas must not overlap.
  int LitOutside(std::initializer_list<Area> areas) const {
    // Counts every lit pixel, then takes away those inside the areas. A pixel in two areas would
    // be taken away twice and could cancel out a stray one. With no areas the result is the lit
    // count of the whole picture.
    int n = Count({0, 0, width_, height_}, [](Rgba p) { return p.Lit(); });
    for (const Area& area : areas)
      n -= Count(area, [](Rgba p) { return p.Lit(); });
    return n;
  }
  // Allows three steps a channel for rounding and blending, and leaves alpha out of the
  // comparison.
  static bool Near(Rgba p, Rgba want) {
    return std::abs(p.r - want.r) <= 3 && std::abs(p.g - want.g) <= 3 &&
           std::abs(p.b - want.b) <= 3;
  }

  // Declared before gl_, so plain member destruction would take the window first and the renderer
  // after it. That is why TearDown resets both by hand, renderer first.
  std::unique_ptr<UiRenderer> renderer_;

 public:
  // Public because the hiding lambdas reach it through a plain UiRendererTest reference, which
  // protected access would not allow from a test's derived class.
  Canvas* canvas = nullptr;

 private:
  std::unique_ptr<GlWindow> gl_;
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
};

// At 640 by 360 a canvas unit is half a pixel and the canvas origin is pixel (320, 180).
TEST_F(UiRendererTest, ImagesBarsAndTextLandWhereTheLayoutPutsThem) {
  // Worked through: the centre is x = 320 - 300 / 2 = 170 and y = 180 - 100 / 2 = 130, as canvas y
  // points up and pixel y down. The size halves to 100 by 50 pixels.
  AddImage({-300, 100}, {200, 100}, {1, 0, 0, 1});                 // pixels 120..220, 105..155
  AddImage({0, -200}, {400, 40}, {0, 1, 0, 1}).fillAmount = 0.5f;  // pixels 220..420, 270..290
  AddText("Stompvale", {300, 150}, {400, 80}, 48);                 // pixels 370..570, 85..125
  Render(640, 360);

  // The middle, then two opposite corners five pixels in, which catches an image of the wrong size
  // as well as one in the wrong place.
  for (auto [x, y] : {std::pair{170, 130}, {125, 110}, {215, 150}}) {
    EXPECT_TRUE(Near(At(x, y), {255, 0, 0})) << x << "," << y;
  }
  EXPECT_FALSE(At(230, 130).Lit()) << "the image stops at its edge";
  EXPECT_FALSE(At(170, 165).Lit());

  EXPECT_TRUE(Near(At(270, 280), {0, 255, 0}));
  // The fill ends at pixel 320. The samples at 316 and 324 stand four pixels to either side, clear
  // of any softened edge.
  EXPECT_TRUE(Near(At(316, 280), {0, 255, 0}));
  EXPECT_FALSE(At(324, 280).Lit()) << "half filled: the right half stays empty";
  EXPECT_FALSE(At(400, 280).Lit());

  const Area text{370, 85, 570, 125};
  EXPECT_GT(Count(text, [](Rgba p) { return p.Light(); }), 300);
  // The image and the bar get ten pixels of margin on each side; the text must keep strictly to
  // its own box.
  EXPECT_EQ(LitOutside({{110, 95, 230, 165}, {210, 260, 430, 300}, text}), 0)
      << "nothing is drawn away from the three elements";
}

TEST_F(UiRendererTest, LongTextWrapsAndShrinksInsideItsBox) {
  // The font size is 30 pixels and the box 150 by 50, so the sentence cannot fit on one line, nor
  // on two at full size. It has to both wrap and shrink.
  AddText("The dinosaur stomps through the city and every car it throws earns coins", {0, 0},
          {300, 100}, 60);  // pixels 245..395, 155..205
  Render(640, 360);
  const Area box{245, 155, 395, 205};
  EXPECT_GT(Count(box, [](Rgba p) { return p.Light(); }), 500);
  EXPECT_EQ(LitOutside({{box.x0 - 2, box.y0 - 2, box.x1 + 2, box.y1 + 2}}), 0);
}

TEST_F(UiRendererTest, TextFollowsItsAlignment) {
  struct Case {
    TextAlign alignment;
    Area inside;  // the half of the 200 by 40 pixel box the short word must stay in
  };
  // The box covers pixels 220 to 420. The three halves overlap, yet a centred word straddles pixel
  // 320 and so fails both the left and the right case.
  for (const Case& c :
       {Case{TextAlign::Left, {220, 160, 320, 200}}, Case{TextAlign::Center, {270, 160, 370, 200}},
        Case{TextAlign::Right, {320, 160, 420, 200}}}) {
    Text& text = AddText("Go", {0, 0}, {400, 80}, 40);
    text.alignment = c.alignment;
    Render(640, 360);
    EXPECT_GT(Count(c.inside, [](Rgba p) { return p.Light(); }), 50) << int(c.alignment);
    EXPECT_EQ(LitOutside({c.inside}), 0) << int(c.alignment);
    // The old word must be gone before the next case draws, since LitOutside would count it as
    // stray pixels.
    Destroy(text.Owner());
    engine.Frame(kFrame);
  }
}

TEST_F(UiRendererTest, HiddenElementsDrawNothing) {
  struct Case {
    const char* what;
    std::function<void(UiRendererTest&, Image&)> hide;
  };
  const Case cases[] = {
      {"disabled canvas", [](UiRendererTest& t, Image&) { t.canvas->SetEnabled(false); }},
      {"inactive canvas object",
       [](UiRendererTest& t, Image&) { t.canvas->Owner().SetActive(false); }},
      {"disabled nested canvas",
       [](UiRendererTest&, Image& image) {
         // The second canvas goes on the group, the image's parent, so the outer canvas stays
         // enabled and only the nested one can hide the image.
         image.Owner().Parent()->AddComponent<Canvas>().SetEnabled(false);
       }},
      {"disabled image", [](UiRendererTest&, Image& image) { image.SetEnabled(false); }},
      {"empty fill", [](UiRendererTest&, Image& image) { image.fillAmount = 0; }},
  };
  for (const Case& c : cases) {
    // Undoes what the first two cases did to the shared canvas. The other cases change only the
    // group or the image, which are destroyed at the end of each round.
    canvas->SetEnabled(true);
    canvas->Owner().SetActive(true);
    GameObject& group = Element("Group", {0, 0}, {1280, 720});
    Image& image = AddImage({0, 0}, {400, 200}, {1, 1, 1, 1}, &group.Tf());
    Render(640, 360);
    // Without this check, an image that never drew at all would pass as hidden.
    ASSERT_TRUE(At(320, 180).Lit()) << c.what << ": shown before hiding";
    c.hide(*this, image);
    Render(640, 360);
    EXPECT_EQ(LitOutside({}), 0) << c.what;
    Destroy(group);
    engine.Frame(kFrame);
  }
}

TEST_F(UiRendererTest, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
  // The canvas created first gets the higher order, so drawing in creation order would put red on
  // top and fail.
  canvas->sortingOrder = 5;
  AddImage({0, 0}, {200, 200}, {0, 0, 1, 1});
  Canvas& below = CreateObject("Below").AddComponent<Canvas>();
  below.sortingOrder = 1;
  AddImage({0, 0}, {300, 300}, {1, 0, 0, 1}, &below.Owner().Tf());
  Render(640, 360);
  EXPECT_TRUE(Near(At(320, 180), {0, 0, 255}));
  // Blue reaches 50 pixels from the centre and red 75, so 65 pixels out only red can show.
  EXPECT_TRUE(Near(At(320 - 65, 180), {255, 0, 0}));
}

TEST_F(UiRendererTest, LetterboxedLayoutMapsLikeTheTouches) {
  // At 640 by 480 the layout is 640 by 360 pixels with 60-pixel bands above and below.
  AddImage({0, 0}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, {0.2f, 0.2f, 0.2f, 1});
  // The backdrop's 0.2 comes out as 51, lit but not light, so the search below finds this white
  // marker alone.
  AddImage({400, -200}, {20, 20}, {1, 1, 1, 1});
  Render(640, 480);
  // The bands are (480 - 360) / 2 = 60 pixels high. Each pair of checks takes the last row on one
  // side of an edge and the first on the other.
  EXPECT_FALSE(At(320, 59).Lit());
  EXPECT_TRUE(At(320, 60).Lit());
  EXPECT_TRUE(At(320, 419).Lit());
  EXPECT_FALSE(At(320, 420).Lit());

  float sumX = 0, sumY = 0;
  int n = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (!At(x, y).Light()) continue;
      // The half moves from a pixel's corner to its centre. The marker covers x 515 to 525, so the
      // average is 520, and (520 - 320) * 2 gives back 400.
      sumX += float(x) + 0.5f;
      sumY += float(y) + 0.5f;
      ++n;
    }
  }
  ASSERT_GT(n, 0);
  // ScreenToCanvas is given no screen size, so it has to be set to match the picture before the
  // mapping is compared.
  Ui::SetScreenSize({640, 480});
  const Vector2 mapped = Ui::ScreenToCanvas({sumX / float(n), sumY / float(n)});
  EXPECT_NEAR(mapped.x, 400, 1);
  EXPECT_NEAR(mapped.y, -200, 1);
}

TEST_F(UiRendererTest, ButtonsShowPressedAndGreyedStates) {
  const Color base{0.2f, 0.6f, 1, 1};
  struct Case {
    const char* what;
    bool interactable;
    bool down;
    Vector2 point;  // screen pixels at 640 by 360
    bool dimmed, greyed;
  };
  for (const Case& c : {Case{"idle", true, false, {320, 180}, false, false},
                        Case{"pressed over it", true, true, {330, 185}, true, false},
                        Case{"pressed elsewhere", true, true, {20, 20}, false, false},
                        Case{"not interactable", false, false, {320, 180}, false, true}}) {
    Image& image = AddImage({0, 0}, {200, 80}, base);
    Button& button = image.Owner().AddComponent<Button>();
    button.interactable = c.interactable;
    // The button covers pixels 270 to 370 by 160 to 200, so (330, 185) is on it and (20, 20) is
    // not. Each case sets the pointer afresh, so no press carries over to the next.
    renderer_->SetPressedPoint(c.down, c.point);
    Render(640, 360);
    const Rgba p = At(320, 180);
    EXPECT_EQ(Near(p, {51, 153, 255}), !c.dimmed && !c.greyed) << c.what;
    // Darker but still the same hue: blue drops below 220 while the order red, green, blue is
    // kept.
    if (c.dimmed) {
      EXPECT_TRUE(p.b < 220 && p.b > 100 && p.r < p.g && p.g < p.b) << c.what;
    }
    if (c.greyed) {
      // The base colour has 204 between blue and red; less than half of that must remain.
      EXPECT_LT(p.b - p.r, 100) << c.what << ": colour drained";
    }
    Destroy(image.Owner());
    engine.Frame(kFrame);
  }
}

TEST_F(UiRendererTest, SpritesStayInsideTheirRectangle) {
  // The last name matches no icon on purpose: an unknown sprite must still draw something, and
  // within its rectangle.
  for (const char* sprite :
       {"joystick",  "knob",     "button",    "arrow",       "swipe",  "coin",          "tick",
        "crosshair", "sound_on", "sound_off", "page",        "Humans", "Vehicles",      "Soldiers",
        "Tanks",     "Jeeps",    "Drones",    "Helicopters", "Kong",   "no such sprite"}) {
    Image& image = AddImage({0, 0}, {200, 200}, {0.9f, 0.9f, 0.9f, 1});  // pixels 270..370
    image.sprite.name = sprite;
    Render(640, 360);
    EXPECT_GT(Count({270, 130, 370, 230}, [](Rgba p) { return p.Lit(); }), 300) << sprite;
    EXPECT_EQ(LitOutside({{268, 128, 372, 232}}), 0) << sprite;
    Destroy(image.Owner());
    engine.Frame(kFrame);
  }
}

// The mission targets' icons: each kind's own figure on a tile of the colour it is given, dark
// on a light tile and light on a dark one, so that no two kinds look alike.
TEST_F(UiRendererTest, EachTargetKindHasItsOwnFigureOnItsTile) {
  const char* kinds[] = {"Humans", "Vehicles", "Soldiers",    "Tanks",
                         "Jeeps",  "Drones",   "Helicopters", "Kong"};
  const Area tile{270, 130, 370, 230};  // a 200 by 200 element at 640 by 360
  struct Look {
    Color color;
    Rgba seen;
  };
  const Look looks[] = {{Color::Hex(0xe8b48a), {0xe8, 0xb4, 0x8a}},
                        {Color::Hex(0x48525e), {0x48, 0x52, 0x5e}}};
  for (const Look& look : looks) {
    // Decides which way the figure must contrast: the first look has 232 red and is light, the
    // second 72 and is dark.
    const bool lightTile = look.seen.r > 128;
    std::vector<std::vector<bool>> figures;
    for (const char* kind : kinds) {
      Image& image = AddImage({0, 0}, {200, 200}, look.color);
      image.sprite.name = kind;
      Render(640, 360);
      std::vector<bool> figure;
      int onTile = 0, darker = 0, lighter = 0;
      for (int y = tile.y0; y < tile.y1; ++y) {
        for (int x = tile.x0; x < tile.x1; ++x) {
          const Rgba p = At(x, y);
          const bool tilePixel = Near(p, look.seen);
          // One flag for each pixel of the area in row order, so the same index means the same
          // place in each figure. Whatever differs from the tile colour counts, even background
          // showing at the edges.
          figure.push_back(!tilePixel);
          onTile += tilePixel;
          const int lum = p.r + p.g + p.b, tileLum = look.seen.r + look.seen.g + look.seen.b;
          // The margin is on the sum of three channels: the light tile adds up to 550, so a dark
          // pixel must be below 400; the dark one to 248, so a light pixel must be above 398.
          darker += lum < tileLum - 150;
          lighter += lum > tileLum + 150;
        }
      }
      const int area = (tile.x1 - tile.x0) * (tile.y1 - tile.y0);
      EXPECT_GT(onTile, area / 4) << kind << ": the tile shows round its figure";
      EXPECT_GT(lightTile ? darker : lighter, area / 10) << kind << ": the figure stands out";
      figures.push_back(std::move(figure));
      Destroy(image.Owner());
      engine.Frame(kFrame);
    }
    for (std::size_t a = 0; a < figures.size(); ++a) {
      for (std::size_t b = a + 1; b < figures.size(); ++b) {
        int differ = 0;
        for (std::size_t i = 0; i < figures[a].size(); ++i)
          differ += figures[a][i] != figures[b][i];
        // Figures are compared only on the same tile colour. Of 10000 pixels more than 833 must
        // differ.
        EXPECT_GT(differ, int(figures[a].size()) / 12) << kinds[a] << " and " << kinds[b];
      }
    }
  }
}

// The tutorial's arrows keep a dark rim, so they read even on a button of their own colour.
TEST_F(UiRendererTest, TheArrowsShowOnAPanelOfTheirOwnColour) {
  const Color accent{1, 0.65f, 0.1f, 1};
  for (const char* sprite : {"arrow", "swipe"}) {
    // The panel covers the whole of the arrow's 60 by 80 pixel rectangle, and its colour is lit,
    // so unlit pixels counted there can only come from the arrow.
    Image& under = AddImage({0, 0}, {300, 300}, accent);
    Image& arrow = AddImage({0, 0}, {120, 160}, accent);
    arrow.sprite.name = sprite;
    Render(640, 360);
    EXPECT_GT(Count({290, 140, 350, 220}, [](Rgba p) { return !p.Lit(); }), 60) << sprite;
    Destroy(under.Owner());
    Destroy(arrow.Owner());
    engine.Frame(kFrame);
  }
}

TEST_F(UiRendererTest, NewestToastShowsAtTheBottomForTwoAndAHalfSeconds) {
  const Area bottom{120, 290, 520, 350};
  // Draws afresh on each call, so each check sees the toast as it stands after the frames run so
  // far.
  auto toastPixels = [&] {
    Render(640, 360);
    return Count(bottom, [](Rgba p) { return p.Light(); });
  };
  EXPECT_EQ(toastPixels(), 0);
  NativeLibrary::ShowToast("Saved");
  EXPECT_GT(toastPixels(), 30);
  for (int i = 0; i < 9; ++i)
    engine.Frame(0.25);  // 2.25 s
  EXPECT_GT(toastPixels(), 30);
  // Two more steps bring the total to 2.75 s, clearly past the limit, where one would land exactly
  // on it.
  engine.Frame(0.25);
  engine.Frame(0.25);
  EXPECT_EQ(toastPixels(), 0) << "gone after 2.5 s";
  NativeLibrary::ShowToast("Saved again");
  EXPECT_GT(toastPixels(), 30) << "a new toast starts its own time";
}

TEST_F(UiRendererTest, TheOverlayLineShowsInTheTopLeftCornerUntilCleared) {
  const Area corner{0, 0, 320, 40};
  // The scene holds nothing but an empty canvas, so a lit pixel in the corner belongs to the
  // overlay line.
  auto overlayPixels = [&] {
    Render(640, 360);
    return Count(corner, [](Rgba p) { return p.Lit(); });
  };
  EXPECT_EQ(overlayPixels(), 0);
  renderer_->SetOverlay("60 fps   logic 0.10 ms");
  EXPECT_GT(overlayPixels(), 30);
  renderer_->SetOverlay("");
  EXPECT_EQ(overlayPixels(), 0);
}

// Uses no fixture and opens no window, so it relies on Init giving up on the fonts before it needs
// a GL context. The message must name both paths, not just the first that failed.
TEST(UiRendererInit, NamesTheFontsItLookedForWhenNoneReads) {
  UiRenderer renderer;
  std::string error;
  EXPECT_FALSE(renderer.Init(error, {"/nonexistent/Bold.ttf", "/nonexistent/Book.ttf"}));
  EXPECT_NE(error.find("/nonexistent/Bold.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("/nonexistent/Book.ttf"), std::string::npos) << error;
}

}  // namespace

}  // namespace Stompvale
