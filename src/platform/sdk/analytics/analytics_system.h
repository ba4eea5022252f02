#pragma once
// The running engine's analytics services: which have started, what each sent and dropped, its
// last few events and its file of sent events in the data folder. Main thread only.

#include <array>
#include <deque>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "platform/runtime.h"
#include "platform/sdk/analytics/event_file.h"

namespace Stompvale {

class AnalyticsSystem : public EngineSystem {
 public:
  // The files go to the data folder's "analytics" folder; a bare engine without one writes none.
  AnalyticsSystem();

  // The running engine's, or null without one.
  static AnalyticsSystem* Current();

  void Initialize(AnalyticsService service);
  bool IsInitialized(AnalyticsService service) const { return Of(service).initialized; }
  bool LogEvent(AnalyticsService service, std::string_view name,
                std::span<const AnalyticsParameter> parameters, std::optional<double> value);
  nlohmann::ordered_json Report() const;

  // What the report says of a service of an engine that never ran.
  static nlohmann::ordered_json ReportOfNone(AnalyticsService service);

  static constexpr std::size_t kLastEvents = 5;

 private:
  struct ServiceState {
    bool initialized = false;
    int sent = 0, dropped = 0;
    std::deque<nlohmann::ordered_json> last;
    AnalyticsEventFile file;
  };

  ServiceState& Of(AnalyticsService service) { return services_[std::size_t(service)]; }
  const ServiceState& Of(AnalyticsService service) const { return services_[std::size_t(service)]; }
  bool Drop(AnalyticsService service, std::string_view name, std::string_view why);
  void Record(AnalyticsService service, nlohmann::ordered_json line);
  static nlohmann::ordered_json ReportOf(AnalyticsService service, const ServiceState& state);

  std::array<ServiceState, std::size_t(AnalyticsService::Count)> services_;
};

}  // namespace Stompvale
