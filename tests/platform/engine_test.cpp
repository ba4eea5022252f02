// The object model's lifecycle and the frame loop, checked with a component that records every
// callback it receives.

#include "platform/recorder.h"

namespace Stompvale {
namespace {

TEST_F(EngineTest, CreatedAndEnabledAtOnceStartedBeforeFirstStepThenFrameOrder) {
  // Instantiate runs this builder first and the callbacks of the new components after it, so a
  // builder can set fields that OnCreate will read.
  Template tmpl{"A", [](GameObject& root) {
                  auto& r = root.AddComponent<Recorder>();
                  r.label =
                      std::string("A");  // set before any callback: they run once the build is done
                  journal.Add("built");
                }};
  Instantiate(tmpl);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"built", "A:Create", "A:Enable"}));

  // 0.02 s is exactly one physics step, which is why one A:Physics is expected.
  engine.Frame(0.02);
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"A:Start", "A:Physics", "A:Frame", "A:AfterFrame"}));
}

TEST_F(EngineTest, FramePhasesRunInOrder) {
  Recorder& a = Make("A");
  // The recorder is passed as an argument because a coroutine keeps its parameters, while captures
  // would die with the temporary lambda at the end of this statement.
  a.StartRoutine([](Recorder& r) -> Routine {
    co_await NextFrame();
    journal.Add(r.label + ":Routine");
  }(a));
  // A delay of 0 still waits for the next frame's turn, after the Frame callbacks and before the
  // routines.
  a.Invoke("Ping", 0);
  journal.Take();
  engine.Frame(0.02);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"A:Start", "A:Physics", "A:Frame", "A:Ping",
                                                      "A:Routine", "A:AfterFrame"}));
}

TEST_F(EngineTest, ObjectsCreatedDuringAFrameStartInTheNextOne) {
  Recorder& a = Make("A");
  bool spawned = false;
  // The flag keeps the second frame from spawning another B, which would add lines to the expected
  // list.
  a.onFrame = [&](Recorder&) {
    if (spawned) return;
    spawned = true;
    Make("B");
  };
  engine.Frame(0.02);
  // B is created and enabled on the spot, in the middle of A's callback, but gets nothing more in
  // this frame, not even AfterFrame.
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"A:Create", "A:Enable", "A:Start", "A:Physics", "A:Frame",
                                      "B:Create", "B:Enable", "A:AfterFrame"}));
  engine.Frame(0.02);
  // Each phase goes through all components before the next phase begins, so B's physics comes
  // before A's Frame.
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"B:Start", "A:Physics", "B:Physics", "A:Frame", "B:Frame",
                                      "A:AfterFrame", "B:AfterFrame"}));
}

TEST_F(EngineTest, ActivationDrivesCreateEnableAndDisableInHierarchyOrder) {
  Template tmpl{"Root", [](GameObject& root) {
                  root.AddComponent<Recorder>().label = "Root";
                  GameObject& child = CreateObject("Child", &root.Tf());
                  child.AddComponent<Recorder>().label = "Child";
                  // Switched off before the builder returns, so the callbacks that would follow
                  // the build are held back for root and child alike.
                  root.SetActive(false);
                }};
  GameObject& root = Instantiate(tmpl);
  EXPECT_TRUE(journal.Take().empty()) << "an inactive object is not created";

  root.SetActive(true);
  // A parent is both created and enabled before its child is created, so a child can count on a
  // parent that is ready.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Root:Create", "Root:Enable", "Child:Create",
                                                      "Child:Enable"}));
  root.SetActive(false);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Root:Disable", "Child:Disable"}));
  // The child's own flag is untouched; it is inactive only through its parent, and so comes back
  // with it.
  EXPECT_FALSE(root.Tf().Child(0).Owner().ActiveInHierarchy());
  EXPECT_TRUE(root.Tf().Child(0).Owner().ActiveSelf());

  engine.Frame(0.02);
  EXPECT_TRUE(journal.Take().empty()) << "inactive objects are not started or visited";
  root.SetActive(true);
  engine.Frame(0.02);
  auto lines = journal.Take();
  EXPECT_EQ(lines[0], "Root:Enable") << "created only once";
  // Index 1 is the child's Enable: both are enabled by SetActive, and Start follows in the frame.
  EXPECT_EQ(lines[2], "Root:Start");
}

TEST_F(EngineTest, DisabledComponentIsCreatedButNotEnabledOrVisited) {
  GameObject& object = CreateObject("O");
  Template tmpl{"T", [](GameObject& root) {
                  auto& r = root.AddComponent<Recorder>();
                  r.label = std::string("R");
                  r.SetEnabled(false);
                }};
  (void)object;
  GameObject& built = Instantiate(tmpl);
  engine.Frame(0.02);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"R:Create"}));
  built.GetComponent<Recorder>()->SetEnabled(true);
  engine.Frame(0.02);
  // Start waits for the first frame in which the component is enabled. Create ran earlier and
  // isn't repeated.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"R:Enable", "R:Start", "R:Physics", "R:Frame",
                                                      "R:AfterFrame"}));
}

TEST_F(EngineTest, ReEnabledComponentsKeepCreationOrder) {
  Recorder& a = Make("A");
  Recorder& b = Make("B");
  Make("C");
  engine.Frame(0.02);
  // A is switched off as a component and B through its object, then they return in reverse order,
  // so a list that merely appended them would not give A, B, C.
  a.SetEnabled(false);
  b.Owner().SetActive(false);
  engine.Frame(0.01);
  b.Owner().SetActive(true);
  a.SetEnabled(true);
  journal.Take();
  // This 0.01 s and the 0.01 s of the frame before add up to one step, hence the Physics lines.
  engine.Frame(0.01);
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"A:Physics", "B:Physics", "C:Physics", "A:Frame", "B:Frame",
                                      "C:Frame", "A:AfterFrame", "B:AfterFrame", "C:AfterFrame"}));
}

TEST_F(EngineTest, DestructionIsDeferredToTheEndOfTheFrame) {
  Recorder& a = Make("A");
  Recorder& child = Make("Child", &a.Tf());
  Ref<GameObject> handle = &a.Owner();
  Ref<Recorder> childHandle = &child;
  // Destroy only marks the object, so the callback may go on using self after it.
  a.onFrame = [](Recorder& self) {
    Destroy(self.Owner());
    journal.Add(self.Owner().IsDestroyPending() ? "pending" : "gone");
  };
  journal.Take();
  engine.Frame(0.01);
  // The frame is shorter than a step, so there is no Physics. Both objects finish the frame, then
  // all are disabled, parent first, before any is destroyed.
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"A:Start", "Child:Start", "A:Frame", "pending", "Child:Frame",
                                      "A:AfterFrame", "Child:AfterFrame", "A:Disable",
                                      "Child:Disable", "A:Destroy", "Child:Destroy"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(childHandle.Get(), nullptr);
  EXPECT_EQ(engine.ActiveScene().Roots().size(), 0u);
}

TEST_F(EngineTest, WeakHandlesNeverSeeTheObjectThatReusesTheSlot) {
  std::vector<Ref<GameObject>> old;
  for (int i = 0; i < 10; ++i)
    old.emplace_back(&CreateObject("old"));
  for (auto& h : old)
    Destroy(*h);
  // Destroy leaves the objects in place until a frame ends. Without this frame no slot would be
  // free for the new objects to take.
  engine.Frame(0.01);
  for (int i = 0; i < 10; ++i)
    CreateObject("new");
  for (auto& h : old)
    EXPECT_FALSE(h);
  Ref<GameObject> empty;
  EXPECT_FALSE(empty);
}

TEST_F(EngineTest, DestroyingAComponentAloneKeepsItsObject) {
  Recorder& a = Make("A");
  Ref<Recorder> h = &a;
  Destroy(a);
  engine.Frame(0.01);
  EXPECT_FALSE(h);
  EXPECT_EQ(engine.ActiveScene().Roots().size(), 1u);
  auto lines = journal.Take();
  // The component gets its Destroy callback although its object stays in the scene.
  EXPECT_EQ(lines.back(), "A:Destroy");
}

TEST_F(EngineTest, SeveralPhysicsStepsInOneLongFrameAndNoneInAShortOne) {
  Recorder& a = Make("A");
  std::vector<double> stepTimes;
  // Reads the clock inside each step, where it shows the time of that step and not of the whole
  // frame.
  struct StepClock : Component {
    std::vector<double>* times = nullptr;
    void OnPhysicsStep() override { times->push_back(Time::GameTime()); }
  };
  a.Owner().AddComponent<StepClock>().times = &stepTimes;
  engine.Frame(0.01);
  EXPECT_TRUE(stepTimes.empty());
  engine.Frame(0.075);  // 0.085 s in all: steps at 0.02, 0.04, 0.06, 0.08
  ASSERT_EQ(stepTimes.size(), 4u);
  EXPECT_NEAR(stepTimes[0], 0.02, 1e-9);
  EXPECT_NEAR(stepTimes[3], 0.08, 1e-9);
  // 0.005 s was left over from the frame before, and with 0.015 s it makes exactly one step.
  engine.Frame(0.015);  // 0.1 s: one more
  EXPECT_EQ(stepTimes.size(), 5u);
}

TEST_F(EngineTest, ALongStallIsCappedInsteadOfSnowballing) {
  std::vector<double> stepTimes;
  struct StepClock : Component {
    std::vector<double>* times = nullptr;
    void OnPhysicsStep() override { times->push_back(Time::GameTime()); }
  };
  CreateObject("O").AddComponent<StepClock>().times = &stepTimes;
  // 0.25 s would hold 12 whole steps of 0.02 s, so the limit of 8 drops four of them.
  engine.Frame(5.0);  // counted as 0.25 s at most, and at most 8 steps
  EXPECT_EQ(stepTimes.size(), 8u);
  // The clock moves on by the full 0.25 s even though the eight steps cover only 0.16 s.
  EXPECT_NEAR(Time::GameTime(), 0.25, 1e-9);
  stepTimes.clear();
  engine.Frame(0.02);
  EXPECT_EQ(stepTimes.size(), 1u) << "the dropped steps are not made up later";
}

}  // namespace
}  // namespace Stompvale
