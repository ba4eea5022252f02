/*
 * Builds keyframe tracks of local Euler angles for one limb, named by its path, with key times in
 * seconds.
 */
#include "content/clip_kit.h"

#include <utility>

namespace Stompvale {

Track HoldTrack(std::string path, Vector3 euler) {
  return {std::move(path), TrackProperty::LocalEulerAngles, {{0, euler}}};
}

Track MoveTrack(std::string path, Vector3 from, Vector3 to, float seconds) {
  return {std::move(path), TrackProperty::LocalEulerAngles, {{0, from}, {seconds, to}}};
}

// Two cycles over 2 seconds have a period of 1: rest at 0, plus at 0.25, minus at 0.75, then the
// same from 1. The last key, at rest, lets a looping clip start again without a jump.
Track SwingTrack(std::string path, Vector3 amplitude, float length, Vector3 rest, int cycles) {
  Track t{std::move(path), TrackProperty::LocalEulerAngles, {}};
  const float period = length / float(cycles);
  for (int c = 0; c < cycles; ++c) {
    const float start = period * float(c);
    t.keys.push_back({start, rest});
    t.keys.push_back({start + period * 0.25f, rest + amplitude});
    t.keys.push_back({start + period * 0.75f, rest - amplitude});
  }
  t.keys.push_back({length, rest});
  return t;
}

}  // namespace Stompvale
