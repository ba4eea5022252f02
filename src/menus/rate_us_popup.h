#pragma once
// The ad service's rating popup and its star buttons: four or five stars offer the store page,
// fewer a thank-you; either button records that the player rated and tells the analytics.

#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class RatePopUp_Tessaly : public Component {
 public:
  static inline RatePopUp_Tessaly* Instance = nullptr;
  static constexpr int kRateStars = 4;  // this many stars or more offer the store page
  static constexpr std::string_view kRatedPage = "Star_Rating";  // analytics, either button

  int selectedStars = 0;
  std::vector<Ref<GameObject>> Stars;  // star buttons "0" to "4"; each one's first child is lit
  Ref<GameObject> RateButton;
  Ref<GameObject> ThankYouButton;

  void EnableThankYou();
  void EnableRate();
  // Stars 1 to `count` lit, the rest dark, and the button that suits the count.
  void Select(int count);
  // Records the rating, closes the popup and, for the rate button, opens the store page.
  void RateClick();
  void ThankYouClick();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Finish(const Ref<GameObject>& button);
};

// On each star button of that popup: its object's name is its index.
class OnClickRate : public Component {
 public:
  Ref<Button> button;

  void OnStart() override;
  // A mistaken pick can be corrected either way: the newest star is the choice.
  void OnClick();
};

}  // namespace Stompvale
