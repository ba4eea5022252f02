#pragma once
// The four analytics services the game reports to: the crash-report service's custom events, the
// social network's app events, the engine's own analytics and the game-analytics service's design
// events. On this machine each one is a stand-in that writes the events it would send, one JSON
// line each, to a file of its own in the data folder, and refuses what the real service refuses.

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

// One parameter of an event: a key and a text or a number.
struct AnalyticsParameter {
  std::string key;
  std::variant<std::string, double> value;
};

struct Analytics {
  // Starts a service (once). The social app events start with the social SDK; the others with
  // their handlers. A service that has not started drops its events, as the real ones do.
  static void Initialize(AnalyticsService service);
  static bool IsInitialized(AnalyticsService service);

  // Sends one event. False when it was not sent: the service has not started, or the event breaks
  // the service's limits (an event name of 1 to 40 letters, digits and underscores, at most 25
  // parameters; a design event's id as that service allows); the reason is logged. `value` is the
  // social event's value or the design event's.
  static bool LogEvent(AnalyticsService service, std::string_view name,
                       std::span<const AnalyticsParameter> parameters = {},
                       std::optional<double> value = std::nullopt);

  static const char* Name(AnalyticsService service);

  // Each service by its name: whether it started, the events sent and dropped, and the last few.
  static nlohmann::ordered_json Report();
};

}  // namespace Stompvale
