// The script's steps for fingers and the virtual joystick, run by the headless runner the way a
// designer's script is: what the game's components see frame by frame, the taps its fingers make
// on buttons, and the messages for steps that are malformed.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>

#include "platform/headless/runner.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

// What one frame callback saw: the first touch, the axis "Vertical", the button "Jump" and the
// key W.
struct Seen {
  int touches = 0;
  Touch first;
  float vertical = 0;
  bool jump = false;
  bool w = false;
};
// Slot 0 has no frame of its own and keeps the defaults. RunScript clears the list before each
// run, so a test must read it before starting the next one.
std::vector<Seen> seen;  // by frame, from 1

// Samples the input once a frame from inside the game, so the tests compare what a component can
// really read rather than what the script asked for.
class Probe : public Component {
 public:
  void OnFrame() override {
    const auto frame = std::size_t(Engine::Current()->GetClock().frames);
    // Growing the list to the frame number plus one lets the clock's number serve as the index: in
    // frame 4 the list gets five slots and the last one is filled.
    seen.resize(frame + 1);
    seen[frame] = {Input::TouchCount(), Input::GetTouch(0), VirtualInput::GetAxis("Vertical"),
                   VirtualInput::GetButton("Jump"), Input::GetKey(Key::W)};
  }
};

// Writes the script to a temporary file, runs it headless with a Probe in the scene and leaves the
// samples in `seen`. `build` may add objects after the probe. The ASSERTs here only leave this
// function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop before indexing a list
// that may be too short.
void RunScript(const std::string& script, int framesPerSecond, int64_t frames,
               const std::function<void()>& build = {}) {
  TempDir dir;
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // runner opens the file.
  std::ofstream(dir / "steps.json") << script;
  HeadlessOptions options;
  options.dataDir = dir.Path();
  options.script = dir / "steps.json";
  options.frames = frames;
  options.framesPerSecond = framesPerSecond;
  GameHooks hooks;
  // `build` is captured by reference, which holds because the hooks are used and dropped within
  // this call.
  hooks.setUp = [&build](Engine&) {
    CreateObject("Probe").AddComponent<Probe>();
    if (build) build();
  };
  seen.clear();
  Log::SetEcho(false);
  const int exitCode = RunHeadless(options, hooks);
  // The echo comes back on before the checks below, since a failing ASSERT returns at once and
  // would leave the log quiet for later tests.
  Log::SetEcho(true);
  ASSERT_EQ(exitCode, 0);
  // One slot for each frame plus the unused slot 0: 30 frames give 31. A run that stopped early
  // would show here.
  ASSERT_EQ(seen.size(), std::size_t(frames + 1));
}

struct DragCase {
  int fps;
  double at;
  // Frame f starts at (f - 1) / fps. At 60 fps, 0.11 s falls after frame 7 starts (0.1 s) and
  // before frame 8 does (about 0.117 s), so the finger lands in frame 8.
  int landingFrame;  // the first frame that starts at or after `at`
  // The drag's length times the rate: 0.1 s is 6 frames at 60 fps, 3 at 30 and 5 at 50.
  int moves;         // one a frame over the drag's 0.1 s
};

// GoogleTest finds this through the type's namespace and uses it to show the parameter in its
// output, in place of a dump of raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.fps << " fps, at " << c.at;
}

class ScriptDragTest : public ::testing::TestWithParam<DragCase> {};

// Follows a finger through its whole life: no touch, Began at the start point, one Moved in each
// frame of the drag, Ended at the end point, then no touch again. For the first case that is
// landing in frame 7, moves in 8 to 13, the lift in 14 and nothing in 15.
TEST_P(ScriptDragTest, ADragLandsMovesOnceAFrameAlongTheLineAndLifts) {
  const DragCase& c = GetParam();
  // The doubled braces are fmt's way to write a literal brace; the single pair takes the time. The
  // three extra frames cover the lift, the empty frame after it and one to spare.
  ASSERT_NO_FATAL_FAILURE(
      RunScript(fmt::format(R"([{{"at": {}, "drag": 1, "from": [100, 100], "to": [160, 40],
                        "seconds": 0.1}}])",
                            c.at),
                c.fps, c.landingFrame + c.moves + 3));
  for (int f = 1; f < c.landingFrame; ++f)
    EXPECT_EQ(seen[std::size_t(f)].touches, 0) << "frame " << f;

  const Touch landed = seen[std::size_t(c.landingFrame)].first;
  EXPECT_EQ(landed.fingerId, 1);
  EXPECT_EQ(landed.phase, TouchPhase::Began);
  EXPECT_EQ(landed.position, (Vector2{100, 100}));
  for (int k = 1; k <= c.moves; ++k) {
    const Seen& s = seen[std::size_t(c.landingFrame + k)];
    // The share of the line covered after move k. With 6 moves, move 3 gives 0.5 and the point
    // (130, 70); the last move already reaches the end point, one frame before the lift.
    const float t = float(k) / float(c.moves);
    ASSERT_EQ(s.touches, 1) << "move " << k;
    EXPECT_EQ(s.first.phase, TouchPhase::Moved) << "move " << k << ": one move every frame";
    EXPECT_NEAR(s.first.position.x, 100 + 60 * t, 1e-3f) << "move " << k;
    EXPECT_NEAR(s.first.position.y, 100 - 60 * t, 1e-3f) << "move " << k;
  }
  // A lifted finger still counts as a touch in the frame where it ends, so the game can see the
  // Ended phase; it is gone one frame later.
  const Seen& lifted = seen[std::size_t(c.landingFrame + c.moves + 1)];
  ASSERT_EQ(lifted.touches, 1);
  EXPECT_EQ(lifted.first.phase, TouchPhase::Ended);
  EXPECT_EQ(lifted.first.position, (Vector2{160, 40}));
  EXPECT_EQ(seen[std::size_t(c.landingFrame + c.moves + 2)].touches, 0);
}

// Off the frame grid (0.11 s at 60 fps, 0.13 s at 50) the moves must still fall one per frame.
INSTANTIATE_TEST_SUITE_P(FrameRates, ScriptDragTest,
                         ::testing::Values(DragCase{60, 0.1, 7, 6}, DragCase{60, 0.11, 8, 6},
                                           DragCase{30, 0.1, 4, 3}, DragCase{50, 0.13, 8, 5}));

TEST(Script, TouchLiftAxisAndButtonStepsReachTheGameInTheirFrames) {
  // At 60 fps a step at t lands in frame 60 t + 1.
  ASSERT_NO_FATAL_FAILURE(RunScript(R"([{"at": 0.05, "touch": 0, "x": 10, "y": 20},
          {"at": 0.1, "touch": 0, "x": 30, "y": 20},
          {"at": 0.2, "lift": 0},
          {"at": 0.05, "axis": "Vertical", "value": -0.8},
          {"at": 0.1, "button": "Jump", "seconds": 0.1},
          {"at": 0.3, "button": "Jump"},
          {"at": 0.4, "button": "Jump", "up": true}])",
                                    60, 30));
  EXPECT_EQ(seen[3].touches, 0);
  EXPECT_EQ(seen[4].first.phase, TouchPhase::Began);
  EXPECT_EQ(seen[4].first.position, (Vector2{10, 20}));
  // No step names the finger between frames 4 and 7, so it rests where it landed and reports
  // Stationary.
  EXPECT_EQ(seen[5].first.phase, TouchPhase::Stationary);
  EXPECT_EQ(seen[7].first.phase, TouchPhase::Moved);
  // The change since the frame before: x goes from 10 to 30 while y stays at 20.
  EXPECT_EQ(seen[7].first.deltaPosition, (Vector2{20, 0}));
  EXPECT_EQ(seen[13].first.phase, TouchPhase::Ended);
  EXPECT_EQ(seen[14].touches, 0);

  EXPECT_EQ(seen[3].vertical, 0);
  for (std::size_t f = 4; f <= 30; ++f)
    EXPECT_EQ(seen[f].vertical, -0.8f) << "frame " << f << ": the axis stays until changed";

  for (std::size_t f = 1; f <= 30; ++f) {
    // The first press has a length, 0.1 s from 0.1 s, so it is released in frame 13 and last held
    // in 12. The second has none and stays down from frame 19 until the "up" step at 0.4 s, which
    // lands in frame 25.
    const bool held = (f >= 7 && f <= 12) || (f >= 19 && f <= 24);
    EXPECT_EQ(seen[f].jump, held) << "frame " << f;
  }
}

// Taps are the game's, not the window's: a script's finger that lands and lifts over one button
// taps it, and one that slides on or off it first taps nothing.
TEST(Script, AFingerThatLandsAndLiftsOverAButtonTapsIt) {
  // The button covers x 1190 to 1270 and y 10 to 90 on the screen. The short drag moves but stays
  // inside, so it still taps; x = 900 is outside.
  const struct {
    const char* steps;
    int taps;
  } cases[] = {
      {R"({"at": 0.1, "touch": 1, "x": 1230, "y": 50}, {"at": 0.2, "lift": 1})", 1},
      {R"({"at": 0.1, "drag": 1, "from": [1220, 40], "to": [1240, 60], "seconds": 0.1})", 1},
      {R"({"at": 0.1, "touch": 1, "x": 1230, "y": 50}, {"at": 0.15, "touch": 1, "x": 900, "y": 50},
          {"at": 0.2, "lift": 1})",
       0},
      {R"({"at": 0.1, "touch": 1, "x": 900, "y": 50}, {"at": 0.15, "touch": 1, "x": 1230, "y": 50},
          {"at": 0.2, "lift": 1})",
       0},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so each case counts from zero; the listener below writes to it by
    // reference while the script runs.
    int taps = 0;
    ASSERT_NO_FATAL_FAILURE(RunScript(std::string("[") + c.steps + "]", 60, 30, [&taps] {
      GameObject& hud = CreateObject("Canvas");
      hud.AddComponent<Canvas>();
      GameObject& pause = CreateObject("PauseButton", &hud.Tf());
      // Canvas positions start at the screen's centre with y upwards: 640 + 590 = 1230 and 360 -
      // 310 = 50.
      pause.Tf().SetLocalPosition({590, 310, 0});  // 1230, 50 on the screen
      pause.AddComponent<UiRect>().size = {80, 80};
      pause.AddComponent<Button>().AddListener([&taps] { ++taps; });
    }));
    EXPECT_EQ(taps, c.taps) << c.steps;
  }
}

TEST(Script, APressHoldsItsKeyForOneWholeFrameOnOrOffTheFrameGrid) {
  struct Case {
    int fps;
    double at;
    std::size_t frame;  // the first frame that starts at or after `at`
  };
  for (const Case& c : {Case{60, 0.1, 7}, Case{60, 0.11, 8}, Case{50, 0.13, 8}}) {
    ASSERT_NO_FATAL_FAILURE(
        RunScript(fmt::format(R"([{{"at": {}, "press": "W"}}])", c.at), c.fps, 12));
    // Every frame is compared, so a key that goes down early, is missed or stays down for a second
    // frame fails.
    for (std::size_t f = 1; f <= 12; ++f)
      EXPECT_EQ(seen[f].w, f == c.frame) << c.fps << " fps, at " << c.at << ": frame " << f;
  }
}

TEST(Script, AMisspeltFieldOrADeepNestingIsRefusedBeforeTheRun) {
  // Forty levels pass the limit of 32, and the brackets balance, so depth alone is what can be
  // wrong with them.
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  struct Case {
    std::string script;
    const char* message;  // empty: the script is fine
  };
  // The last script also has an escaped quote followed by a bracket inside its text, so the depth
  // count must not take that quote for the text's end.
  const Case cases[] = {
      {R"([{"at": 1, "hold": "W", "sekonds": 2}])",
       "step 1: unknown field \"sekonds\" (a \"hold\" step takes at, hold, seconds)"},
      {R"([{"at": 0, "press": "W"}, {"at": 1, "press": "W", "seconds": 1}])",
       "step 2: unknown field \"seconds\" (a \"press\" step takes at, press)"},
      {R"([{"at": 1, "drag": 0, "from": [1, 2], "to": [3, 4], "seconds": 1, "speed": 2}])",
       "unknown field \"speed\""},
      {R"([{"at": 1, "touch": 0, "x": 1, "y": 2, "from": )" + deep + "}]",
       "nested deeper than 32 levels of arrays and objects"},
      // Brackets inside a text are letters, not nesting.
      {R"([{"at": 1, "click": ")" + deep + R"(\"]"}])", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto steps = ParseScript(c.script, BasicScriptActions(), error);
    // Steps must come back exactly when the case names no message.
    EXPECT_EQ(steps.has_value(), *c.message == '\0') << c.script << "\n" << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.script << "\n" << error;
  }
}

TEST(Script, MalformedJoystickAndFingerStepsAreNamedWithTheProblem) {
  struct Case {
    const char* script;
    const char* message;
  };
  // Step numbers in messages count from 1: the bad touch that follows a good lift is reported as
  // step 2. Some cases give only a fragment, since the check below looks for it anywhere in the
  // error.
  const Case cases[] = {
      {R"([{"at": 1, "axis": "Sideways", "value": 1}])",
       "step 1: \"axis\" must be one of Horizontal, Vertical"},
      {R"([{"at": 1, "axis": "Vertical"}])", "step 1: \"value\" must be a number from -1 to 1"},
      {R"([{"at": 1, "axis": "Vertical", "value": 1.5}])", "from -1 to 1"},
      {R"([{"at": 1, "button": "Fire"}])", "step 1: \"button\" must be one of Jump"},
      {R"([{"at": 1, "button": "Jump", "up": 1}])", "\"up\" must be true or false"},
      {R"([{"at": 1, "button": "Jump", "up": true, "seconds": 1}])", "not both"},
      {R"([{"at": 1, "button": "Jump", "seconds": -1}])", "\"seconds\""},
      {R"([{"at": 0, "lift": 0}, {"at": 1, "touch": -1, "x": 1, "y": 1}])",
       "step 2: \"touch\" must be a finger number, 0 or more"},
      {R"([{"at": 1, "touch": 0.5, "x": 1, "y": 1}])", "finger number"},
      {R"([{"at": 1, "touch": 0, "x": 1}])", "a touch needs \"x\" and \"y\" in screen pixels"},
      {R"([{"at": 1, "lift": "thumb"}])", "\"lift\" must be a finger number"},
      {R"([{"at": 1, "drag": 0, "from": [1, 2], "seconds": 1}])",
       "a drag needs \"from\" and \"to\" as [x, y]"},
      {R"([{"at": 1, "drag": 0, "from": [1, 2, 3], "to": [1, 2], "seconds": 1}])", "[x, y]"},
      {R"([{"at": 1, "drag": 0, "from": [1, 2], "to": [3, 4]}])", "\"seconds\""},
      {R"([{"at": 1, "drag": 0, "from": [1, 2], "to": [3, 4], "seconds": 1000}])",
       "a drag lasts at most 60 seconds"},
  };
  for (const Case& c : cases) {
    std::string error;
    // One bad step refuses the whole script, even when the steps before it are good.
    EXPECT_FALSE(ParseScript(c.script, BasicScriptActions(), error)) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.script << "\n" << error;
  }
}

}  // namespace
}  // namespace Stompvale
