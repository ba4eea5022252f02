/*
 * Registers the device for push messages when the component starts, unless its model name contains
 * the excluded text in exactly that case. Log levels and the consent setting are passed on before
 * registration begins.
 */
#include "services/one_signal_handler.h"

#include "platform/log.h"
#include "platform/native.h"
#include "platform/notifications.h"

namespace Stompvale {

void OneSignalHandler_Tessaly::OnStart() {
  const std::string model = NativeLibrary::DeviceModel();
  if (model.find(kUnregisteredModel) != std::string::npos) {
    Log::Info("Push: not registered on a {} device", model);
    return;
  }
  Notifications::SetPushLogLevels(PushLogLevel::Verbose, PushLogLevel::None);
  Notifications::SetPushConsentRequired(requiresUserPrivacyConsent);
  Notifications::StartPush(OneSignalID);
  Notifications::SetPushInFrontDisplay(PushInFrontDisplay::Notification);
}

}  // namespace Stompvale
