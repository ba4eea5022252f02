#pragma once
// What each analytics service calls things and accepts of an event, as its SDK checks an event
// before sending it: the one place the four services differ in words and limits.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/analytics.h"

namespace Stompvale {

struct AnalyticsServiceTraits {
  const char* name;       // in the report and the log
  const char* fileName;   // its events' file in the data folder's analytics folder
  const char* eventWord;  // what the service calls an event, for the log
  bool takesValue;        // an event may carry a value
  bool designEvents;      // ids of parts joined by ":" and no parameters
  bool warnsWhenDropped;  // an event before the start is a warning, not a note
};

const AnalyticsServiceTraits& TraitsOf(AnalyticsService service);

inline constexpr std::size_t kMaxEventNameLength = 40;
inline constexpr std::size_t kMaxEventParameters = 25;
inline constexpr std::size_t kMaxDesignParts = 5;
inline constexpr std::size_t kMaxDesignPartLength = 64;

// Empty when the service would send the event; otherwise why it refuses it.
std::string RefusalOf(AnalyticsService service, std::string_view name,
                      std::span<const AnalyticsParameter> parameters, std::optional<double> value);

}  // namespace Stompvale
