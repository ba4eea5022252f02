#pragma once
// The one-time welcome bonus of 1000 cash: its page's claim button pays once, is then off for
// good, and closes the page. The daily-bonus page opens it on a save that hasn't claimed it.

#include "menus/page_animation.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class WelcomeBonus : public Component {
 public:
  static constexpr int kWelcomeCash = 1000;

  Ref<Button> ClaimButton;

  // The save record says it was paid; also true without a record, which has nowhere to pay.
  static bool Claimed();
  // Opens the page with its claim button usable while the bonus is unclaimed.
  void Offer();
  // Pays once: the save holds the claim and the cash at once, the button goes off, the page
  // closes. A second tap, or any other way in, pays nothing.
  void Claim();
};

}  // namespace Stompvale
