#pragma once
// One level run in a theme scene: creates the dinosaur and activates the level, owns the HUD's
// action, pause and sound buttons, and every end of the run with its pages and ways out.

#include <vector>

#include "platform/engine.h"
#include "platform/event.h"
#include "platform/ui.h"

namespace Stompvale {

class AlternateCamera;
class PlayerController;
class UIHandler;

class GameManagerHandler : public Component {
 public:
  enum ShootType : int { AutoShoot = 0, Manual = 1 };

  static inline GameManagerHandler* Instance = nullptr;
  static constexpr int kRevivePrice = 500;
  static constexpr int kClaimCash = 500;

  std::vector<Template> Dinos;  // dinosaur n at index n - 1
  Ref<PlayerController> CurrentPlayer;
  bool pauseGame = false;
  bool isGameStarted = false;
  bool isGameFinished = false;  // read by the enemies; nothing in the run flow sets it
  Ref<AlternateCamera> handyCam;
  Ref<UIHandler> _UIHandler;
  Ref<GameObject> CrashButton;
  Ref<GameObject> EatButton;
  Ref<GameObject> ThrowButton;
  Ref<GameObject> WeaponTarget;
  Ref<GameObject> JoyStick;
  Ref<GameObject> PauseButton;
  Ref<GameObject> ShootButton;
  Ref<Image> HealthBar;
  ShootType shootType = Manual;
  Ref<Image> SoundImage;
  Sprite SoundOnImage;
  Sprite SoundOffImage;
  Ref<Text> RateText;
  Ref<Text> ShareText;
  Ref<GameObject> CoinsPanal;
  Ref<Text> CashText;
  Ref<GameObject> ReviveContentPopup;
  Ref<GameObject> FreeCashContentPopup;
  Ref<GameObject> DinoUpgradeText;
  float DinoUpgradeTextSeconds = 2;  // how long the upgrade notice's animation shows it

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(GameManagerHandler, ShowLevelComplete),
                        STOMPVALE_CALL(GameManagerHandler, ShowLevelFail),
                        STOMPVALE_CALL(GameManagerHandler, ShowResumePage),
                        STOMPVALE_CALL(GameManagerHandler, ShowTutorialComplete),
                        STOMPVALE_CALL(GameManagerHandler, DisableText),
                        STOMPVALE_CALL(GameManagerHandler, RateAndShareClose))

  bool CanGamePlayResume() const { return isGameStarted && !pauseGame && !isGameFinished; }
  // Play is on and no end of the run is on its way: the actions work and kills count.
  bool IsRunLive() const;

  // The HUD's buttons.
  void Eat();
  void Crash();
  void Throw();
  void ShootButtonClick();
  void Pause();
  void UnPause();
  void SoundButton();
  void PlayButtonSound();
  // The revive page.
  void WatchVideoToResume();
  void ResumeWithCash();
  void CloseResumePage();
  // The free-cash page.
  void CloseFreeCashPage();
  void WatchVideoToGet500Cash();
  void ClaimCash();
  // Ways out of the scene.
  void Retry();
  void MoveToDinoSelection();
  void Home(bool CallAd);
  void TutorialCompleteButtonClick();
  // The prompts.
  void RateUs();
  void ShareUs();
  void ShowMoreGames();
  void RateAndShareClose();

  // The clock has started the run from the mission page: the HUD and the dinosaur come alive.
  void RunStarted();
  // The ends of the run, called by the clock, the tracker, the dinosaur and the reward bridge.
  // A run ends once: after a win or a failure the others do nothing.
  void ShowLevelComplete();
  void ShowLevelFail();
  void ShowResumePage();
  void ShowTutorialComplete();
  void OnResumeSuccess();
  void ShowDinoUpgradeText();
  void DisableText();
  void CheckAndSetRateAndShareText();
  void CoinsTextUpdate();

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ActivatePlayerDino();
  void InitialSoundCheck();
  void ShowFreeCashPage();
  void OpenLevelComplete();
  static bool BannerAdsEnabled();
  static void SetBanner(bool shown);
  static void LeaveTo(const std::string& scene);

  // How the run has ended, if it has; the free-cash page is the first step of a win.
  enum class RunEnd { None, FreeCash, Complete, TutorialComplete, Failed };

  bool ShowFreeCashPageBeforeLevelComplete = false;
  RunEnd end_ = RunEnd::None;
  bool reviveOffered_ = false;  // the revive page waits for the player's choice
  bool cashClaimed_ = false;    // on this opening of the free-cash page
  EventToken cashToken_;
};

}  // namespace Stompvale
