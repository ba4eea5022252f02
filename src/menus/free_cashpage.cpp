#include "menus/free_cashpage.h"

#include <fmt/format.h>
#include <cmath>
#include <optional>
#include <string>

#include "level/widgets.h"
#include "menus/bonus_clock.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "profile/global_varibales.h"

namespace Stompvale {

bool FreeCashpage::IsClaimAvailable() const {
  return Settings::GetInt(TimerKey, 1) == 1;
}

void FreeCashpage::SetIsClaimAvailable(bool available) {
  Settings::SetInt(TimerKey, available ? 1 : 0);
}

void FreeCashpage::OnCreate() {
  if (!Settings::HasKey(TimerKey)) SetIsClaimAvailable(true);
}

void FreeCashpage::CheckClaimButtonAvailablity() {
  // StartCountdown runs only while the flag is off. When it returns false it has already set the
  // flag again, so falling through to open the button matches the stored state.
  if (!IsClaimAvailable() && StartCountdown()) return;
  startTimer = false;
  SetShown(TimeObject, false);
  if (ClaimButton) ClaimButton->interactable = true;
}

bool FreeCashpage::StartCountdown() {
  const std::string stored = Settings::GetString(targetTime);
  const std::optional<BonusClock::Moment> next = BonusClock::ParseUtc(stored);
  if (!next) {
    Log::Warn("Free cash: the stored next-claim time {:?} can't be read; the claim is open again",
              stored);
    SetIsClaimAvailable(true);
    return false;
  }
  lasttime = *next;
  const BonusClock::Moment now = BonusClock::Now();
  if (lasttime - now > kCooldown) {
    // The clock was set back since the claim: the wait never grows past the hour.
    lasttime = now + kCooldown;
    Settings::SetString(targetTime, BonusClock::ToText(lasttime));
    Log::Info("Free cash: the next claim was more than an hour away; now at {}",
              BonusClock::ToText(lasttime));
  }
  targetTimevalue = std::chrono::duration<float>(lasttime - now).count();
  if (targetTimevalue <= 0) {  // the hour passed while the page was away
    SetIsClaimAvailable(true);
    return false;
  }
  SetShown(TimeObject, true);
  if (ClaimButton) ClaimButton->interactable = false;
  startTimer = true;
  ShowCountdown();
  return true;
}

void FreeCashpage::ClaimButtonClick() {
  // Any way in besides the greyed-out button (a script, a second tap) must not pay twice.
  if (!GlobalVaribales::Instance || !IsClaimAvailable()) return;
  if (ClaimButton) ClaimButton->interactable = false;
  GlobalVaribales::Instance->AddCash(kClaimCash, false);
  lasttime = BonusClock::Now() + kCooldown;
  Settings::SetString(targetTime, BonusClock::ToText(lasttime));
  SetIsClaimAvailable(false);
  CheckClaimButtonAvailablity();
}

void FreeCashpage::OnFrame() {
  if (!startTimer) return;
  // Real seconds: the deadline is on the wall clock, whatever the game's time scale does.
  targetTimevalue -= Time::UnscaledDelta();
  if (targetTimevalue <= 0) {
    startTimer = false;
    // Set before the check, which then skips StartCountdown; the frame-summed countdown can end
    // slightly before the wall-clock deadline, and the countdown would start again.
    SetIsClaimAvailable(true);
    CheckClaimButtonAvailablity();
    return;
  }
  ShowCountdown();
}

void FreeCashpage::ShowCountdown() {
  // Both parts round down: 125.7 seconds gives 2 minutes and 5 seconds, shown as "2:05", and the
  // last second reads "0:00".
  minutes = int(std::floor(targetTimevalue / 60));
  seconds = int(std::floor(targetTimevalue - float(minutes) * 60));
  SetText(TimerText, fmt::format("{}:{:02}", minutes, seconds));
}

}  // namespace Stompvale
