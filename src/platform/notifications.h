#pragma once
// The phone's notifications as the game's services reach them: the push service's registration,
// and local notifications on a channel, scheduled, cancelled and shown when they fall due. On this
// machine both are stand-ins: no push ever arrives, so only the registration is kept; the local
// notifications live in a stored list in the data folder ("notifications.json") that outlives the
// run as the phone's does, and one that falls due is drawn over the game for a few seconds and
// logged. Those that fell due while the game was not running show the first time the list is used
// in the next run, before anything else can cancel them, as a phone would have shown them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Stompvale {

inline constexpr const char* kNotificationsFileName = "notifications.json";

// How much the push SDK tells: in the log, and in alerts on screen.
enum class PushLogLevel : int { None, Fatal, Error, Warn, Info, Debug, Verbose };

// What a push arriving while the app is in front does.
enum class PushInFrontDisplay : int { None, InAppAlert, Notification };

// The push registration as the game set it up.
struct PushRegistration {
  PushLogLevel logLevel = PushLogLevel::Warn;
  PushLogLevel alertLevel = PushLogLevel::None;
  bool consentRequired = false;
  PushInFrontDisplay inFrontDisplay = PushInFrontDisplay::InAppAlert;
  std::string appId;     // empty until started
  bool started = false;  // started with an app id
  // Started, and not held back by a consent the player has not given.
  bool Registered() const { return started && !consentRequired; }
};

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
};

// What a local notification shows and where a tap on it leads.
struct LocalNotification {
  int id = 0;             // a new one of the same id replaces the old
  std::string title;      // the app's product name
  std::string packageId;  // the app a tap opens
  std::string text;
  std::string smallIcon;  // the app's icon resources, by name
  std::string largeIcon;
  std::string channelId;
};

struct ScheduledNotification {
  LocalNotification notification;
  int64_t dueMillis = 0;  // the phone's clock, milliseconds since 1970 (UTC)
};

struct ShownNotification {
  ScheduledNotification scheduled;
  int64_t shownMillis = 0;  // the phone's clock when it was shown
};

// Every call works on the running engine's stand-in; without an engine, nothing happens and the
// lists read empty.
struct Notifications {
  // ---- push ----
  static void SetPushLogLevels(PushLogLevel log, PushLogLevel alerts);
  static void SetPushConsentRequired(bool required);
  // Registers the device with the push service for the app; an empty id is refused (logged).
  static void StartPush(std::string_view appId);
  static void SetPushInFrontDisplay(PushInFrontDisplay display);
  static PushRegistration Push();

  // ---- local ----
  // Creating a channel again with the same id updates its name and description.
  static void CreateChannel(const NotificationChannel& channel);
  static std::vector<NotificationChannel> Channels();
  // Due `delayMillis` from now (a negative delay counts as none). Every change of the list is
  // written to the data folder before the call returns.
  static void Schedule(const LocalNotification& notification, int64_t delayMillis);
  static void Cancel(int id);
  static void CancelAll();
  // Soonest first.
  static std::vector<ScheduledNotification> Scheduled();
  // Oldest first.
  static std::vector<ShownNotification> Shown();

  // The phone's clock that every due time is read against: the system's, moved on by the total
  // given to MoveClockOn in this engine, so a test lets days pass without waiting for them; what
  // the move makes due shows at once.
  static int64_t NowMillis();
  static void MoveClockOn(int64_t millis);

  // The push registration, the channels, the scheduled list and the ones shown.
  static nlohmann::ordered_json Report();
};

}  // namespace Stompvale
