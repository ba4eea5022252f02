#pragma once
// Counts this install once on the live-ops server: the first start with a connection asks the
// install counter, and a counted install is remembered so that it is never counted again.

#include <string>

#include "platform/engine.h"

namespace Stompvale {

class TrackInstallsHandler : public Component {
 public:
  static inline TrackInstallsHandler* Instance = nullptr;

  std::string TrackServer;  // the counter's server; empty: nothing is counted

  void Initialize();

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace Stompvale
