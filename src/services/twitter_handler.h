#pragma once
// The short-message network's login kit as the login page uses it: started with the app, a login
// that hands its answer to the login service, the user name it gave, and the logout.

#include <string>

#include "platform/engine.h"
#include "platform/social.h"

namespace Stompvale {

class TwitterHandler : public Component {
 public:
  static inline TwitterHandler* Instance = nullptr;

  // The logged-in account's user name; empty until a login succeeds.
  std::string Name;

  // Offline it only says so, as the social login does.
  void Login();
  const std::string& GetName() const { return Name; }
  void SignOut();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnLoginAnswer(const ShortMessageLoginAnswer& answer);
};

}  // namespace Stompvale
