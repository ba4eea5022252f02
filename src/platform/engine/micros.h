#pragma once
// Seconds to the engine's whole microseconds, for the clocks and the scheduler. Nothing that
// comes in can overflow them: not-a-number and negatives are 0, and anything past a century
// (an infinite delay, a state of speed 0) counts as a century, which no run reaches.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Stompvale {

inline int64_t ToMicros(double seconds) {
  constexpr double kCentury = 100.0 * 365 * 24 * 3600;
  if (!(seconds > 0)) return 0;
  return static_cast<int64_t>(std::llround(std::min(seconds, kCentury) * 1e6));
}

}  // namespace Stompvale
