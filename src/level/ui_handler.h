#pragma once
// The level scene's page switcher: shows and hides the HUD and opens and closes the mission,
// pause, revive, failed, complete, tutorial-complete, free-cash, rate and share pages.

#include "menus/page_animation.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class UIHandler : public Component {
 public:
  static inline UIHandler* Instance = nullptr;

  Ref<Canvas> GameplayCanvas;
  Ref<PageAnimation> LevelCompleteCanvas;
  Ref<PageAnimation> LevelFailCanvas;
  Ref<PageAnimation> PausePageCanvas;
  Ref<PageAnimation> ResumePageCanvas;
  Ref<PageAnimation> MissionTargetCanvas;
  Ref<PageAnimation> TutorialCompletedCanvas;
  Ref<PageAnimation> RatePopup;
  Ref<PageAnimation> SharePopup;
  Ref<PageAnimation> BeforeLevelCompleteCanvas;

  // True opens (shows), false closes (hides); a page that isn't in the scene is left alone.
  void GamePlayCanvas(bool show);
  void MissionPage(bool open);
  void PausePage(bool open);
  void ResumePage(bool open);
  void LevelFailPage(bool open);
  void LevelCompletePage(bool open);
  void TutorialComplete(bool open);
  void RatePage(bool open);
  void SharePage(bool open);
  void BeforeLevelComplete(bool open);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
