#pragma once
// Builders of the menu's bonus, shop and rating pages: each puts its page, closed, under `parent`
// (or at the scene's root) and returns the page's component for the scene to wire up.

#include "menus/daily_bonus.h"
#include "menus/rate_popup.h"
#include "menus/rate_us_popup.h"
#include "menus/shop_page.h"
#include "platform/engine.h"

namespace Stompvale {

// "WelcomeBonusPage" and "DailyBonusPage" with its six cards "Cards/Day1" to "Cards/Day6"; the
// daily page decides when the scene starts and opens the one that is due two seconds later.
DailyBonusPage& BuildBonusPages(Transform* parent = nullptr);
// "ShopPage" with its video offer "WatchVideo" and "Close".
ShopPage& BuildShopPage(Transform* parent = nullptr);
// "RatePopUp1": stars "Stars/Star1" to "Stars/Star5", "Rate" once one is picked, and "Close".
RatePopUp1& BuildRatePopUp1(Transform* parent = nullptr);
// "RateUsPopup": star buttons "Stars/0" to "Stars/4", "Rate" or "ThankYou", and "Close".
RatePopUp_Tessaly& BuildRateUsPopup(Transform* parent = nullptr);

}  // namespace Stompvale
