#pragma once
// The game's own star-rating popup: one to five stars, four or more lead to the store page, and
// either way back to the level selection.

#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class RatePopUp1 : public Component {
 public:
  static constexpr int kStoreStars = 4;  // this many stars or more lead to the store page

  std::vector<Ref<Image>> Stars;  // the lit images, star 1 first
  Ref<GameObject> RateBtn;        // shown once a star is picked
  int ratecount = 0;

  // Lights stars 1 to `num`; a later pick replaces the earlier one, lower or higher.
  void OnStarsClicked(int num);
  void RateBtnClicked();
  void CloseRate();

 private:
  // Hides the popup, sends the event and goes back to the level selection.
  void Leave(std::string_view event);
};

}  // namespace Stompvale
