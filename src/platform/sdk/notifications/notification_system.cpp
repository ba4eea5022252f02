/*
 * Keeps the scheduled notifications sorted by due time, shows those whose time has come and stores
 * the list after changes. Schedule, Cancel and CancelAll change the list, while ShowDue, run each
 * frame and on every Current(), takes entries off its front and passes them to Display and the
 * banner. Both the due times and the test against them use NowMillis, the system clock plus a
 * shift that MoveClockOn adds to. The shift, the channels and the shown list live only in memory;
 * the file holds just the scheduled entries.
 */
#include "platform/sdk/notifications/notification_system.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

#include <fmt/chrono.h>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/sdk/notifications/notification_list.h"

namespace Stompvale {
namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Due times far past any phone's life still order correctly instead of wrapping.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  // The comparison subtracts instead of adding, so the test itself cannot overflow: with b = 10
  // and a three below kNever, a exceeds kNever - 10 and the result is kNever.
  return b > 0 && a > kNever - b ? kNever : a + b;
}

// Parts of a second are cut off: 1500 gives "1970-01-01T00:00:01Z". A time that gmtime_r cannot
// express is written as the plain number of milliseconds.
std::string UtcText(int64_t millis) {
  const std::time_t seconds = std::time_t(millis / 1000);
  std::tm utc{};
  if (!::gmtime_r(&seconds, &utc)) return std::to_string(millis);
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", utc);
}

const char* LevelName(PushLogLevel level) {
  // Indexed by the level's numeric value, so the names must stay in the order of PushLogLevel. A
  // value outside the table reads as "NONE".
  static constexpr const char* kNames[] = {"NONE", "FATAL", "ERROR",  "WARN",
                                           "INFO", "DEBUG", "VERBOSE"};
  const int index = int(level);
  return index >= 0 && index < int(std::size(kNames)) ? kNames[index] : "NONE";
}

const char* DisplayName(PushInFrontDisplay display) {
  switch (display) {
    case PushInFrontDisplay::None:
      return "None";
    case PushInFrontDisplay::InAppAlert:
      return "InAppAlert";
    case PushInFrontDisplay::Notification:
      return "Notification";
  }
  return "None";
}

nlohmann::ordered_json ScheduledJson(const ScheduledNotification& scheduled) {
  const LocalNotification& n = scheduled.notification;
  return {{"id", n.id},
          {"due", UtcText(scheduled.dueMillis)},
          {"dueMillis", scheduled.dueMillis},
          {"title", n.title},
          {"text", n.text},
          {"package", n.packageId},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"channel", n.channelId}};
}

}  // namespace

// Without a data folder (a bare engine) nothing is read or written, not even in the working
// directory.
NotificationSystem::NotificationSystem() {
  const std::filesystem::path& data = PersistentDataPath();
  if (data.empty()) return;
  file_ = data / kNotificationsFileName;
  bool damaged = false;
  scheduled_ = ReadNotificationList(file_, damaged);
  // ShowDue and Schedule rely on the soonest entry being first, which the file does not guarantee.
  // The stable sort keeps the stored order among equal due times.
  std::stable_sort(scheduled_.begin(), scheduled_.end(),
                   [](const auto& a, const auto& b) { return a.dueMillis < b.dueMillis; });
  // The damaged file was to be moved aside during the read, so the empty list is written now
  // rather than at the next change.
  if (damaged) Store();
}

NotificationSystem* NotificationSystem::Current() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  NotificationSystem& system = engine->System<NotificationSystem>();
  // Runs before the caller gets the system, so a notification already due is shown first and can
  // no longer be cancelled or rescheduled by that call.
  system.ShowDue();
  return &system;
}

void NotificationSystem::CreateChannel(const NotificationChannel& channel) {
  // A channel with a known id is overwritten in place and keeps its position; ids stay unique in
  // the list.
  const auto same = std::find_if(channels_.begin(), channels_.end(),
                                 [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (same != channels_.end()) {
    *same = channel;
  } else {
    channels_.push_back(channel);
  }
  Log::Info("Notification channel \"{}\" ({}): {}", channel.id, channel.name, channel.description);
}

void NotificationSystem::Schedule(const LocalNotification& notification, int64_t delayMillis) {
  // An id is scheduled at most once, so scheduling it again replaces the earlier entry with its
  // new text and time.
  std::erase_if(scheduled_, [&](const ScheduledNotification& s) {
    return s.notification.id == notification.id;
  });
  // A negative delay counts as zero. Such an entry is due at once, but it is shown by the next
  // ShowDue, not here.
  const ScheduledNotification entry{notification,
                                    SaturatingAdd(NowMillis(), std::max<int64_t>(delayMillis, 0))};
  // upper_bound finds the place after entries with the same due time: a new 200 among 100, 200,
  // 300 goes between 200 and 300, so equals show in the order they were scheduled.
  const auto later =
      std::upper_bound(scheduled_.begin(), scheduled_.end(), entry,
                       [](const auto& a, const auto& b) { return a.dueMillis < b.dueMillis; });
  scheduled_.insert(later, entry);
  Log::Info("Notification {} scheduled for {}: \"{}\"", notification.id, UtcText(entry.dueMillis),
            notification.text);
  Store();
}

void NotificationSystem::Cancel(int id) {
  const std::size_t removed = std::erase_if(
      scheduled_, [id](const ScheduledNotification& s) { return s.notification.id == id; });
  // An unknown id leaves the list as it was, so the file is not written again.
  if (removed == 0) return;
  Log::Info("Notification {} cancelled", id);
  Store();
}

void NotificationSystem::CancelAll() {
  if (scheduled_.empty()) return;
  Log::Info("All {} scheduled notifications cancelled", scheduled_.size());
  scheduled_.clear();
  Store();
}

int64_t NotificationSystem::NowMillis() const {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return SaturatingAdd(std::chrono::duration_cast<std::chrono::milliseconds>(now).count(),
                       clockShiftMillis_);
}

void NotificationSystem::MoveClockOn(int64_t millis) {
  // Moves add up: 1000 and then 500 leave the clock 1500 ms ahead for everything scheduled or
  // checked afterwards.
  clockShiftMillis_ = SaturatingAdd(clockShiftMillis_, millis);
  ShowDue();
}

void NotificationSystem::ShowDue() {
  // The usual exit on each frame: the first entry is the soonest, so if it lies ahead, so do the
  // rest.
  if (scheduled_.empty() || scheduled_.front().dueMillis > NowMillis()) return;
  const int64_t now = NowMillis();
  // An entry due exactly now counts as due: with 100, 250 and 400 at time 250, the first two are
  // taken.
  const auto firstLater =
      std::find_if(scheduled_.begin(), scheduled_.end(),
                   [now](const ScheduledNotification& s) { return s.dueMillis > now; });
  // Copied out first, because the erase below destroys the originals that Display still needs.
  const std::vector<ScheduledNotification> due(scheduled_.begin(), firstLater);
  scheduled_.erase(scheduled_.begin(), firstLater);
  // Off the list before anything is drawn, so nothing shown can show twice.
  Store();
  for (const ScheduledNotification& one : due)
    Display(one);
}

void NotificationSystem::Display(const ScheduledNotification& due) {
  const LocalNotification& n = due.notification;
  Log::Info("Notification {} shown (due {}): {}: {}", n.id, UtcText(due.dueMillis), n.title,
            n.text);
  // Records the time of showing beside the due time; they differ when a notification fell due
  // while the game was not running.
  shown_.push_back({due, NowMillis()});
  // The banner is fetched when something is first displayed, not when the system is created.
  if (!banner_) banner_ = &KeptNotificationBanner();
  banner_->Show(n.title, n.text);
}

void NotificationSystem::Store() {
  // The result is not used: a failed write is logged by WriteNotificationList, and the list in
  // memory stays in force until the next change tries again.
  if (!file_.empty()) WriteNotificationList(file_, scheduled_);
}

// Reads the state as it stands without calling ShowDue; entries reached through Current() have had
// that done already.
nlohmann::ordered_json NotificationSystem::Report() const {
  nlohmann::ordered_json channels = nlohmann::ordered_json::array();
  for (const NotificationChannel& c : channels_)
    channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
  nlohmann::ordered_json scheduled = nlohmann::ordered_json::array();
  for (const ScheduledNotification& s : scheduled_)
    scheduled.push_back(ScheduledJson(s));
  nlohmann::ordered_json shown = nlohmann::ordered_json::array();
  for (const ShownNotification& s : shown_) {
    nlohmann::ordered_json entry = ScheduledJson(s.scheduled);
    entry["shown"] = UtcText(s.shownMillis);
    shown.push_back(std::move(entry));
  }
  // A braced list made up of pairs that start with a string becomes a JSON object, so each item
  // here, nested ones included, must keep its key first.
  return {{"push",
           {{"registered", push_.Registered()},
            {"appId", push_.appId},
            {"logLevel", LevelName(push_.logLevel)},
            {"alertLevel", LevelName(push_.alertLevel)},
            {"consentRequired", push_.consentRequired},
            {"inFrontDisplay", DisplayName(push_.inFrontDisplay)}}},
          {"now", UtcText(NowMillis())},
          {"channels", std::move(channels)},
          {"scheduled", std::move(scheduled)},
          {"shown", std::move(shown)}};
}

}  // namespace Stompvale
