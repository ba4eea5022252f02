// Tweens: end values and completion on the right frame, the easing curves, ping-pong, game and
// real time, cancelling, objects that die under a tween, and axis tweens sharing an object.

#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>

#include "platform/recorder.h"
#include "platform/tween.h"

namespace Stompvale {
namespace {

constexpr double kStep = 0.1;  // whole microseconds, so that frames add up exactly

class TweenTest : public EngineTest {
 protected:
  // A tween of 1 s therefore takes 10 of these frames, and one of 0.2 s takes 2.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(kStep);
  }
  // Made by a member initializer, which runs after the EngineTest base has been constructed.
  GameObject& box = CreateObject("Box");
};

// For positions partway, where steps in float leave small errors. End values are compared exactly
// instead.
bool Near(Vector3 a, Vector3 b) {
  return Vector3::Distance(a, b) < 1e-4f;
}

// One way to start a tween, with the value it moves and what that value must be at the start,
// after half a second and at the end. Each `start` makes a tween of 1 s with the default easing,
// so halfway is the plain average of both ends.
struct Kind {
  const char* name;
  std::function<TweenRef(GameObject&)> start;
  std::function<Vector3(const GameObject&)> read;
  Vector3 atStart, halfway, atEnd;
};

void PrintTo(const Kind& k, std::ostream* os) {
  *os << k.name;
}

Vector3 PositionOf(const GameObject& o) {
  return o.Tf().LocalPosition();
}
Vector3 ScaleOf(const GameObject& o) {
  return o.Tf().LocalScale();
}

// Takes the box and the frame stepping from the fixture and the kind of tween from the parameter.
class TweenKindTest : public TweenTest, public ::testing::WithParamInterface<Kind> {};

// The box stands at (1, 2, 3) with scale (2, 2, 2) when each tween starts.
TEST_P(TweenKindTest, StartsAtOnceEndsExactlyAndCompletesOnTheLastFrame) {
  const Kind& kind = GetParam();
  box.Tf().SetLocalPosition({1, 2, 3});
  box.Tf().SetLocalScale({2, 2, 2});
  int completions = 0;
  TweenRef tween = kind.start(box).SetOnComplete([&] { ++completions; });
  EXPECT_TRUE(Near(kind.read(box), kind.atStart)) << "a from tween jumps to its start at once";
  EXPECT_TRUE(tween.IsRunning());
  EXPECT_TRUE(Tweens::IsTweening(box));

  // Half of the ten frames: MoveLocalX from 1 to 7 must stand at 4.
  Frames(5);
  EXPECT_TRUE(Near(kind.read(box), kind.halfway));
  // Nine frames in, the tween must still be running; the tenth sets the end value and completes
  // it.
  Frames(4);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tween);

  Frames(1);
  EXPECT_EQ(kind.read(box), kind.atEnd) << "set exactly, not nearly";
  EXPECT_EQ(completions, 1);
  // The reference turns false by itself once the tween is over, so holders can test it without
  // being told.
  EXPECT_FALSE(tween);
  EXPECT_FALSE(Tweens::IsTweening(box));
  Frames(3);
  EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenKindTest,
    ::testing::Values(Kind{"MoveLocal",
                           [](GameObject& o) {
                             return Tweens::MoveLocal(o, {11, -8, 3}, 1);
                           },
                           PositionOf,
                           {1, 2, 3},
                           {6, -3, 3},
                           {11, -8, 3}},
                      Kind{"MoveLocalX",
                           [](GameObject& o) { return Tweens::MoveLocalX(o, 7, 1); },
                           PositionOf,
                           {1, 2, 3},
                           {4, 2, 3},
                           {7, 2, 3}},
                      Kind{"MoveLocalY",
                           [](GameObject& o) { return Tweens::MoveLocalY(o, -2, 1); },
                           PositionOf,
                           {1, 2, 3},
                           {1, 0, 3},
                           {1, -2, 3}},
                      Kind{"MoveLocalFrom",
                           [](GameObject& o) {
                             // The "from" kinds turn the direction round: the given value is the
                             // start, and the place where the object stood is the end. From (-9,
                             // 2, 7) to (1, 2, 3), halfway is (-4, 2, 5).
                             return Tweens::MoveLocalFrom(o, {-9, 2, 7}, 1);
                           },
                           PositionOf,
                           {-9, 2, 7},
                           {-4, 2, 5},
                           {1, 2, 3}},
                      Kind{"MoveLocalXFrom",
                           [](GameObject& o) { return Tweens::MoveLocalXFrom(o, -1, 1); },
                           PositionOf,
                           {-1, 2, 3},
                           {0, 2, 3},
                           {1, 2, 3}},
                      Kind{"MoveLocalYFrom",
                           [](GameObject& o) { return Tweens::MoveLocalYFrom(o, 12, 1); },
                           PositionOf,
                           {1, 12, 3},
                           {1, 7, 3},
                           {1, 2, 3}},
                      Kind{"ScaleTo",
                           [](GameObject& o) {
                             // The axes run separately: x grows from 2 to 4, y shrinks to 0 and z
                             // stays.
                             return Tweens::ScaleTo(o, {4, 0, 2}, 1);
                           },
                           ScaleOf,
                           {2, 2, 2},
                           {3, 1, 2},
                           {4, 0, 2}},
                      Kind{"ScaleFrom",
                           [](GameObject& o) {
                             return Tweens::ScaleFrom(o, {1, 1, 1}, 1);
                           },
                           ScaleOf,
                           {1, 1, 1},
                           {1.5f, 1.5f, 1.5f},
                           {2, 2, 2}},
                      Kind{"ScaleFromZero",
                           [](GameObject& o) { return Tweens::ScaleFromZero(o, 1); },
                           ScaleOf,
                           {0, 0, 0},
                           {1, 1, 1},
                           {2, 2, 2}}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
  Recorder& r = Make("Starter");
  TweenRef tween;
  // The check on the reference makes the first frame start the tween and later ones leave it
  // alone.
  r.onFrame = [&](Recorder&) {
    if (!tween) tween = Tweens::MoveLocalX(box, 10, 1);
  };
  Frames(1);
  // The tween was made while this frame was running, so the frame's time is not counted toward it.
  // The next frame moves it by one tenth of the way, to 1.
  EXPECT_EQ(box.Tf().LocalPosition().x, 0);
  Frames(1);
  EXPECT_NEAR(box.Tf().LocalPosition().x, 1, 1e-5f);
}

TEST_F(TweenTest, AZeroLengthTweenEndsOnItsFirstUpdate) {
  bool done = false;
  Tweens::ScaleTo(box, {3, 3, 3}, 0).SetOnComplete([&] { done = true; });
  Tweens::MoveLocalX(box, 5, -1);  // a negative length is no length
  // Even with no length nothing completes inside the call that makes the tween, so a caller can
  // still attach its callback.
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(box.Tf().LocalScale(), (Vector3{3, 3, 3}));
  EXPECT_EQ(box.Tf().LocalPosition().x, 5);
}

TEST_F(TweenTest, CompletionMayStartAndCancelTweens) {
  GameObject& other = CreateObject("Other");
  bool otherDone = false;
  TweenRef next;
  // The callback changes the set of tweens while that set is being updated: it cancels one, adds a
  // follow-up on the same object and then adds many more.
  Tweens::MoveLocalX(box, 1, 0.2f).SetOnComplete([&] {
    Tweens::Cancel(other);
    next = Tweens::MoveLocalX(box, 3, 0.2f);
    // Many at once, so that the tweens' storage moves under the update.
    for (int i = 0; i < 64; ++i)
      Tweens::MoveLocalY(CreateObject("Spark"), 1, 1);
  });
  Tweens::MoveLocalX(other, 9, 1).SetOnComplete([&] { otherDone = true; });

  Frames(2);
  EXPECT_EQ(box.Tf().LocalPosition().x, 1);
  EXPECT_TRUE(next.IsRunning());
  EXPECT_FALSE(Tweens::IsTweening(other));
  // Read rather than computed, because whether the other tween moved once more before the cancel
  // depends on the order of updates.
  const float otherStoodAt = other.Tf().LocalPosition().x;

  // The follow-up goes from 1 to 3 in two frames, so one frame brings it to 2. Had it also moved
  // in the frame that made it, it would already be at 3.
  Frames(1);
  EXPECT_NEAR(box.Tf().LocalPosition().x, 2, 1e-5f) << "the follow-up waited for this frame";
  Frames(20);
  EXPECT_EQ(box.Tf().LocalPosition().x, 3);
  EXPECT_EQ(other.Tf().LocalPosition().x, otherStoodAt);
  EXPECT_FALSE(otherDone);
}

TEST_F(TweenTest, AFailingCompletionIsLoggedAndTheOthersRunOn) {
  int completions = 0;
  // Both tweens end in the same frame, so the exception comes in the very update that must still
  // complete the other one.
  Tweens::MoveLocalX(box, 1, 0.1f).SetOnComplete([] { throw std::runtime_error("no page"); });
  Tweens::ScaleTo(box, {2, 2, 2}, 0.1f).SetOnComplete([&] { ++completions; });
  Log::ClearRecent();
  Frames(1);
  EXPECT_EQ(completions, 1);
  ASSERT_FALSE(Log::Recent().empty());
  EXPECT_NE(Log::Recent().back().find("no page"), std::string::npos);
}

TEST_F(TweenTest, CurvesRunFromZeroToOneAndClampTheirInput) {
  for (Ease ease : {Ease::Linear, Ease::BackIn, Ease::BackOut, Ease::Spring}) {
    SCOPED_TRACE(int(ease));
    EXPECT_EQ(Evaluate(ease, 0), 0);
    // Exact at both ends, so a finished tween needs no correction. Input outside 0 to 1, as when a
    // frame runs past the end, gives the value of the nearer end.
    EXPECT_EQ(Evaluate(ease, 1), 1);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0);
    EXPECT_EQ(Evaluate(ease, 3), 1);
  }
  // By hand, with s = 1.70158: t²((s+1)t - s) and 1 + (s+1)(t-1)³ + s(t-1)².
  EXPECT_NEAR(Evaluate(Ease::BackIn, 0.5f), -0.0876975f, 1e-6f);
  // BackOut is BackIn turned round, 1 - BackIn(1 - t), so the two values at 0.5 lie equally far
  // outside 0 and 1.
  EXPECT_NEAR(Evaluate(Ease::BackOut, 0.5f), 1.0876975f, 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::Linear, 0.3f), 0.3f, 1e-7f);
}

TEST_F(TweenTest, TheSpringOvershootsThenRingsOutOntoOne) {
  // The low mark starts above any value expected of the curve, so the first sample taken replaces
  // it.
  float highest = 0, lowestAfterPeak = 2;
  bool peaked = false;
  for (int i = 1; i < 100; ++i) {
    const float v = Evaluate(Ease::Spring, float(i) / 100);
    highest = std::max(highest, v);
    // Lows count only from the first sample above 1.1. Otherwise the climb from 0 would pass for a
    // swing back.
    if (v > 1.1f) peaked = true;
    if (peaked) lowestAfterPeak = std::min(lowestAfterPeak, v);
  }
  EXPECT_GT(highest, 1.1f);
  EXPECT_LT(lowestAfterPeak, 1) << "it swings back below its end";
  EXPECT_NEAR(Evaluate(Ease::Spring, 0.95f), 1, 0.01f);
}

TEST_F(TweenTest, BackOutCarriesTheObjectPastItsEnd) {
  Tweens::MoveLocalX(box, 100, 1).SetEase(Ease::BackOut);
  Frames(5);
  // The curve gives 1.0876975 at half time, applied here to a distance of 100.
  EXPECT_NEAR(box.Tf().LocalPosition().x, 108.76975f, 1e-3f);
  Frames(5);
  EXPECT_EQ(box.Tf().LocalPosition().x, 100);
}

TEST_F(TweenTest, PingPongTurnsAtEachEndAndNeverCompletes) {
  bool completed = false;
  TweenRef tween =
      Tweens::MoveLocalX(box, 10, 0.4f).SetPingPong().SetOnComplete([&] { completed = true; });
  // A leg of 0.4 s is four frames of 2.5 each, so it turns at 10 in frame 4 and at 0 in frame 8.
  const float expected[] = {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10, 7.5f};
  for (float x : expected) {
    Frames(1);
    EXPECT_NEAR(box.Tf().LocalPosition().x, x, 1e-4f) << "at frame " << Time::FrameCount();
  }
  // Another 25 legs, many turns at both ends, and still no completion.
  Frames(100);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(tween);
}

TEST_F(TweenTest, PingPongAppliesTheCurveOnEveryLeg) {
  Tweens::MoveLocalX(box, 100, 1).SetPingPong().SetEase(Ease::BackOut);
  Frames(5);
  EXPECT_NEAR(box.Tf().LocalPosition().x, 108.76975f, 1e-3f);
  // Frame 15 is the middle of the way back. Running the curve afresh from 100 down to 0 would give
  // about -8.77 here; instead the tween passes back through the same places.
  Frames(10);
  EXPECT_NEAR(box.Tf().LocalPosition().x, 108.76975f, 1e-3f) << "the way back mirrors the way out";
  Frames(5);
  EXPECT_NEAR(box.Tf().LocalPosition().x, 0, 1e-4f);
}

TEST_F(TweenTest, RealTimeTweensMoveWhileGameTimeIsFrozen) {
  GameObject& clock = CreateObject("Clock");
  Tweens::MoveLocalY(box, 10, 1);
  bool realDone = false;
  Tweens::MoveLocalY(clock, 10, 1).SetRealTime().SetOnComplete([&] { realDone = true; });
  // Set after both tweens are made, so the choice of clock must be followed in each update and not
  // fixed by the scale at the start.
  Time::SetScale(0);
  Frames(5);
  EXPECT_EQ(box.Tf().LocalPosition().y, 0);
  EXPECT_NEAR(clock.Tf().LocalPosition().y, 5, 1e-4f);
  Frames(5);
  EXPECT_TRUE(realDone);

  Time::SetScale(0.5f);
  // Ten frames at half speed are 0.5 s of game time, half of the box's tween. The frozen frames
  // before added nothing.
  Frames(10);
  EXPECT_NEAR(box.Tf().LocalPosition().y, 5, 1e-4f) << "game time at half speed";
}

TEST_F(TweenTest, CancelStopsWhereItStandsWithoutCompletion) {
  bool completed = false;
  TweenRef tween = Tweens::MoveLocal(box, {10, 10, 0}, 1).SetOnComplete([&] { completed = true; });
  Tweens::ScaleTo(box, {5, 5, 5}, 1);
  Frames(3);
  // Cancelling by object ends every tween on it, here the move and the scale together.
  Tweens::Cancel(box);
  EXPECT_FALSE(tween);
  EXPECT_FALSE(Tweens::IsTweening(box));
  const Vector3 position = box.Tf().LocalPosition(), scale = box.Tf().LocalScale();
  // Three frames out of ten, and no jump to either end.
  EXPECT_TRUE(Near(position, {3, 3, 0}));
  Frames(20);
  EXPECT_EQ(box.Tf().LocalPosition(), position);
  EXPECT_EQ(box.Tf().LocalScale(), scale);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ADestroyedObjectDropsItsTweenAndAStaleRefSeesNoNewcomer) {
  bool completed = false;
  TweenRef stale = Tweens::MoveLocalX(box, 10, 0.5f).SetOnComplete([&] { completed = true; });
  Destroy(box);
  Frames(1);
  EXPECT_FALSE(stale);
  Frames(10);
  EXPECT_FALSE(completed);

  GameObject& other = CreateObject("Other");
  TweenRef fresh = Tweens::MoveLocalX(other, 10, 0.5f);  // may take the freed slot
  // Both setters must do nothing through a stale reference. If they reached the new tween in the
  // same slot, it would turn round for ever and `fresh` would stay true below.
  stale.SetPingPong().SetOnComplete([&] { completed = true; });
  EXPECT_FALSE(stale);
  Frames(5);
  EXPECT_EQ(other.Tf().LocalPosition().x, 10);
  EXPECT_FALSE(fresh);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, AnAxisTweenLeavesTheOtherAxesToOtherCode) {
  Recorder& bobber = Make("Bobber");
  bobber.onFrame = [&](Recorder&) {
    Vector3 p = box.Tf().LocalPosition();
    // The frame count starts at 1, so after three frames y is 3 and z is -3 while the tween has
    // brought x to 6.
    p.y = float(Time::FrameCount());
    p.z = -p.y;
    box.Tf().SetLocalPosition(p);
  };
  Tweens::MoveLocalX(box, 10, 0.5f);
  Frames(3);
  EXPECT_TRUE(Near(box.Tf().LocalPosition(), {6, 3, -3}));
  Frames(3);
  // The tween ended in frame 5. The callback reads the whole position and writes it back, so x
  // stays at 10 while y and z go on.
  EXPECT_EQ(box.Tf().LocalPosition(), (Vector3{10, 6, -6}));
}

TEST_F(TweenTest, TweensRunOnInactiveObjects) {
  // Unlike routines, which stop when their object is deactivated, tweens are not tied to it being
  // active, so an object can be scaled while hidden.
  box.SetActive(false);
  Tweens::ScaleFromZero(box, 0.2f);
  Frames(2);
  EXPECT_EQ(box.Tf().LocalScale(), Vector3::one);
}

}  // namespace
}  // namespace Stompvale
