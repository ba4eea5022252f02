#pragma once
// The running engine's short-message network login kit in test mode: started or not, the user
// logged in for this run, the consent dialog, and the logins asked for. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime.h"
#include "platform/sdk/social/social_file.h"
#include "platform/sdk/social/social_network_stand_in.h"
#include "platform/sdk/social/stand_in_answers.h"
#include "platform/social.h"

namespace Stompvale {

class ShortMessageStandIn : public EngineSystem {
 public:
  // Reads "social.json" from the data folder (nothing without one).
  ShortMessageStandIn();
  // The running engine's, or null without one.
  static ShortMessageStandIn* Current();

  void Initialize();
  bool IsInitialized() const { return initialized_; }
  void LogIn(std::function<void(const ShortMessageLoginAnswer&)> answered);
  bool IsLoggedIn() const { return user_.has_value(); }
  void LogOut();
  nlohmann::ordered_json Report() const;

 private:
  struct User {
    std::string name;
    std::string id;
  };
  void FinishLogIn(StandInDecision decision,
                   const std::function<void(const ShortMessageLoginAnswer&)>& answered);

  SocialBehaviour behaviour_;
  std::optional<User> user_;
  bool initialized_ = false;
  StandInLoginCounts logins_;
  // Last, so that its thread has stopped before anything it answers about goes.
  StandInAnswers answers_;
};

}  // namespace Stompvale
