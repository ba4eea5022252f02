#pragma once
// The level-complete page: unlocks the next level, shows the score and the reward, pays it, and
// offers the double reward, shares, free cash, next and home.

#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class LevelComplete : public Component {
 public:
  static inline LevelComplete* Instance = nullptr;

  Ref<Text> ScoreText;
  Ref<Text> RewardText;
  Ref<Button> RewardButton;

  // The level's bonus on top of the run's score: 1000 for level 3, 20000 for level 22, none for
  // the tutorial's two levels.
  static int ReturnLevelScore();

  void OnLevelComplete();
  void Next();
  void Home();
  void Share();
  void WatsupShare();
  void FreeCash();
  void RewardButtonClick();
  // The double-reward video was watched to its end.
  void RewardSuccess();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static int Reward();
  static void GoToMenuOnLevelSelection();

  bool rewardDoubled_ = false;  // the page shows once per scene, so this is once per page
};

}  // namespace Stompvale
