/*
 * Carries a run from the dinosaur's spawn to the page that ends it, with the HUD buttons, pause
 * and revive offer in between. OnStart leaves the player disabled, and RunStarted hands over
 * control. Two shared states keep the later paths apart: reviveOffered_ holds back the win and
 * tutorial pages while an offer stands, and once end_ has left None no new offer or failure is
 * accepted. A win may pass through the free cash page before the completion page. The ways out all
 * go through the loading scene.
 */
#include "level/game_manager_handler.h"

#include <string>

#include "dinosaur/camera_rig.h"
#include "dinosaur/gun_controller.h"
#include "dinosaur/player_controller.h"
#include "level/level_complete.h"
#include "level/level_manager_handler.h"
#include "level/level_time_manager.h"
#include "level/target_manager.h"
#include "level/ui_handler.h"
#include "level/widgets.h"
#include "menus/free_cashpage.h"
#include "menus/rating.h"
#include "menus/sound_manager.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "profile/server_data_handler.h"
#include "services/admob_handler.h"
#include "services/facebook_handler.h"
#include "services/plugin_manager.h"
#include "services/server_documents.h"

namespace Stompvale {

namespace {
// Local x given to the revive and free cash popups when banner ads are on; otherwise they keep the
// position they have.
constexpr float kSideOfBannerX = -245;

GlobalVaribales* Profile() {
  return GlobalVaribales::Instance;
}
void SetClock(bool running) {
  // A scene without a level clock is left alone, so callers need no check of their own.
  if (LevelTimeManager::Instance) LevelTimeManager::Instance->StartTimer = running;
}
UIHandler* Pages() {
  return UIHandler::Instance;
}
// Fulfilled missions settle the run as won, even before their page opens 2 s later.
bool MissionsFulfilled() {
  return TargetManager::Instance && TargetManager::Instance->isLevelFinished;
}
// The end of a run goes to the save file at once: a crash or a kill after a win must not lose it.
void Save() {
  if (GameDataHandler::Instance) GameDataHandler::Instance->SaveGameData();
}
}  // namespace

// ---- the scene's start ----

void GameManagerHandler::OnCreate() {
  Instance = this;
  InitialSoundCheck();
  if (PluginManager::Instance) PluginManager::Instance->RequestRewardedVideoAd();
}

void GameManagerHandler::OnDestroy() {
  // Cleared only if it still points here, so a handler created since then keeps its place.
  if (Instance == this) Instance = nullptr;
}

void GameManagerHandler::OnEnable() {
  // The callback captures this object, so the token is kept for OnDisable to end the subscription
  // before the handler can go away.
  cashToken_ = GlobalVaribales::cashUpdate.Subscribe([this] { CoinsTextUpdate(); });
}

void GameManagerHandler::OnDisable() {
  GlobalVaribales::cashUpdate.Unsubscribe(cashToken_);
}

void GameManagerHandler::OnStart() {
  // Every run has its own revive offer, however the last one ended.
  if (Profile()) Profile()->ResumeShowdOnce = false;
  // Spawns the dinosaur and activates the level first; the dinosaur stays disabled until
  // RunStarted.
  ActivatePlayerDino();
  // Until Start on the mission page nothing of the level is played: no stick, no buttons.
  SetShown(JoyStick, false);
  SetShown(ShootButton, false);
  SetShown(CrashButton, false);
  SetShown(ThrowButton, false);
  SetShown(EatButton, false);
  if (GlobalVaribales::TutorialRunning()) SetShown(PauseButton, false);
  if (PluginManager::Instance) PluginManager::Instance->RequestInterstitial(0);
  CoinsTextUpdate();
}

void GameManagerHandler::ActivatePlayerDino() {
  // Dinosaurs are numbered from 1 while the list starts at 0: selection 3 takes Dinos[2]. Without
  // a profile the first one is used.
  const int dino = Profile() ? Profile()->SelectedDino : 1;
  // The test for less than 1 must come first, since a negative number cast to size_t would turn
  // into a huge one.
  if (dino < 1 || std::size_t(dino) > Dinos.size()) {
    Log::Error("There is no dinosaur {} among this scene's {}", dino, Dinos.size());
    return;
  }
  GameObject& body = Instantiate(Dinos[std::size_t(dino - 1)]);
  PlayerController* player = body.GetComponent<PlayerController>();
  // Leaving here skips the rest of the setup too: CurrentPlayer is not set and the level is not
  // activated.
  if (!player) {
    Log::Error("Dinosaur {} has no controller", dino);
    return;
  }
  // The rig needs both the body and its controller, and the gun needs the rig in return, so the
  // two are tied together here right after the spawn.
  if (CameraControlHandler* rig = CameraControlHandler::Instance) {
    rig->target = body;
    rig->_playerController = player;
    if (GunController* gun = body.GetComponentInChildren<GunController>(true))
      gun->_cameraController = rig;
  }
  CurrentPlayer = player;
  player->gameManager = this;
  player->SetEnabled(false);  // it walks and grabs from Start on
  // The camera follows the parent of the crash object, not the object itself; without a parent its
  // target stays as it was.
  if (handyCam && player->_ObjectCrash) {
    if (GameObject* holder = player->_ObjectCrash->Owner().Parent()) handyCam->Target = holder;
  }
  SetShown(WeaponTarget, player->WithGun);
  if (LevelManagerHandler::instance && Profile())
    LevelManagerHandler::instance->ActivateLevel(Profile()->LevelPrefabIndex);
}

void GameManagerHandler::RunStarted() {
  isGameStarted = true;
  SetShown(JoyStick, true);
  if (CurrentPlayer) {
    // Only a dinosaur with a gun gets the shoot button. The crash, throw and eat buttons hidden in
    // OnStart are not brought back here.
    SetShown(ShootButton, CurrentPlayer->WithGun);
    CurrentPlayer->SetEnabled(true);
  }
}

bool GameManagerHandler::IsRunLive() const {
  // A missing player does not make the run dead, which is why the button handlers test
  // CurrentPlayer again before using it.
  return CanGamePlayResume() && end_ == RunEnd::None && !(CurrentPlayer && CurrentPlayer->isDead);
}

// ---- the HUD's buttons ----

void GameManagerHandler::Eat() {
  // A press while the dinosaur is still eating is dropped, not queued; Crash and Throw treat their
  // own actions the same way.
  if (IsRunLive() && CurrentPlayer && !CurrentPlayer->DinoEating) CurrentPlayer->Eat();
}

void GameManagerHandler::Crash() {
  if (IsRunLive() && CurrentPlayer && !CurrentPlayer->DinoCrashing) CurrentPlayer->Crush();
}

void GameManagerHandler::Throw() {
  if (IsRunLive() && CurrentPlayer && !CurrentPlayer->DinoThrowing) CurrentPlayer->ThrowObject();
}

void GameManagerHandler::ShootButtonClick() {
  // The button fires only in manual mode; with another shoot type a press does nothing.
  if (IsRunLive() && CameraControlHandler::Instance && shootType == Manual && CurrentPlayer &&
      CurrentPlayer->WithGun)
    CameraControlHandler::Instance->ManualShootButton();
}

void GameManagerHandler::Pause() {
  AudioListener::SetPaused(true);
  if (Pages()) {
    Pages()->PausePage(true);
    Pages()->GamePlayCanvas(false);
  }
  pauseGame = true;
  // A scale of 0 outlasts this page, so UnPause, Retry and Home each set it back to 1.
  Time::SetScale(0);
}

void GameManagerHandler::UnPause() {
  // Sound comes back through the saved setting instead of simply being switched on, so a player
  // who muted the game stays muted after a pause.
  InitialSoundCheck();
  Time::SetScale(1);
  pauseGame = false;
  if (Pages()) {
    Pages()->PausePage(false);
    Pages()->GamePlayCanvas(true);
  }
}

void GameManagerHandler::InitialSoundCheck() {
  // Without a profile the sound counts as off, so the listener is paused and the off image is
  // shown.
  const bool on = Profile() && Profile()->SoundState();
  AudioListener::SetPaused(!on);
  if (SoundImage) SoundImage->sprite = on ? SoundOnImage : SoundOffImage;
}

void GameManagerHandler::SoundButton() {
  // The setting is flipped first, because InitialSoundCheck reads it back to set both the listener
  // and the image.
  if (Profile()) Profile()->SetSoundState(!Profile()->SoundState());
  InitialSoundCheck();
}

void GameManagerHandler::PlayButtonSound() {
  if (SoundManager::Instance) SoundManager::Instance->PlayButtonSound();
}

// ---- the revive offer ----

bool GameManagerHandler::BannerAdsEnabled() {
  // Banners count as off until the server data is there.
  return ServerDataHandler::Instance && ServerDataHandler::Instance->BaseData &&
         ServerDataHandler::Instance->BaseData->isBannerAdAvailable;
}

void GameManagerHandler::SetBanner(bool shown) {
  // Does nothing when banners are off, so the closing paths can hide the banner without asking
  // whether it was shown.
  if (!BannerAdsEnabled() || !AdmobHandler_Tessaly::Instance) return;
  if (shown) {
    AdmobHandler_Tessaly::Instance->ShowBannerView();
  } else {
    AdmobHandler_Tessaly::Instance->HideBannerView();
  }
}

void GameManagerHandler::ShowResumePage() {
  // A death and a run-out clock could both ask for the page; the second request finds the offer
  // standing and is ignored. A run already won or ended gets no offer.
  if (end_ != RunEnd::None || reviveOffered_ || MissionsFulfilled()) return;
  reviveOffered_ = true;
  if (BannerAdsEnabled()) {
    SetBanner(true);
    if (ReviveContentPopup) ReviveContentPopup->Tf().SetLocalPosition({kSideOfBannerX, 0, 0});
  }
  SetShown(CoinsPanal, true);
  if (Pages()) {
    Pages()->GamePlayCanvas(false);
    Pages()->ResumePage(true);
  }
  // The run is held by this flag and the stopped clock, not by the time scale as in Pause;
  // OnResumeSuccess undoes both.
  pauseGame = true;
  SetClock(false);
}

void GameManagerHandler::WatchVideoToResume() {
  // Only starts the video. The offer stays open meanwhile, since OnResumeSuccess refuses to revive
  // without it.
  if (reviveOffered_ && PluginManager::Instance)
    PluginManager::Instance->ShowRewardedVideoAd(RewardType_Tessaly::Resume);
}

void GameManagerHandler::ResumeWithCash() {
  // Only while the offer stands: a second tap during the page's closing slide buys nothing.
  GlobalVaribales* profile = Profile();
  // Having exactly the price is enough. OnResumeSuccess withdraws the offer, which is what makes
  // this check fail on a second tap.
  if (!reviveOffered_ || !profile || profile->GetCoins() < kRevivePrice) return;
  profile->DeductCash(kRevivePrice);
  OnResumeSuccess();
}

void GameManagerHandler::CloseResumePage() {
  if (!reviveOffered_) return;
  if (Pages()) Pages()->ResumePage(false);
  SetBanner(false);
  // Withdraws the offer and ends the run as failed.
  ShowLevelFail();
}

void GameManagerHandler::OnResumeSuccess() {
  // A video that ends after the player turned the offer down revives nothing.
  if (!reviveOffered_ || end_ != RunEnd::None) return;
  reviveOffered_ = false;
  // The dinosaur is back: a death it suffered while the offer was up ends nothing.
  CancelInvoke("ShowLevelFail");
  // A page request still waiting would otherwise put up a new offer right after the revive.
  CancelInvoke("ShowResumePage");
  pauseGame = false;
  if (Pages()) Pages()->ResumePage(false);
  SetBanner(false);
  LevelManagerHandler* catalogue = LevelManagerHandler::instance;
  const int index = Profile() ? Profile()->LevelPrefabIndex : 0;
  if (LevelTimeManager* clock = LevelTimeManager::Instance) {
    // The index is checked against the catalogue before use; if it does not fit, the clock goes on
    // with the time it had.
    if (catalogue && index >= 0 && std::size_t(index) < catalogue->LevelDetail.size()) {
      // A revived player gets at least half the level's time, in whole units: a LevelTime of 125
      // gives 62, so a TargetTime of 40 is raised to 62 while one of 90 is kept.
      const int half = catalogue->LevelDetail[std::size_t(index)].LevelTime / 2;
      if (clock->TargetTime <= float(half)) clock->TargetTime = float(half);
    }
    clock->StartTimer = true;
  }
  if (CurrentPlayer) CurrentPlayer->ResumePlayerDino();
  if (Pages()) Pages()->GamePlayCanvas(true);
}

// ---- the ends of the run ----

void GameManagerHandler::ShowLevelFail() {
  // The missions check keeps a death in the gap between the last mission and its page from turning
  // a win into a failure.
  if (end_ != RunEnd::None || MissionsFulfilled()) return;
  end_ = RunEnd::Failed;
  reviveOffered_ = false;
  if (UIHandler* pages = Pages()) {
    pages->GamePlayCanvas(false);
    pages->LevelFailPage(true);
    // A failure can also come without an offer, so the resume page is closed only when it is open.
    if (pages->ResumePageCanvas && pages->ResumePageCanvas->IsActive) pages->ResumePage(false);
  }
  SetClock(false);
  if (SoundManager::Instance) SoundManager::Instance->PlayLevelFailSound();
  if (PluginManager::Instance) PluginManager::Instance->ShowLevelFailedInterstitialAd();
  if (Profile()) Profile()->ResumeShowdOnce = false;
  SetShown(CoinsPanal, true);
  Save();
}

void GameManagerHandler::ShowLevelComplete() {
  if (end_ != RunEnd::None || reviveOffered_) return;
  const bool online = PluginManager::Online();
  // The flag is set before the free cash page opens, so the detour is not taken again while it
  // stays set. Offline the flag is left untouched and the completion page opens at once.
  if (!ShowFreeCashPageBeforeLevelComplete && online) {
    ShowFreeCashPageBeforeLevelComplete = true;
    ShowFreeCashPage();
    return;
  }
  OpenLevelComplete();
}

void GameManagerHandler::OpenLevelComplete() {
  // No test of end_ here, because the run arrives either from None or from FreeCash. Moving on to
  // Complete is what makes a second CloseFreeCashPage return early.
  end_ = RunEnd::Complete;
  if (Pages()) {
    Pages()->GamePlayCanvas(false);
    Pages()->LevelCompletePage(true);
  }
  if (LevelComplete::Instance) LevelComplete::Instance->OnLevelComplete();
  if (SoundManager::Instance) SoundManager::Instance->PlayLevelCompleteSound();
  if (PluginManager::Instance) PluginManager::Instance->ShowLevelCompletedInterstitialAd();
  Save();
}

void GameManagerHandler::ShowFreeCashPage() {
  end_ = RunEnd::FreeCash;
  // Each opening of the page allows one claim.
  cashClaimed_ = false;
  UIHandler* pages = Pages();
  if (pages) {
    pages->GamePlayCanvas(false);
    pages->BeforeLevelComplete(true);
    if (pages->BeforeLevelCompleteCanvas) {
      if (auto* freeCash =
              pages->BeforeLevelCompleteCanvas->Owner().GetComponentInChildren<FreeCashpage>(true))
        freeCash->CheckClaimButtonAvailablity();
    }
  }
  SetShown(CoinsPanal, true);
  if (BannerAdsEnabled()) {
    // The banner and the popup's shift go together, as on the revive page.
    SetBanner(true);
    if (FreeCashContentPopup) FreeCashContentPopup->Tf().SetLocalPosition({kSideOfBannerX, 0, 0});
  }
}

void GameManagerHandler::CloseFreeCashPage() {
  // Once per opening: a second tap during the closing slide would pay the reward again.
  if (end_ != RunEnd::FreeCash) return;
  if (Pages()) Pages()->BeforeLevelComplete(false);
  SetBanner(false);
  OpenLevelComplete();
}

void GameManagerHandler::WatchVideoToGet500Cash() {
  if (PluginManager::Instance)
    PluginManager::Instance->ShowRewardedVideoAd(RewardType_Tessaly::FreeCash);
}

void GameManagerHandler::ClaimCash() {
  // Pays only while the free cash page is the current end and only once per opening; a claim that
  // comes after the page was closed adds nothing.
  if (end_ != RunEnd::FreeCash || cashClaimed_ || !Profile()) return;
  cashClaimed_ = true;
  Profile()->AddCash(kClaimCash, false);
}

void GameManagerHandler::ShowTutorialComplete() {
  // An open revive offer or an earlier end keeps this page shut.
  if (end_ != RunEnd::None || reviveOffered_) return;
  end_ = RunEnd::TutorialComplete;
  if (Pages()) {
    Pages()->GamePlayCanvas(false);
    Pages()->TutorialComplete(true);
  }
  // Progress is written only for level 2 with the tutorial still running, and before Save below so
  // that the file includes it. Finishing in other cases shows the page but leaves both values
  // alone.
  if (Profile() && Profile()->SelectedLevel == 2 && GlobalVaribales::TutorialRunning() &&
      GameDataHandler::Instance && GameDataHandler::Instance->GameData) {
    GameDataHandler::Instance->GameData->HelpValue = 1;
    GameDataHandler::Instance->GameData->UnlockedLevel = 3;
  }
  if (SoundManager::Instance) SoundManager::Instance->PlayLevelCompleteSound();
  if (PluginManager::Instance) PluginManager::Instance->ShowLevelCompletedInterstitialAd();
  Save();
}

void GameManagerHandler::ShowDinoUpgradeText() {
  // While the text is showing, a further call neither restarts the timer nor adds a second one.
  if (!DinoUpgradeText || DinoUpgradeText->ActiveSelf()) return;
  DinoUpgradeText->SetActive(true);
  Invoke("DisableText", DinoUpgradeTextSeconds);
}

void GameManagerHandler::DisableText() {
  SetShown(DinoUpgradeText, false);
}

void GameManagerHandler::CoinsTextUpdate() {
  // Runs on each cash update while the handler is enabled, and once from OnStart so that the text
  // is right before the first change.
  if (CashText && Profile()) CashText->text = std::to_string(Profile()->GetCoins());
}

// ---- ways out ----

void GameManagerHandler::LeaveTo(const std::string& scene) {
  // The destination is stored before the load, because the call below names only the loading
  // scene.
  GlobalVaribales::NextSceneToLoad = scene;
  Scenes::Load(SceneNames::Loading);
}

void GameManagerHandler::Retry() {
  // Retry can be reached from the pause page, where time stands still; LeaveTo does not start it
  // again.
  if (Time::Scale() == 0) Time::SetScale(1);
  if (GlobalVaribales::TutorialRunning() && Profile()->SelectedLevel == 1)
    GlobalVaribales::HelpCount = 0;
  // The active scene is its own destination, so the level is set up afresh.
  LeaveTo(Scenes::ActiveName());
}

void GameManagerHandler::MoveToDinoSelection() {
  LeaveTo(SceneNames::DinoSelection);
}

void GameManagerHandler::Home(bool CallAd) {
  if (Time::Scale() == 0) Time::SetScale(1);
  if (CallAd && PluginManager::Instance)
    PluginManager::Instance->ShowLevelCompletedInterstitialAd();
  LeaveTo(SceneNames::Menu);
}

void GameManagerHandler::TutorialCompleteButtonClick() {
  LeaveTo(SceneNames::Menu);
}

// ---- the prompts ----

void GameManagerHandler::CheckAndSetRateAndShareText() {
  // Without server data both texts keep what the scene gave them.
  if (!ServerDataHandler::Instance || !ServerDataHandler::Instance->BaseData) return;
  const BaseData& config = *ServerDataHandler::Instance->BaseData;
  SetText(RateText, PromptText(config.RatePopUp.message));
  SetText(ShareText, PromptText(config.SharePopUp.message));
}

void GameManagerHandler::RateUs() {
  // Rated here as by every other way, so the player is never asked again.
  Rating::MarkRated();
  if (PluginManager::Instance) PluginManager::Instance->RateUS();
  // The popup closes 1.4 s later through RateAndShareClose, which ShareUs uses as well.
  Invoke("RateAndShareClose", 1.4);
}

void GameManagerHandler::ShareUs() {
  if (FacebookHandler_Tessaly::Instance)
    FacebookHandler_Tessaly::Instance->Login(FacebookHandler_Tessaly::SHAREPOPUP);
  Invoke("RateAndShareClose", 1.4);
}

void GameManagerHandler::ShowMoreGames() {
  if (PluginManager::Instance) PluginManager::Instance->MoreGames();
}

void GameManagerHandler::RateAndShareClose() {
  UIHandler* pages = Pages();
  if (!pages) return;
  // Serves both prompts, so the open popup decides: rating leads back to the menu with level
  // selection requested, while sharing just closes its page and stays in the scene.
  if (pages->RatePopup && pages->RatePopup->IsActive) {
    pages->RatePage(false);
    if (Profile()) Profile()->OpenLevelSelection = true;
    LeaveTo(SceneNames::Menu);
  }
  if (pages->SharePopup && pages->SharePopup->IsActive) pages->SharePage(false);
}

}  // namespace Stompvale
