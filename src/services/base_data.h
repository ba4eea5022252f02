#pragma once
// The per-app remote configuration: which ad networks serve which kind of ad, the delays, the
// prompts, the promo code, the expected versions. Held read-only by the configuration loader;
// offline there is none, and its readers do nothing.

#include <string>
#include <vector>

#include "services/ads.h"

namespace Stompvale {

struct BaseData {
  struct PromoRecord {
    bool isEnabled = false;
    int PromoCoins = 0;
    std::string PromoCode;
  };
  struct ShareRecord {
    std::string FacebookShare;
    std::string WhatsAppShare;
    std::string TwitterShare;
  };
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
  struct AdsDelayRecord {
    float AdToAdDelay = 0;          // s
    float LevelCompletedDelay = 0;  // s
    float LevelFailedDelay = 0;     // s
  };
  struct Version {
    std::string armv7;
    std::string x86;
  };

  ADSHOWINGTYPE InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  ADSHOWINGTYPE RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  int BackupRotationalInterstitialAdsCount = 0;
  int BackupRotationalRewardedAdsCount = 0;
  std::vector<ADS> MenuAds;
  std::vector<ADS> VideoAds;
  std::vector<ADS> RewardVideoAds;
  std::vector<ADS> InterstitialAds;
  PromoRecord Promo;
  ShareRecord Share;
  RatePopUpRecord RatePopUp;
  SharePopUpRecord SharePopUp;
  AdsDelayRecord AdsDelay;
  bool isBannerAdAvailable = false;
  bool isMiniBannerAdAvailable = false;
  Version version;
  int Vehicle2UnlockTime = 0;  // hours
};

}  // namespace Stompvale
