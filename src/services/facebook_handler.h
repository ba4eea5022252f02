#pragma once
// The social login and share service. The level pages ask it to share; until the social service
// is wired in it only writes the request to the log.

#include "platform/engine.h"

namespace Stompvale {

class FacebookHandler_Tessaly : public Component {
 public:
  enum SignIn : int { NONE = 0, Authenticattion = 1, SHARE = 2, SHAREPOPUP = 3 };

  static inline FacebookHandler_Tessaly* Instance = nullptr;

  void Login(SignIn purpose);

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace Stompvale
