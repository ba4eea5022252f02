// The analytics services' entry points: each finds the running engine's services and does
// nothing (or answers no) without an engine or for a service that is not one of the four.

#include "platform/analytics.h"

#include "platform/sdk/analytics/analytics_system.h"
#include "platform/sdk/analytics/event_rules.h"

namespace Stompvale {
namespace {

bool Known(AnalyticsService service) {
  return int(service) >= 0 && service < AnalyticsService::Count;
}

AnalyticsSystem* Services(AnalyticsService service) {
  return Known(service) ? AnalyticsSystem::Current() : nullptr;
}

}  // namespace

void Analytics::Initialize(AnalyticsService service) {
  if (AnalyticsSystem* services = Services(service)) services->Initialize(service);
}

bool Analytics::IsInitialized(AnalyticsService service) {
  const AnalyticsSystem* services = Services(service);
  return services && services->IsInitialized(service);
}

bool Analytics::LogEvent(AnalyticsService service, std::string_view name,
                         std::span<const AnalyticsParameter> parameters,
                         std::optional<double> value) {
  AnalyticsSystem* services = Services(service);
  return services && services->LogEvent(service, name, parameters, value);
}

const char* Analytics::Name(AnalyticsService service) {
  return Known(service) ? TraitsOf(service).name : "Unknown";
}

nlohmann::ordered_json Analytics::Report() {
  if (const AnalyticsSystem* services = AnalyticsSystem::Current()) return services->Report();
  nlohmann::ordered_json report = nlohmann::ordered_json::object();
  for (int i = 0; i < int(AnalyticsService::Count); ++i)
    report[Name(AnalyticsService(i))] = AnalyticsSystem::ReportOfNone(AnalyticsService(i));
  return report;
}

}  // namespace Stompvale
