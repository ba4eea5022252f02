/*
 * Builds the daily bonus, welcome bonus, shop and rating pages out of UI parts. Page makes the
 * frame they share, a canvas with background, title and PageAnimation, and each builder adds its
 * own component to that same object, so either one can be reached from the other through the
 * owner. Buttons call into these components through lambdas that hold references to them. Cards
 * and stars are added to the components' lists in index order, so an entry's position tells which
 * day or star it is.
 */
#include "content/bonus_pages.h"

#include <fmt/format.h>
#include <string>

#include "content/ui_kit.h"
#include "menus/language_handler.h"
#include "menus/welcome_bonus.h"

namespace Stompvale {

namespace {
using namespace UiKit;

constexpr int kSortingOrder = 20;  // over the menu's own pages
constexpr int kStars = 5;
constexpr float kCardWidth = 160, kCardGap = 20;
const Color kStarOff = Color::Hex(0x4a5566);

PageAnimation& Page(const std::string& name, Vector2 size, const std::string& titleKey,
                    Transform* parent) {
  GameObject& root = MakeCanvas(name, kSortingOrder, parent);
  GameObject& bg = Panel(root.Tf(), "BG", Vector2::zero, size, kPanel, "page");
  // The title keeps 50 units below the top edge whatever the height: size.y / 2 - 50 is 150 on a
  // page 400 high and 200 on one 500 high.
  Label(bg.Tf(), "Title", TextKey(titleKey), {0, size.y / 2 - 50}, {size.x - 40, 70}, 44, kAccent);
  PageAnimation& page = root.AddComponent<PageAnimation>();
  page.BG = bg;
  return page;
}

void AddCloseButton(PageAnimation& page, Vector2 position, std::function<void()> action) {
  AddPageButton(page, "Close", TextKey("common.close"), position, kStop, page, std::move(action));
}

// The claim goes to the daily page's WelcomeBonusClick and not to WelcomeBonus, so the daily
// component must exist before this page is built.
WelcomeBonus& BuildWelcomePage(DailyBonusPage& daily, Transform* parent) {
  PageAnimation& page = Page("WelcomeBonusPage", {640, 400}, "bonus.welcome", parent);
  Label(page.BG->Tf(), "Amount", std::to_string(WelcomeBonus::kWelcomeCash), {0, 20}, {400, 90}, 72,
        kText);
  WelcomeBonus& welcome = page.Owner().AddComponent<WelcomeBonus>();
  welcome.ClaimButton = AddPageButton(page, "Claim", TextKey("bonus.claim"), {-130, -120}, kGo,
                                      daily, [&daily] { daily.WelcomeBonusClick(); });
  AddCloseButton(page, {130, -120}, [&page] { page.Close(); });
  return welcome;
}

void BuildCard(DailyBonusPage& daily, Transform& strip, int index) {
  // 2.5 is the middle of the indexes 0 to 5, so the row is centred for six cards: with a step of
  // 180, index 0 stands at -450 and index 5 at 450. Another number of cards needs another middle.
  const float x = (float(index) - 2.5f) * (kCardWidth + kCardGap);
  GameObject& card =
      Panel(strip, fmt::format("Day{}", index + 1), {x, 0}, {kCardWidth, 260}, kPanelLight, "card");
  // The two text lists and the button list grow together, one entry per card, so the same index in
  // all three belongs to the same day.
  daily.DayText.push_back(Label(card.Tf(), "Day", "", {0, 95}, {kCardWidth, 50}, 30, kAccent));
  daily.DailyBonusPriceText.push_back(
      Label(card.Tf(), "Amount", "", {0, 20}, {kCardWidth, 60}, 40, kText));
  daily.ClaimButtons.push_back(MakeButton(card.Tf(), "Claim", TextKey("bonus.claim"), {0, -80},
                                          {kCardWidth - 20, 60}, kGo, daily,
                                          [&daily, index] { daily.ClaimButtonClick(index); }));
}

// A star the player taps: a dim shape with its lit image as the first child.
Button& MakeStar(Transform& row, const std::string& name, float x, Color lit) {
  GameObject& star = Panel(row, name, {x, 0}, {80, 80}, kStarOff, "star");
  Panel(star.Tf(), "Lit", Vector2::zero, {80, 80}, lit, "star");
  return star.AddComponent<Button>();
}

// Centres five stars on their row: indexes 0 to 4 give -200 to 200 in steps of 100.
float StarX(int index) {
  return (float(index) - 2) * 100;
}
}  // namespace

DailyBonusPage& BuildBonusPages(Transform* parent) {
  PageAnimation& page = Page("DailyBonusPage", {1160, 500}, "bonus.daily", parent);
  DailyBonusPage& daily = page.Owner().AddComponent<DailyBonusPage>();
  GameObject& strip = CreateObject("Cards", &page.BG->Tf());
  daily.ContentRect = strip;
  for (std::size_t i = 0; i < DailyBonusPage::DailyCashAmount.size(); ++i)
    BuildCard(daily, strip.Tf(), int(i));
  AddCloseButton(page, {0, -200}, [&daily] { daily.Close(); });
  daily.WelcomeBonusPage = BuildWelcomePage(daily, parent).GetComponent<PageAnimation>();
  // Comes after the cards and the welcome page are in place; any earlier, the lists of texts and
  // buttons would still be empty.
  daily.SetDetails();
  return daily;
}

ShopPage& BuildShopPage(Transform* parent) {
  PageAnimation& page = Page("ShopPage", {640, 400}, "menu.shop", parent);
  ShopPage& shop = page.Owner().AddComponent<ShopPage>();
  // The cash amount is put into the sentence here, so the label gets finished text in the language
  // of the moment, where the page's other captions are passed as keys.
  Label(page.BG->Tf(), "Offer",
        LanguageHandler::GetCurrentLanguageText("shop.video_offer", ShopPage::kVideoCash), {0, 30},
        {560, 60}, 34, kText);
  AddPageButton(page, "WatchVideo", TextKey("common.watch_video"), {-130, -110}, kGo, shop,
                [&shop] { shop.WatchVideofor1000(); });
  AddCloseButton(page, {130, -110}, [&page] { page.Close(); });
  return shop;
}

RatePopUp1& BuildRatePopUp1(Transform* parent) {
  PageAnimation& page = Page("RatePopUp1", {640, 400}, "rate.title", parent);
  RatePopUp1& popup = page.Owner().AddComponent<RatePopUp1>();
  GameObject& row = CreateObject("Stars", &page.Owner().Tf());
  row.Tf().SetLocalPosition({0, 30, 0});
  for (int i = 0; i < kStars; ++i) {
    Button& star = MakeStar(row.Tf(), fmt::format("Star{}", i + 1), StarX(i), kAccent);
    // Stars report 1 to 5, while the loop and StarX count from 0.
    star.AddListener(popup, [&popup, i] { popup.OnStarsClicked(i + 1); });
    Image& lit = *star.Owner().Tf().Find("Lit")->Owner().GetComponent<Image>();
    // The lit image is hidden by its alpha and its object stays active, so the popup needs no more
    // than the Image to light it.
    lit.color.a = 0;
    popup.Stars.push_back(lit);
  }
  Button& rate = MakeButton(page.Owner().Tf(), "Rate", TextKey("rate.rate"), {-130, -110},
                            {220, 70}, kGo, popup, [&popup] { popup.RateBtnClicked(); });
  rate.Owner().SetActive(false);
  popup.RateBtn = rate.Owner();
  AddCloseButton(page, {130, -110}, [&popup] { popup.CloseRate(); });
  return popup;
}

RatePopUp_Tessaly& BuildRateUsPopup(Transform* parent) {
  PageAnimation& page = Page("RateUsPopup", {640, 400}, "rate.enjoying", parent);
  RatePopUp_Tessaly& popup = page.Owner().AddComponent<RatePopUp_Tessaly>();
  GameObject& row = CreateObject("Stars", &page.Owner().Tf());
  row.Tf().SetLocalPosition({0, 30, 0});
  for (int i = 0; i < kStars; ++i) {
    Button& star = MakeStar(row.Tf(), std::to_string(i), StarX(i), kAccent);
    // Relies on MakeStar making the lit image the star's first child. Here the object is switched
    // off, where RatePopUp1 uses alpha.
    star.Owner().Children().front()->SetActive(false);
    star.Owner().AddComponent<OnClickRate>().button = star;
    popup.Stars.push_back(star.Owner());
  }
  // Rate and ThankYou share one spot and both start hidden, so no more than one of them should be
  // shown at a time.
  auto hidden = [&](const char* name, const char* captionKey, std::function<void()> action) {
    Button& button = MakeButton(page.Owner().Tf(), name, TextKey(captionKey), {-130, -110},
                                {220, 70}, kGo, popup, std::move(action));
    button.Owner().SetActive(false);
    return Ref<GameObject>(button.Owner());
  };
  popup.RateButton = hidden("Rate", "rate.rate", [&popup] { popup.RateClick(); });
  popup.ThankYouButton = hidden("ThankYou", "rate.thank_you", [&popup] { popup.ThankYouClick(); });
  AddCloseButton(page, {130, -110}, [&page] { page.Close(); });
  return popup;
}

}  // namespace Stompvale
