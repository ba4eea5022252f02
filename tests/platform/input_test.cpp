// Keys by name and the fingers on the screen as components see them frame by frame: phases,
// deltas, several fingers, taps shorter than a frame, and the limit on fingers; presses as the
// physics steps see them at any frame rate; and each engine's own state.

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <iterator>

#include "platform/input.h"
#include "platform/recorder.h"
#include "platform/time.h"

namespace Stompvale {
namespace {

std::string_view PhaseName(TouchPhase phase) {
  // Indexed by the enum's value, so the names must stay in the order of TouchPhase.
  constexpr std::string_view kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  return kNames[int(phase)];
}

// Writes what a component reads in its frame callback: "finger:Phase x,y +dx,dy" per touch.
class TouchWatcher : public Component {
 public:
  // Adds one line per callback, "none" included, so a frame without touches can be told from a
  // frame in which the component didn't run.
  void OnFrame() override {
    std::string line;
    for (int i = 0; i < Input::TouchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      // The + in the format prints a sign even for zero, which is why a still finger reads
      // "+0,+0".
      line += fmt::format("{}{}:{} {},{} {:+},{:+}", line.empty() ? "" : " | ", t.fingerId,
                          PhaseName(t.phase), t.position.x, t.position.y, t.deltaPosition.x,
                          t.deltaPosition.y);
    }
    journal.Add(line.empty() ? "none" : line);
  }
};

class InputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    CreateObject("Watcher").AddComponent<TouchWatcher>();
  }
  // The frame's view of the touches.
  std::string Frame() {
    engine.Frame(kFrame);
    const std::vector<std::string> lines = journal.Take();
    // A frame without a callback gives a readable mismatch instead of calling back() on an empty
    // list.
    return lines.empty() ? "no frame callback" : lines.back();
  }
};

TEST_F(InputTest, AFingerBeginsMovesStandsAndEndsInTheFramesItDoesSo) {
  Input::SetTouch(0, {100, 200});
  EXPECT_EQ(Frame(), "0:Began 100,200 +0,+0");
  EXPECT_EQ(Frame(), "0:Stationary 100,200 +0,+0");

  // The delta is measured from the last frame's position, not from the last report: 125 - 100 = 25
  // and 185 - 200 = -15.
  Input::SetTouch(0, {110, 190});
  Input::SetTouch(0, {125, 185});
  EXPECT_EQ(Frame(), "0:Moved 125,185 +25,-15") << "the moves of one frame add up";
  EXPECT_EQ(Frame(), "0:Stationary 125,185 +0,+0");

  Input::SetTouch(0, {125, 185});
  EXPECT_EQ(Frame(), "0:Stationary 125,185 +0,+0") << "reported where it was: not a move";

  // A move and a lift in the same frame become one Ended touch that still carries the move: 130 -
  // 125 = 5 and 180 - 185 = -5.
  Input::SetTouch(0, {130, 180});
  Input::ReleaseTouch(0);
  EXPECT_EQ(Frame(), "0:Ended 130,180 +5,-5");
  EXPECT_EQ(Frame(), "none");
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1) << "out of range reads as no finger";
}

TEST_F(InputTest, FingersKeepTheOrderTheyLandedInAndLeaveOneByOne) {
  Input::SetTouch(3, {10, 10});
  Input::SetTouch(0, {20, 20});
  EXPECT_EQ(Frame(), "3:Began 10,10 +0,+0 | 0:Began 20,20 +0,+0");

  // Finger 3 keeps the first place during the frame that reports its end. It is gone a frame
  // later, and finger 0 moves up.
  Input::ReleaseTouch(3);
  Input::SetTouch(0, {25, 20});
  Input::SetTouch(7, {30, 30});
  EXPECT_EQ(Frame(), "3:Ended 10,10 +0,+0 | 0:Moved 25,20 +5,+0 | 7:Began 30,30 +0,+0");
  EXPECT_EQ(Frame(), "0:Stationary 25,20 +0,+0 | 7:Stationary 30,30 +0,+0");

  Input::ReleaseTouch(9);  // a finger that isn't down
  // A negative finger id and a position that isn't a number are both ignored, so the next frame
  // shows the same two fingers.
  Input::SetTouch(-1, {1, 1});
  Input::SetTouch(5, {NAN, 1});
  EXPECT_EQ(Frame(), "0:Stationary 25,20 +0,+0 | 7:Stationary 30,30 +0,+0");
}

// The lift is held back for one frame so that components get to see the landing. Moves before the
// first frame shift where the finger lands and give no delta.
TEST_F(InputTest, ATapWithinOneFrameIsSeenLandingAndThenLifting) {
  Input::SetTouch(2, {50, 60});
  Input::SetTouch(2, {55, 60});
  Input::ReleaseTouch(2);
  EXPECT_EQ(Frame(), "2:Began 55,60 +0,+0");
  EXPECT_EQ(Frame(), "2:Ended 55,60 +0,+0");
  EXPECT_EQ(Frame(), "none");

  // Lifted and down again before a frame: the lift is reported, then the new landing.
  Input::SetTouch(1, {5, 5});
  Frame();
  Input::ReleaseTouch(1);
  Input::SetTouch(1, {90, 90});
  Input::SetTouch(1, {95, 90});
  // Finger 1 is in the list twice this frame, once for each contact, so a finger id doesn't
  // identify a single touch within a frame.
  EXPECT_EQ(Frame(), "1:Ended 5,5 +0,+0 | 1:Began 95,90 +0,+0");
  EXPECT_EQ(Frame(), "1:Stationary 95,90 +0,+0");
}

TEST_F(InputTest, FingersBeyondTheScreensLimitAreIgnoredUntilOneLifts) {
  // Ids run from 0 up to and including kMaxTouches, one finger more than fits. The last one is
  // turned away, so the last place holds id kMaxTouches - 1.
  for (int finger = 0; finger <= Input::kMaxTouches; ++finger)
    Input::SetTouch(finger, {float(finger), 0});
  Frame();
  ASSERT_EQ(Input::TouchCount(), Input::kMaxTouches);
  EXPECT_EQ(Input::GetTouch(Input::kMaxTouches - 1).fingerId, Input::kMaxTouches - 1);

  Input::ReleaseTouch(0);
  // The lifted finger still takes up a place while this frame reports its end. After that the
  // others move up and a new finger fits at the end of the list.
  Frame();
  Input::SetTouch(Input::kMaxTouches, {1, 1});
  Frame();
  EXPECT_EQ(Input::TouchCount(), Input::kMaxTouches);
  EXPECT_EQ(Input::GetTouch(Input::kMaxTouches - 1).fingerId, Input::kMaxTouches);
}

TEST(InputEngines, EachEngineHasItsOwnKeysAndFingers) {
  Log::SetEcho(false);
  {
    Engine first;
    Input::SetTouch(0, {1, 1});
    Input::SetKey(Key::W, true);
    Engine second;  // takes over from the first, which is still alive
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
  }
  Engine third;
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetKey(Key::W));
  Log::SetEcho(true);
}

TEST(InputEngines, WithoutAnEngineEverythingIsAtRestAndNothingIsKept) {
  Input::SetKey(Key::W, true);
  Input::SetTouch(0, {1, 1});
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_EQ(Input::TouchCount(), 0);
  Engine engine;
  EXPECT_FALSE(Input::GetKey(Key::W));
}

// The keys the dinosaur and its camera act on in their physics steps.
constexpr Key kStepKeys[] = {Key::C, Key::T, Key::E, Key::B, Key::Keypad0};

// Counts, per key, the presses and releases a component sees in its physics steps and in its
// frames.
class KeyCounter : public Component {
 public:
  struct Counts {
    int stepDowns = 0, stepUps = 0, frameDowns = 0, frameUps = 0;
  };
  std::array<Counts, std::size(kStepKeys)> counts{};
  void OnPhysicsStep() override {
    for (std::size_t i = 0; i < std::size(kStepKeys); ++i) {
      counts[i].stepDowns += Input::GetKeyDown(kStepKeys[i]);
      counts[i].stepUps += Input::GetKeyUp(kStepKeys[i]);
    }
  }
  void OnFrame() override {
    for (std::size_t i = 0; i < std::size(kStepKeys); ++i) {
      counts[i].frameDowns += Input::GetKeyDown(kStepKeys[i]);
      counts[i].frameUps += Input::GetKeyUp(kStepKeys[i]);
    }
  }
};

// Writes "step:1" or "step:0" for C as each physics step sees it going down.
class StepWatcher : public Component {
 public:
  void OnPhysicsStep() override {
    journal.Add(std::string("step:") + (Input::GetKeyDown(Key::C) ? "1" : "0"));
  }
};

// A frame may have no physics step or several; every press still reaches exactly one step.
class InputRateTest : public EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    counter = &CreateObject("Counter").AddComponent<KeyCounter>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(1.0 / GetParam());
  }
  KeyCounter* counter = nullptr;
};

TEST_P(InputRateTest, EachPressIsSeenOnceByThePhysicsStepAndOnceByTheFrame) {
  constexpr int kPresses = 7;
  // Spaced unevenly so that presses land in frames with no step, one and (at 30) two.
  for (int i = 0; i < kPresses; ++i) {
    for (const Key key : kStepKeys) {
      Input::SetKey(key, true);
      if (i % 2 == 0) Frames(1);  // held for a frame, as a script's press is; else within one
      Input::SetKey(key, false);
      Frames(3 + i % 3);
    }
  }
  for (std::size_t k = 0; k < std::size(kStepKeys); ++k) {
    const KeyCounter::Counts& c = counter->counts[k];
    const std::string_view name = KeyName(kStepKeys[k]);
    EXPECT_EQ(c.stepDowns, kPresses) << name;
    EXPECT_EQ(c.stepUps, kPresses) << name;
    EXPECT_EQ(c.frameDowns, kPresses) << name;
    EXPECT_EQ(c.frameUps, kPresses) << name;
  }
}

TEST_P(InputRateTest, APressWhileTimeIsFrozenIsNotActedOnWhenItThaws) {
  Time::SetScale(0);
  Input::SetKey(Key::C, true);
  Frames(1);
  Input::SetKey(Key::C, false);
  Frames(2);
  Time::SetScale(1);
  Frames(10);
  EXPECT_EQ(counter->counts[0].stepDowns, 0);
  EXPECT_EQ(counter->counts[0].stepUps, 0);
  EXPECT_EQ(counter->counts[0].frameDowns, 1) << "the frames saw it: the pause page may answer it";
}

TEST(InputSteps, APressReachesTheFirstPhysicsStepAfterItWhateverTheFramesHold) {
  struct Case {
    const char* name;
    bool releasedBeforeTheFrames;
    std::vector<double> frames;  // seconds each
    std::vector<std::string> steps;
  };
  // The engine's first frame starts its clock at 0; a step comes every 0.02 s of it.
  const Case cases[] = {
      {"a frame with two steps", true, {0.04}, {"step:1", "step:0"}},
      {"held over a frame with two steps", false, {0.04}, {"step:1", "step:0"}},
      {"a frame with no step, then one", true, {0.005, 0.015}, {"step:1"}},
      {"frames with no step, then two", true, {0.005, 0.005, 0.03}, {"step:1", "step:0"}},
      {"held over frames with no step", false, {0.005, 0.015, 0.02}, {"step:1", "step:0"}},
  };
  for (const Case& c : cases) {
    Engine engine;
    journal.Take();
    CreateObject("Watcher").AddComponent<StepWatcher>();
    Input::SetKey(Key::C, true);
    if (c.releasedBeforeTheFrames) Input::SetKey(Key::C, false);
    for (const double seconds : c.frames)
      engine.Frame(seconds);
    EXPECT_EQ(journal.Take(), c.steps) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, InputRateTest, ::testing::Values(30, 60, 120, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST(InputKeys, EveryKeyHasANameThatLeadsBackToIt) {
  // Key::Count marks the end of the list and is not a key, so the loop stops before it.
  for (int i = 0; i < int(Key::Count); ++i) {
    const Key key = Key(i);
    ASSERT_FALSE(KeyName(key).empty()) << "key " << i;
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyFromName("Keypad0"), Key::Keypad0);
  EXPECT_EQ(KeyFromName("keypad0"), std::nullopt) << "names are exact";
}

TEST_F(InputTest, KeypadZeroGoesDownForOneFrameAndStaysHeld) {
  Input::SetKey(Key::Keypad0, true);
  // The key reads as just pressed as soon as it is set, before a frame runs. The frame then clears
  // that and leaves the key held. The release at the end works the same way.
  EXPECT_TRUE(Input::GetKeyDown(Key::Keypad0));
  EXPECT_FALSE(Input::GetKeyDown(Key::Num0));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Keypad0));
  EXPECT_TRUE(Input::GetKey(Key::Keypad0));
  Input::SetKey(Key::Keypad0, false);
  EXPECT_TRUE(Input::GetKeyUp(Key::Keypad0));
}

}  // namespace
}  // namespace Stompvale
