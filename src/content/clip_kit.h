#pragma once
// The one set of builders of our animation tracks: a limb held in a pose, moved from one pose to
// another, or swung about its rest. People, soldiers and the ape are animated with these.

#include <string>

#include "platform/animation.h"

namespace Stompvale {

// A track that holds one pose.
Track HoldTrack(std::string path, Vector3 euler);
// A track from one pose to another over `seconds`, then held.
Track MoveTrack(std::string path, Vector3 from, Vector3 to, float seconds);
// A track that swings a limb about `rest` by `amplitude`, `cycles` times over `length`.
Track SwingTrack(std::string path, Vector3 amplitude, float length, Vector3 rest = Vector3::zero,
                 int cycles = 1);

}  // namespace Stompvale
