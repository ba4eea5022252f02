#pragma once
// The free-cash page's hourly claim of 500: the claim button, the countdown to the next claim and
// the stored settings that carry both across scenes and app starts. The level's end pages use it.

#include <chrono>
#include <string_view>

#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class FreeCashpage : public Component {
 public:
  static constexpr int kClaimCash = 500;
  static constexpr std::chrono::hours kCooldown{1};
  // Stored-setting keys: the availability flag (1 = the claim can be taken) and the next claim's
  // time as UTC text, "2026-05-01T12:34:56.789Z".
  static constexpr std::string_view TimerKey = "IsClaimAvailable";
  static constexpr std::string_view targetTime = "ClaimButtonTime";

  Ref<Button> ClaimButton;
  Ref<Text> TimerText;
  Ref<GameObject> TimeObject;  // the countdown's panel, shown only while the claim cools down

  bool startTimer = false;
  float targetTimevalue = 0;  // seconds left until the next claim
  // Whole milliseconds: exactly what the stored text holds, so a reload gives the same time.
  std::chrono::sys_time<std::chrono::milliseconds> lasttime{};

  // A missing flag reads as available: nothing has been claimed yet.
  bool IsClaimAvailable() const;
  void SetIsClaimAvailable(bool available);

  // Shows the claim or the countdown, recomputed from the stored time and the wall clock.
  void CheckClaimButtonAvailablity();
  void ClaimButtonClick();

  void OnCreate() override;
  void OnFrame() override;

 private:
  // Starts the countdown to the stored time; false when the claim is due after all.
  bool StartCountdown();
  void ShowCountdown();

  int minutes = 0;
  int seconds = 0;
};

}  // namespace Stompvale
