#pragma once
// Timed routines: C++20 coroutines that a component starts and the engine resumes. Game code writes
// `co_await WaitSeconds(2)`; the engine owns the frames and stops them with their object.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Stompvale {

class Engine;

namespace Detail {
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size);

// What a suspended routine waits for; the engine reads it when the routine suspends.
enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, Condition, Child };
}  // namespace Detail

// Identifies a running routine so that it can be stopped; empty once the routine has ended.
struct RoutineId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool operator==(const RoutineId&) const = default;
};

class Routine {
 public:
  struct promise_type {
    Detail::WaitKind wait = Detail::WaitKind::None;
    double seconds = 0;                                // GameTime / RealTime: how long from now
    const std::function<bool()>* condition = nullptr;  // Condition: lives in the awaiter
    std::coroutine_handle<promise_type> child;         // Child: the routine awaited
    uint32_t slot = 0;                                 // the engine's slot, once started
    std::exception_ptr error;  // what ended the routine early, reported by the engine

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Frames come from a recycling pool so that routines started during play don't hit the heap.
    static void* operator new(std::size_t size) { return Detail::AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) {
      Detail::FreeRoutineFrame(frame, size);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the frame over to the engine, which destroys it when the routine ends or is stopped.
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child: the caller resumes when it has finished.
  bool await_ready() const noexcept { return !handle_; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> caller) noexcept {
    caller.promise().wait = Detail::WaitKind::Child;
    caller.promise().child = Release();
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace Detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace Detail

// Resumes after this many seconds of game time (held while the time scale is 0).
inline Detail::WaitAwaiter WaitSeconds(double seconds) {
  return {Detail::WaitKind::GameTime, seconds};
}
// Resumes after this many seconds of real time, whatever the time scale.
inline Detail::WaitAwaiter WaitRealSeconds(double seconds) {
  return {Detail::WaitKind::RealTime, seconds};
}
// Resumes in the next frame's routine phase.
inline Detail::WaitAwaiter NextFrame() {
  return {Detail::WaitKind::NextFrame};
}

// Resumes in the first routine phase (from the next frame on) in which the condition holds.
class WaitUntil {
 public:
  explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
  bool await_ready() const { return condition_ && condition_(); }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Detail::WaitKind::Condition;
    h.promise().condition = &condition_;
  }
  void await_resume() const noexcept {}

 private:
  std::function<bool()> condition_;
};

}  // namespace Stompvale
