// The scrolling strip (its ends, its measure after layout, dragging against tapping, bringing a
// child into view, clipping taps) and the sprite list's choice of picture.

#include <cmath>
#include <string>
#include <vector>

#include "platform/recorder.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

// The default screen maps canvas units one to one, origin at its centre.
Vector2 Screen(Vector2 canvas) {
  return {Canvas::kReferenceWidth / 2 + canvas.x, Canvas::kReferenceHeight / 2 - canvas.y};
}

// Canvas > Strip (640 wide at the origin) > six 300-wide buttons, 320 apart: the row reaches
// 5 * 320 + 300 = 1900 units, so it scrolls 1260.
class ScrollViewTest : public EngineTest {
 public:
  static constexpr float kMaxOffset = 1900 - 640;

  void SetUp() override {
    EngineTest::SetUp();
    GameObject& canvas = CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    stripObject = &CreateObject("Strip", &canvas.Tf());
    stripObject->AddComponent<UiRect>().size = {640, 200};
    strip = &stripObject->AddComponent<ScrollView>();
    for (int i = 0; i < 6; ++i) {
      GameObject& item = CreateObject("Level" + std::to_string(i + 1), &stripObject->Tf());
      item.AddComponent<UiRect>().size = {300, 160};
      Button& button = item.AddComponent<Button>();
      button.AddListener([i] { journal.Add("level " + std::to_string(i + 1)); });
      items.push_back(&item);
    }
    engine.Frame(kFrame);
  }

  float CenterX(int item) const { return items[std::size_t(item)]->Tf().LocalPosition().x; }

  // A finger (the mouse) lands at a canvas point, moves by `move` in steps and lifts.
  void Swipe(Vector2 from, Vector2 move, int steps = 4) {
    Ui::TrackFinger(0, Screen(from));
    for (int i = 1; i <= steps; ++i)
      Ui::TrackFinger(0, Screen(from + move * (float(i) / float(steps))));
    Ui::LiftFinger(0);
  }

  GameObject* stripObject = nullptr;
  ScrollView* strip = nullptr;
  std::vector<GameObject*> items;
};

TEST_F(ScrollViewTest, LaysTheRowOutAndNeverScrollsPastEitherEnd) {
  EXPECT_FLOAT_EQ(CenterX(0), -320 + 150);
  EXPECT_FLOAT_EQ(CenterX(5), -320 + 5 * 320 + 150);
  EXPECT_FLOAT_EQ(strip->ContentWidth(), 1900);

  struct Case {
    const char* what;
    float to, offset;
  };
  for (const Case& c :
       {Case{"before the start", -50, 0}, Case{"inside", 400, 400},
        Case{"at the end", kMaxOffset, kMaxOffset}, Case{"past the end", 5000, kMaxOffset},
        Case{"not a number", std::nanf(""), 0}}) {
    strip->ScrollTo(c.to);
    EXPECT_FLOAT_EQ(strip->Offset(), c.offset) << c.what;
    EXPECT_FLOAT_EQ(CenterX(0), -170 - c.offset) << c.what << ": the row moved with it";
  }
  strip->ScrollTo(100);
  strip->ScrollBy(-300);
  EXPECT_FLOAT_EQ(strip->Offset(), 0);
}

TEST_F(ScrollViewTest, MeasuresTheChildrenAsTheyAreAfterLayout) {
  // The last item grows after the strip was built: the end moves out with it.
  items[5]->GetComponent<UiRect>()->size.x = 600;
  strip->ScrollTo(5000);
  EXPECT_FLOAT_EQ(strip->ContentWidth(), 5 * 320 + 600);
  EXPECT_FLOAT_EQ(strip->Offset(), 5 * 320 + 600 - 640);

  // Rows hidden while scrolled to the end shorten it, and the strip comes back within it.
  for (int i = 2; i < 6; ++i)
    items[std::size_t(i)]->SetActive(false);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(strip->ContentWidth(), 320 + 300);
  EXPECT_FLOAT_EQ(strip->Offset(), 0) << "narrower than the strip: no scrolling";
  EXPECT_FLOAT_EQ(CenterX(1), -320 + 320 + 150);
  strip->ScrollTo(200);
  Swipe({0, 0}, {-300, 0});
  EXPECT_FLOAT_EQ(strip->Offset(), 0);
}

TEST_F(ScrollViewTest, ChildrenPlacedByTheirOwnerScrollAsTheyStand) {
  strip->arrange = false;
  const float placed[] = {-250, -100, 200, 700, 900, 1000};  // centres, 300 wide
  for (std::size_t i = 0; i < items.size(); ++i)
    items[i]->Tf().SetLocalPosition({placed[i], 10, 0});
  strip->ScrollTo(5000);
  // From the strip's left edge (-320) past the last one's right (1150).
  EXPECT_FLOAT_EQ(strip->ContentWidth(), 1470);
  EXPECT_FLOAT_EQ(strip->Offset(), 1470 - 640);
  EXPECT_FLOAT_EQ(CenterX(3), 700 - (1470 - 640));
  EXPECT_FLOAT_EQ(items[3]->Tf().LocalPosition().y, 10) << "height is the owner's";
  strip->ScrollTo(0);
  EXPECT_FLOAT_EQ(CenterX(3), 700);
}

TEST_F(ScrollViewTest, ADragScrollsWithoutTappingAndAShortTapStillTaps) {
  Swipe({-170, 0}, {-200, 0});
  EXPECT_FLOAT_EQ(strip->Offset(), 200) << "the row follows the finger";
  EXPECT_TRUE(journal.Take().empty()) << "the drag started on level 1 but doesn't tap it";

  Swipe({-170 + 320 - 200, 0}, {6, 3});
  EXPECT_FLOAT_EQ(strip->Offset(), 200);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"level 2"}));

  // Back, from a gap between buttons, and further than the start.
  Swipe({-210, 0}, {900, 0});
  EXPECT_FLOAT_EQ(strip->Offset(), 0);
  EXPECT_TRUE(journal.Take().empty());
}

TEST_F(ScrollViewTest, ShowBringsAChildIntoViewAndTapsMissWhatTheStripHides) {
  // Level 3 (centre 470) lies past the strip's right edge (320): on screen, but clipped out.
  EXPECT_EQ(Ui::ButtonAt(Screen({470, 0})), nullptr);
  EXPECT_FALSE(Ui::IsOverControl(Screen({470, 0})));
  EXPECT_EQ(strip->FirstShownChild(), 0);

  strip->Show(*items[3]);
  EXPECT_FLOAT_EQ(strip->Offset(), 940 - 320) << "the least scroll that shows it whole";
  EXPECT_EQ(strip->FirstShownChild(), 2);
  EXPECT_EQ(Ui::ButtonAt(Screen({150, 0})), items[3]->GetComponent<Button>());

  strip->Show(*items[5]);
  EXPECT_FLOAT_EQ(strip->Offset(), kMaxOffset);
  strip->Show(*items[0]);
  EXPECT_FLOAT_EQ(strip->Offset(), 0);
  strip->ScrollTo(320);  // a page on
  EXPECT_EQ(strip->FirstShownChild(), 1);
}

TEST(SpriteListTest, ShowsTheEntryAskedForEntryZeroOutOfRangeAndNothingWhenEmpty) {
  Engine engine;
  struct Case {
    const char* what;
    std::vector<Sprite> sprites;
    int index;
    const char* shown;  // null: nothing
  };
  const Case cases[] = {{"the entry", {{"sound_off"}, {"sound_on"}}, 1, "sound_on"},
                        {"past the end", {{"english"}, {"deutsch"}}, 2, "english"},
                        {"negative", {{"english"}, {"deutsch"}}, -1, "english"},
                        {"empty", {}, 0, nullptr}};
  for (const Case& c : cases) {
    GameObject& object = engine.CreateObject(c.what, nullptr);
    Image& image = object.AddComponent<Image>();
    image.sprite = {"before"};
    SpriteList& list = object.AddComponent<SpriteList>();
    list.sprites = c.sprites;
    list.Show(c.index);
    EXPECT_EQ(list.Index(), c.index) << c.what;
    if (c.shown) {
      ASSERT_NE(list.Current(), nullptr) << c.what;
      EXPECT_EQ(list.Current()->name, c.shown) << c.what;
      EXPECT_EQ(image.sprite.name, c.shown) << c.what << ": the image shows it";
    } else {
      EXPECT_EQ(list.Current(), nullptr) << c.what;
      EXPECT_EQ(image.sprite.name, "") << c.what;
    }
  }
}

}  // namespace
}  // namespace Stompvale
