#pragma once
// Turns watched rewarded videos into the game's rewards: cash, the doubled level reward, the
// resumed run. Pays once per shown video and gives the clock back as the video found it.

#include <optional>

#include "platform/engine.h"
#include "services/facebook_handler.h"
#include "services/reward_type.h"

namespace Stompvale {

class BridgeManager_Tessaly : public Component {
 public:
  static inline BridgeManager_Tessaly* Instance = nullptr;

  static constexpr int kFreeCash = 500;
  static constexpr int kShopPackCash = 1000;

  // A video is about to play for `placement`: its one payment is armed, and the time scale of
  // this moment is what every end of the video gives back.
  void ArmReward(RewardType_Tessaly placement);
  bool RewardArmed() const { return armed_.has_value(); }

  void MainThreadOnRewardedFinished();
  void OnRewardVideoMiddleClosed();
  // The video could not be played: nothing is paid, the clock is given back.
  void OnRewardedVideoFailed();
  void OnNoRewardedVideoAdsFound() {}
  void OnFacebookShare(FacebookHandler_Tessaly::SignIn /*signIn*/) {}
  void OnSignInEvent(bool /*isSignIn*/) {}

  // Videos that paid something in this run.
  int RewardsPaid() const { return rewardsPaid_; }

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  struct Armed {
    RewardType_Tessaly placement;
    float timeScale;
  };
  // Disarms the payment and gives the clock back; nothing when no video was armed.
  std::optional<Armed> Disarm();
  static bool Pay(RewardType_Tessaly placement);
  static void RequestNextVideo();

  std::optional<Armed> armed_;
  int rewardsPaid_ = 0;
};

}  // namespace Stompvale
