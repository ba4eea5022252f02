#include "bot/page_answers.h"

#include <array>

#include "bot/hands.h"
#include "bot/sight.h"

namespace Stompvale::Bot {
namespace {

// The choices, best first. The free cash is claimed before going on; a video is never chosen.
constexpr std::array kChoices = {
    "MissionPage/Start",      "TutorialCompletePage/Continue",
    "FreeCashPage/Claim",     "FreeCashPage/Continue",
    "LevelCompletePage/Next", "RevivePage/ReviveCash",
    "RevivePage/NoThanks",    "LevelFailPage/Retry",
    "RatePopup/NoThanks",     "SharePopup/Close",
    "PausePage/Resume",
};

}  // namespace

void PageAnswers::Answer(const Sight& sight, uint64_t frame, Hands& hands) {
  if (sight.page != page_) {
    page_ = sight.page;
    tapped_.clear();
    nextTap_ = frame + Pause();
  }
  if (frame < nextTap_) return;
  for (const char* choice : kChoices) {
    if (!sight.buttons.contains(choice) || tapped_.contains(choice)) continue;
    hands.Tap(choice);
    tapped_.insert(choice);
    nextTap_ = frame + Pause();
    return;
  }
}

}  // namespace Stompvale::Bot
