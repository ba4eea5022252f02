#pragma once
// A diagnostic: at start it finds the largest of its numbers, logging the running largest, and
// puts b in its place. It changes nothing in the game.

#include <vector>

#include "platform/engine.h"

namespace Stompvale {

class ArraySort : public Component {
 public:
  std::vector<int> a{21, 32, 54, 64, 73, 82};
  int b = 0;
  int c = 0;  // the largest seen so far; starts at 0, so only values from 0 up take it

  // The walk and the write; the index written, or -1 when no element holds c (an empty list or
  // one of negatives only), in which case nothing is written.
  int Run();

  void OnStart() override;
};

}  // namespace Stompvale
