#pragma once
// The daily reminders: scheduled through the native bridge when the app goes to the background,
// cancelled when it comes back.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace Stompvale {

class LocalNotificationHandler_Tessaly : public Component {
 public:
  static inline LocalNotificationHandler_Tessaly* Instance = nullptr;

  std::vector<std::string> notificationTexts;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
