/*
 * Turns a star pick into ratecount, from which the rate button chooses between store and no store,
 * while both that button and closing end in Leave, which heads for the menu by way of the loading
 * scene.
 */
#include "menus/rate_popup.h"

#include <algorithm>

#include "level/widgets.h"
#include "menus/page_animation.h"
#include "menus/rating.h"
#include "platform/scene.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void RatePopUp1::OnStarsClicked(int num) {
  ratecount = std::clamp(num, 0, int(Stars.size()));
  for (std::size_t i = 0; i < Stars.size(); ++i)
    if (Stars[i]) Stars[i]->color.a = int(i) < ratecount ? 1.0f : 0.0f;
  SetShown(RateBtn, ratecount > 0);
}

void RatePopUp1::RateBtnClicked() {
  if (ratecount < 1) return;
  // Three stars skip the store and send the same event as closing the popup, yet still count as
  // rated; closing marks nothing.
  const bool toStore = ratecount >= kStoreStars;
  if (toStore && PluginManager::Instance) PluginManager::Instance->RateUS();
  Rating::MarkRated();
  Leave(toStore ? "LC:RateGame" : "LC:RateNoThanks");
}

void RatePopUp1::CloseRate() {
  Leave("LC:RateNoThanks");
}

void RatePopUp1::Leave(std::string_view event) {
  if (PageAnimation* page = GetComponent<PageAnimation>(); page && page->IsActive) page->Close();
  Rating::SendDesignEvent(event);
  if (GlobalVaribales::Instance) GlobalVaribales::Instance->OpenLevelSelection = true;
  GlobalVaribales::NextSceneToLoad = SceneNames::Menu;
  Scenes::Load(SceneNames::Loading);
}

}  // namespace Stompvale
