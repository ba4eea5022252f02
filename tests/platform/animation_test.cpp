// Animators: parameters by name, playback rate and clip sampling, transitions and cross-fades,
// cached track targets, animation events (loops, long frames, fades, disabled animators) and the
// humanoid IK pass.

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/recorder.h"

namespace Stompvale {
namespace {

constexpr double kStep = 0.125;  // a binary fraction, so that clip times add up exactly

// Writes the animation events it receives into the journal.
struct Listener : Component {
  // Put before each entry, so that a journal shared by several listeners still tells which one was
  // called.
  std::string label;
  // Events reach these methods by name, so a method left out of this list could not be called by a
  // clip's event.
  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Listener, Mark), STOMPVALE_CALL(Listener, Step),
                        STOMPVALE_CALL(Listener, Say), STOMPVALE_CALL(Listener, Scale))
  void Mark() { journal.Add(label + "Mark"); }
  void Step(int foot) { journal.Add(label + "Step " + std::to_string(foot)); }
  void Say(std::string text) { journal.Add(label + "Say " + text); }
  // Ten times the value, cut to an integer, keeps the entry free of float formatting: 1.5 is
  // written as "Scale 15".
  void Scale(float f) { journal.Add(label + "Scale " + std::to_string(int(f * 10))); }
};

// Answers to the same event name as Listener's Step, so that one event reaches both a handler that
// fails and handlers that work.
struct Thrower : Component {
  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Thrower, Step))
  void Step() { throw std::runtime_error("a broken footstep"); }
};

// Events that take the animator somewhere else.
struct Director : Component {
  // Both methods change the animator from inside its own event pass, while later events of the
  // same frame may still be waiting to be raised.
  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Director, Roar), STOMPVALE_CALL(Director, Stop))
  void Roar() { GetComponent<Animator>()->Play("Roar"); }
  void Stop() { GetComponent<Animator>()->SetEnabled(false); }
};

// Counts the IK callbacks and notes the head's rotation on entry, before act can change anything.
// The model must have a head bone, because the pointer is dereferenced without a check.
struct IkProbe : Component, AnimatorIkListener {
  // What the test wants done during the IK callback. It may be empty, and then the probe just
  // counts and records.
  std::function<void(Animator&)> act;
  Quaternion headSeen;
  int calls = 0;
  void OnAnimatorIK(Animator& animator) override {
    ++calls;
    headSeen = animator.GetBoneTransform(HumanBone::Head)->Tf().LocalRotation();
    if (act) act(animator);
  }
};

using ClipPtr = std::shared_ptr<const AnimationClip>;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

// Tracks and events are handed on in the order given, with no sorting here, so a test can list
// events out of time order on purpose.
ClipPtr Clip(float length, bool loop, std::vector<Track> tracks = {},
             std::vector<AnimationEvent> events = {}) {
  return std::make_shared<AnimationClip>(
      AnimationClip{"clip", length, loop, std::move(tracks), std::move(events)});
}

// A state with no clip, that only waits for its transitions.
AnimatorState Waiting(std::string name) {
  return {std::move(name), nullptr, 1};
}

// A track with a single key at time 0. Values hold outside the keys, so the property keeps this
// value for the whole clip and a blended pose can be worked out by hand.
Track Hold(std::string path, TrackProperty property, Vector3 value) {
  return {std::move(path), property, {{0, value}}};
}

// The first state in the list is the one an animator starts in. The result is shared and const, so
// several animators can be given the same controller.
ControllerPtr Controller(std::vector<AnimatorState> states,
                         std::vector<AnimatorTransition> transitions = {},
                         std::vector<AnimatorParameter> parameters = {}) {
  return std::make_shared<AnimatorController>(
      AnimatorController{std::move(parameters), std::move(states), std::move(transitions)});
}

// For positions that come out of interpolation, where exact equality would fail on rounding.
bool Near(Vector3 a, Vector3 b) {
  return Vector3::Distance(a, b) < 1e-4f;
}

// Yaw of a direction in the horizontal plane, degrees from +Z toward +X.
float Yaw(Vector3 direction) {
  // The x component comes first so that the angle is measured from +Z: (0, 0, 1) gives 0 and (1,
  // 0, 0) gives 90.
  return Mathf::Atan2(direction.x, direction.z) * Mathf::Rad2Deg;
}

// Counts lines and not occurrences: a line that holds the text twice still counts once.
long LogLinesWith(const std::string& text) {
  const std::vector<std::string> lines = Log::Recent();
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Tests count log lines or expect none, so whatever was logged before the test body must be
    // gone.
    Log::ClearRecent();
  }
  // Each frame is an eighth of a second, so Frames(8) plays one second at normal speed and scale.
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(kStep);
  }

  // A small humanoid: Neck (0, 1, 0) with Head (0, 0.5, 0) on it, and an arm at (0.5, 1.5, 0)
  // whose hand hangs 0.5 below it. Its listener is named before its first callback.
  Animator& Model(ControllerPtr controller, const std::string& label = "") {
    // The builder captures label and controller by reference. That holds because the model is
    // instantiated before this method returns; the template must not outlive the call.
    Template model{"Model", [&](GameObject& root) {
                     GameObject& neck = CreateObject("Neck", &root.Tf());
                     neck.Tf().SetLocalPosition({0, 1, 0});
                     CreateObject("Head", &neck.Tf()).Tf().SetLocalPosition({0, 0.5f, 0});
                     GameObject& arm = CreateObject("Arm", &root.Tf());
                     arm.Tf().SetLocalPosition({0.5f, 1.5f, 0});
                     CreateObject("Hand", &arm.Tf()).Tf().SetLocalPosition({0, -0.5f, 0});
                     root.AddComponent<Listener>().label = label;
                     auto& animator = root.AddComponent<Animator>();
                     animator.controller = controller;
                     // The head and the left hand get paths and the right hand gets none, which
                     // the bone test relies on.
                     animator.headBonePath = "Neck/Head";
                     animator.leftHandPath = "Arm/Hand";
                   }};
    return *Instantiate(model).GetComponent<Animator>();
  }
  // The path must exist, since the result of Find is dereferenced at once. The path is looked up
  // on each call, so a test that renames an object on it has to keep the reference from before.
  static Transform& Part(Animator& animator, std::string_view path) {
    return *animator.Tf().Find(path);
  }
};

// ---- parameters ----

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
  Animator& a = Model(Controller({Waiting("Idle")}, {},
                                 {{"Speed", ParameterType::Float, 0.5f},
                                  {"Lives", ParameterType::Int, 3},
                                  {"Armed", ParameterType::Bool, 1},
                                  {"Jump", ParameterType::Trigger}}));
  EXPECT_EQ(a.GetFloat("Speed"), 0.5f);
  EXPECT_EQ(a.GetInteger("Lives"), 3);
  EXPECT_TRUE(a.GetBool("Armed"));
  EXPECT_FALSE(a.GetBool("Jump"));

  a.SetFloat("Speed", 2.5f);
  a.SetInteger("Lives", -4);
  a.SetBool("Armed", false);
  a.SetTrigger("Jump");
  // Values must outlast frames in which no transition reads them, the trigger included.
  Frames(3);
  EXPECT_EQ(a.GetFloat("Speed"), 2.5f);
  EXPECT_EQ(a.GetInteger("Lives"), -4);
  EXPECT_FALSE(a.GetBool("Armed"));
  EXPECT_TRUE(a.GetBool("Jump")) << "no transition has used the trigger";
  a.ResetTrigger("Jump");
  EXPECT_FALSE(a.GetBool("Jump"));
  // The complaint about an unknown name contains "has no", so a count of zero shows that every
  // name above was recognised.
  EXPECT_EQ(LogLinesWith("has no"), 0);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionUsesIt) {
  // After the conditions, a transition lists whether it waits for an exit time, that exit time,
  // and the length of the fade in seconds. With false, 1, 0 the conditions alone decide and the
  // switch is complete within the frame.
  Animator& a = Model(Controller(
      {{"Idle", Clip(1, true)}, {"Jumping", Clip(1, true)}},
      {{"Idle", "Jumping", {{"Jump"}, {"Armed"}}, false, 1, 0}, {"Jumping", "Idle", {{"Land"}}}},
      {{"Jump", ParameterType::Trigger},
       {"Land", ParameterType::Trigger},
       {"Armed", ParameterType::Bool}}));
  a.SetTrigger("Jump");
  Frames(5);
  EXPECT_EQ(a.CurrentStateName(), "Idle") << "the transition also needs Armed";
  EXPECT_TRUE(a.GetBool("Jump"));

  a.SetBool("Armed", true);
  Frames(1);
  EXPECT_EQ(a.CurrentStateName(), "Jumping");
  EXPECT_FALSE(a.GetBool("Jump")) << "used up by the transition";
  EXPECT_TRUE(a.GetBool("Armed")) << "bools are not used up";

  a.Play("Idle");
  a.SetTrigger("Jump");
  // Armed is still true from before, so the trigger is all the transition lacks. Had the reset not
  // cleared it, the next frame would leave Idle.
  a.ResetTrigger("Jump");
  Frames(2);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOncePerAnimatorAndNameAndIgnored) {
  ControllerPtr controller =
      Controller({{"Idle", Clip(1, true)}}, {}, {{"Speed", ParameterType::Float, 1}});
  Animator& first = Model(controller);
  // Shares the controller with the first animator, to show that the record of names already
  // reported belongs to the animator and not to the controller.
  Animator& second = Model(controller);
  for (int i = 0; i < 3; ++i) {
    first.SetFloat("Sped", 2);
    first.SetTrigger("Roar");
    first.Play("Flying");
    Frames(1);
  }
  // Reading an unknown parameter gives zero or false. These reads follow three failed writes of
  // the same names and must not add further log lines to the counts below.
  EXPECT_EQ(first.GetFloat("Sped"), 0);
  EXPECT_FALSE(first.GetBool("Roar"));
  second.SetFloat("Sped", 2);
  EXPECT_EQ(first.GetFloat("Speed"), 1) << "a misspelt name sets nothing";
  EXPECT_EQ(first.CurrentStateName(), "Idle");

  // One line comes from the first animator, for three writes and a read, and one from the second
  // for its single write.
  EXPECT_EQ(LogLinesWith("has no parameter 'Sped'"), 2) << "once for each animator";
  EXPECT_EQ(LogLinesWith("has no parameter 'Roar'"), 1);
  EXPECT_EQ(LogLinesWith("has no state 'Flying'"), 1);
}

TEST_F(AnimatorTest, WithoutAControllerAnAnimatorDoesNothing) {
  Animator& a = Model(nullptr);
  // Set by hand so that the test can tell an untouched pose from one that was reset to the rest
  // pose.
  Part(a, "Neck").SetLocalEulerAngles({0, 30, 0});
  a.SetFloat("Speed", 2);
  a.SetTrigger("Jump");
  a.Play("Run");
  Frames(4);
  EXPECT_EQ(a.GetFloat("Speed"), 0);
  EXPECT_EQ(a.CurrentStateName(), "");
  EXPECT_EQ(a.ClipCount(), 0);
  EXPECT_EQ(a.NormalizedTime(), 0);
  EXPECT_EQ(a.CurrentStateLength(), 0);
  EXPECT_EQ(Part(a, "Neck").LocalRotation(), Quaternion::Euler(0, 30, 0));
  // Without a controller there is no list of names to check against, so the unknown names above
  // are not reported.
  EXPECT_TRUE(Log::Recent().empty());

  // Given one later, it starts playing.
  a.controller = Controller(
      {{"Idle", Clip(1, true, {Hold("Neck", TrackProperty::LocalEulerAngles, {0, 90, 0})})}});
  Frames(1);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  EXPECT_EQ(Part(a, "Neck").LocalRotation(), Quaternion::Euler(0, 90, 0));
}

// ---- playback ----

struct Rate {
  // The three factors multiply. With 3, 2 and 0.5, one second of frames plays 3 seconds of clip.
  float animatorSpeed, stateSpeed, timeScale;
  // The normalized time is the clip time played divided by the clip's 2 seconds, and it is not
  // wrapped: 3 seconds give 1.5. The length is the clip's length divided by the size of the
  // state's speed; the animator's speed and the time scale do not change it.
  float normalizedAfterOneSecond, length;
};

void PrintTo(const Rate& r, std::ostream* os) {
  *os << "animator " << r.animatorSpeed << ", state " << r.stateSpeed << ", time scale "
      << r.timeScale;
}

class PlaybackRateTest : public AnimatorTest, public ::testing::WithParamInterface<Rate> {};

// The clip is 2 s long.
TEST_P(PlaybackRateTest, IsFrameTimeTimesTheAnimatorAndStateSpeeds) {
  const Rate& r = GetParam();
  Animator& a = Model(Controller({{"Walk", Clip(2, true), r.stateSpeed}}));
  a.speed = r.animatorSpeed;
  Time::SetScale(r.timeScale);
  Frames(8);
  EXPECT_FLOAT_EQ(a.NormalizedTime(), r.normalizedAfterOneSecond);
  EXPECT_FLOAT_EQ(a.CurrentStateLength(), r.length);
  EXPECT_EQ(a.ClipCount(), 1);
}

// The row with -4 plays 4 seconds backwards: the normalized time is -4 / 2 = -2, and the length is
// 2 / 4 = 0.5, positive despite the sign. State speed 0 would never finish, hence the infinite
// length, while time scale 0 leaves the length at 2.
INSTANTIATE_TEST_SUITE_P(Rates, PlaybackRateTest,
                         ::testing::Values(Rate{1, 1, 1, 0.5f, 2}, Rate{2, 1, 1, 1, 2},
                                           Rate{1, 0.5f, 1, 0.25f, 4}, Rate{1, -4, 1, -2, 0.5f},
                                           Rate{3, 2, 0.5f, 1.5f, 1}, Rate{1, 1, 0, 0, 2},
                                           Rate{1, 0, 1, 0, Mathf::Infinity}));

struct Sampling {
  const char* name;
  bool loop;
  int frames;
  float x;
};

void PrintTo(const Sampling& s, std::ostream* os) {
  *os << s.name;
}

class SamplingTest : public AnimatorTest, public ::testing::WithParamInterface<Sampling> {};

// A 2 s clip moves the model from x 0 at 0.5 s to x 4 at 1.5 s.
TEST_P(SamplingTest, InterpolatesKeysLinearlyAndHoldsOutsideThem) {
  const Sampling& s = GetParam();
  Animator& a = Model(Controller(
      {{"Move",
        Clip(2, s.loop,
             {{"", TrackProperty::LocalPosition, {{0.5f, {0, 1, 0}}, {1.5f, {4, 1, 0}}}}})}}));
  Frames(s.frames);
  EXPECT_TRUE(Near(a.Tf().LocalPosition(), {s.x, 1, 0})) << a.Tf().LocalPosition().x;
}

INSTANTIATE_TEST_SUITE_P(Times, SamplingTest,
                         ::testing::Values(Sampling{"BeforeTheFirstKey", false, 2, 0},
                                           Sampling{"BetweenKeys", false, 8, 2},
                                           Sampling{"OnAKey", false, 12, 4},
                                           Sampling{"AfterTheLastKey", false, 14, 4},
                                           Sampling{"NonLoopingHoldsItsLastPose", false, 40, 4},
                                           Sampling{"LoopingStartsOver", true, 18, 0},
                                           Sampling{"LoopingSecondTime", true, 25, 2.5f}));

// A state without a clip reports normalized time 1 from the start. The exit time of 1 is thus met
// on the first frame, and such a state cannot hold up a transition that waits for one.
TEST_F(AnimatorTest, AStateWithoutAClipHasPlayedAllOfIt) {
  Animator& a =
      Model(Controller({Waiting("Wait"), Waiting("Next")}, {{"Wait", "Next", {}, true, 1, 0}}));
  EXPECT_EQ(a.NormalizedTime(), 1);
  EXPECT_EQ(a.CurrentStateLength(), 0);
  EXPECT_EQ(a.ClipCount(), 0);
  Frames(1);
  EXPECT_EQ(a.CurrentStateName(), "Next") << "its exit time has come at once";
}

TEST_F(AnimatorTest, PlayJumpsToTheStartOfAStateAtOnce) {
  ControllerPtr controller =
      Controller({{"Idle", Clip(1, true, {Hold("", TrackProperty::LocalScale, {1, 1, 1})})},
                  {"Roar", Clip(2, false, {Hold("", TrackProperty::LocalScale, {2, 2, 2})})}},
                 {{"Idle", "Roar", {}, true, 0.5f, 1}});
  Animator& a = Model(controller);
  EXPECT_EQ(a.CurrentStateName(), "Idle") << "the first state, before the first frame";
  // The exit time 0.5 of the 1 s clip is reached on frame 4, which starts the 1 s fade. The fifth
  // frame leaves it well short of its end, so Play below has a fade to cut off.
  Frames(5);
  ASSERT_EQ(a.ClipCount(), 2) << "fading to Roar";

  a.Play("Roar");
  EXPECT_EQ(a.CurrentStateName(), "Roar");
  EXPECT_EQ(a.NormalizedTime(), 0);
  EXPECT_EQ(a.ClipCount(), 1) << "no fade";
  Frames(1);
  // Exactly 2 and not something between 1 and 2, which shows that nothing of the dropped fade is
  // still blended in.
  EXPECT_EQ(a.Tf().LocalScale(), Vector3(2, 2, 2));
  Frames(3);
  a.Play("Roar");
  EXPECT_EQ(a.NormalizedTime(), 0) << "playing the state it is in starts it over";
}

// ---- transitions ----

struct Choice {
  float speed;
  bool armed;
  const char* state;
};

void PrintTo(const Choice& c, std::ostream* os) {
  *os << "speed " << c.speed << (c.armed ? ", armed" : "");
}

class TransitionChoiceTest : public AnimatorTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(TransitionChoiceTest, TakesTheFirstListedWhoseConditionsAllHold) {
  const Choice& c = GetParam();
  // The order of the list matters. Speed 2 while armed meets the conditions of all three
  // transitions, and Charge wins by standing first; with Run ahead of it, Charge could not be
  // reached.
  Animator& a = Model(Controller(
      {Waiting("Idle"), Waiting("Charge"), Waiting("Run"), Waiting("Walk")},
      {{"Idle", "Charge", {{"Speed", ConditionMode::Greater, 1}, {"Armed"}}, false, 1, 0},
       {"Idle", "Run", {{"Speed", ConditionMode::Greater, 1}}, false, 1, 0},
       {"Idle", "Walk", {{"Speed", ConditionMode::Greater, 0}}, false, 1, 0}},
      {{"Speed"}, {"Armed", ParameterType::Bool}}));
  a.SetFloat("Speed", c.speed);
  a.SetBool("Armed", c.armed);
  Frames(1);
  EXPECT_EQ(a.CurrentStateName(), c.state);
}

// Speed 0 stays in Idle because Greater is strict: 0 is not greater than 0. Speed 0.5 while armed
// goes to Walk, as Charge needs all its conditions and 0.5 fails the one on speed.
INSTANTIATE_TEST_SUITE_P(Conditions, TransitionChoiceTest,
                         ::testing::Values(Choice{0, true, "Idle"}, Choice{0.5f, true, "Walk"},
                                           Choice{2, false, "Run"}, Choice{2, true, "Charge"}));

struct Exit {
  bool loop;
  float exitTime;
  int frames;  // frames of 0.125 s before the state is left
};

void PrintTo(const Exit& e, std::ostream* os) {
  *os << (e.loop ? "looping" : "once") << ", exit time " << e.exitTime;
}

class ExitTimeTest : public AnimatorTest, public ::testing::WithParamInterface<Exit> {};

// A 1 s clip.
TEST_P(ExitTimeTest, LeavesOnceTheStateHasPlayedThatMuchOfItsLength) {
  const Exit& e = GetParam();
  Animator& a = Model(Controller({{"Attack", Clip(1, e.loop)}, Waiting("Idle")},
                                 {{"Attack", "Idle", {}, true, e.exitTime, 0}}));
  // Stops one frame short, so the test catches a state that is left too early as well as one left
  // too late.
  Frames(e.frames - 1);
  EXPECT_EQ(a.CurrentStateName(), "Attack");
  Frames(1);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
}

// Frames are the exit time times 8. Exit time 2.5 on a looping clip takes 20 frames, so it is
// compared with all that was played, loops included, and not with the place in the current loop.
// Exit time 0 still needs one frame, because transitions are taken during a frame.
INSTANTIATE_TEST_SUITE_P(Exits, ExitTimeTest,
                         ::testing::Values(Exit{false, 1, 8}, Exit{true, 0.5f, 4},
                                           Exit{true, 2.5f, 20}, Exit{false, 0, 1}));

TEST_F(AnimatorTest, FromAnyStateNeverReentersTheStateItIsInOrFadingTo) {
  // An empty source name makes a transition start from any state. The one to Hit fades for 0.5 s,
  // which is four frames after the frame that takes it.
  Animator& a = Model(
      Controller({{"Idle", Clip(1, true)}, {"Dead", Clip(4, false)}, {"Hit", Clip(1, false)}},
                 {{"", "Dead", {{"Dead"}}, false, 1, 0}, {"", "Hit", {{"Hit"}}, false, 1, 0.5f}},
                 {{"Dead", ParameterType::Bool}, {"Hit", ParameterType::Trigger}}));
  a.SetTrigger("Hit");
  Frames(1);
  ASSERT_EQ(a.ClipCount(), 2);
  // Set again while the fade to Hit is under way. If this restarted the fade, it would not be over
  // four frames after it began.
  a.SetTrigger("Hit");
  Frames(2);
  EXPECT_EQ(a.ClipCount(), 2) << "the fade to Hit goes on";
  Frames(2);
  EXPECT_EQ(a.CurrentStateName(), "Hit");
  EXPECT_EQ(a.ClipCount(), 1);
  EXPECT_TRUE(a.GetBool("Hit")) << "a trigger no transition took stays set";

  // Dead is listed first and would win the next frame, but the trigger is still set and the
  // transition to Hit also starts from Dead. Left set, it would pull the animator out again one
  // frame later.
  a.ResetTrigger("Hit");
  a.SetBool("Dead", true);
  Frames(9);
  EXPECT_EQ(a.CurrentStateName(), "Dead");
  // The first of the nine frames enters Dead at time 0, and the other eight play 1 s of its 4 s
  // clip. Re-entering on every frame would keep the time at 0, since Dead stays true.
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 1.0f / 4) << "entered once, not again every frame";
}

TEST_F(AnimatorTest, AFadeCutIntoFromAnyStateGoesOnFromThePoseItReached) {
  Animator& a = Model(
      Controller({{"Idle", Clip(1, true, {Hold("", TrackProperty::LocalPosition, {0, 0, 0})})},
                  {"Walk", Clip(1, true, {Hold("", TrackProperty::LocalPosition, {4, 0, 0})})},
                  {"Dead", Clip(1, false, {Hold("", TrackProperty::LocalPosition, {8, 0, 0})})}},
                 {{"Idle", "Walk", {{"Go"}}, false, 1, 1}, {"", "Dead", {{"Die"}}, false, 1, 1}},
                 {{"Go", ParameterType::Trigger}, {"Die", ParameterType::Trigger}}));
  a.SetTrigger("Go");
  // The first frame takes the transition with Walk's weight at 0, and the next four bring it to
  // 0.5, so x is halfway between 0 and 4.
  Frames(5);
  ASSERT_TRUE(Near(a.Tf().LocalPosition(), {2, 0, 0}));
  a.SetTrigger("Die");
  Frames(1);  // the fade gets to 2.5 before it is cut into
  EXPECT_TRUE(Near(a.Tf().LocalPosition(), {2.5f, 0, 0})) << "no jump when the fade is cut into";
  EXPECT_EQ(a.ClipCount(), 2);
  // Walk, the target of the broken fade, counts as the state being left, although it had not been
  // fully reached.
  EXPECT_EQ(a.CurrentStateName(), "Walk");
  Frames(4);
  // The second fade runs from the frozen 2.5 to Dead's 8. Four frames are half of its 1 s, so x =
  // 2.5 + 0.5 * 5.5 = 5.25.
  EXPECT_TRUE(Near(a.Tf().LocalPosition(), {5.25f, 0, 0})) << a.Tf().LocalPosition().x;
  Frames(4);
  EXPECT_EQ(a.CurrentStateName(), "Dead");
  EXPECT_TRUE(Near(a.Tf().LocalPosition(), {8, 0, 0}));
}

TEST_F(AnimatorTest, ASwappedControllerStartsOverAtItsFirstState) {
  Animator& a = Model(Controller({Waiting("Idle"), Waiting("Run")}, {}, {{"Speed"}}));
  a.Play("Run");
  a.SetFloat("Speed", 3);
  Frames(2);
  // The new controller also has a Run state and a Speed parameter, so the test would notice a
  // state or value carried over by name. The checks follow without a frame between, so the swap
  // must already show in the next query.
  a.controller =
      Controller({Waiting("Stand"), Waiting("Run")}, {}, {{"Speed", ParameterType::Float, 1}});
  EXPECT_EQ(a.CurrentStateName(), "Stand");
  EXPECT_EQ(a.GetFloat("Speed"), 1);
}

struct Fade {
  float duration;
  int frames;  // after the frame that starts the transition
  // The position and the head's yaw expected after those frames. The current state stays Idle
  // until the fade is complete, even when Walk already has most of the weight.
  float x, yaw;
  int clips;
  const char* state;
};

void PrintTo(const Fade& f, std::ostream* os) {
  *os << f.duration << " s fade, " << f.frames << " frames in";
}

class CrossFadeTest : public AnimatorTest, public ::testing::WithParamInterface<Fade> {};

// Idle holds the model at x 0 and leaves the head alone (it rests at yaw 20); Walk holds it at
// x 4 and turns the head to yaw 90.
TEST_P(CrossFadeTest, BlendsThePosesLinearlyOverTheDuration) {
  const Fade& f = GetParam();
  Animator& a = Model(Controller(
      {{"Idle", Clip(1, true, {Hold("", TrackProperty::LocalPosition, {0, 0, 0})})},
       {"Walk", Clip(1, true,
                     {Hold("", TrackProperty::LocalPosition, {4, 0, 0}),
                      Hold("Neck/Head", TrackProperty::LocalEulerAngles, {0, 90, 0})})}},
      {{"Idle", "Walk", {{"Go"}}, false, 1, f.duration}}, {{"Go", ParameterType::Trigger}}));
  Part(a, "Neck/Head").SetLocalEulerAngles({0, 20, 0});
  Frames(2);
  a.SetTrigger("Go");
  // The extra frame is the one that sees the trigger and starts the fade, with Walk's weight still
  // at 0.
  Frames(1 + f.frames);
  EXPECT_TRUE(Near(a.Tf().LocalPosition(), {f.x, 0, 0})) << a.Tf().LocalPosition().x;
  EXPECT_EQ(Part(a, "Neck/Head").LocalRotation(), Quaternion::Euler(0, f.yaw, 0));
  EXPECT_EQ(a.ClipCount(), f.clips);
  EXPECT_EQ(a.CurrentStateName(), f.state);
}

// Two frames into a 1 s fade the weight is 0.25: x = 0.25 * 4 = 1, and the yaw goes from the
// resting 20 to 20 + 0.25 * 70 = 37.5. A fade of 0 s is complete in the frame that starts it.
INSTANTIATE_TEST_SUITE_P(Fades, CrossFadeTest,
                         ::testing::Values(Fade{0, 0, 4, 90, 1, "Walk"},
                                           Fade{1, 0, 0, 20, 2, "Idle"},
                                           Fade{1, 2, 1, 37.5f, 2, "Idle"},
                                           Fade{1, 4, 2, 55, 2, "Idle"},
                                           Fade{1, 8, 4, 90, 1, "Walk"}));

TEST_F(AnimatorTest, WhatAStateDoesNotAnimateGoesBackToItsRestPose) {
  Animator& a =
      Model(Controller({{"Idle", Clip(1, true)},
                        {"Swing", Clip(1, true,
                                       {Hold("Arm", TrackProperty::LocalPosition, {0, 3, 0}),
                                        Hold("Arm", TrackProperty::LocalScale, {2, 2, 2})})}}));
  Frames(1);
  a.Play("Swing");
  Frames(1);
  EXPECT_EQ(Part(a, "Arm").LocalPosition(), Vector3(0, 3, 0));
  a.Play("Idle");
  Frames(1);
  // This is where Model placed the arm. Idle has no tracks at all, so the value can come only from
  // the pose remembered before Swing moved it.
  EXPECT_EQ(Part(a, "Arm").LocalPosition(), Vector3(0.5f, 1.5f, 0));
  EXPECT_EQ(Part(a, "Arm").LocalScale(), Vector3(1, 1, 1));
}

// ---- tracks ----

TEST_F(AnimatorTest, TracksFindTheirTransformsOnceAndSkipMissingOnes) {
  ControllerPtr controller =
      Controller({{"Look", Clip(1, true,
                                {Hold("Missing/Bone", TrackProperty::LocalPosition, {9, 9, 9}),
                                 Hold("Neck/Head", TrackProperty::LocalEulerAngles, {0, 45, 0}),
                                 Hold("", TrackProperty::LocalScale, {3, 3, 3})})}});
  // Both models play the same shared controller and both lack the missing bone, yet a single log
  // line is expected for the two.
  Animator& first = Model(controller);
  Animator& second = Model(controller);
  Frames(1);
  EXPECT_EQ(Part(first, "Neck/Head").LocalRotation(), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(first.Tf().LocalScale(), Vector3(3, 3, 3)) << "\"\" is the animator's own object";
  EXPECT_EQ(LogLinesWith("'Missing/Bone'"), 1) << "once for the model, not per animator or frame";

  // Found once: renaming the neck later doesn't lose the head, and a destroyed head is skipped.
  Transform& head = Part(first, "Neck/Head");
  Part(first, "Neck").Owner().SetName("Collar");
  // Undone by hand so that the next frame has to write the rotation again. Otherwise the old value
  // would pass the check even if the track had lost its target.
  head.SetLocalRotation(Quaternion::identity);
  Frames(1);
  EXPECT_EQ(head.LocalRotation(), Quaternion::Euler(0, 45, 0));
  Destroy(Part(second, "Neck/Head").Owner());
  Frames(3);
  EXPECT_EQ(second.Tf().LocalScale(), Vector3(3, 3, 3));
}

// ---- events ----

struct Events {
  const char* name;
  bool loop;
  float stateSpeed, animatorSpeed;
  int frames;
  // The journal entries expected, in the order they are raised.
  std::vector<std::string> raised;
};

void PrintTo(const Events& e, std::ostream* os) {
  *os << e.name;
}

class EventTest : public AnimatorTest, public ::testing::WithParamInterface<Events> {};

// A 1 s clip with events at 0, 0.25, 0.5 and 0.75, listed out of order.
TEST_P(EventTest, GoOffAsPlaybackPassesThem) {
  const Events& e = GetParam();
  // The entry named "Missing" matches no operation on the model. It has to be passed over without
  // disturbing the other events, including the Step at the same time.
  Animator& a = Model(Controller({{"Walk",
                                   Clip(1, e.loop, {},
                                        {{0.5f, "Say", std::string("half")},
                                         {0.25f, "Step", 1},
                                         {0.75f, "Scale", 1.5f},
                                         {0, "Mark", {}},
                                         {0.25f, "Missing", {}}}),
                                   e.stateSpeed}}));
  a.speed = e.animatorSpeed;
  Frames(e.frames);
  EXPECT_EQ(journal.Take(), e.raised);
}

const std::vector<std::string> kLoop = {"Mark", "Step 1", "Say half", "Scale 15"};

// Takes the first list by value and appends to that copy, so kLoop itself can be passed in
// repeatedly.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A frame raises the events from where it starts up to, but not including, where it ends. Eight
// frames end exactly at 1 s and the Mark of the next loop waits for the ninth. At speed 1.5, frame
// 6 runs from 0.9375 to 1.125 and raises Mark. Backwards, four frames end at -0.5, so "half" is
// not raised yet. At speed 12 a frame covers 1.5 loops but raises each event once.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventTest,
    ::testing::Values(
        Events{"InTimeOrderWithTheirArguments", true, 1, 1, 8, kLoop},
        Events{"AtZeroOnEachLoopStart", true, 1, 1, 17, Then(Then(kLoop, kLoop), {"Mark"})},
        Events{"AcrossALoopWrapInOneFrame", true, 1, 1.5f, 6, Then(kLoop, {"Mark"})},
        Events{"EachOnceInAFrameLongerThanTheClip", true, 1, 12, 2, Then(kLoop, kLoop)},
        Events{"NonLoopingOnlyOnce", false, 1, 1, 24, kLoop},
        Events{"BackwardsAsPassed", true, -1, 1, 4, {"Mark", "Scale 15"}},
        Events{"NoneWhileTheAnimatorIsAtSpeedZero", true, 1, 0, 8, {}}));

// The time 3 is pulled back to the clip's end at 1 and the time -1 up to its start at 0. Where the
// clip wraps, the end's event comes before the start's, so the two alternate, and the last 0.125 s
// begins a third loop.
TEST_F(AnimatorTest, EventsPlacedOutsideTheClipGoOffAtItsNearerEnd) {
  Model(Controller({{"Walk", Clip(1, true, {}, {{3, "Step", 3}, {-1, "Step", -1}})}}));
  Frames(17);  // 2.125 loops
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"Step -1", "Step 3", "Step -1", "Step 3", "Step -1"}));
}

TEST_F(AnimatorTest, EventsCallEveryComponentOfTheObjectThatHasTheOperation) {
  Animator& a = Model(Controller({{"Walk", Clip(1, true, {}, {{0.25f, "Step", 2}})}}), "A:");
  // Added between the two listeners, so "B:Step 2" in the journal shows that the exception did not
  // end the call for the components after it.
  a.Owner().AddComponent<Thrower>();
  a.Owner().AddComponent<Listener>().label = "B:";
  // A child of the animator's object also has a Step, and its absence from the journal shows that
  // events do not go down the hierarchy.
  CreateObject("Child", &a.Tf()).AddComponent<Listener>().label = "Child:";
  Frames(3);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"A:Step 2", "B:Step 2"}));
  EXPECT_EQ(LogLinesWith("a broken footstep"), 1) << "a failing handler is logged and passed";
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPoseRaisesNothingAndContinuesWhenEnabled) {
  Animator& a = Model(Controller(
      {{"Walk",
        Clip(1, false, {{"", TrackProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {8, 0, 0}}}}},
             {{0.25f, "Step", 1}, {0.5f, "Step", 2}})}}));
  // Two frames end exactly at 0.25, where x is 0.25 * 8 = 2. The first Step lies on that point and
  // belongs to the next frame that plays, so it is still due when the animator is disabled.
  Frames(2);
  a.SetEnabled(false);
  Frames(8);
  EXPECT_EQ(a.Tf().LocalPosition(), Vector3(2, 0, 0));
  EXPECT_EQ(a.NormalizedTime(), 0.25f);
  EXPECT_TRUE(journal.Take().empty());

  a.SetEnabled(true);
  Frames(3);
  // The eight disabled frames are not made up for: playback goes from 0.25 to 0.625, which gives x
  // = 0.625 * 8 = 5.
  EXPECT_EQ(a.Tf().LocalPosition(), Vector3(5, 0, 0));
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Step 1", "Step 2"}));
}

TEST_F(AnimatorTest, AnEventThatSwitchesStateOrDisablesTheAnimatorEndsThatFramesEvents) {
  ControllerPtr controller =
      Controller({{"Walk", Clip(1, true, {Hold("", TrackProperty::LocalPosition, {1, 0, 0})},
                                {{0.25f, "Roar", {}}, {0.25f, "Stop", {}}, {0.5f, "Step", 1}})},
                  {"Roar", Clip(1, true, {Hold("", TrackProperty::LocalPosition, {2, 0, 0})})}});
  Animator& roaring = Model(controller);
  roaring.Owner().AddComponent<Director>();
  Animator& stopping = Model(controller);
  stopping.Owner().AddComponent<Director>();
  // Play("Roar") now finds no such state and is ignored, so this animator stays in Walk and goes
  // on to the Stop event.
  stopping.controller = Controller({controller->states[0]});  // no Roar to go to
  // A single frame now covers 0.75 s and passes all three events, so those after the switch or the
  // disabling have to be dropped within that same frame.
  roaring.speed = stopping.speed = 6;
  Frames(1);
  EXPECT_TRUE(journal.Take().empty()) << "no step after either";
  EXPECT_EQ(roaring.CurrentStateName(), "Roar");
  // The new state's pose shows in the same frame, so events are raised before the pose is written.
  // For the same reason the disabled animator below stays at 0 and does not take Walk's 1.
  EXPECT_EQ(roaring.Tf().LocalPosition(), Vector3(2, 0, 0));
  EXPECT_FALSE(stopping.Enabled());
  EXPECT_EQ(stopping.Tf().LocalPosition(), Vector3(0, 0, 0))
      << "a disabled animator holds its pose";
}

TEST_F(AnimatorTest, AStateBeingFadedOutRaisesNoEvents) {
  Animator& a = Model(
      Controller({{"Idle", Clip(1, true, {}, {{0, "Mark", {}}, {0.5f, "Step", 1}})},
                  {"Walk", Clip(1, true, {}, {{0.25f, "Say", std::string("walking")}})}},
                 {{"Idle", "Walk", {{"Go"}}, false, 1, 2}}, {{"Go", ParameterType::Trigger}}));
  // Raises Idle's Mark while Idle is still the sole state, which accounts for the single Mark in
  // the journal.
  Frames(1);
  a.SetTrigger("Go");
  // The first of these frames starts the fade, and the other seven play Walk to 0.875, past its
  // event at 0.25. Idle gets to 1.125, past its Step at 0.5 and the Mark of its second loop, and
  // both stay silent. The 2 s fade needs sixteen frames and so is not over.
  Frames(8);  // Idle passes its step and starts over meanwhile
  EXPECT_EQ(a.ClipCount(), 2) << "still fading";
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Mark", "Say walking"}));
}

// ---- humanoid bones and IK ----

TEST_F(AnimatorTest, BonesAreFoundByTheirPaths) {
  // Bones depend on the paths alone, so they are found on a model without a controller.
  Animator& a = Model(nullptr);
  EXPECT_EQ(a.GetBoneTransform(HumanBone::Head), &Part(a, "Neck/Head").Owner());
  EXPECT_EQ(a.GetBoneTransform(HumanBone::LeftHand), &Part(a, "Arm/Hand").Owner());
  EXPECT_EQ(a.GetBoneTransform(HumanBone::RightHand), nullptr) << "no path: no such bone";
  // A changed path counts at the next call: the head found a moment ago must not be returned for a
  // path that matches nothing.
  a.headBonePath = "Neck/Skull";
  EXPECT_EQ(a.GetBoneTransform(HumanBone::Head), nullptr);
}

struct Bend {
  float lookWeight, handWeight;
  float headYaw;    // where the head faces
  float handPitch;  // the arm's hand, from hanging down (0) toward the goal in front (90)
};

void PrintTo(const Bend& b, std::ostream* os) {
  *os << "look " << b.lookWeight << ", hand " << b.handWeight;
}

class IkTest : public AnimatorTest, public ::testing::WithParamInterface<Bend> {};

// The clip turns the head to yaw -30; the look-at point is off to the right (yaw 90) and the
// hand's goal straight in front of the arm.
TEST_P(IkTest, RunsAfterTheClipsAndBendsByTheWeights) {
  const Bend& b = GetParam();
  Animator& a = Model(Controller(
      {{"Idle",
        Clip(1, true, {Hold("Neck/Head", TrackProperty::LocalEulerAngles, {0, -30, 0})})}}));
  IkProbe& probe = a.Owner().AddComponent<IkProbe>();
  probe.act = [&](Animator& animator) {
    // The head is also at height 1.5, so the look-at point needs yaw and no pitch, and the result
    // can be read as a single angle.
    animator.SetLookAtPosition({10, 1.5f, 0});
    animator.SetLookAtWeight(b.lookWeight);
    // The goal is 3 away from the arm, while the hand hangs just 0.5 from it. The hand cannot get
    // there, so what counts is the direction in which the arm turns.
    animator.SetIKPosition(IkGoal::LeftHand, {0.5f, 1.5f, 3});
    animator.SetIKPositionWeight(IkGoal::LeftHand, b.handWeight);
  };
  Frames(3);  // bends must not pile up from frame to frame
  EXPECT_EQ(probe.calls, 3);
  EXPECT_EQ(probe.headSeen, Quaternion::Euler(0, -30, 0)) << "the listener sees the clip's pose";

  EXPECT_NEAR(Yaw(Part(a, "Neck/Head").Forward()), b.headYaw, 1e-3f);
  const Vector3 hand = Part(a, "Arm/Hand").Position() - Part(a, "Arm").Position();
  // The arm is turned and not stretched, so the hand keeps its distance however far away the goal
  // is.
  EXPECT_NEAR(hand.Magnitude(), 0.5f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(Vector3::down, hand), b.handPitch, 1e-2f);
  EXPECT_NEAR(hand.x, 0, 1e-5f) << "turned straight toward the goal";

  // Weights back at 0: the arm, which no clip moves, returns to where it hung.
  probe.act = nullptr;
  a.SetLookAtWeight(0);
  a.SetIKPositionWeight(IkGoal::LeftHand, 0);
  Frames(1);
  // No track writes the arm, so playing the clip cannot put it back. The IK pass has to take its
  // own bend away.
  EXPECT_EQ(Part(a, "Arm").LocalRotation(), Quaternion::identity);
  EXPECT_EQ(Part(a, "Neck/Head").LocalRotation(), Quaternion::Euler(0, -30, 0));
}

TEST_F(AnimatorTest, IkBendsLeaveAloneWhatGameCodeSetsSince) {
  // This model has no IK listener, so goals and weights set from outside the callback must work as
  // well, and they last until they are changed.
  Animator& a = Model(Controller({{"Idle", Clip(1, true)}}));
  a.SetIKPosition(IkGoal::LeftHand, {0.5f, 1.5f, 3});
  a.SetIKPositionWeight(IkGoal::LeftHand, 1);
  Frames(1);
  ASSERT_NE(Part(a, "Arm").LocalRotation(), Quaternion::identity);
  a.SetIKPositionWeight(IkGoal::LeftHand, 0);
  // Written over a bend that is still in place. Taking the bend away by restoring the rotation
  // from before it would wipe out this 45, so the arm may be restored only while it still has the
  // rotation the bend gave it.
  Part(a, "Arm").SetLocalEulerAngles({0, 0, 45});
  Frames(1);
  EXPECT_EQ(Part(a, "Arm").LocalRotation(), Quaternion::Euler(0, 0, 45));
}

// The weight is the share of the turn from the clip's pose to the target. The head goes from -30
// to 90, so 0.5 gives -30 + 60 = 30 and 0.25 gives -30 + 30 = 0. The last row uses different
// weights for head and hand, to show that they work independently.
INSTANTIATE_TEST_SUITE_P(Weights, IkTest,
                         ::testing::Values(Bend{0, 0, -30, 0}, Bend{1, 1, 90, 90},
                                           Bend{0.5f, 0.5f, 30, 45}, Bend{0.25f, 1, 0, 90}));

}  // namespace
}  // namespace Stompvale
