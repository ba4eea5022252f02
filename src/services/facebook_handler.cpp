/*
 * Turns a login request into one log line carrying the purpose's number, such as 2 for SHARE.
 */
#include "services/facebook_handler.h"

#include <string>

#include "platform/log.h"

namespace Stompvale {

void FacebookHandler_Tessaly::Login(SignIn purpose) {
  Log::Info("Social: login for purpose {} not sent (no social service yet)", int(purpose));
}

}  // namespace Stompvale
