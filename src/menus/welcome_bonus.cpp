#include "menus/welcome_bonus.h"

#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"

namespace Stompvale {

namespace {
GameData* Record() {
  GameDataHandler* handler = GameDataHandler::Instance;
  return handler && handler->GameData ? &*handler->GameData : nullptr;
}
}  // namespace

bool WelcomeBonus::Claimed() {
  const GameData* record = Record();
  return !record || record->WelcomeBonusPopup != 0;
}

void WelcomeBonus::Offer() {
  if (ClaimButton) ClaimButton->interactable = !Claimed();
  if (PageAnimation* page = GetComponent<PageAnimation>()) page->Open(false);
}

void WelcomeBonus::Claim() {
  GameData* record = Record();
  if (Claimed() || !GlobalVaribales::Instance) return;
  if (ClaimButton) ClaimButton->interactable = false;
  // Marked before the cash is added: adding cash writes the save, with the mark in it.
  record->WelcomeBonusPopup = 1;
  GlobalVaribales::Instance->AddCash(kWelcomeCash, false);
  if (PageAnimation* page = GetComponent<PageAnimation>(); page && page->IsActive) page->Close();
}

}  // namespace Stompvale
