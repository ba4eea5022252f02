#pragma once
// The player's login: as a guest, or with a social account whose name the menu then shows. The
// login page's buttons call it; a finished login goes on to the start-up's scene.

#include <optional>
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
  // The answer to the login page's login: a guest always goes on; an account only once it has
  // logged in, and is then remembered. The answer to a login the page did not start (a share
  // logging in first) changes nothing, so the page under it stays.
  void OnAuthenticationFinished(bool isLoggedIn);
  // The remembered account's name, "Player" without one.
  std::string GetName() const;
  bool isAuthenticated() const;
  LoginType getAuthenticatedType() const;
  // The social account's picture address; empty for any other login.
  std::string getProfilePicture() const;
  void SignOut();

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  void Remember(LoginType type);

  // Kept over a refusal, so that a second ask of the same login still counts when accepted.
  std::optional<LoginType> pending_;
};

}  // namespace Stompvale
