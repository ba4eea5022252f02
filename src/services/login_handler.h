#pragma once
// The player's login: as a guest, or with a social account whose name the menu then shows. The
// login page's buttons call it; a finished login goes on to the start-up's scene.

#include <string>

#include "platform/engine.h"

namespace Stompvale {

class LoginHandler : public Component {
 public:
  enum LoginType : int { GUEST = 0, FACEBOOK = 1, TWITTER = 2 };

  static inline LoginHandler* Instance = nullptr;
  static constexpr const char* kTypeSetting = "login_page_authetication_type";
  static constexpr const char* kNameSetting = "player_name";

  void Login(LoginType type);
  // A guest always goes on; an account only once it has logged in, and is then remembered.
  void OnAuthenticationFinished(bool isLoggedIn);
  // The remembered account's name, "Player" without one.
  std::string GetName() const;
  bool isAuthenticated() const;
  LoginType getAuthenticatedType() const;
  void SignOut();

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  LoginType type_ = GUEST;
};

}  // namespace Stompvale
