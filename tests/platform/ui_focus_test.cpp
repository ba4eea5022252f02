// The keys' and the gamepad's focus: where it starts, moving it by direction over a grid of
// buttons, clicking, going back, and losing it to hidden buttons, pages on top and the mouse.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/recorder.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

// Canvas > Grid > B<row><column>: three rows of three buttons, 200 units apart, row 0 on top.
class FocusTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    canvasObject = &CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    grid = &CreateObject("Grid", &canvasObject->Tf());
    // Columns land at x -200, 0 and 200 and rows at y 150, 0 and -150, so B00 is at (-200, 150)
    // and B11 at the origin. At relies on the buttons being pushed row by row.
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        const std::string name = fmt::format("B{}{}", row, column);
        buttons.push_back(
            &AddButton(grid->Tf(), name, {float(column - 1) * 200, float(1 - row) * 150}));
      }
    }
    engine.Frame(kFrame);
  }

  Button& AddButton(Transform& parent, const std::string& name, Vector2 at) {
    GameObject& object = CreateObject(name, &parent);
    object.Tf().SetLocalPosition({at.x, at.y, 0});
    // At 160 by 90 the grid's buttons leave gaps of 40 units between columns and 60 between rows.
    object.AddComponent<UiRect>().size = {160, 90};
    Button& button = object.AddComponent<Button>();
    // The name is captured by value because the listener runs long after the caller's string may
    // be gone.
    button.AddListener([name] { journal.Add(name); });
    return button;
  }

  // The index is not checked against the list, so row and column must each be 0 to 2; At(2, 0) is
  // buttons[6].
  Button& At(int row, int column) { return *buttons[std::size_t(row * 3 + column)]; }

  // A key pressed and let go over a frame, as the window or a script does.
  void Tap(Key key) {
    // The key is down for one frame and up for the next, so two taps of the same key in a row
    // count as two presses and not as one held key.
    Input::SetKey(key, true);
    engine.Frame(kFrame);
    Input::SetKey(key, false);
    engine.Frame(kFrame);
  }
  void Tap(GamepadButton button) {
    Input::SetPadButton(button, true);
    engine.Frame(kFrame);
    Input::SetPadButton(button, false);
    engine.Frame(kFrame);
  }
  void Push(Vector2 stick) {
    // Unlike Tap, this leaves the stick where it was put. A test that wants a second push in the
    // same direction has to push {0, 0} in between.
    Input::SetPadStick(stick);
    engine.Frame(kFrame);
  }

  // A missing focus becomes the word "none", so a test can compare names without checking for null
  // first.
  std::string Focused() {
    const Button* button = Ui::FocusedButton();
    return button ? button->Owner().Name() : "none";
  }

  GameObject* canvasObject = nullptr;
  GameObject* grid = nullptr;
  std::vector<Button*> buttons;
};

TEST_F(FocusTest, StartsOnNoButtonAndMovesToTheNearestInEachDirection) {
  EXPECT_EQ(Focused(), "none");
  Tap(Key::Space);
  EXPECT_EQ(Focused(), "none") << "Space, the jump, doesn't bring the focus up";

  // The steps share one fixture and run in order, each starting from the focus the one before left
  // behind. Moving or removing a row therefore changes what the later rows should expect.
  struct Step {
    const char* what;
    std::function<void(FocusTest&)> input;
    const char* focused;
  };
  const Step steps[] = {
      {"the first key shows it top left", [](FocusTest& t) { t.Tap(Key::Down); }, "B00"},
      {"right", [](FocusTest& t) { t.Tap(Key::Right); }, "B01"},
      {"down", [](FocusTest& t) { t.Tap(Key::Down); }, "B11"},
      {"d-pad right", [](FocusTest& t) { t.Tap(GamepadButton::Right); }, "B12"},
      {"nothing further right", [](FocusTest& t) { t.Tap(Key::Right); }, "B12"},
      {"d-pad down", [](FocusTest& t) { t.Tap(GamepadButton::Down); }, "B22"},
      {"stick left",
       [](FocusTest& t) {
         // The larger part of the stick's tilt decides the direction: -0.9 across against 0.1 up
         // is left, from B22 to B21.
         t.Push({-0.9f, 0.1f});
       },
       "B21"},
      {"stick held: once only",
       [](FocusTest& t) {
         // The stick goes from -0.9 to -1 without having been at rest, so this is still the same
         // push and the focus stays on B21 instead of moving on to B20.
         t.Push({-1, 0});
       },
       "B21"},
      {"stick easing off a little",
       [](FocusTest& t) {
         t.Push({-0.4f, 0});
       },
       "B21"},
      {"stick back to rest",
       [](FocusTest& t) {
         // Coming to rest moves nothing itself, but it ends the push to the left before the next
         // step tilts the stick up.
         t.Push({0, 0});
       },
       "B21"},
      {"stick up",
       [](FocusTest& t) {
         t.Push({0.2f, 0.8f});
       },
       "B11"},
      {"left", [](FocusTest& t) { t.Tap(Key::Left); }, "B10"},
      {"up", [](FocusTest& t) { t.Tap(Key::Up); }, "B00"},
  };
  for (const Step& step : steps) {
    step.input(*this);
    EXPECT_EQ(Focused(), step.focused) << step.what;
  }
  EXPECT_TRUE(journal.Take().empty()) << "moving the focus clicks nothing";
}

TEST_F(FocusTest, TheNearestButtonWinsOverOneFurtherAlongItsRow) {
  // Off the grid's lines: from B11 going right, the lower near one beats the far one in line.
  Button& near = AddButton(grid->Tf(), "Near", {100, -40});
  // Shrunk to 40 units, the button spans x 80 to 120, exactly the gap between B11's right edge and
  // B12's left. Its centre is about 108 units from B11's, against 200 for B12.
  near.Owner().GetComponent<UiRect>()->size = {40, 40};
  engine.Frame(kFrame);
  Ui::Focus(&At(1, 1));
  Tap(Key::Right);
  EXPECT_EQ(Focused(), "Near");
}

TEST_F(FocusTest, ReturnSpaceAndPadAClickTheFocusedButton) {
  Tap(Key::Return);
  EXPECT_EQ(Focused(), "B00") << "with no focus, Return only shows it";
  EXPECT_TRUE(journal.Take().empty());

  // The focus is already showing, so this second Return clicks B00. Each move that follows clicks
  // nothing itself, which is why the journal holds just the three names.
  Tap(Key::Return);
  Tap(Key::Right);
  Tap(Key::Space);
  Tap(GamepadButton::Right);
  Tap(GamepadButton::A);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"B00", "B01", "B02"}));
}

TEST_F(FocusTest, GoingBackDoesWhatThePageRegisteredAndNothingWithout) {
  Tap(Key::Escape);
  Tap(GamepadButton::B);
  EXPECT_TRUE(journal.Take().empty()) << "no page said what back is";

  FocusPage& page = grid->AddComponent<FocusPage>();
  page.onBack = [] { journal.Add("back action"); };
  Tap(Key::Escape);
  // onBack is still set here, yet the journal gets B20 and no second "back action": when a page
  // has both, the button is clicked in place of the action.
  page.back = &At(2, 0);
  Tap(GamepadButton::B);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"back action", "B20"}));

  // Without this choice the first arrow key would show the focus on B00, the top left button.
  page.first = &At(1, 2);
  Tap(Key::Down);
  EXPECT_EQ(Focused(), "B12") << "the page chose where the focus starts";
}

TEST_F(FocusTest, TheFocusIsLostToHiddenButtonsPagesOnTopAndTheMouse) {
  Ui::Focus(&At(1, 1));
  At(1, 1).Owner().SetActive(false);
  engine.Frame(kFrame);
  EXPECT_EQ(Focused(), "none") << "a hidden button";

  Ui::Focus(&At(0, 1));
  // No frame runs before the next check, so the focus has to be gone as soon as the button stops
  // being interactable, not at the next update.
  At(0, 1).interactable = false;
  EXPECT_EQ(Focused(), "none") << "a button no longer interactable";
  Ui::Focus(&At(0, 1));
  EXPECT_EQ(Focused(), "none") << "nor can it take the focus";

  Ui::Focus(&At(2, 2));
  // The finger lands in a corner of the screen, well away from the grid, so it is the use of the
  // mouse that drops the focus and not a press on some button.
  Ui::TrackFinger(0, {10, 10});
  Ui::LiftFinger(0);
  EXPECT_EQ(Focused(), "none") << "the mouse was used";

  // A popup over the grid takes the keys; one that doesn't navigate is passed over.
  Ui::Focus(&At(2, 2));
  GameObject& popup = CreateObject("Popup");
  // The popup is a root object with its own canvas, and the higher sorting order puts it above the
  // grid's canvas.
  popup.AddComponent<Canvas>().sortingOrder = 10;
  AddButton(popup.Tf(), "Ok", {0, -200});
  engine.Frame(kFrame);
  EXPECT_EQ(Focused(), "none") << "the focus doesn't stay behind a page on top";
  Tap(Key::Up);
  EXPECT_EQ(Focused(), "Ok");

  // The keys fall through to the grid again, but its old focus on B22 is not restored: the first
  // key starts afresh at B00.
  popup.GetComponent<Canvas>()->navigable = false;
  Tap(Key::Up);
  EXPECT_EQ(Focused(), "B00");
}

TEST_F(FocusTest, MovingOntoAButtonAStripHidesScrollsItIntoView) {
  GameObject& stripObject = CreateObject("Strip", &canvasObject->Tf());
  stripObject.Tf().SetLocalPosition({0, -300, 0});
  stripObject.AddComponent<UiRect>().size = {400, 100};
  ScrollView& strip = stripObject.AddComponent<ScrollView>();
  // Level1 starts at the strip's left edge, so its centre is at x -120, the closest to B20 at x
  // -200, and Down reaches it. Level3 begins 400 units along, just where the strip ends, so the
  // moves to the right must scroll.
  strip.spacing = 200;
  for (int i = 0; i < 5; ++i)
    AddButton(stripObject.Tf(), fmt::format("Level{}", i + 1), {0, 0});
  engine.Frame(kFrame);

  Ui::Focus(&At(2, 0));
  Tap(Key::Down);
  EXPECT_EQ(Focused(), "Level1");
  for (int i = 0; i < 3; ++i)
    Tap(Key::Right);
  EXPECT_EQ(Focused(), "Level4");
  // Level 4 spans 600 to 760 from the strip's left edge; the strip shows 400.
  EXPECT_FLOAT_EQ(strip.Offset(), 760 - 400);
}

TEST_F(FocusTest, TheLevelsEscapeStillPausesThroughTheControls) {
  GameObject& pause = CreateObject("PauseButton", &canvasObject->Tf());
  pause.AddComponent<UiRect>();
  pause.AddComponent<Button>().AddListener([] { journal.Add("pause"); });
  ControlBindings bindings;
  // The button is found by its path from the root, so the names given to the canvas and to this
  // object have to match it.
  bindings.keyClicks = {{Key::Escape, "Canvas/PauseButton"}};
  Controls::Install(engine, bindings);
  // A focus is showing when Escape is pressed, so the test also covers that it doesn't keep the
  // key from the binding.
  Ui::Focus(&At(1, 1));
  Tap(Key::Escape);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"pause"})) << "once, and no back";
}

}  // namespace
}  // namespace Stompvale
