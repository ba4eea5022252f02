#pragma once
// The running engine's social network SDK in test mode: started or not, the kept login, the
// consent and share dialogs, and what was asked for, for the run's report. Main thread only.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime.h"
#include "platform/sdk/social/social_file.h"
#include "platform/sdk/social/social_session.h"
#include "platform/sdk/social/stand_in_answers.h"
#include "platform/social.h"

namespace Stompvale {

// The logins a stand-in was asked for and how they ended.
struct StandInLoginCounts {
  int asked = 0, loggedIn = 0, cancelled = 0, failed = 0;
  nlohmann::ordered_json Json() const;
};

class SocialNetworkStandIn : public EngineSystem {
 public:
  // Reads "social.json" and the kept login from the data folder (nothing without one).
  SocialNetworkStandIn();
  // The running engine's, or null without one.
  static SocialNetworkStandIn* Current();

  void Initialize();
  bool IsInitialized() const { return initialized_; }
  void ActivateApp();
  bool IsLoggedIn() const { return session_.has_value(); }
  void LogIn(std::vector<std::string> permissions,
             std::function<void(const SocialLoginAnswer&)> answered);
  void Query(std::string_view query, std::function<void(const SocialGraphAnswer&)> answered);
  void SetShareDialogMode(ShareDialogMode mode) { shareMode_ = mode; }
  void ShareLink(std::string_view link, std::function<void(const SocialShareAnswer&)> answered);
  void LogOut();
  nlohmann::ordered_json Report() const;

 private:
  struct ShareRecord {
    std::string link;
    ShareDialogMode mode;
    std::string result;  // "" while the player is asked
  };

  void FinishLogIn(StandInDecision decision, const std::vector<std::string>& permissions,
                   const std::function<void(const SocialLoginAnswer&)>& answered);
  void FinishShare(StandInDecision decision, std::size_t record,
                   const std::function<void(const SocialShareAnswer&)>& answered);
  SocialGraphAnswer Graph(std::string_view query) const;
  // True when started; else the answer is the SDK's complaint, given through `refuse`.
  bool Started(const std::function<void(const std::string&)>& refuse);

  std::filesystem::path sessionFile_;
  SocialBehaviour behaviour_;
  std::optional<SocialSession> session_;
  bool initialized_ = false;
  bool activated_ = false;
  ShareDialogMode shareMode_ = ShareDialogMode::Automatic;
  StandInLoginCounts logins_;
  std::vector<ShareRecord> shares_;
  // Last, so that its thread has stopped before anything it answers about goes.
  StandInAnswers answers_;
};

}  // namespace Stompvale
