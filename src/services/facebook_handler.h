#pragma once
// The social login and share service: the login page logs in with it, the level pages share
// through it. Offline it says so; no social service answers on this machine yet.

#include "platform/engine.h"

namespace Stompvale {

class FacebookHandler_Tessaly : public Component {
 public:
  enum SignIn : int { NONE = 0, Authenticattion = 1, SHARE = 2, SHAREPOPUP = 3 };

  static inline FacebookHandler_Tessaly* Instance = nullptr;

  // Start-up, online: the social service is started once.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  void Login(SignIn purpose);

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  bool initialized_ = false;
};

}  // namespace Stompvale
