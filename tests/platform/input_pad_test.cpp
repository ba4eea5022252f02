// The gamepad as components read it: a button's press seen by one frame and by one physics
// step, as a key's is, and the left stick kept within its range.

#include <cmath>
#include <vector>

#include "platform/input.h"
#include "platform/recorder.h"

namespace Stompvale {
namespace {

// Writes, per frame and per physics step, whether A read as just pressed and as held.
class PadWatcher : public Component {
 public:
  void OnFrame() override { Note("frame"); }
  void OnPhysicsStep() override { Note("step"); }

 private:
  static void Note(const std::string& when) {
    journal.Add(when + (Input::GetPadButtonDown(GamepadButton::A) ? " down" : "") +
                (Input::GetPadButton(GamepadButton::A) ? " held" : ""));
  }
};

using PadInputTest = EngineTest;

TEST_F(PadInputTest, APressIsSeenByOneFrameAndOneStepAndHoldingIsNotPressingAgain) {
  CreateObject("Watcher").AddComponent<PadWatcher>();
  engine.Frame(kFrame);
  journal.Take();

  Input::SetPadButton(GamepadButton::A, true);
  Input::SetPadButton(GamepadButton::A, true);  // a repeat report changes nothing
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  Input::SetPadButton(GamepadButton::A, false);
  engine.Frame(kFrame);
  const std::vector<std::string> seen = journal.Take();
  ASSERT_EQ(seen.size(), 6u) << "one physics step a frame at 60 frames a second";
  EXPECT_EQ(seen, (std::vector<std::string>{"step down held", "frame down held", "step held",
                                            "frame held", "step", "frame"}));
}

TEST_F(PadInputTest, TheStickStaysWithinItsRangeAndANonNumberReadsZero) {
  Input::SetPadStick({0.5f, -0.25f});
  EXPECT_EQ(Input::PadStick(), (Vector2{0.5f, -0.25f}));
  Input::SetPadStick({3, -7});
  EXPECT_EQ(Input::PadStick(), (Vector2{1, -1}));
  Input::SetPadStick({std::nanf(""), INFINITY});
  EXPECT_EQ(Input::PadStick(), Vector2::zero);
}

}  // namespace
}  // namespace Stompvale
