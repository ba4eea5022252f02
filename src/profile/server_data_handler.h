#pragma once
// The holder of the remote configuration of this app run. The level pages read the prompt texts
// and the banner switch from it; without a record they leave things as they are.

#include <optional>

#include "platform/engine.h"
#include "services/base_data.h"
#include "services/common_data.h"

namespace Stompvale {

class ServerDataHandler : public Component {
 public:
  static inline ServerDataHandler* Instance = nullptr;

  std::optional<Stompvale::CommonData> CommonData;
  std::optional<Stompvale::BaseData> BaseData;

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace Stompvale
