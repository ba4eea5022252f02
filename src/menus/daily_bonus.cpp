/*
 * Offers one day card at a time and pays it once a whole day has passed since the stored claim
 * time. On start, CheckDailyBonus turns the save into openThis and offered_, and two seconds later
 * Open acts on them, putting an unclaimed welcome bonus first. A click goes through
 * ClaimButtonClick, which withdraws the offer before it stamps the time, moves the streak and adds
 * the cash. The save record is looked up afresh by each method that needs it, and without one no
 * card is offered.
 */
#include "menus/daily_bonus.h"

#include <algorithm>
#include <string>

#include "menus/language_handler.h"
#include "menus/menu_page_handler.h"
#include "menus/welcome_bonus.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"

namespace Stompvale {

namespace {
namespace chrono = std::chrono;
constexpr int kCards = int(DailyBonusPage::DailyCashAmount.size());
constexpr double kRetrySeconds = 1;

// Null when there is no handler or it holds no data yet, so callers test the pointer before they
// read through it.
GameData* Record() {
  GameDataHandler* handler = GameDataHandler::Instance;
  return handler && handler->GameData ? &*handler->GameData : nullptr;
}
}  // namespace

DailyBonusPage* DailyBonusPage::Instance() {
  // Set by OnCreate; until then the scene is searched on each call, and the result is not kept.
  if (_instance) return _instance;
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (const auto& root : engine->ActiveScene().Roots())
    if (auto* page = root->GetComponentInChildren<DailyBonusPage>(true)) return page;
  return nullptr;
}

int DailyBonusPage::DueCard() {
  const GameData* record = Record();
  // A count of 0 gives card 0 (500), 3 gives card 3 (2000), and 6 is clamped to card 5 (3000); a
  // negative count reads as 0.
  return record ? std::clamp(record->DailyBonusDayCount, 0, kCards - 1) : 0;
}

void DailyBonusPage::OnCreate() {
  _instance = this;
}

void DailyBonusPage::OnStart() {
  // Taken once, at rest: a button caught mid-growth would otherwise settle at the wrong size.
  for (const Ref<Button>& button : ClaimButtons)
    claimScales_.push_back(button ? button->Tf().LocalScale() : Vector3::one);
  CheckDailyBonus();
  // The name must match the one listed in STOMPVALE_NAMED_CALLS. The check above has to come
  // first, because Open reads the openThis it sets.
  Invoke("Open", 2);
}

void DailyBonusPage::OnDestroy() {
  // A newer page may have registered itself before this one is destroyed, and its pointer must
  // stay.
  if (_instance == this) _instance = nullptr;
}

std::optional<chrono::milliseconds> DailyBonusPage::GetFromLastTimer() const {
  const GameData* record = Record();
  if (!record || record->DailyBonusTime.empty()) {
    Log::Info("Not saved time..");
    return std::nullopt;
  }
  const auto last = BonusClock::Parse(record->DailyBonusTime);
  if (!last) {
    Log::Warn("Daily bonus: the last claim's time {:?} can't be read; the bonus is due",
              record->DailyBonusTime);
    return std::nullopt;
  }
  return std::max(BonusClock::Now() - *last, chrono::milliseconds::zero());
}

void DailyBonusPage::CheckDailyBonus() {
  // Less than a whole day, and a clock set back before the claim, both count as not yet.
  const auto since = GetFromLastTimer();
  // No usable time passes as due, so a fresh save gets a card at once. 23 h 59 min is refused,
  // exactly 24 h is accepted.
  if (!Record() || (since && *since < kWait)) {
    Close();
    return;
  }
  const int index = DueCard();
  Log::Info("Day Index {}", index);
  SetCliamButton(index);
  openThis = true;
}

void DailyBonusPage::SetCliamButton(int index) {
  offered_ = index;
  // All buttons go off before one goes on, so at most one is usable, and -1 leaves none.
  for (const Ref<Button>& button : ClaimButtons)
    if (button) button->interactable = false;
  if (index >= 0 && index < int(ClaimButtons.size()) && ClaimButtons[std::size_t(index)])
    ClaimButtons[std::size_t(index)]->interactable = true;
  SetDetails();
}

void DailyBonusPage::SetDetails() {
  for (std::size_t i = 0; i < DailyBonusPriceText.size() && i < DailyCashAmount.size(); ++i)
    if (DailyBonusPriceText[i]) DailyBonusPriceText[i]->text = std::to_string(DailyCashAmount[i]);
  for (std::size_t i = 0; i < DayText.size(); ++i) {
    if (!DayText[i]) continue;
    const bool last = i + 1 == DayText.size();
    // With six labels, the first five are filled with 1 to 5 and the sixth takes the text of its
    // own key.
    DayText[i]->text =
        LanguageHandler::GetCurrentLanguageText(last ? "bonus.day_last" : "bonus.day", i + 1);
  }
}

void DailyBonusPage::Open() {
  const GameData* record = Record();
  if (!record) return;
  // Never over another page: back from a level on the strip, or in the settings, it waits.
  if (const MenuPageHandler* menu = MenuPageHandler::Instance; menu && menu->IsPageOpen()) {
    Invoke("Open", kRetrySeconds);
    return;
  }
  // While the welcome bonus is unclaimed this call ends here, due card or not, and schedules no
  // retry.
  if (record->WelcomeBonusPopup == 0) {
    if (WelcomeBonus* welcome =
            WelcomeBonusPage ? WelcomeBonusPage->GetComponent<WelcomeBonus>() : nullptr)
      welcome->Offer();
    return;
  }
  if (!openThis) return;
  if (PageAnimation* page = GetComponent<PageAnimation>()) page->Open(false);
  AnimateButtons();
}

// The offer goes with the page: only a shown card can be claimed.
void DailyBonusPage::Close() {
  openThis = false;
  SetCliamButton(-1);
  // CheckDailyBonus also closes a page that was never opened, hence the test for an active one.
  if (PageAnimation* page = GetComponent<PageAnimation>(); page && page->IsActive) page->Close();
}

void DailyBonusPage::StartTimer() {
  lasttime = BonusClock::Now();
  if (GameData* record = Record()) record->DailyBonusTime = BonusClock::ToText(lasttime);
}

void DailyBonusPage::ClaimButtonClick(int index) {
  GameData* record = Record();
  // Close resets both openThis and offered_, so a second click on the same card stops here.
  // Matching offered_ also keeps the index within the cash table, since the offer comes from
  // DueCard.
  if (!openThis || index != offered_ || !record || !GlobalVaribales::Instance) return;
  Close();
  StartTimer();
  // Claiming card 2 stores 3, so card 3 is next; claiming card 5 stores 6, which DueCard brings
  // back to card 5.
  record->DailyBonusDayCount = std::min(index + 1, kCards);
  // Adding the cash writes the save, with the claim's time and the streak in it.
  GlobalVaribales::Instance->AddCash(DailyCashAmount[std::size_t(index)], false);
}

void DailyBonusPage::WelcomeBonusClick() {
  if (!WelcomeBonusPage) return;
  if (WelcomeBonus* welcome = WelcomeBonusPage->GetComponent<WelcomeBonus>()) welcome->Claim();
}

void DailyBonusPage::AnimateButtons() {
  for (std::size_t i = 0; i < ClaimButtons.size() && i < claimScales_.size(); ++i) {
    if (!ClaimButtons[i]) continue;
    GameObject& button = ClaimButtons[i]->Owner();
    Tweens::Cancel(button);
    // The resting scale goes back before the new growth starts, so a replay doesn't inherit
    // whatever size a cancelled tween left.
    button.Tf().SetLocalScale(claimScales_[i]);
    Tweens::ScaleFromZero(button, 0.5f).SetEase(Ease::Spring);
  }
}

}  // namespace Stompvale
