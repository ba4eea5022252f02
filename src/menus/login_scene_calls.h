#pragma once
// The login page's buttons: each logs in with its kind of account through the login service.

#include "platform/engine.h"

namespace Stompvale {

class LoginSceneCalls : public Component {
 public:
  void Guest();
  void Facebook();
  void Twitter();
};

}  // namespace Stompvale
