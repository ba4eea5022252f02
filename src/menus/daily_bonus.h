#pragma once
// The menu's daily bonus: six day cards, of which the one the streak has reached can be claimed
// once a whole day has passed since the last claim; and, before any of it, the welcome bonus.

#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "menus/bonus_clock.h"
#include "menus/page_animation.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class DailyBonusPage : public Component {
 public:
  static inline DailyBonusPage* _instance = nullptr;
  // `_instance`, or else the page found in the active scene; null when there is none.
  static DailyBonusPage* Instance();

  // From the sixth claimed day on, every day offers the last card again.
  static constexpr std::array<int, 6> DailyCashAmount{500, 1000, 1500, 2000, 2500, 3000};
  static constexpr std::chrono::hours kWait{24};

  // The cards, in day order; claim button i is bound to ClaimButtonClick(i).
  std::vector<Ref<Text>> DailyBonusPriceText;
  std::vector<Ref<Button>> ClaimButtons;
  std::vector<Ref<Text>> DayText;
  Ref<GameObject> ContentRect;  // the strip of cards
  Ref<PageAnimation> WelcomeBonusPage;

  BonusClock::Moment lasttime{};  // the last claim in this run
  bool openThis = false;          // a day's bonus is due; the page opens

  // Decides from the save whether a card is due and which; the streak only moves on a claim.
  void CheckDailyBonus();
  // The welcome page while its bonus is unclaimed, else this page when a card is due.
  void Open();
  void Close();
  // Card `index` alone can be claimed; -1 for none.
  void SetCliamButton(int index);
  void SetDetails();
  void StartTimer();
  // Time since the last claim, never below zero (a claim "in the future" counts as now); nothing
  // when none was saved or its text can't be read, which leaves the bonus due.
  std::optional<std::chrono::milliseconds> GetFromLastTimer() const;
  void AnimateButtons();

  // Pays the offered card once, saves the claim with the cash and closes the page.
  void ClaimButtonClick(int index);
  void WelcomeBonusClick();

  // The card the streak has reached: the claimed days so far, whatever the save holds, the last
  // card for six or more.
  static int DueCard();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(DailyBonusPage, Open))

 private:
  int offered_ = -1;                  // the card whose button is usable
  std::vector<Vector3> claimScales_;  // each claim button's resting scale
};

}  // namespace Stompvale
