// Timed calls by name, routines and the main-thread queue: on game time, real time, time scale 0,
// across deactivation and destruction, and from other threads.

#include <algorithm>
#include <limits>
#include <thread>

#include "platform/main_thread.h"
#include "platform/recorder.h"

namespace Stompvale {
namespace {

class SchedulerTest : public EngineTest {
 protected:
  // Rounds to the nearest whole frame at 60 frames a second, so Run(0.2) steps 12 frames and
  // Run(1.9) steps 114. The added 0.5 keeps a product that lands a hair under a whole number from
  // losing a frame to the cut to int.
  void Run(double seconds) {
    for (int frames = int(seconds * 60 + 0.5); frames > 0; --frames)
      engine.Frame(kFrame);
  }
  static long Count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
  }
};

class Quiet : public Component {};

TEST_F(SchedulerTest, TimeScaleZeroHoldsGameTimeButNotRealTime) {
  Recorder& a = Make("A");
  a.Invoke("Ping", 0.5);
  // The closure is a temporary that is gone after this statement, while the coroutine lives on in
  // the engine. A routine that waits must therefore capture nothing; what it needs comes in as
  // parameters, which are kept in the coroutine's own frame.
  a.StartRoutine([]() -> Routine {
    co_await WaitSeconds(0.5);
    journal.Add("game routine");
  }());
  a.StartRoutine([]() -> Routine {
    co_await WaitRealSeconds(0.5);
    journal.Add("real routine");
  }());
  // One frame at normal speed leaves both routines and the timed call 0.4 s short, so the frozen
  // second that follows has to hold waits already under way, not just new ones.
  engine.Frame(0.1);
  Time::SetScale(0);
  journal.Take();
  Run(1);
  auto lines = journal.Take();
  EXPECT_EQ(Count(lines, "A:Frame"), 60) << "frame callbacks go on with a zero delta";
  EXPECT_EQ(Count(lines, "A:Physics"), 0);
  EXPECT_EQ(Count(lines, "A:Ping"), 0);
  EXPECT_EQ(Count(lines, "game routine"), 0);
  EXPECT_EQ(Count(lines, "real routine"), 1);
  EXPECT_FLOAT_EQ(Time::Delta(), 0);
  EXPECT_NEAR(Time::GameTime(), 0.1, 1e-9);

  Time::SetScale(1);
  // 30 frames cover the 0.4 s of game time still owed. The clock goes on from 0.1, so the frozen
  // second is not made up for in a burst.
  Run(0.5);
  lines = journal.Take();
  EXPECT_EQ(Count(lines, "A:Ping"), 1);
  EXPECT_EQ(Count(lines, "game routine"), 1);
}

TEST_F(SchedulerTest, HalfTimeScaleHalvesGameTime) {
  Recorder& a = Make("A");
  a.Invoke("Ping", 1);
  Time::SetScale(0.5f);
  // 114 frames at half speed give 0.95 s of game time, just short of the 1 s delay. The 12 frames
  // after that bring it to 1.05 s.
  Run(1.9);
  EXPECT_EQ(Count(journal.Take(), "A:Ping"), 0);
  Run(0.2);
  EXPECT_EQ(Count(journal.Take(), "A:Ping"), 1);
}

TEST_F(SchedulerTest, TimedCallsSurviveDeactivationRoutinesStop) {
  Recorder& a = Make("A");
  a.Invoke("Ping", 0.5);
  a.StartRoutine([]() -> Routine {
    co_await WaitSeconds(0.5);
    journal.Add("routine");
  }());
  EXPECT_EQ(engine.LiveRoutines(), 1u);
  a.Owner().SetActive(false);
  // No frame has run since the object was deactivated, so its routines must be gone by the time
  // SetActive returns.
  EXPECT_EQ(engine.LiveRoutines(), 0u);
  Run(1);
  auto lines = journal.Take();
  EXPECT_EQ(Count(lines, "A:Ping"), 1);
  EXPECT_EQ(Count(lines, "routine"), 0);

  // Disabling the component alone stops neither.
  a.Owner().SetActive(true);
  a.SetEnabled(false);
  a.Invoke("Ping", 0.1);
  a.StartRoutine([]() -> Routine {
    co_await WaitSeconds(0.1);
    journal.Add("routine");
  }());
  Run(0.5);
  lines = journal.Take();
  EXPECT_EQ(Count(lines, "A:Ping"), 1);
  EXPECT_EQ(Count(lines, "routine"), 1);
}

TEST_F(SchedulerTest, TimedCallsDieWithTheirComponent) {
  Recorder& a = Make("A");
  a.Invoke("Ping", 0.2);
  a.InvokeRepeating("Ping", 0.1, 0.1);
  // The repeating call is due first at 0.1 s and the single one at 0.2 s, both well inside the
  // second that follows. If either outlived its component, pings would show up here.
  Destroy(a.Owner());
  Run(1);
  EXPECT_EQ(Count(journal.Take(), "A:Ping"), 0);
}

TEST_F(SchedulerTest, CancelAndIsInvoking) {
  // The name also names the recorder, so the journal line to look for is, for instance, "cancel
  // all:Ping". The last field is how many pings must arrive in the second after a call with a 0.5
  // s delay.
  struct Case {
    const char* name;
    std::function<void(Recorder&)> act;
    bool invokingAfter;
    long pings;
  };
  const std::vector<Case> cases = {
      {"nothing cancelled", [](Recorder&) {}, true, 1},
      {"cancel by name", [](Recorder& r) { r.CancelInvoke("Ping"); }, false, 0},
      {"cancel all", [](Recorder& r) { r.CancelInvoke(); }, false, 0},
      {"cancel another name", [](Recorder& r) { r.CancelInvoke("Boom"); }, true, 1},
  };
  for (const Case& c : cases) {
    Recorder& r = Make(c.name);
    r.Invoke("Ping", 0.5);
    EXPECT_TRUE(r.IsInvoking("Ping")) << c.name;
    c.act(r);
    EXPECT_EQ(r.IsInvoking("Ping"), c.invokingAfter) << c.name;
    // Without a name the question covers every pending call. Ping is the only one this new
    // recorder has, so both forms must agree.
    EXPECT_EQ(r.IsInvoking(), c.invokingAfter) << c.name;
    journal.Take();
    Run(1);
    EXPECT_EQ(Count(journal.Take(), std::string(c.name) + ":Ping"), c.pings) << c.name;
    // A single call stops being pending once it has fired, so this holds for the cancelled and the
    // fired cases alike.
    EXPECT_FALSE(r.IsInvoking()) << c.name;
    Destroy(r.Owner());
    // A frame of zero length separates the cases without moving the clock.
    engine.Frame(0);
  }
}

TEST_F(SchedulerTest, RepeatingCallsAndCancellingFromInside) {
  // Cancels its own repeating call while that very call is running, so the scheduler must cope
  // with losing the entry it is working on.
  struct Counter : Component {
    int calls = 0;
    STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Counter, Tick))
    void Tick() {
      if (++calls == 3) CancelInvoke("Tick");
    }
  };
  auto& counter = CreateObject("C").AddComponent<Counter>();
  counter.InvokeRepeating("Tick", 0.1, 0.25);
  EXPECT_TRUE(counter.IsInvoking("Tick"));
  Run(0.5);  // at 0.1 and 0.35
  EXPECT_EQ(counter.calls, 2);
  // The third call, at 0.6 s, cancels the rest. Left alone, a call every 0.25 s from 0.1 s would
  // have brought the count to 10 by 2.5 s.
  Run(2);
  EXPECT_EQ(counter.calls, 3);
  EXPECT_FALSE(counter.IsInvoking());
}

TEST_F(SchedulerTest, DueCallsRunInDueOrderAndUnknownNamesAreLogged) {
  Recorder& a = Make("A");
  Recorder& b = Make("B");
  // B asks first but is due later, so running calls in the order they were asked for would give B
  // before A.
  b.Invoke("Ping", 0.3);
  a.Invoke("Ping", 0.2);
  // The unknown name is due before both pings, so any harm done in handling it would show in the
  // calls after it.
  a.Invoke("NoSuchOperation", 0.1);
  journal.Take();
  Run(0.5);
  auto lines = journal.Take();
  // Drops the frame and physics lines, leaving only the pings so that their order can be compared
  // as a whole.
  std::erase_if(lines, [](const std::string& l) { return l.find(":Ping") == std::string::npos; });
  EXPECT_EQ(lines, (std::vector<std::string>{"A:Ping", "B:Ping"}));
  const auto log = Log::Recent();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("NoSuchOperation") != std::string::npos;
  }));
}

TEST_F(SchedulerTest, AFailingCallbackIsLoggedAndContained) {
  Recorder& a = Make("A");
  Recorder& b = Make("B");
  // Three kinds of failure share the same two frames: a callback that throws in each frame, a
  // timed call due at once, and a routine that throws after its first wait.
  a.onFrame = [](Recorder&) { throw std::runtime_error("broken frame"); };
  a.Invoke("Boom", 0);
  a.StartRoutine([]() -> Routine {
    // Without this wait the throw would come inside StartRoutine itself, since a routine runs at
    // once up to its first wait. Here it must come while the engine resumes the routine.
    co_await NextFrame();
    throw std::runtime_error("broken routine");
  }());
  journal.Take();
  Log::ClearRecent();
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(Count(journal.Take(), "B:Frame"), 2) << "the others still run";
  std::string log;
  for (const auto& line : Log::Recent())
    log += line + "\n";
  EXPECT_NE(log.find("Recorder.OnFrame on 'A' failed: broken frame"), std::string::npos) << log;
  EXPECT_NE(log.find("Recorder.Boom on 'A' failed: boom"), std::string::npos) << log;
  EXPECT_NE(log.find("broken routine"), std::string::npos) << log;
  // A routine that ends by an exception must be released like one that returns.
  EXPECT_EQ(engine.LiveRoutines(), 0u);
  (void)b;
}

TEST_F(SchedulerTest, RoutinesRunAtOnceUntilTheirFirstWaitAndAwaitChildren) {
  Recorder& a = Make("A");
  auto child = []() -> Routine {
    journal.Add("child start");
    co_await WaitSeconds(0.1);
    journal.Add("child end");
  };
  // The child's maker is passed by value and so is copied into the parent's frame. A capture would
  // be read through a closure that is gone by the time the parent resumes.
  a.StartRoutine([](decltype(child) makeChild) -> Routine {
    journal.Add("parent start");
    co_await makeChild();
    journal.Add("parent after child");
    co_await Routine();  // an empty routine finishes at once
    journal.Add("parent end");
  }(child));
  // No frame has run yet: StartRoutine itself carried the parent into the child and the child up
  // to its wait.
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"A:Create", "A:Enable", "parent start", "child start"}));
  // The waiting parent and the child it awaits each count as live.
  EXPECT_EQ(engine.LiveRoutines(), 2u);
  Run(0.2);
  auto lines = journal.Take();
  std::erase_if(lines, [](const std::string& l) { return l.starts_with("A:"); });
  // Once the child ends, the parent passes the empty routine and reaches its own end, with nothing
  // left waiting.
  EXPECT_EQ(lines, (std::vector<std::string>{"child end", "parent after child", "parent end"}));
  EXPECT_EQ(engine.LiveRoutines(), 0u);
}

TEST_F(SchedulerTest, StoppingRoutinesFromOutsideAndFromInside) {
  Recorder& a = Make("A");
  // Ticks at once and then every 0.1 s. The other routine stops everything at 0.25 s, before the
  // fourth tick at 0.3 s.
  const RoutineId loop = a.StartRoutine([]() -> Routine {
    for (;;) {
      journal.Add("tick");
      co_await WaitSeconds(0.1);
    }
  }());
  a.StartRoutine([](Recorder& self) -> Routine {
    co_await WaitSeconds(0.25);
    self.StopAllRoutines();  // its own frame goes once it has suspended
    journal.Add("after stop");
    co_await NextFrame();
    journal.Add("never");
  }(a));
  Run(0.5);
  auto lines = journal.Take();
  EXPECT_EQ(Count(lines, "tick"), 3);  // 0, 0.1, 0.2
  EXPECT_EQ(Count(lines, "after stop"), 1);
  EXPECT_EQ(Count(lines, "never"), 0);
  EXPECT_EQ(engine.LiveRoutines(), 0u);

  // A new routine is live when the old id is used, so an id that had been handed out again would
  // stop the wrong one and the count would fall to 0.
  const RoutineId again = a.StartRoutine([]() -> Routine {
    for (;;)
      co_await NextFrame();
  }());
  a.StopRoutine(loop);  // already over: a stale id does nothing
  EXPECT_EQ(engine.LiveRoutines(), 1u);
  a.StopRoutine(again);
  EXPECT_EQ(engine.LiveRoutines(), 0u);
}

TEST_F(SchedulerTest, WaitUntilPollsEachFrameAndRoutinesNeedAnActiveObject) {
  Recorder& a = Make("A");
  int counter = 0;
  a.onFrame = [&](Recorder&) { ++counter; };
  a.StartRoutine([](int& value) -> Routine {
    // The callback adds one a frame, so the condition first holds at 3. A poll that missed that
    // state would see the next increment and report 4.
    co_await WaitUntil([&value] { return value >= 3; });
    journal.Add("met at " + std::to_string(value));
  }(counter));
  Run(0.2);
  EXPECT_EQ(Count(journal.Take(), "met at 3"), 1);

  a.Owner().SetActive(false);
  // Even a routine that would finish without waiting is refused on an inactive object, and the
  // empty id tells the caller so.
  const RoutineId id = a.StartRoutine([]() -> Routine { co_return; }());
  EXPECT_EQ(id, RoutineId{});
}

TEST_F(SchedulerTest, PostingFromEightThreadsWhileTheMainThreadDrains) {
  constexpr int kThreads = 8, kPosts = 2000;
  // One list per poster. The posted calls run while the main thread drains the queue, so they fill
  // the lists without a lock, and the lists are read only after the threads are joined.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is copied because the loop changes it while threads start. The rest is held by
    // reference and outlives the threads, which are joined before the test ends.
    threads.emplace_back([&, t] {
      ++started;
      for (int i = 0; i < kPosts; ++i)
        MainThread::Call([&seen, t, i] { seen[t].push_back(i); });
    });
  }
  // Frames run while the threads start up, so draining and posting overlap from the first posts
  // on.
  while (started < kThreads)
    engine.Frame(kFrame);
  for (int frames = 0; frames < 100; ++frames)
    engine.Frame(kFrame);
  for (auto& thread : threads)
    thread.join();
  // After the joins nothing more can be posted, so this one frame must deliver whatever is still
  // queued.
  engine.Frame(kFrame);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), std::size_t(kPosts)) << "thread " << t;
    // Each thread posts rising numbers, so a sorted list means its order was kept. Nothing is
    // asked about the order between threads.
    EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end())) << "in posting order";
  }
}

TEST_F(SchedulerTest, AppPauseAndResumeReachLiveComponentsOfEveryScene) {
  Recorder& kept = Make("Kept");
  KeepAcrossLoads(kept.Owner());
  Recorder& off = Make("Off");
  off.SetEnabled(false);
  Make("On");
  journal.Take();
  engine.SetAppPaused(true);
  engine.SetAppPaused(false);
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"Kept:Pause", "On:Pause", "Kept:Resume", "On:Resume"}));
}

TEST_F(SchedulerTest, ComponentsWithoutPeriodicCallbacksAreNotVisited) {
  for (int i = 0; i < 5; ++i)
    CreateObject("q").AddComponent<Quiet>();
  Make("A");
  engine.Frame(kFrame);
  journal.Take();
  // The first frame's lines were thrown away with those of creation, so this one shows a settled
  // frame.
  engine.Frame(kFrame);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"A:Physics", "A:Frame", "A:AfterFrame"}));
}

// Animation events pass one argument to the operation they name; timed calls pass none.
struct Listener : Component {
  std::vector<std::string> heard;
  // Ties each name to a method, and the three methods take an int, a float and a string, one for
  // each kind of argument tried below.
  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(Listener, Step), STOMPVALE_CALL(Listener, Scale),
                        STOMPVALE_CALL(Listener, Say))
  void Step(int index) { heard.push_back("step " + std::to_string(index)); }
  void Scale(float value) { heard.push_back("scale " + std::to_string(value)); }
  void Say(const std::string& text) { heard.push_back("say " + text); }
};

TEST_F(SchedulerTest, NamedCallsTakeTheirOneArgumentOrItsZero) {
  Listener& l = CreateObject("Listener").AddComponent<Listener>();
  EXPECT_TRUE(l.CallByName("Step", 3));
  EXPECT_TRUE(l.CallByName("Step", 2.75f));  // a float to an int operation is cut, as C++ does
  EXPECT_TRUE(l.CallByName("Scale", 0.5f));
  EXPECT_TRUE(l.CallByName("Say", std::string("roar")));
  EXPECT_TRUE(l.CallByName("Say", 7));  // no text to give: the empty one
  EXPECT_FALSE(l.CallByName("Sing", 1));
  // A timed call has no argument to pass, so Step gets 0 and "step 0" comes last in the list.
  l.Invoke("Step", 0.1);
  Run(0.2);
  EXPECT_EQ(l.heard, (std::vector<std::string>{"step 3", "step 2", "scale 0.500000", "say roar",
                                               "say ", "step 0"}));
}

TEST_F(SchedulerTest, AnEndlessOrMeaninglessDelayNeverFiresAndBreaksNothing) {
  Recorder& a = Make("A");
  a.Invoke("Ping", std::numeric_limits<double>::infinity());
  // NaN compares false with every number, so keeping it as a due time would upset any ordering of
  // the pending calls.
  a.Invoke("Ping", std::numeric_limits<double>::quiet_NaN());  // as a delay of 0
  journal.Take();
  Run(0.1);
  auto lines = journal.Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "A:Ping"), 1);
  // The one ping came from the second call. The first is still pending and can only go by being
  // cancelled or with its component.
  EXPECT_TRUE(a.IsInvoking("Ping"));
}

}  // namespace
}  // namespace Stompvale
