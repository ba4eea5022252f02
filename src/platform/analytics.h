#pragma once
// The four analytics services the game reports to: the crash-report service's custom events, the
// social network's app events, the engine's own analytics and the game-analytics service's design
// events. On this machine each one is a stand-in that writes the events it would send, one JSON
// line each, to a file of its own in the data folder, and refuses what the real service refuses.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace Stompvale {

enum class AnalyticsService : int {
  CrashReport,
  SocialAppEvents,
  EngineAnalytics,
  GameAnalytics,
  Count
};

// One parameter of an event: a key and a text, a whole number or a fraction.
struct AnalyticsParameter {
  std::string key;
  std::variant<std::string, int64_t, double> value;
};

// Main thread only, like the rest of the game's calls into the running engine.
struct Analytics {
  // Starts a service (once). The social app events start with the social SDK; the others with
  // their handler. A service that has not started drops its events, as the real ones do.
  static void Initialize(AnalyticsService service);
  static bool IsInitialized(AnalyticsService service);

  // Sends one event. False when it was not sent: no engine runs, the service has not started, or
  // the event breaks the service's limits (an event name and parameter keys of 1 to 40 letters,
  // digits and underscores, at most 25 parameters, each key once, numbers finite; a design event's
  // id of 1 to 5 parts joined by ":", each of 1 to 64 letters, digits, spaces or "-_.()!?", and no
  // parameters); the reason is logged. `value` is the social event's value or the design event's;
  // the other two services take none. A sent event whose line can't be written still counts as
  // sent: the file is only this machine's record of it.
  static bool LogEvent(AnalyticsService service, std::string_view name,
                       std::span<const AnalyticsParameter> parameters = {},
                       std::optional<double> value = std::nullopt);

  static const char* Name(AnalyticsService service);

  // Each service by its name: whether it started, the events sent and dropped, its file in the
  // data folder (and why it can't be written, if so), and the last few events, oldest first.
  static nlohmann::ordered_json Report();
};

}  // namespace Stompvale
