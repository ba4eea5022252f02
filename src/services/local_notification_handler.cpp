#include "services/local_notification_handler.h"

namespace Stompvale {

void LocalNotificationHandler_Tessaly::OnCreate() {
  Instance = this;
}

void LocalNotificationHandler_Tessaly::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace Stompvale
