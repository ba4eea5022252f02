#pragma once
// The remote ad and prompt settings as the level pages read them. The configuration loader fills
// it when online; offline there is none, and its readers do nothing.

#include <string>
#include <vector>

namespace Stompvale {

struct BaseData {
  struct RatePopUpRecord {
    bool isEnabled = false;
    std::vector<int> levelNumbers;
    std::string message;
    int Coins = 0;
  };
  struct SharePopUpRecord {
    std::vector<int> levelNumbers;
    std::string message;
    int Coins = 0;
  };

  bool isBannerAdAvailable = false;
  RatePopUpRecord RatePopUp;
  SharePopUpRecord SharePopUp;
};

}  // namespace Stompvale
