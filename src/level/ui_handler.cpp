#include "level/ui_handler.h"

#include "level/game_manager_handler.h"
#include "platform/settings.h"

namespace Stompvale {

namespace {
// Pages opened by the switcher are ordinary pages, all but the pause page.
void Switch(const Ref<PageAnimation>& page, bool open, bool isPausePage = false) {
  if (!page) return;
  if (open) {
    page->Open(isPausePage);
  } else {
    page->Close();
  }
}

void RefreshPromptTexts() {
  if (GameManagerHandler::Instance) GameManagerHandler::Instance->CheckAndSetRateAndShareText();
}
}  // namespace

void UIHandler::OnCreate() {
  Instance = this;
}

void UIHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UIHandler::GamePlayCanvas(bool show) {
  if (GameplayCanvas) GameplayCanvas->SetEnabled(show);
}

void UIHandler::MissionPage(bool open) {
  Switch(MissionTargetCanvas, open);
}

void UIHandler::PausePage(bool open) {
  Switch(PausePageCanvas, open, true);
}

void UIHandler::ResumePage(bool open) {
  Switch(ResumePageCanvas, open);
}

void UIHandler::LevelFailPage(bool open) {
  Switch(LevelFailCanvas, open);
}

void UIHandler::LevelCompletePage(bool open) {
  Switch(LevelCompleteCanvas, open);
}

void UIHandler::TutorialComplete(bool open) {
  Switch(TutorialCompletedCanvas, open);
}

void UIHandler::RatePage(bool open) {
  if (!RatePopup) return;
  Switch(RatePopup, open);
  RefreshPromptTexts();
}

void UIHandler::SharePage(bool open) {
  if (!SharePopup) return;
  Switch(SharePopup, open);
  RefreshPromptTexts();
}

void UIHandler::BeforeLevelComplete(bool open) {
  if (!BeforeLevelCompleteCanvas) return;
  // Level 4 (the second on the level list) asks for a share along with the free cash.
  if (Settings::GetInt("SelectedLevel") == 2) SharePage(true);
  Switch(BeforeLevelCompleteCanvas, open);
}

}  // namespace Stompvale
