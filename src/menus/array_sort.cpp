/*
 * Raises c through the values of a, then overwrites the first element equal to it with b.
 */
#include "menus/array_sort.h"

#include <algorithm>

#include "platform/log.h"

namespace Stompvale {

int ArraySort::Run() {
  Log::Info("c {}", c);
  for (int value : a) {
    if (value >= c) c = value;
    Log::Info("c {}", c);
  }
  const auto found = std::find(a.begin(), a.end(), c);
  // c is kept between runs: with the defaults, a second run finds no 82 left and returns -1.
  const int index = found != a.end() ? static_cast<int>(found - a.begin()) : -1;
  Log::Info("d {}", index);
  if (index >= 0) a[static_cast<std::size_t>(index)] = b;
  return index;
}

void ArraySort::OnStart() {
  Run();
}

}  // namespace Stompvale
