#pragma once
// A value each engine holds for itself (its data folder, its stored settings), reached without
// an engine at hand. Used by the paths and the settings behind their plain functions.

#include <utility>

#include "platform/runtime.h"

namespace Stompvale {

// Set while an engine runs, the value is that engine's. Set while none runs, it waits for the
// engine that asks first, which takes it: two engines never share one, and a test's engine never
// sees what the previous test left behind.
template <class Tag, class T>
class PerEngine {
 public:
  static T& Get() {
    Engine* engine = Engine::Current();
    return engine ? engine->System<Holder>().value : Waiting();
  }
  static void Set(T value) { Get() = std::move(value); }
  // Drops `value` wherever it is held, for a value about to stop existing.
  static void Forget(const T& value) {
    if (Waiting() == value) Waiting() = T{};
    if (Get() == value) Get() = T{};
  }

 private:
  struct Holder : EngineSystem {
    T value = std::exchange(Waiting(), T{});
  };
  static T& Waiting() {
    static T waiting{};
    return waiting;
  }
};

}  // namespace Stompvale
