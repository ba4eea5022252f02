#pragma once
// Push registration with the push-notification service, when its component starts. One phone
// maker's models are left unregistered.

#include <string>

#include "platform/engine.h"

namespace Stompvale {

class OneSignalHandler_Tessaly : public Component {
 public:
  static inline bool requiresUserPrivacyConsent = false;

  // The app's id at the push service.
  std::string OneSignalID = "5b2e9c41-7d36-4f0a-a8e3-1c94d2f6b07e";

  // The device models (a part of the model name) that are never registered.
  static constexpr const char* kUnregisteredModel = "LAVA";

  void OnStart() override;
};

}  // namespace Stompvale
