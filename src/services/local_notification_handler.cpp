#include "services/local_notification_handler.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "services/game_constants_tessaly.h"
#include "services/store_links.h"
#include "services/tessaly_lib_handler.h"

namespace Stompvale {
namespace {

// An entry reads as an integer as the platform's integer parsing reads one: surrounding blanks
// and a sign allowed, nothing else.
std::optional<int> AsInteger(std::string_view entry) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!entry.empty() && blank(entry.front()))
    entry.remove_prefix(1);
  while (!entry.empty() && blank(entry.back()))
    entry.remove_suffix(1);
  if (entry.starts_with('+')) {
    entry.remove_prefix(1);
    if (entry.starts_with('-')) return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
  if (entry.empty() || error != std::errc() || end != entry.data() + entry.size())
    return std::nullopt;
  return value;
}

std::vector<std::string> SplitAtHash(const std::string& text) {
  std::vector<std::string> entries;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t hash = std::min(text.find('#', from), text.size());
    entries.push_back(text.substr(from, hash - from));
    from = hash + 1;
  }
  return entries;
}

}  // namespace

void LocalNotificationHandler_Tessaly::OnCreate() {
  Instance = this;
}

void LocalNotificationHandler_Tessaly::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LocalNotificationHandler_Tessaly::OnAppPause(bool paused) {
  if (!TessalyLibHandler_Tessaly::Instance) return;
  if (paused) {
    ScheduleNotifications();
  } else {
    CancelNotifications();
  }
}

void LocalNotificationHandler_Tessaly::ScheduleNotifications() {
  const int count = int(notificationTexts.size());
  for (int day = 1; day <= count; ++day) {
    notificationId = kFirstIdBase + day;
    notificationString = Settings::GetString(TessalyStoredNames::NOTIFICATION_IDS) +
                         std::to_string(notificationId) + "#";
    Settings::SetString(TessalyStoredNames::NOTIFICATION_IDS, notificationString);
    ScheduleNotification(day, notificationTexts[std::size_t(Random::Range(0, count))]);
  }
}

void LocalNotificationHandler_Tessaly::ScheduleNotification(int days, const std::string& message) {
  TessalyLibHandler_Tessaly* bridge = TessalyLibHandler_Tessaly::Instance;
  if (!bridge) return;
  const LocalNotification reminder{notificationId,
                                   kProductName,
                                   kAppPackageId,
                                   message,
                                   kSmallIcon,
                                   kLargeIcon,
                                   TessalyLibHandler_Tessaly::kNotificationChannelId};
  bridge->SetLocalNotification(reminder, DaysToMilliSeconds(days));
}

void LocalNotificationHandler_Tessaly::CancelNotifications() {
  TessalyLibHandler_Tessaly* bridge = TessalyLibHandler_Tessaly::Instance;
  if (!bridge) return;
  notificationString = Settings::GetString(TessalyStoredNames::NOTIFICATION_IDS);
  allNotifications = SplitAtHash(notificationString);
  for (const std::string& entry : allNotifications) {
    currentNotification = entry;
    if (const std::optional<int> id = AsInteger(entry)) {
      bridge->CancelNotification(*id);
    } else if (!entry.empty()) {
      Log::Warn("Reminders: \"{}\" is not a reminder's id, nothing to cancel", entry);
    }
  }
  Settings::SetString(TessalyStoredNames::NOTIFICATION_IDS, "");
}

}  // namespace Stompvale
