#pragma once
// Where a rewarded video was asked for: the reward bridge pays by it. The numbers are stored in the
// remote configuration, so they never change.

namespace Stompvale {

enum class RewardType_Tessaly : int {
  Revive = 0,
  DoubleReward = 1,
  Hammer = 2,
  FreeCash = 3,
  ShopPack = 4,
  Resume = 5,
};

const char* RewardTypeName(RewardType_Tessaly type);

}  // namespace Stompvale
