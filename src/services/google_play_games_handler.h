#pragma once
// The phone's games service as the menus ask for it: a sign-in for the leaderboards, the
// achievements or a plain sign-in. Until the service's stand-in exists the answer is the offline
// one: a toast for the screens the player asked to see, nothing for a plain sign-in.

#include "platform/engine.h"

namespace Stompvale {

class GooglePlayGamesHandler : public Component {
 public:
  enum SignInType : int { LEADERBOARD = 0, ACHEIVMENTS = 1, CLOUD_DATA = 2, NONE = 3 };

  static inline GooglePlayGamesHandler* Instance = nullptr;

  SignInType signInType = NONE;
  bool isSignIn = false;

  void SignIn(SignInType type);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
