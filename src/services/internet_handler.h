#pragma once
// The connectivity check of start-up: a small page of the live-ops server whose text the game
// knows, so a captive portal's page or a dead network both count as offline.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace Stompvale {

class InternetHandler : public Component {
 public:
  static inline InternetHandler* Instance = nullptr;
  // What the probe page says; anything else is not our server.
  static constexpr std::string_view kProbeText = "stompvale-online";

  std::string probeURL;  // empty: no server, offline at once
  float timeOut = 3;     // s, the whole check

  // Answers on the main thread: at once without an address, else when the probe has answered
  // or timed out.
  void CheckInternetConnection(std::function<void(bool)> answer);

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace Stompvale
