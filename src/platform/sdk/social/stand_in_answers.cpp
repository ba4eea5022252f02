/*
 * Turns a scripted or a player-made choice into a StandInDecision and delivers it late. Decide
 * maps a script straight away or opens the kept dialog, and both paths end in After, which hands
 * the callback to the worker.
 */
#include "platform/sdk/social/stand_in_answers.h"

#include <utility>

#include "platform/sdk/stand_in_views.h"

namespace Stompvale {
namespace {

// Ask has no decision of its own: Decide sends it to the dialog, and it is listed here so the
// switch names each answer.
StandInDecision DecisionOf(StandInAnswer scripted) {
  switch (scripted) {
    case StandInAnswer::Refuse:
      return StandInDecision::Refused;
    case StandInAnswer::Fail:
      return StandInDecision::Failed;
    case StandInAnswer::Ask:
    case StandInAnswer::Accept:
      break;
  }
  return StandInDecision::Accepted;
}

}  // namespace

void StandInAnswers::Decide(StandInAnswer scripted, const StandInQuestion& question,
                            float latencySeconds, std::function<void(StandInDecision)> decided) {
  if (scripted != StandInAnswer::Ask) {
    After(latencySeconds,
          [decided = std::move(decided), decision = DecisionOf(scripted)] { decided(decision); });
    return;
  }
  // The latency counts from the player's tap, not from the question. The callback holds `this`, so
  // this object has to outlive the open question.
  KeptStandInDialog(question.root)
      .Ask(question.title, question.message, question.accept, question.refuse,
           [this, latencySeconds, decided = std::move(decided)](bool accepted) {
             const StandInDecision decision =
                 accepted ? StandInDecision::Accepted : StandInDecision::Refused;
             After(latencySeconds, [decided, decision] { decided(decision); });
           });
}

void StandInAnswers::After(float latencySeconds, std::function<void()> answer) {
  worker_.Answer(latencySeconds, std::move(answer));
}

}  // namespace Stompvale
