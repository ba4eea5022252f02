#pragma once
// How the bot goes on past the pages that stop play: it starts the mission, takes what is free
// (never a video), goes on to the next level, revives with cash while it has it, and retries a
// loss.

#include <cstdint>
#include <set>
#include <string>

#include "platform/random.h"

namespace Stompvale::Bot {

class Hands;
struct Sight;

class PageAnswers {
 public:
  explicit PageAnswers(RandomStream& random) : random_(random) {}

  // Taps the page's best choice a moment after it opened or after the last tap, as a hand does;
  // each button once a showing. The moment is counted in frames, which go on while the game is
  // paused and, unlike a clock, come alike in every run.
  void Answer(const Sight& sight, uint64_t frame, Hands& hands);
  // A new scene: its pages are new, even one of the same name as the last scene's.
  void Reset() { page_.clear(); }

 private:
  // A hand's pause before a tap, in frames: a page is read before it is answered.
  uint64_t Pause() { return uint64_t(random_.Range(20, 43)); }

  RandomStream& random_;
  std::string page_;
  std::set<std::string> tapped_;
  uint64_t nextTap_ = 0;
};

}  // namespace Stompvale::Bot
