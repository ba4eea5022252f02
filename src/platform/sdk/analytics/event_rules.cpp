/*
 * Decides whether a service would take an event, from a constant table and a few checks on lengths
 * and characters. RefusalOf looks up the service's traits and tests the optional value first, then
 * goes one of two ways: a design event has its id checked and may bring no parameters, while any
 * other event has its name checked and then its parameters. The first broken rule ends the check
 * and comes back in words; an empty string means the event passes. Nothing is remembered between
 * calls.
 */
#include "platform/sdk/analytics/event_rules.h"

#include <array>
#include <cmath>
#include <set>

#include <fmt/format.h>

namespace Stompvale {
namespace {

// The rows must follow the order of AnalyticsService, since TraitsOf indexes with the enumerator's
// value. A forgotten row would still compile and leave null texts.
constexpr std::array<AnalyticsServiceTraits, std::size_t(AnalyticsService::Count)> kTraits{{
    {"CrashReport", "crash_report.jsonl", "custom event", false, false, false},
    {"SocialAppEvents", "social_app_events.jsonl", "app event", true, false, false},
    {"EngineAnalytics", "engine_analytics.jsonl", "custom event", false, false, false},
    {"GameAnalytics", "game_analytics.jsonl", "design event", true, true, true},
}};

// Compared by range rather than with std::isalnum, so the locale plays no part and the bytes of
// non-ASCII UTF-8 text are refused.
bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsNameChar(char c) {
  return IsAsciiAlnum(c) || c == '_';
}

bool IsDesignChar(char c) {
  return IsAsciiAlnum(c) || std::string_view(" -_.()!?").find(c) != std::string_view::npos;
}

// Names and parameter keys of the event services share one rule.
bool IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxEventNameLength) return false;
  for (char c : name)
    if (!IsNameChar(c)) return false;
  return true;
}

// Walks the parts between colons; `parts` counts those before the current one, hence the + 1 at
// the end. "level:1:win" ends with parts at 2 and passes as three. In "a:b:" the last start equals
// the size, so the part is empty and the id is refused, as it is for a leading or doubled colon or
// an empty id.
bool IsValidDesignId(std::string_view id) {
  std::size_t parts = 0;
  for (std::size_t start = 0;; ++parts) {
    const std::size_t end = std::min(id.find(':', start), id.size());
    const std::string_view part = id.substr(start, end - start);
    if (part.empty() || part.size() > kMaxDesignPartLength) return false;
    for (char c : part)
      if (!IsDesignChar(c)) return false;
    if (end == id.size()) return parts + 1 <= kMaxDesignParts;
    start = end + 1;
  }
}

bool IsFinite(const AnalyticsParameter& parameter) {
  const double* number = std::get_if<double>(&parameter.value);
  return !number || std::isfinite(*number);
}

std::string ParametersRefusal(std::span<const AnalyticsParameter> parameters) {
  if (parameters.size() > kMaxEventParameters)
    return fmt::format("{} parameters, over the {} allowed", parameters.size(),
                       kMaxEventParameters);
  // Holds views into the caller's keys, not copies. Keys are compared exactly, so "Level" and
  // "level" are two different ones.
  std::set<std::string_view> keys;
  for (const AnalyticsParameter& parameter : parameters) {
    if (!IsValidName(parameter.key))
      return fmt::format("the parameter key \"{}\" is not 1 to {} letters, digits or underscores",
                         parameter.key, kMaxEventNameLength);
    if (!keys.insert(parameter.key).second)
      return fmt::format("the parameter key \"{}\" is given twice", parameter.key);
    if (!IsFinite(parameter))
      return fmt::format("the parameter \"{}\" is not a finite number", parameter.key);
  }
  return {};
}

}  // namespace

const AnalyticsServiceTraits& TraitsOf(AnalyticsService service) {
  return kTraits[std::size_t(service)];
}

std::string RefusalOf(AnalyticsService service, std::string_view name,
                      std::span<const AnalyticsParameter> parameters, std::optional<double> value) {
  const AnalyticsServiceTraits& traits = TraitsOf(service);
  // Tests whether a value is present, not what it is: a value of 0 is refused here too.
  if (value && !traits.takesValue) return "this service's events carry no value";
  if (value && !std::isfinite(*value)) return "the value is not a finite number";
  if (traits.designEvents) {
    if (!IsValidDesignId(name))
      return fmt::format(
          "the id is not 1 to {} parts joined by \":\", each of 1 to {} letters, digits, spaces "
          "or \"-_.()!?\"",
          kMaxDesignParts, kMaxDesignPartLength);
    if (!parameters.empty()) return "design events carry no parameters";
    return {};
  }
  if (!IsValidName(name))
    return fmt::format("the name is not 1 to {} letters, digits or underscores",
                       kMaxEventNameLength);
  return ParametersRefusal(parameters);
}

}  // namespace Stompvale
