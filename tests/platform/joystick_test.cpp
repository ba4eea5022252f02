// The HUD stick: which finger takes it and how long it keeps it, the axes and the knob it moves,
// the keyboard standing in for it, letting go when hidden, and the virtual axes it writes.

#include <cmath>
#include <functional>
#include <ostream>

#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/recorder.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

// Canvas > Hud (scale 2) > Stick: 200 by 200 canvas units centred on (-400, -200), knob inside.
// The scale makes the knob's local offset half the canvas offset, so the two can't be confused.
class JoystickTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject& canvasObject = CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<Canvas>();
    GameObject& hud = CreateObject("Hud", &canvasObject.Tf());
    hud.Tf().SetLocalScale({2, 2, 1});
    stickObject = &CreateObject("Stick", &hud.Tf());
    // Hud's scale doubles this to (-400, -200) on the canvas, which is kCentre, so the two have to
    // change together.
    stickObject->Tf().SetLocalPosition({-200, -100, 0});
    stickObject->AddComponent<UiRect>().size = {100, 100};
    stick = &stickObject->AddComponent<Joystick>();
    // Counted in canvas units, unlike the size above: 80 units out pushes an axis to 1, and 40
    // gives 0.5.
    stick->radius = 80;
    knob = &CreateObject("Knob", &stickObject->Tf());
    // A depth other than zero shows that moving the knob leaves z as it was.
    knob->Tf().SetLocalPosition({0, 0, 5});
    stick->knob = knob;
  }

  // A finger at an offset from the stick's centre, in canvas units (y up).
  static Vector2 Screen(Vector2 fromCentre) {
    // Screen y runs down while canvas y runs up, hence the subtraction. The canvas centre is at
    // (640, 360), so an offset of (40, 0) becomes (640 - 400 + 40, 360 + 200 - 0) = (280, 560).
    return {640 + kCentre.x + fromCentre.x, 360 - (kCentre.y + fromCentre.y)};
  }
  void Frame() { engine.Frame(kFrame); }
  static Vector2 Axes() {
    return {VirtualInput::GetAxis("Horizontal"), VirtualInput::GetAxis("Vertical")};
  }
  Vector3 Knob() const { return knob->Tf().LocalPosition(); }

  static constexpr Vector2 kCentre{-400, -200};
  Canvas* canvas = nullptr;
  GameObject* stickObject = nullptr;
  Joystick* stick = nullptr;
  GameObject* knob = nullptr;
};

TEST_F(JoystickTest, AFingerLandingOnTheStickDrivesItUntilItLiftsEvenOffTheStick) {
  Input::SetTouch(0, Screen({40, 0}));
  Frame();
  EXPECT_EQ(Axes(), (Vector2{0.5f, 0}));
  EXPECT_EQ(Knob(), (Vector3{20, 0, 5})) << "the knob moves in the stick's scaled frame";

  // This offset is 50 units long, inside the radius, so each part is simply divided by 80: -30 /
  // 80 = -0.375 and -40 / 80 = -0.5.
  Input::SetTouch(0, Screen({-30, -40}));
  Frame();
  EXPECT_EQ(Axes(), (Vector2{-0.375f, -0.5f}));

  Input::SetTouch(0, Screen({0, 300}));  // far above the stick
  Frame();
  EXPECT_EQ(Axes(), (Vector2{0, 1})) << "slid off, still held, the knob stops at the radius";
  EXPECT_EQ(Knob(), (Vector3{0, 40, 5}));

  Input::ReleaseTouch(0);
  Frame();
  EXPECT_EQ(Axes(), Vector2::zero);
  EXPECT_EQ(Knob(), (Vector3{0, 0, 5}));
}

TEST_F(JoystickTest, OnlyAFingerThatLandsOnTheStickTakesItAndOnlyOneAtATime) {
  // 300 units out is well off the rect, which reaches 100 each way. The next SetTouch with the
  // same id is then a move and not a new landing.
  Input::SetTouch(0, Screen({300, 0}));
  Frame();
  Input::SetTouch(0, Screen({40, 0}));
  Frame();
  EXPECT_EQ(Axes(), Vector2::zero) << "a finger sliding onto the stick doesn't take it";

  Input::SetTouch(1, Screen({40, 0}));
  Frame();
  Input::SetTouch(2, Screen({-40, 0}));
  Frame();
  EXPECT_EQ(Axes(), (Vector2{0.5f, 0})) << "a second finger doesn't take it over";

  Input::ReleaseTouch(0);
  Frame();
  EXPECT_EQ(Axes(), (Vector2{0.5f, 0})) << "another finger lifting doesn't let go";

  Input::ReleaseTouch(1);
  Frame();
  EXPECT_EQ(Axes(), Vector2::zero) << "the finger still on the stick landed before: not taken";
}

TEST_F(JoystickTest, ATapWithinOneFrameTakesAndLetsGo) {
  Input::SetTouch(0, Screen({0, 40}));
  // Both events arrive before a frame runs, so a stick that looked only at fingers still down
  // would miss the tap. The first frame reports it and the second returns to rest.
  Input::ReleaseTouch(0);
  Frame();
  EXPECT_EQ(Axes(), (Vector2{0, 0.5f}));
  Frame();
  EXPECT_EQ(Axes(), Vector2::zero);
}

TEST_F(JoystickTest, KeysPushVerticalWhileNoFingerHoldsTheStick) {
  Input::SetKey(Key::W, true);
  Frame();
  EXPECT_EQ(Axes(), (Vector2{0, 1}));
  EXPECT_EQ(Knob(), (Vector3{0, 40, 5}));
  Input::SetKey(Key::W, false);
  Input::SetKey(Key::Down, true);
  Frame();
  EXPECT_EQ(Axes(), (Vector2{0, -1}));
  Input::SetKey(Key::Up, true);
  Frame();
  EXPECT_EQ(Axes(), Vector2::zero) << "up and down at once cancel";
  Input::SetKey(Key::Up, false);
  Input::SetKey(Key::Down, false);
  Frame();
  EXPECT_EQ(Axes(), Vector2::zero);

  Input::SetTouch(0, Screen({40, 0}));
  // S alone would give -1 on the vertical axis, so the 0 there shows the key is left out
  // altogether while the finger holds.
  Input::SetKey(Key::S, true);
  Frame();
  EXPECT_EQ(Axes(), (Vector2{0.5f, 0})) << "the finger wins over the keys";
  // S goes up before the finger lifts, or the key would drive the stick in the frames below.
  Input::SetKey(Key::S, false);

  VirtualInput::SetAxis("Vertical", 0.8f);
  Input::ReleaseTouch(0);
  Frame();
  // Set again because the frame just run is the one in which the stick lets go. The two frames
  // that follow have neither finger nor key, and the value has to survive both.
  VirtualInput::SetAxis("Vertical", 0.8f);
  Frame();
  Frame();
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.8f) << "an idle stick leaves others' axes alone";
}

// One way of hiding the stick; `set` also shows it again. It is handed the test because the
// parameters are built before any fixture exists.
struct Hider {
  const char* name;
  std::function<void(JoystickTest&, bool hidden)> set;
};

void PrintTo(const Hider& h, std::ostream* os) {
  *os << h.name;
}

class JoystickHideTest : public JoystickTest, public ::testing::WithParamInterface<Hider> {};

TEST_P(JoystickHideTest, AHiddenStickLetsGoAndIgnoresKeys) {
  Input::SetTouch(0, Screen({40, 0}));
  Frame();
  GetParam().set(*this, true);
  Frame();
  EXPECT_EQ(Axes(), Vector2::zero);
  EXPECT_EQ(Knob(), (Vector3{0, 0, 5}));

  Input::SetKey(Key::W, true);
  Frame();
  EXPECT_EQ(Axes(), Vector2::zero);
  // Released while still hidden, so that after showing only the old finger could move the axes.
  Input::SetKey(Key::W, false);

  GetParam().set(*this, false);
  // Finger 0 was never lifted, so this moves it and is not a landing, even though it is on the
  // stick.
  Input::SetTouch(0, Screen({0, 40}));
  Frame();
  EXPECT_EQ(Axes(), Vector2::zero) << "shown again, the old finger has to land anew";
}

INSTANTIATE_TEST_SUITE_P(
    Hiders, JoystickHideTest,
    ::testing::Values(
        Hider{"StickInactive", [](JoystickTest& t, bool h) { t.stickObject->SetActive(!h); }},
        Hider{"StickDisabled", [](JoystickTest& t, bool h) { t.stick->SetEnabled(!h); }},
        Hider{"CanvasDisabled", [](JoystickTest& t, bool h) { t.canvas->SetEnabled(!h); }}),
    [](const ::testing::TestParamInfo<Hider>& info) { return std::string(info.param.name); });

// A plain TEST, because the fixture brings an engine of its own and this needs a moment with none.
TEST(VirtualInput, AxesClampUnknownNamesAreNothingAndEachEngineStartsAtRest) {
  {
    Engine first;
    VirtualInput::SetAxis("Vertical", 3);
    EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 1);
    VirtualInput::SetAxis("Horizontal", NAN);
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
    VirtualInput::SetButton("Jump", true);
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));

    VirtualInput::SetAxis("Sideways", 1);
    VirtualInput::SetButton("Fire", true);
    EXPECT_EQ(VirtualInput::GetAxis("Sideways"), 0);
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
  }
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0) << "no engine, nothing held";
  Engine second;
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0);
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
}

// Writes "step:1" or "frame:0" for the Jump button as each callback sees it.
class JumpWatcher : public Component {
 public:
  // Adds one entry per physics step, so the journal also shows how many steps a frame ran.
  void OnPhysicsStep() override {
    journal.Add(std::string("step:") + (VirtualInput::GetButton("Jump") ? "1" : "0"));
  }
  void OnFrame() override {
    journal.Add(std::string("frame:") + (VirtualInput::GetButton("Jump") ? "1" : "0"));
  }
};

TEST_F(JoystickTest, AButtonTapOverBeforeAnyStepIsSeenByTheNextStepOnly) {
  CreateObject("Watcher").AddComponent<JumpWatcher>();
  engine.Frame(0.03);  // one step, and 0.01 s towards the next
  journal.Take();
  VirtualInput::SetButton("Jump", true);
  VirtualInput::SetButton("Jump", false);
  EXPECT_FALSE(VirtualInput::GetButton("Jump")) << "outside a step it reads as it is";
  engine.Frame(0.005);  // no step
  engine.Frame(0.03);   // two steps
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"frame:0", "step:1", "step:0", "frame:0"}));

  VirtualInput::SetButton("Jump", true);  // held: every step sees it
  engine.Frame(0.04);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"step:1", "step:1", "frame:1"}));
}

}  // namespace
}  // namespace Stompvale
