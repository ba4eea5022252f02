/*
 * Carries a star button's tap through the static Instance to Select, which lights the stars and
 * offers one of two buttons; either one ends in Finish, which hides it, records the rating and
 * closes an open page, before the button's own report goes out.
 */
#include "menus/rate_us_popup.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "level/widgets.h"
#include "menus/page_animation.h"
#include "menus/rating.h"
#include "services/analytics_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {

void RatePopUp_Tessaly::OnCreate() {
  Instance = this;
}

void RatePopUp_Tessaly::OnDestroy() {
  // A newer popup may already have taken Instance over, and its registration must outlast this
  // one.
  if (Instance == this) Instance = nullptr;
}

void RatePopUp_Tessaly::EnableThankYou() {
  SetShown(RateButton, false);
  SetShown(ThankYouButton, true);
}

void RatePopUp_Tessaly::EnableRate() {
  SetShown(ThankYouButton, false);
  SetShown(RateButton, true);
}

void RatePopUp_Tessaly::Select(int count) {
  selectedStars = std::clamp(count, 1, int(Stars.size()));
  // 4 brings up the rate button, 3 the thank-you; each call hides the other, so a corrected pick
  // never leaves both up.
  if (selectedStars >= kRateStars)
    EnableRate();
  else
    EnableThankYou();
  for (std::size_t i = 0; i < Stars.size(); ++i) {
    // front() needs a child to exist, so an empty slot or a childless star is passed over.
    if (!Stars[i] || Stars[i]->Children().empty()) continue;
    Stars[i]->Children().front()->SetActive(int(i) < selectedStars);
  }
}

void RatePopUp_Tessaly::RateClick() {
  Finish(RateButton);
  PluginManager::SetReachedPage(kRatedPage);
  if (PluginManager::Instance) PluginManager::Instance->RateUS();
}

// Sent to the services themselves, so that a rating counts even where no page handler runs.
void RatePopUp_Tessaly::ThankYouClick() {
  Finish(ThankYouButton);
  AnalyticsHandler_Tessaly::SendPage(kRatedPage);
}

void RatePopUp_Tessaly::Finish(const Ref<GameObject>& button) {
  SetShown(button, false);
  Rating::MarkRated();
  if (PageAnimation* page = GetComponent<PageAnimation>(); page && page->IsActive) page->Close();
}

void OnClickRate::OnStart() {
  if (button) button->AddListener(*this, [this] { OnClick(); });
}

void OnClickRate::OnClick() {
  const std::string& name = Owner().Name();
  int star = -1;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), star);
  // The whole name must be a number: "3" selects 4 stars, while "3a" and "-1" are ignored.
  if (error != std::errc() || end != name.data() + name.size() || star < 0) return;
  if (RatePopUp_Tessaly* popup = RatePopUp_Tessaly::Instance) popup->Select(star + 1);
}

}  // namespace Stompvale
