#pragma once
// The running engine's notifications: the push registration, the channels, the stored list of
// scheduled local notifications with the clock their due times are read against, and those shown.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/handle.h"
#include "platform/notifications.h"
#include "platform/runtime.h"
#include "platform/sdk/notifications/notification_banner.h"

namespace Stompvale {

class NotificationSystem : public EngineSystem {
 public:
  // Reads the stored list from the data folder; nothing is shown before the first use.
  NotificationSystem();

  // The running engine's, with whatever fell due up to now shown; null without an engine.
  static NotificationSystem* Current();

  PushRegistration& Push() { return push_; }
  void CreateChannel(const NotificationChannel& channel);
  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  void Schedule(const LocalNotification& notification, int64_t delayMillis);
  void Cancel(int id);
  void CancelAll();
  const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
  const std::vector<ShownNotification>& Shown() const { return shown_; }

  int64_t NowMillis() const;
  // What the move makes due shows at once.
  void MoveClockOn(int64_t millis);

  // Shows, and takes off the list, every notification whose time has come.
  void ShowDue();
  void Frame() override { ShowDue(); }

  nlohmann::ordered_json Report() const;

 private:
  void Store();
  void Display(const ScheduledNotification& due);

  std::filesystem::path file_;  // empty without a data folder: nothing is stored
  PushRegistration push_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;  // soonest first
  std::vector<ShownNotification> shown_;
  int64_t clockShiftMillis_ = 0;
  Ref<NotificationBanner> banner_;
};

}  // namespace Stompvale
