#pragma once
// The daily reminders: scheduled through the native bridge when the app goes to the background,
// cancelled when it comes back. The ids scheduled are kept in the stored settings, so the ones a
// run left behind are cancelled by the next.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace Stompvale {

class LocalNotificationHandler_Tessaly : public Component {
 public:
  static inline LocalNotificationHandler_Tessaly* Instance = nullptr;

  // The title every reminder carries, and its icons among the app's resources.
  static constexpr const char* kProductName = "Stompvale";
  static constexpr const char* kSmallIcon = "ic_stat_onesignal_default";
  static constexpr const char* kLargeIcon = "ic_onesignal_large_icon_default";
  // The first reminder's id is one more.
  static constexpr int kFirstIdBase = 1000;

  // One reminder a day for as many days as there are texts, each a text drawn at random.
  std::vector<std::string> notificationTexts = {
      "The city has rebuilt its towers. Come and knock them down again!",
      "Your dinosaur is restless and stomping in its pen. Time for a rampage?",
      "The soldiers think they've won. Show them who rules the streets!",
  };

  // What the last scheduling or cancelling worked on: the stored ids, the id being scheduled,
  // the stored entries split apart and the entry being cancelled.
  std::string notificationString;
  int notificationId = 0;
  std::vector<std::string> allNotifications;
  std::string currentNotification;

  void ScheduleNotifications();
  void CancelNotifications();
  // Schedules `message` under notificationId, due in `days` days.
  void ScheduleNotification(int days, const std::string& message);

  static constexpr int64_t DaysToMilliSeconds(int64_t days) { return days * 86'400'000; }
  static constexpr int64_t HoursToMilliSeconds(int64_t hours) { return hours * 3'600'000; }
  static constexpr int64_t SecondsToMilliSeconds(int64_t seconds) { return seconds * 1000; }
  static constexpr int64_t MinutesToSeconds(int64_t minutes) { return minutes * 60; }
  static constexpr int64_t HoursToMinutes(int64_t hours) { return hours * 60; }
  static constexpr int64_t DaysToHours(int64_t days) { return days * 24; }

  void OnCreate() override;
  void OnDestroy() override;
  // Away: the reminders go out; back: they are cancelled. Both only while the bridge exists.
  void OnAppPause(bool paused) override;
};

}  // namespace Stompvale
