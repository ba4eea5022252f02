// Timed calls, routines, the main-thread queue and the clocks' read side.

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "platform/engine/micros.h"
#include "platform/engine/type_name.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Stompvale {
namespace {

// Routine frames are recycled by size class: starting routines during play allocates nothing
// once the pool has warmed up. Main thread only, like everything that touches routines.
constexpr std::size_t kFrameClass = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB are pooled

// A free block holds the link to the next one in its own memory, so the pool needs no bookkeeping
// storage.
struct FreeFrame {
  FreeFrame* next;
};
std::array<FreeFrame*, kFrameClasses>& FramePool() {
  static std::array<FreeFrame*, kFrameClasses> pool{};
  return pool;
}

}  // namespace

void* Detail::AllocateRoutineFrame(std::size_t size) {
  // Rounds up to whole classes: 100 bytes is class 2, so a 128-byte block.
  const std::size_t cls = (size + kFrameClass - 1) / kFrameClass;
  if (cls >= kFrameClasses) return ::operator new(size);
  FreeFrame*& head = FramePool()[cls];
  if (head) return std::exchange(head, head->next);
  // The full class size is allocated, not just the requested size, so the block can later serve
  // any frame of its class.
  return ::operator new(cls* kFrameClass);
}

void Detail::FreeRoutineFrame(void* frame, std::size_t size) {
  // The size must be the one given at allocation, or the block would land in the wrong class's
  // list.
  const std::size_t cls = (size + kFrameClass - 1) / kFrameClass;
  if (cls >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  FreeFrame*& head = FramePool()[cls];
  head = new (frame) FreeFrame{head};
}

// ---- timed calls ----

void Engine::PushTimer(Timer timer, bool realTime) {
  // Timers made while timers fire are set aside, otherwise a call with zero delay that reschedules
  // itself would keep RunTimerHeap looping forever.
  if (inTimerPhase_) {
    (realTime ? stagedRealTimers_ : stagedTimers_).push_back(timer);
    return;
  }
  auto& heap = realTime ? realTimers_ : timers_;
  heap.push_back(timer);
  std::push_heap(heap.begin(), heap.end(), TimerLater{});
}

// Named calls run on game time, so they slow down with the time scale and stand still at 0. Only
// the address of call is stored, so it must outlive the timer; an interval of 0 means it fires
// once.
void Engine::ScheduleCall(Component& c, const NamedCall& call, double delay, double interval) {
  PushTimer(
      Timer{clock_.gameMicros + ToMicros(delay), ++timerSeq_, &c, &call, ToMicros(interval), {}},
      false);
}

void Engine::CancelCalls(const Component& c, const NamedCall* call) {
  auto matches = [&](const Timer& t) {
    return t.call && t.target.Get() == &c && (!call || t.call == call);
  };
  for (auto* list : {&timers_, &stagedTimers_}) {
    for (Timer& t : *list) {
      // Cancelled timers are marked rather than removed, which leaves the heap order intact;
      // RunTimerHeap discards them when they come up.
      if (matches(t)) t.cancelled = true;
    }
  }
  // The timer being fired is a copy outside both lists, so this separate flag is what keeps it
  // from repeating.
  if (firing_ && matches(*firing_)) firingCancelled_ = true;
}

bool Engine::HasCalls(const Component& c, const NamedCall* call) const {
  auto matches = [&](const Timer& t) {
    return t.call && !t.cancelled && t.target.Get() == &c && (!call || t.call == call);
  };
  // A repeating call still counts as scheduled while it runs, but a one-time call in progress
  // doesn't.
  if (firing_ && firing_->interval > 0 && !firingCancelled_ && matches(*firing_)) return true;
  return std::any_of(timers_.begin(), timers_.end(), matches) ||
         std::any_of(stagedTimers_.begin(), stagedTimers_.end(), matches);
}

void Engine::RunTimers() {
  inTimerPhase_ = true;
  RunTimerHeap(timers_, clock_.gameMicros);
  RunTimerHeap(realTimers_, clock_.realMicros);
  // Must be cleared before the loops below, or PushTimer would append to the very lists they
  // iterate.
  inTimerPhase_ = false;
  // What was scheduled while the timers ran waits for the next frame at the earliest.
  for (const Timer& t : stagedTimers_)
    PushTimer(t, false);
  for (const Timer& t : stagedRealTimers_)
    PushTimer(t, true);
  stagedTimers_.clear();
  stagedRealTimers_.clear();
}

void Engine::RunTimerHeap(std::vector<Timer>& heap, int64_t now) {
  while (!heap.empty() && heap.front().due <= now) {
    std::pop_heap(heap.begin(), heap.end(), TimerLater{});
    Timer timer = heap.back();
    heap.pop_back();
    if (timer.cancelled) continue;
    // A timer without a call is a waiting routine. If that routine has been stopped since, its id
    // no longer matches and the timer is dropped.
    if (!timer.call) {
      if (RoutineAlive(timer.routine)) ResumeRoutine(timer.routine.slot);
      continue;
    }
    Component* c = timer.target.Get();
    if (!c || c->destroyed_) continue;
    firing_ = &timer;
    firingCancelled_ = false;
    FireCall(*c, timer);
    firing_ = nullptr;
    if (timer.interval > 0 && !firingCancelled_ && timer.target.Get()) {
      // Counted from the due time, not from now, so late frames cause no drift: due at 1,000,000
      // with an interval of 500,000 and fired at 1,010,000, it is next due at 1,500,000. Staging
      // it limits it to one firing per frame.
      timer.due += timer.interval;
      timer.seq = ++timerSeq_;
      stagedTimers_.push_back(timer);
    }
  }
}

void Engine::FireCall(Component& c, const Timer& timer) {
  // The exception stops here, so a repeating call that fails is still scheduled again.
  try {
    timer.call->invoke(c, CallArg{});
  } catch (const std::exception& e) {
    Log::Error("{}.{} on '{}' failed: {}", TypeName(c), timer.call->name, c.Owner().Path(),
               e.what());
  } catch (...) {
    Log::Error("{}.{} on '{}' failed", TypeName(c), timer.call->name, c.Owner().Path());
  }
}

// ---- routines ----

RoutineId Engine::StartRoutine(Component& c, Routine routine) {
  if (c.destroyed_ || c.owner_->awaitingActivation_ || !c.owner_->activeInHierarchy_) {
    Log::Warn("{} on '{}' can't start a routine while its object is inactive", TypeName(c),
              c.Owner().Path());
    return {};
  }
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  uint32_t slot;
  if (!freeRoutines_.empty()) {
    slot = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    slot = static_cast<uint32_t>(routines_.size());
    routines_.emplace_back();
  }
  RoutineSlot& s = routines_[slot];
  s.handle = handle;
  s.owner = &c;
  // Parent and child links hold the slot number plus one, which leaves 0 free to mean none.
  s.parent = 0;
  s.child = 0;
  handle.promise().slot = slot;
  c.routines_.push_back(slot);
  const RoutineId id{slot, s.generation};
  // The routine runs at once up to its first wait, so the returned id may already be finished.
  // Nested starts can grow routines_, so s must not be used after this.
  ResumeRoutine(slot);
  return id;
}

bool Engine::RoutineAlive(RoutineId id) const {
  // FreeRoutine raises the generation, so an id kept from an earlier use of the slot no longer
  // matches. Generation 0 is reserved for an id that names no routine.
  return id.generation != 0 && id.slot < routines_.size() &&
         routines_[id.slot].generation == id.generation && routines_[id.slot].handle &&
         !routines_[id.slot].stopRequested;
}

void Engine::ResumeRoutine(uint32_t slot) {
  Routine::Handle handle = routines_[slot].handle;
  handle.promise().wait = Detail::WaitKind::None;
  // While this is set, FreeRoutine only asks for a stop, since a coroutine's frame can't be
  // destroyed while it is executing.
  routines_[slot].running = true;
  handle.resume();
  routines_[slot].running = false;
  if (routines_[slot].stopRequested) {
    // Stopped from inside its own run: now that it has suspended, its frame can go.
    routines_[slot].stopRequested = false;
    routines_[slot].handle = {};
    handle.destroy();
    freeRoutines_.push_back(slot);
    return;
  }
  AfterSuspend(slot);
}

void Engine::AfterSuspend(uint32_t slot) {
  Routine::Handle handle = routines_[slot].handle;
  auto& promise = handle.promise();
  const RoutineId id{slot, routines_[slot].generation};
  if (handle.done()) {
    if (promise.error) {
      Component& owner = *routines_[slot].owner;
      try {
        std::rethrow_exception(promise.error);
      } catch (const std::exception& e) {
        Log::Error("A routine of {} on '{}' failed: {}", TypeName(owner), owner.Owner().Path(),
                   e.what());
      } catch (...) {
        Log::Error("A routine of {} on '{}' failed", TypeName(owner), owner.Owner().Path());
      }
    }
    // Read before FreeRoutine clears it. The waiting parent then resumes in the same call, even
    // when the child ended with an error.
    const uint32_t parent = routines_[slot].parent;
    FreeRoutine(slot);
    if (parent != 0) {
      routines_[parent - 1].child = 0;
      if (routines_[parent - 1].handle) ResumeRoutine(parent - 1);
    }
    return;
  }
  switch (promise.wait) {
    case Detail::WaitKind::GameTime:
      PushTimer(
          Timer{clock_.gameMicros + ToMicros(promise.seconds), ++timerSeq_, {}, nullptr, 0, id},
          false);
      break;
    case Detail::WaitKind::RealTime:
      PushTimer(
          Timer{clock_.realMicros + ToMicros(promise.seconds), ++timerSeq_, {}, nullptr, 0, id},
          true);
      break;
    case Detail::WaitKind::Condition:
      waitingConditions_.push_back(id);
      break;
    case Detail::WaitKind::Child: {
      Routine child(std::exchange(promise.child, {}));
      Component& owner = *routines_[slot].owner;
      const RoutineId childId = StartRoutine(owner, std::move(child));
      // The link is made only if the child is still waiting. Otherwise the parent goes on at once,
      // unless the child's run stopped it.
      if (RoutineAlive(childId)) {
        routines_[childId.slot].parent = slot + 1;
        routines_[slot].child = childId.slot + 1;
      } else if (RoutineAlive(id)) {
        ResumeRoutine(slot);  // the child finished at once
      }
      break;
    }
    case Detail::WaitKind::NextFrame:
    case Detail::WaitKind::None:
      nextFrame_.push_back(id);
      break;
  }
}

void Engine::FreeRoutine(uint32_t slot) {
  RoutineSlot& s = routines_[slot];
  if (!s.handle || s.stopRequested) return;
  const uint32_t child = s.child;
  // Outstanding ids become stale immediately, even if the frame has to live a little longer.
  // Wrapping around skips the reserved 0.
  if (++s.generation == 0) s.generation = 1;
  if (s.owner) std::erase(s.owner->routines_, slot);
  s.owner = nullptr;
  s.child = 0;
  s.parent = 0;
  if (s.running) {
    s.stopRequested = true;
  } else {
    Routine::Handle handle = std::exchange(s.handle, {});
    handle.destroy();
    freeRoutines_.push_back(slot);
  }
  // A stopped routine takes the child it was waiting for with it, and so on down the chain.
  if (child != 0) FreeRoutine(child - 1);
}

void Engine::StopRoutine(Component& c, RoutineId id) {
  if (RoutineAlive(id) && routines_[id.slot].owner == &c) FreeRoutine(id.slot);
}

void Engine::StopRoutines(Component& c) {
  // FreeRoutine erases the slot from this list, which is what ends the loop.
  while (!c.routines_.empty())
    FreeRoutine(c.routines_.back());
}

void Engine::RunRoutineLists() {
  // After the swap, a routine that waits for the next frame again goes into the other list, so it
  // isn't resumed twice in this pass.
  nextFrameRunning_.swap(nextFrame_);
  for (const RoutineId id : nextFrameRunning_) {
    if (RoutineAlive(id)) ResumeRoutine(id.slot);
  }
  nextFrameRunning_.clear();

  conditionsRunning_.swap(waitingConditions_);
  for (const RoutineId id : conditionsRunning_) {
    if (!RoutineAlive(id)) continue;
    const std::function<bool()>* condition = routines_[id.slot].handle.promise().condition;
    bool met = false;
    try {
      // A missing or empty condition counts as met, so it can't leave the routine waiting forever.
      met = !condition || !*condition || (*condition)();
    } catch (...) {
      Component& owner = *routines_[id.slot].owner;
      Log::Error("A wait condition of {} on '{}' failed; its routine stops", TypeName(owner),
                 owner.Owner().Path());
      FreeRoutine(id.slot);
      continue;
    }
    if (met) {
      ResumeRoutine(id.slot);
    } else {
      waitingConditions_.push_back(id);
    }
  }
  conditionsRunning_.clear();
}

// ---- main-thread queue ----

void Engine::Post(std::function<void()> work) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
}

void Engine::DrainPosted() {
  {
    std::lock_guard lock(postedMutex_);
    if (posted_.empty()) return;
    // The work runs after the lock is released, so it may post more without deadlocking; that goes
    // to the other list and waits for the next drain.
    postedRunning_.swap(posted_);
  }
  for (auto& work : postedRunning_) {
    try {
      if (work) work();
    } catch (const std::exception& e) {
      Log::Error("Work posted to the main thread failed: {}", e.what());
    } catch (...) {
      Log::Error("Work posted to the main thread failed");
    }
  }
  postedRunning_.clear();
}

void MainThread::Call(std::function<void()> work) {
  // With no engine running, the work is dropped.
  if (Engine* engine = Engine::Current()) engine->Post(std::move(work));
}

// ---- clocks ----

namespace {
const Engine::Clock* ClockOf() {
  const Engine* engine = Engine::Current();
  return engine ? &engine->GetClock() : nullptr;
}
}  // namespace

float Time::Delta() {
  const auto* c = ClockOf();
  if (!c) return 0;
  // Physics code gets the fixed step whatever the frame length; elsewhere it is the scaled frame
  // time, which is 0 while the scale is 0.
  return c->inPhysicsStep ? kPhysicsStep : float(double(c->frameGameMicros) * 1e-6);
}

float Time::UnscaledDelta() {
  const auto* c = ClockOf();
  return c ? float(double(c->frameRealMicros) * 1e-6) : 0;
}

double Time::GameTime() {
  const auto* c = ClockOf();
  if (!c) return 0;
  // During a physics step this is that step's own time. With the physics clock at 120,000 and the
  // frame at 145,000, it returns 0.12.
  return double(c->inPhysicsStep ? c->physicsMicros : c->gameMicros) * 1e-6;
}

double Time::RealTime() {
  const auto* c = ClockOf();
  // This is the sum of the capped frame times, so it falls behind a wall clock after a long stall.
  return c ? double(c->realMicros) * 1e-6 : 0;
}

float Time::Scale() {
  const auto* c = ClockOf();
  return c ? c->scale : 1;
}

void Time::SetScale(float scale) {
  if (Engine* engine = Engine::Current()) engine->SetTimeScale(scale);
}

uint64_t Time::FrameCount() {
  const auto* c = ClockOf();
  return c ? c->frames : 0;
}

bool Time::InPhysicsStep() {
  const auto* c = ClockOf();
  return c && c->inPhysicsStep;
}

}  // namespace Stompvale
