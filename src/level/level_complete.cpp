/*
 * Settles a won level and leads the player off the page. OnLevelComplete unlocks, shows and pays
 * from the profile's score and selected level; RewardSuccess later recomputes the sum and pays it
 * again, so neither value may change in between. Leaving goes to the rating page or through the
 * Loading scene, with the destination put in NextSceneToLoad beforehand.
 */
#include "level/level_complete.h"

#include <string>

#include "level/game_manager_handler.h"
#include "level/ui_handler.h"
#include "level/widgets.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "services/facebook_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void LevelComplete::OnCreate() {
  Instance = this;
}

void LevelComplete::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

int LevelComplete::ReturnLevelScore() {
  return GlobalVaribales::Instance ? GlobalVaribales::Instance->SelectedLevel * 1000 - 2000 : 0;
}

// With a score of 1500 on level 3 this is 1500 + (3 * 1000 - 2000) = 2500; without a profile it is
// 0.
int LevelComplete::Reward() {
  return GlobalVaribales::Instance ? GlobalVaribales::Instance->Score() + ReturnLevelScore() : 0;
}

// Call it once per win: a repeat would not unlock another level, but it would pay the reward
// again.
void LevelComplete::OnLevelComplete() {
  GlobalVaribales* profile = GlobalVaribales::Instance;
  if (!profile) return;
  if (GameDataHandler::Instance && GameDataHandler::Instance->GameData) {
    int& unlocked = GameDataHandler::Instance->GameData->UnlockedLevel;
    // Only a win on the newest level unlocks: with 4 unlocked, winning 4 makes it 5, while
    // replaying 2 leaves it at 4.
    if (unlocked == profile->SelectedLevel) ++unlocked;
  }
  SetText(ScoreText, std::to_string(profile->Score()));
  SetText(RewardText, std::to_string(Reward()));
  profile->AddCash(Reward(), true);
  if (GameManagerHandler::Instance) SetShown(GameManagerHandler::Instance->CoinsPanal, true);
}

void LevelComplete::RewardButtonClick() {
  if (PluginManager::Instance)
    PluginManager::Instance->ShowRewardedVideoAd(RewardType_Tessaly::DoubleReward);
}

void LevelComplete::RewardSuccess() {
  if (GlobalVaribales::Instance) GlobalVaribales::Instance->AddCash(Reward(), false);
  // Keeps a further click from claiming the double again.
  if (RewardButton) RewardButton->interactable = false;
}

void LevelComplete::FreeCash() {
  if (PluginManager::Instance)
    PluginManager::Instance->ShowRewardedVideoAd(RewardType_Tessaly::FreeCash);
}

void LevelComplete::Share() {
  if (FacebookHandler_Tessaly::Instance)
    FacebookHandler_Tessaly::Instance->Login(FacebookHandler_Tessaly::SHARE);
}

void LevelComplete::WatsupShare() {
  if (PluginManager::Instance) PluginManager::Instance->NativeShare(NativeShare::WHATSAPP);
}

void LevelComplete::GoToMenuOnLevelSelection() {
  if (GlobalVaribales::Instance) GlobalVaribales::Instance->OpenLevelSelection = true;
  GlobalVaribales::NextSceneToLoad = SceneNames::Menu;
  Scenes::Load(SceneNames::Loading);
}

void LevelComplete::Next() {
  GlobalVaribales* profile = GlobalVaribales::Instance;
  const int listed = Settings::GetInt("SelectedLevel");
  // The tutorial's first level leads into level 2 without passing through the menu. Otherwise a
  // stored level of 2 opens the rating page, and 5 does so until RateGiven is 1.
  if (profile && profile->SelectedLevel == 1 && profile->IsHelpAvailable()) {
    profile->SelectedLevel = 2;
    GlobalVaribales::NextSceneToLoad = profile->ReturnGamePlayScene();
    Scenes::Load(SceneNames::Loading);
  } else if (listed == 2 || (listed == 5 && Settings::GetInt("RateGiven") != 1)) {
    if (UIHandler* pages = UIHandler::Instance) {
      pages->LevelCompletePage(false);
      pages->RatePage(true);
    }
  } else {
    GoToMenuOnLevelSelection();
  }
  if (GameManagerHandler::Instance) SetShown(GameManagerHandler::Instance->CoinsPanal, false);
}

void LevelComplete::Home() {
  GoToMenuOnLevelSelection();
}

}  // namespace Stompvale
