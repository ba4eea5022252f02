// The one mapping of keys and gamepad to the game's controls: Space jumps however short the press
// and whatever the frame rate, A and D turn by a drag of the same length at any rate, bound keys
// and pad buttons tap their buttons once per press; and the headless runner applies it as the
// window does.

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/controls.h"
#include "platform/files.h"
#include "platform/headless/runner.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/recorder.h"
#include "platform/ui.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

// What the physics steps see: a jump for each time Jump goes from up to down, and how far the
// turning keys' finger has gone in the frames.
class ControlsWatcher : public Component {
 public:
  int jumps = 0;
  float turned = 0;
  void OnPhysicsStep() override {
    const bool jump = VirtualInput::GetButton("Jump");
    jumps += jump && !jumpWas_;
    jumpWas_ = jump;
  }
  void OnFrame() override {
    for (int i = 0; i < Input::TouchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      if (t.fingerId == Controls::kTurnFinger) turned += t.deltaPosition.x;
    }
  }

 private:
  bool jumpWas_ = false;
};

// A canvas with a pause button that counts its taps, and the watcher: the whole of a game the
// controls need.
void BuildControlsScene(Scene&) {
  GameObject& canvas = CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& pause = CreateObject("PauseButton", &canvas.Tf());
  pause.AddComponent<UiRect>().size = {80, 80};
  pause.AddComponent<Button>().AddListener([] { journal.Add("pause"); });
  CreateObject("Watcher").AddComponent<ControlsWatcher>();
}

const ControlBindings kBindings{
    .keyClicks = {{Key::Escape, "Canvas/PauseButton"}, {Key::P, "Canvas/Missing"}},
    .padButtonClicks = {"", "Canvas/PauseButton"}};

class ControlsTest : public EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Controls::Install(engine, kBindings);
    BuildControlsScene(engine.ActiveScene());
    watcher = engine.Find("Watcher")->GetComponent<ControlsWatcher>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(1.0 / GetParam());
  }
  // Down before one frame and up before the next, as a script's press; or both before one.
  void Press(Key key, bool withinAFrame) {
    Input::SetKey(key, true);
    if (!withinAFrame) Frames(1);
    Input::SetKey(key, false);
  }
  ControlsWatcher* watcher = nullptr;
};

TEST_P(ControlsTest, EverySpacePressIsOneJumpInThePhysicsSteps) {
  constexpr int kPresses = 6;
  for (int i = 0; i < kPresses; ++i) {
    Press(Key::Space, i % 2 == 1);
    Frames(8);
  }
  EXPECT_EQ(watcher->jumps, kPresses);
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));

  Input::SetKey(Key::Space, true);  // held: one jump, the button down all along
  Frames(10);
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  EXPECT_EQ(watcher->jumps, kPresses + 1);
}

TEST_P(ControlsTest, HoldingATurnKeyDragsAsFarInASecondAtAnyFrameRate) {
  Input::SetKey(Key::D, true);
  Frames(GetParam());
  Input::SetKey(Key::D, false);
  Frames(2);
  // The first frame only lands the finger.
  EXPECT_NEAR(watcher->turned, Controls::kTurnPixelsPerSecond, 480.0 / GetParam() + 0.5);
  EXPECT_EQ(Input::TouchCount(), 0) << "let go, the finger lifts";

  watcher->turned = 0;
  Input::SetKey(Key::A, true);
  Input::SetKey(Key::D, true);
  Frames(5);
  EXPECT_EQ(watcher->turned, 0) << "both at once cancel out";
  Input::SetKey(Key::D, false);
  Frames(GetParam() / 2);
  EXPECT_LT(watcher->turned, -Controls::kTurnPixelsPerSecond / 4) << "A turns left";
}

TEST_P(ControlsTest, ABoundKeyOrPadButtonTapsItsButtonOncePerPress) {
  for (int i = 0; i < 3; ++i) {
    Press(Key::Escape, i == 1);
    Frames(3);
  }
  Input::SetKey(Key::Escape, true);  // held: one tap, however long
  Frames(10);
  Input::SetKey(Key::Escape, false);
  Press(Key::P, false);  // bound to a button that isn't there
  Controls::SetPadButton(PadButton::B, true);
  Controls::SetPadButton(PadButton::B, false);
  Controls::SetPadButton(PadButton::A, true);  // bound to nothing
  Controls::SetPadButton(PadButton::X, true);  // not bound at all
  Frames(3);
  EXPECT_EQ(journal.Take(), std::vector<std::string>(5, "pause"));
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, ControlsTest, ::testing::Values(30, 60, 120, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

class ControlsScriptTest : public EngineTest {};

TEST_F(ControlsScriptTest, AJumpHeldByItsOwnScriptStepIsLeftAloneByTheKeys) {
  Controls::Install(engine, {});
  VirtualInput::SetButton("Jump", true);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  Input::SetKey(Key::Space, true);
  engine.Frame(kFrame);
  Input::SetKey(Key::Space, false);
  engine.Frame(kFrame);
  EXPECT_FALSE(VirtualInput::GetButton("Jump")) << "Space's release lets go";
}

// The headless runner, in this process, with the controls' little game: the README's own steps
// jump, turn and pause as the window's keys do.
class HeadlessControlsTest : public ::testing::TestWithParam<int> {};

TEST_P(HeadlessControlsTest, AScriptsKeysJumpTurnAndTapAsTheWindowsDo) {
  TempDir dir;
  std::ofstream(dir / "steps.json") << R"([{"at": 0.5, "press": "Space"},
      {"at": 1.0, "hold": "D", "seconds": 1}, {"at": 2.5, "press": "Escape"}])";
  GameHooks hooks;
  hooks.setUp = [](Engine& engine) { engine.RegisterScene("Controls", BuildControlsScene); };
  hooks.firstScene = "Controls";
  hooks.controls = kBindings;
  hooks.reportSections = {
      {"watcher", [] {
         const auto* w = Engine::Current()->Find("Watcher")->GetComponent<ControlsWatcher>();
         return nlohmann::json{{"jumps", w->jumps}, {"turned", w->turned}};
       }}};
  HeadlessOptions options;
  options.dataDir = dir.Path();
  options.seconds = 3;
  options.framesPerSecond = GetParam();
  options.script = dir / "steps.json";
  options.report = dir / "report.json";
  journal.Take();
  ASSERT_EQ(RunHeadless(options, hooks), 0);
  Log::SetEcho(true);

  std::string text;
  ASSERT_TRUE(ReadTextFile(dir / "report.json", text, nullptr));
  const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
  EXPECT_EQ(report["watcher"]["jumps"], 1) << text;
  EXPECT_NEAR(report["watcher"]["turned"].get<float>(), Controls::kTurnPixelsPerSecond,
              480.0 / GetParam() + 0.5)
      << text;
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"pause"}));
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, HeadlessControlsTest, ::testing::Values(30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

}  // namespace
}  // namespace Stompvale
