#pragma once
// The social network's login and link share as the game uses them: the login page logs in with
// it, the level pages share through it (logging in first when needed), and it sends app events.

#include <string>

#include "platform/engine.h"
#include "platform/social.h"

namespace Stompvale {

class FacebookHandler_Tessaly : public Component {
 public:
  enum SignIn : int { NONE = 0, Authenticattion = 1, SHARE = 2, SHAREPOPUP = 3 };

  static inline FacebookHandler_Tessaly* Instance = nullptr;

  static constexpr const char* kPictureQuery = "/me/picture?g&width=128&height=128&redirect=false";
  static constexpr const char* kNameQuery = "me?fields=name";

  // The logged-in player's name and picture address, once the graph has answered.
  std::string Name;
  std::string ProfilePicture;

  // Start-up, online: starts the SDK once and tells it the app was opened.
  void Initialize();
  bool IsInitialized() const;
  // Logs in when needed, then finishes what `signIn` asked for: the login page's login, or a
  // share. Offline it only says so.
  void Login(SignIn signIn);
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, int value);
  void SignOut();

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  void OnLoginAnswer(const SocialLoginAnswer& answer);
  // The picture and the name; what the login was for goes on once the name is known, so the
  // login page keeps the name and not an empty one.
  void LoadProfile();
  void Continue();
  void PostShare(SignIn signIn);
  void OnShareAnswer(SignIn signIn, const SocialShareAnswer& answer);

  SignIn signIn_ = NONE;
};

}  // namespace Stompvale
