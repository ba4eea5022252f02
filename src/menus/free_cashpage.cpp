/*
 * Pays a fixed sum of cash at most once per cooldown and keeps the claim's state in two stored
 * settings, a flag and a UTC deadline. A claim writes both, then runs the availability check,
 * which reads them back and shows either the open button or the countdown. Each frame lowers the
 * remaining seconds, and reaching zero sets the flag and runs the same check. OnCreate only seeds
 * a missing flag, so the button and the countdown panel are first set when that check is called.
 */
#include "menus/free_cashpage.h"

#include <fmt/format.h>
#include <cmath>
#include <optional>
#include <string>

#include "level/widgets.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "profile/global_varibales.h"

namespace Stompvale {

namespace {
namespace chrono = std::chrono;
using ClaimTime = chrono::sys_time<chrono::milliseconds>;

// UTC, so neither a time-zone change nor a daylight-saving switch moves the next claim.
std::string ClaimTimeText(ClaimTime time) {
  const chrono::sys_days day = chrono::floor<chrono::days>(time);
  const chrono::year_month_day date{day};
  const chrono::hh_mm_ss clock{time - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", int(date.year()),
                     unsigned(date.month()), unsigned(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

// Only the exact shape ClaimTimeText writes; anything else is a damaged or edited setting.
std::optional<ClaimTime> ParseClaimTime(std::string_view text) {
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd.dddZ";
  // The length is compared first so that the loop can index both texts without running past either
  // end.
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  // The shape check has already proved these characters to be digits, so this can't fail: "2026"
  // builds up as 2, 20, 202, 2026.
  auto number = [text](std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i)
      value = value * 10 + (text[i] - '0');
    return value;
  };
  const chrono::year_month_day date{chrono::year{number(0, 4)},
                                    chrono::month{unsigned(number(5, 2))},
                                    chrono::day{unsigned(number(8, 2))}};
  const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  // The shape alone lets through month 13, 30 February or hour 24; date.ok() knows the month
  // lengths and leap years.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return chrono::sys_days{date} + chrono::hours{hour} + chrono::minutes{minute} +
         chrono::seconds{second} + chrono::milliseconds{number(20, 3)};
}

ClaimTime Now() {
  return chrono::floor<chrono::milliseconds>(chrono::system_clock::now());
}
}  // namespace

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
  const std::optional<ClaimTime> next = ParseClaimTime(stored);
  if (!next) {
    Log::Warn("Free cash: the stored next-claim time {:?} can't be read; the claim is open again",
              stored);
    SetIsClaimAvailable(true);
    return false;
  }
  lasttime = *next;
  const ClaimTime now = Now();
  if (lasttime - now > kCooldown) {
    // The clock was set back since the claim: the wait never grows past the hour.
    lasttime = now + kCooldown;
    // The shortened deadline must be stored too. With 15:00 stored and the clock back at 12:00 it
    // becomes 13:00; unsaved, a check at 12:30 would push it on to 13:30.
    Settings::SetString(targetTime, ClaimTimeText(lasttime));
    Log::Info("Free cash: the next claim was more than an hour away; now at {}",
              ClaimTimeText(lasttime));
  }
  targetTimevalue = chrono::duration<float>(lasttime - now).count();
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
  // The new deadline is stored before the flag goes off and the check runs, because the check
  // would otherwise read the previous, expired deadline and open the claim again.
  lasttime = Now() + kCooldown;
  Settings::SetString(targetTime, ClaimTimeText(lasttime));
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
