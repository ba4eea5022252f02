// Buttons and their listeners, what blocks a click, element bounds through the hierarchy, and the
// hit test of screen points against the controls shown.

#include <functional>
#include <ostream>
#include <stdexcept>

#include "platform/recorder.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

// Canvas > Page > Start (a button with a rectangle), the shape of every menu page.
class UiTest : public EngineTest {
 public:
  // No positions are set, so the 200 by 80 button lies around the middle of the canvas. At the
  // starting screen size of 1280 x 720 that is the screen point (640, 360), which later tests
  // touch to hit it.
  void SetUp() override {
    EngineTest::SetUp();
    canvasObject = &CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
    page = &CreateObject("Page", &canvasObject->Tf());
    start = &CreateObject("Start", &page->Tf());
    start->AddComponent<UiRect>().size = {200, 80};
    button = &start->AddComponent<Button>();
  }

  // Ui fills a vector handed in by the caller; this wraps it so that a test can compare the whole
  // list, order included, in one expression.
  std::vector<Button*> Clickable() {
    std::vector<Button*> out;
    Ui::ClickableButtons(out);
    return out;
  }

  // Public because the Blocker lambdas further down work on them from outside the fixture. They
  // are plain pointers to objects the fixture does not delete.
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  GameObject* page = nullptr;
  GameObject* start = nullptr;
  Button* button = nullptr;
};

TEST_F(UiTest, ClickRunsListenersInOrderAndSkipsThoseWhoseTargetIsGone) {
  Quiet& target = CreateObject("Popup").AddComponent<Quiet>();
  button->AddListener([] { journal.Add("first"); });
  // Bound to the Popup's component, so this listener counts only while that component exists. The
  // two without a target are not affected by its end.
  button->AddListener(target, [] { journal.Add("popup"); });
  button->AddListener([] { journal.Add("last"); });

  EXPECT_TRUE(button->Click());
  // Take must also empty the journal: the second check below expects the entries of the second
  // click alone.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"first", "popup", "last"}));

  Destroy(target.Owner());
  // The frame comes between the destruction and the next click, so the click meets a target that
  // is really gone.
  engine.Frame(kFrame);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"first", "last"}));
}

TEST_F(UiTest, ListenersMayRebindTheButtonAndAFailingOneDoesNotStopTheRest) {
  const std::string note = "rebind";  // held by the listener, which the rebinding drops
  // The note is captured by value and read after RemoveAllListeners, so the click has to keep the
  // running listener alive until it returns. Otherwise journal.Add would read a destroyed string.
  button->AddListener([this, note] {
    button->RemoveAllListeners();
    button->AddListener([] { journal.Add("rebound"); });
    journal.Add(note);
  });
  // The exception must stay inside Click: the listener after it still runs and Click still returns
  // true.
  button->AddListener([]() { throw std::runtime_error("broken page"); });
  button->AddListener([] { journal.Add("after"); });
  // Emptied here so that the last log line checked below comes from this click and not from the
  // set-up.
  Log::ClearRecent();

  EXPECT_TRUE(button->Click());
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"rebind", "after"}))
      << "a click runs the listeners bound when it happened";
  ASSERT_FALSE(Log::Recent().empty());
  // The log line has to give the button's full path in the hierarchy, so that a failing listener
  // can be traced to its page.
  EXPECT_NE(Log::Recent().back().find("Canvas/Page/Start"), std::string::npos);

  // Only the listener added during the first click is bound now, so neither the throwing one nor
  // "after" runs again.
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"rebound"}));
}

// One way to block the button. set(true) applies it and set(false) must undo it completely, since
// the test clicks again afterwards.
struct Blocker {
  const char* name;
  std::function<void(UiTest&, bool blocked)> set;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const Blocker& b, std::ostream* os) {
  *os << b.name;
}

class UiBlockTest : public UiTest, public ::testing::WithParamInterface<Blocker> {};

// Clicking, the list of clickable buttons and the hit test must agree for each blocker, both while
// it holds and after it is lifted.
TEST_P(UiBlockTest, ABlockedButtonIgnoresClicksAndIsNotOffered) {
  const Blocker& blocker = GetParam();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });

  blocker.set(*this, true);
  EXPECT_FALSE(button->IsClickable());
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Clickable().empty());
  EXPECT_FALSE(Ui::IsOverControl({640, 360})) << "a blocked button is not a control under a touch";

  blocker.set(*this, false);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Clickable(), std::vector<Button*>{button});
  EXPECT_TRUE(Ui::IsOverControl({640, 360}));
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, UiBlockTest,
    ::testing::Values(
        Blocker{"NotInteractable", [](UiTest& t, bool b) { t.button->interactable = !b; }},
        Blocker{"ButtonDisabled", [](UiTest& t, bool b) { t.button->SetEnabled(!b); }},
        Blocker{"ObjectInactive", [](UiTest& t, bool b) { t.start->SetActive(!b); }},
        Blocker{"PageInactive", [](UiTest& t, bool b) { t.page->SetActive(!b); }},
        Blocker{"CanvasDisabled", [](UiTest& t, bool b) { t.canvas->SetEnabled(!b); }},
        Blocker{"NestedCanvasDisabled",
                [](UiTest& t, bool b) {
                  Canvas* inner = t.page->GetComponent<Canvas>();
                  // The setter runs twice. The first call adds the nested canvas and the second
                  // finds it again; adding another one each time would leave the first disabled
                  // and the button blocked.
                  if (!inner) inner = &t.page->AddComponent<Canvas>();
                  inner->SetEnabled(!b);
                }}),
    [](const ::testing::TestParamInfo<Blocker>& info) { return std::string(info.param.name); });

TEST_F(UiTest, ClickableButtonsComeInTheOrderTheyWereEnabled) {
  Button& second = CreateObject("Second", &page->Tf()).AddComponent<Button>();
  Button& third = CreateObject("Third", &page->Tf()).AddComponent<Button>();
  EXPECT_EQ(Clickable(), (std::vector<Button*>{button, &second, &third}));

  // Switching the object off and on enables the button anew, so it moves from the front of the
  // list to the end.
  start->SetActive(false);
  start->SetActive(true);
  EXPECT_EQ(Clickable(), (std::vector<Button*>{&second, &third, button}));

  Destroy(second.Owner());
  engine.Frame(kFrame);
  EXPECT_EQ(Clickable(), (std::vector<Button*>{&third, button}));
}

TEST_F(UiTest, IsShownNeedsTheComponentTheObjectAndEveryCanvasAbove) {
  Text& label = CreateObject("Label", &start->Tf()).AddComponent<Text>();
  EXPECT_TRUE(Ui::IsShown(label));
  label.SetEnabled(false);
  EXPECT_FALSE(Ui::IsShown(label));
  label.SetEnabled(true);
  // The label and its object stay enabled here; the canvas three levels up is enough to hide it,
  // and it hides itself too.
  canvas->SetEnabled(false);
  EXPECT_FALSE(Ui::IsShown(label));
  EXPECT_FALSE(Ui::IsShown(*canvas));
  // Turned on again so that the inactive page is the only reason left for the last check.
  canvas->SetEnabled(true);
  page->SetActive(false);
  EXPECT_FALSE(Ui::IsShown(label));
}

TEST_F(UiTest, BoundsApplyTheParentsPositionAndScaleButNotTheCanvas) {
  canvasObject->Tf().SetLocalPosition({640, 360, 0});  // the canvas is the frame itself
  canvasObject->Tf().SetLocalScale({3, 3, 3});
  page->Tf().SetLocalPosition({100, 50, 0});
  page->Tf().SetLocalScale({2, 2, 1});
  start->Tf().SetLocalPosition({10, -5, 0});
  start->Tf().SetLocalScale({0.5f, -0.5f, 1});  // mirrored still covers a proper rectangle
  start->GetComponent<UiRect>()->size = {40, 20};
  page->AddComponent<Canvas>();  // nested in the first: placed like any other element

  // The centre is 100 + 2 * 10 = 120 by 50 + 2 * -5 = 40. The size is 40 * 0.5 * 2 = 40 by 20 *
  // 0.5 * 2 = 20, with the mirror's sign dropped. That gives 100..140 by 30..50, with the outer
  // canvas's position and its scale of 3 left out.
  const UiBounds bounds = start->GetComponent<UiRect>()->CanvasBounds();
  EXPECT_EQ(bounds.min, (Vector2{100, 30}));
  EXPECT_EQ(bounds.max, (Vector2{140, 50}));
}

TEST_F(UiTest, HitTestScalesTheScreenToTheCanvasKeepingTheAspect) {
  // 2560 x 1080 fits the canvas by height: 1.5 pixels per unit, bands at the sides.
  Ui::SetScreenSize({2560, 1080});
  start->Tf().SetLocalPosition({200, 100, 0});  // covers (100..300, 60..140) on the canvas
  EXPECT_EQ(Ui::ScreenToCanvas({1280, 540}), Vector2::zero);
  // (1580 - 1280) / 1.5 = 200 and (540 - 390) / 1.5 = 100. Screen y grows downwards and canvas y
  // upwards, hence the swapped subtraction.
  EXPECT_EQ(Ui::ScreenToCanvas({1580, 390}), (Vector2{200, 100}));

  EXPECT_TRUE(Ui::IsOverControl({1580, 390}));
  // Canvas point (295, 135), just inside the corner at (300, 140). The next check takes x = 305,
  // just outside the right edge.
  EXPECT_TRUE(Ui::IsOverControl({1280 + 295 * 1.5f, 540 - 135 * 1.5f}));
  EXPECT_FALSE(Ui::IsOverControl({1280 + 305 * 1.5f, 390}));
  // Inside the button only if the screen were read at one pixel per unit.
  EXPECT_FALSE(Ui::IsOverControl({1400, 440}));

  start->SetActive(false);
  EXPECT_FALSE(Ui::IsOverControl({1580, 390}));
}

TEST_F(UiTest, ImagesCountOnlyWhenTheyCatchTouchesHaveARectAndAreShown) {
  // The Start button covers the same point and would answer the touch in place of the image.
  start->SetActive(false);
  GameObject& panel = CreateObject("Panel", &canvasObject->Tf());
  auto& image = panel.AddComponent<Image>();
  EXPECT_FALSE(Ui::IsOverControl({640, 360})) << "no rectangle, no bounds";
  panel.AddComponent<UiRect>();
  EXPECT_FALSE(Ui::IsOverControl({640, 360})) << "a picture that lets touches through";
  image.catchesTouches = true;
  EXPECT_TRUE(Ui::IsOverControl({640, 360}));
  canvas->SetEnabled(false);
  EXPECT_FALSE(Ui::IsOverControl({640, 360}));
}

TEST_F(UiTest, AScreenSizeThatCannotBeIsIgnored) {
  Ui::SetScreenSize({0, 720});
  // One bad side rejects the whole size: the valid 1280 or 720 beside it is not taken over either.
  Ui::SetScreenSize({1280, -1});
  EXPECT_EQ(Ui::ScreenSize(), (Vector2{1280, 720}));
  EXPECT_EQ(Ui::ScreenToCanvas({0, 0}), (Vector2{-640, 360}));
}

TEST(UiScreen, EachEngineStartsAtTheReferenceSize) {
  {
    // The first engine ends with this block, before the second is made, so its 800 x 600 must not
    // carry over.
    Engine first;
    Ui::SetScreenSize({800, 600});
    EXPECT_EQ(Ui::ScreenSize(), (Vector2{800, 600}));
  }
  Engine second;
  EXPECT_EQ(Ui::ScreenSize(), (Vector2{1280, 720}));
}

TEST_F(UiTest, AVerticalLayoutStacksItsShownRowsWithoutGaps) {
  GameObject& list = CreateObject("List");
  list.AddComponent<VerticalLayout>().spacing = 40;
  GameObject* rows[3];
  for (int i = 0; i < 3; ++i) {
    rows[i] = &CreateObject("Row" + std::to_string(i), &list.Tf());
    // The height of 300 is there to be overwritten; x = 5 shows that the layout leaves the other
    // axis alone.
    rows[i]->Tf().SetLocalPosition({5, 300, 2});
  }
  const auto y = [&rows](int i) { return rows[i]->Tf().LocalPosition().y; };
  engine.Frame(kFrame);
  EXPECT_EQ(y(0), 0);
  EXPECT_EQ(y(1), -40);
  EXPECT_EQ(y(2), -80);
  EXPECT_EQ(rows[2]->Tf().LocalPosition().x, 5) << "only the height is the layout's";

  rows[1]->SetActive(false);
  engine.Frame(kFrame);
  EXPECT_EQ(y(2), -40) << "the hidden row leaves no gap";
  rows[1]->SetActive(true);
  rows[0]->SetActive(false);
  engine.Frame(kFrame);
  // With row 0 hidden, row 1 moves up to the top and row 2 follows one spacing of 40 below it.
  EXPECT_EQ(y(1), 0);
  EXPECT_EQ(y(2), -40);
}

}  // namespace
}  // namespace Stompvale
