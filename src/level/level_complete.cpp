/*
 * Settles a won level and handles the buttons of its page. OnLevelComplete records the win, fills
 * in the texts and pays Reward(); a finished double-reward video later pays the same sum again
 * through RewardSuccess. The ways out put their destination in NextSceneToLoad and load the
 * Loading scene, except when Next swaps this page for the rating page.
 */
#include "level/level_complete.h"

#include <algorithm>
#include <string>

#include "level/game_manager_handler.h"
#include "level/ui_handler.h"
#include "level/widgets.h"
#include "menus/rating.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "services/facebook_handler.h"
#include "services/google_play_games_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void LevelComplete::OnCreate() {
  Instance = this;
}

// Clears the pointer only while it still refers to this page, so a newer page that has registered
// itself keeps its place.
void LevelComplete::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

int LevelComplete::ReturnLevelScore() {
  // The tutorial's levels 1 and 2, won again later, carry no bonus: a win never costs cash.
  if (!GlobalVaribales::Instance) return 0;
  // Level 1 would give -1000 and level 2 gives 0, so the floor matters for level 1; level 5 gives
  // 3000.
  return std::max(0, GlobalVaribales::Instance->SelectedLevel * 1000 - 2000);
}

int LevelComplete::Reward() {
  return GlobalVaribales::Instance ? GlobalVaribales::Instance->Score() + ReturnLevelScore() : 0;
}

// Call once per win, as each call pays Reward() again. With a score of 300 on level 5 that is 300
// + 3000 = 3300.
void LevelComplete::OnLevelComplete() {
  GlobalVaribales* profile = GlobalVaribales::Instance;
  if (!profile) return;
  profile->LevelWon(profile->SelectedLevel);
  GooglePlayGamesHandler::ReportLevelWon(profile->SelectedLevel, profile->Score());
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
  // Once per page, however many videos were asked for before the first one paid.
  if (rewardDoubled_) return;
  rewardDoubled_ = true;
  // The sum is worked out afresh, not remembered from the first payment, so it matches only while
  // the score and the selected level stay unchanged.
  if (GlobalVaribales::Instance) GlobalVaribales::Instance->AddCash(Reward(), false);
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
  // The rating prompt goes by this saved setting, while the tutorial branch goes by the profile's
  // own SelectedLevel.
  const int listed = Settings::GetInt("SelectedLevel");
  if (profile && profile->SelectedLevel == 1 && profile->IsHelpAvailable()) {
    // Set first, so that ReturnGamePlayScene is asked with level 2 already selected.
    profile->SelectedLevel = 2;
    GlobalVaribales::NextSceneToLoad = profile->ReturnGamePlayScene();
    Scenes::Load(SceneNames::Loading);
  } else if ((listed == 2 || listed == 5) && !Rating::IsRated()) {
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
