#pragma once
// Push registration with the push-notification service, when its component starts.

#include <string>

#include "platform/engine.h"

namespace Stompvale {

class OneSignalHandler_Tessaly : public Component {
 public:
  static inline bool requiresUserPrivacyConsent = false;

  std::string OneSignalID;
};

}  // namespace Stompvale
