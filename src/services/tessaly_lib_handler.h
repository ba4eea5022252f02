#pragma once
// The bridge to the phone's native library: the toast line for now.

#include <string>

#include "platform/engine.h"

namespace Stompvale {

class TessalyLibHandler_Tessaly : public Component {
 public:
  static inline TessalyLibHandler_Tessaly* Instance = nullptr;

  void ShowToast(const std::string& msg);

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace Stompvale
