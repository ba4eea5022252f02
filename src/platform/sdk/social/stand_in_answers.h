#pragma once
// How the social stand-ins answer: the player is asked on a dialog drawn in the game (or the
// answer is scripted), and the answer waits its latency on a thread of its own, then reaches the
// main thread in a later frame than the one that asked. Main thread only.

#include <functional>
#include <string>

#include "platform/sdk/answer_worker.h"
#include "platform/sdk/social/social_file.h"

namespace Stompvale {

enum class StandInDecision : int { Accepted, Refused, Failed };

// What a dialog asks: its root's name and its words.
struct StandInQuestion {
  std::string root;
  std::string title;
  std::string message;
  std::string accept;
  std::string refuse;
};

class StandInAnswers {
 public:
  // `scripted` Ask opens the question's dialog and decides by the player's button; the others
  // decide at once. Either way `decided` runs `latencySeconds` later, in a later frame.
  void Decide(StandInAnswer scripted, const StandInQuestion& question, float latencySeconds,
              std::function<void(StandInDecision)> decided);
  // `answer` runs on the main thread after `latencySeconds` (none: in the next frame), never in
  // the frame of this call.
  void After(float latencySeconds, std::function<void()> answer);

 private:
  AnswerWorker worker_;
};

}  // namespace Stompvale
