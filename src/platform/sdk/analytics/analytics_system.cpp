/*
 * Takes analytics events for each service, checks them and records the accepted ones in the
 * service's own file and in a short list in memory. An event passes two gates, the service having
 * started and the event rules; failing either counts it as dropped and logs the reason. Accepted
 * events become one JSON object that is both written and remembered. The report is put together
 * from this state, and also works from an empty state when there is no engine.
 */
#include "platform/sdk/analytics/analytics_system.h"

#include <utility>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/sdk/analytics/event_rules.h"
#include "platform/time.h"

namespace Stompvale {
namespace {

constexpr const char* kFolder = "analytics";

// Each value keeps its own type in the JSON. Keys stay in the order given, and a repeated key
// would overwrite the earlier value.
nlohmann::ordered_json ParametersJson(std::span<const AnalyticsParameter> parameters) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& parameter : parameters)
    std::visit([&](const auto& value) { object[parameter.key] = value; }, parameter.value);
  return object;
}

nlohmann::ordered_json LineOf(std::string_view name, std::span<const AnalyticsParameter> parameters,
                              std::optional<double> value) {
  nlohmann::ordered_json line{{"frame", Time::FrameCount()}, {"name", name}};
  // Absent parts are left out rather than written as empty or null. A value of 0 is still written,
  // because the test asks whether there is a value, not what it is.
  if (!parameters.empty()) line["parameters"] = ParametersJson(parameters);
  if (value) line["value"] = *value;
  return line;
}

}  // namespace

// Without a data folder (a bare engine) nothing is written, not even to the working directory.
AnalyticsSystem::AnalyticsSystem() {
  const std::filesystem::path& data = PersistentDataPath();
  if (data.empty()) return;
  // Leaving the constructor early above keeps the files without a path, which ReportOf later shows
  // as a null file.
  for (std::size_t i = 0; i < services_.size(); ++i)
    services_[i].file = AnalyticsEventFile(data / kFolder / TraitsOf(AnalyticsService(i)).fileName);
}

AnalyticsSystem* AnalyticsSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<AnalyticsSystem>() : nullptr;
}

void AnalyticsSystem::Initialize(AnalyticsService service) {
  ServiceState& state = Of(service);
  // Starting a service again changes nothing and keeps its counts.
  if (state.initialized) return;
  state.initialized = true;
  Log::Info("Analytics: {} started in test mode", TraitsOf(service).name);
}

bool AnalyticsSystem::LogEvent(AnalyticsService service, std::string_view name,
                               std::span<const AnalyticsParameter> parameters,
                               std::optional<double> value) {
  // The start is checked before the rules, so a faulty event sent too early is reported as too
  // early. Drop returns false, which becomes this call's answer.
  if (!Of(service).initialized) return Drop(service, name, "the service has not started");
  if (const std::string refusal = RefusalOf(service, name, parameters, value); !refusal.empty())
    return Drop(service, name, refusal);
  Record(service, LineOf(name, parameters, value));
  const AnalyticsServiceTraits& traits = TraitsOf(service);
  Log::Info("Analytics: {} sent {} {}", traits.name, traits.eventWord, name);
  return true;
}

// The game-analytics SDK warns of events before its start; the others only note them.
bool AnalyticsSystem::Drop(AnalyticsService service, std::string_view name, std::string_view why) {
  ServiceState& state = Of(service);
  ++state.dropped;
  const AnalyticsServiceTraits& traits = TraitsOf(service);
  // Once a service has started, a dropped event is a warning for any service; the trait matters
  // just for events sent before that.
  const bool warn = state.initialized || traits.warnsWhenDropped;
  Log::Write(
      warn ? Log::Level::Warn : Log::Level::Info,
      fmt::format("Analytics: {} dropped {} {}: {}", traits.name, traits.eventWord, name, why));
  return false;
}

void AnalyticsSystem::Record(AnalyticsService service, nlohmann::ordered_json line) {
  ServiceState& state = Of(service);
  // The count goes up whether or not the file takes the line; a write error shows up in the report
  // as "fileError" instead.
  ++state.sent;
  state.file.Append(line);
  // The line is moved here, so the file must have been given it first.
  state.last.push_back(std::move(line));
  // The oldest event goes once the list exceeds its limit, so memory stays bounded however many
  // are sent.
  if (state.last.size() > kLastEvents) state.last.pop_front();
}

nlohmann::ordered_json AnalyticsSystem::ReportOf(AnalyticsService service,
                                                 const ServiceState& state) {
  nlohmann::ordered_json report{
      {"started", state.initialized}, {"sent", state.sent}, {"dropped", state.dropped}};
  if (state.file.Path().empty())
    report["file"] = nullptr;
  else
    report["file"] = (std::filesystem::path(kFolder) / TraitsOf(service).fileName).string();
  if (!state.file.Error().empty()) report["fileError"] = state.file.Error();
  report["last"] = nlohmann::ordered_json::array();
  for (const nlohmann::ordered_json& event : state.last)
    report["last"].push_back(event);
  return report;
}

nlohmann::ordered_json AnalyticsSystem::Report() const {
  nlohmann::ordered_json report = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < services_.size(); ++i)
    report[TraitsOf(AnalyticsService(i)).name] = ReportOf(AnalyticsService(i), services_[i]);
  return report;
}

// Going through ReportOf with a fresh state gives callers without an engine a report of the same
// form as a service that has not started.
nlohmann::ordered_json AnalyticsSystem::ReportOfNone(AnalyticsService service) {
  return ReportOf(service, ServiceState{});
}

}  // namespace Stompvale
