#include "level/help_manager.h"

#include <string>

#include "level/widgets.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "profile/global_varibales.h"

namespace Stompvale {

namespace {
constexpr int kSecondLevelFirstStep = 3;
constexpr int kSecondLevelLastStep = 4;
constexpr float kArrowSwingSeconds = 0.75f;
}  // namespace

void HelpManager::OnCreate() {
  GlobalVaribales* profile = GlobalVaribales::Instance;
  const bool tutorial = profile && profile->IsHelpAvailable();
  if (!tutorial) Owner().SetActive(false);
  Instance = this;
  // However the player came back to the first level (Retry, Home, another dinosaur), its
  // lessons start again from the first: a counter left at a later lesson would show neither
  // the throw nor the crush button, and the level could not be won.
  if (tutorial && profile->SelectedLevel == 1) GlobalVaribales::HelpCount = 0;
  if (tutorial && profile->SelectedLevel == 2) GlobalVaribales::HelpCount = kSecondLevelFirstStep;
  if (GlobalVaribales::HelpCount == 0) SetHelpArrowAndText(0);
  if (GlobalVaribales::HelpCount == kSecondLevelFirstStep) {
    SetHelpArrowAndText(kSecondLevelFirstStep);
    Invoke("ChangeHelpForSecondLevel", 10);
  }
}

void HelpManager::OnDestroy() {
  // The test keeps an older panel from clearing a newer one's registration.
  if (Instance == this) Instance = nullptr;
}

void HelpManager::ChangeHelpForSecondLevel() {
  // A count that has already moved past 3 is not pulled back to 4.
  if (GlobalVaribales::HelpCount == kSecondLevelFirstStep)
    GlobalVaribales::HelpCount = kSecondLevelLastStep;
  SetHelpArrowAndText(kSecondLevelLastStep);
}

void HelpManager::SetHelpArrowAndText(int step) {
  if (step < 0 || std::size_t(step) >= helpProperties.size()) {
    Log::Warn("The help panel has no step {}", step);
    return;
  }
  const HelpProperties& p = helpProperties[std::size_t(step)];
  if (Arrow) Tweens::Cancel(*Arrow);
  SetText(HelpText, p.HelpText);
  SetShown(HelpText, !p.HelpText.empty());  // no empty backdrop
  SetShown(ArrowAnim, step == kSecondLevelFirstStep);
  if (!p.IsArrowRequired) {
    SetShown(Arrow, false);
    return;
  }
  if (!Arrow) return;
  Arrow->SetActive(true);
  Arrow->Tf().SetLocalEulerAngles({0, 0, p.ArrowRotation});
  Arrow->Tf().SetLocalPosition(p.IntialArrowPosition);
  Tweens::MoveLocal(*Arrow, p.EndingArrowPosition, kArrowSwingSeconds)
      .SetEase(Ease::Linear)
      .SetPingPong()
      .SetRealTime();
}

void HelpManager::DeactivateHelpProperties() {
  SetText(HelpText, "");
  SetShown(HelpText, false);
  SetShown(Arrow, false);
}

}  // namespace Stompvale
