#include "platform/sdk/social/social_network_stand_in.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "platform/log.h"
#include "platform/paths.h"

namespace Stompvale {
namespace {

constexpr const char* kNotStarted = "The social SDK has not been initialised";
constexpr const char* kNoToken =
    "An active access token must be used to query information about the current user";
// The report lists this many of the latest shares; their counts cover them all.
constexpr std::size_t kReportedShares = 20;

using Parameters = std::map<std::string, std::string, std::less<>>;

// "me/picture?width=128&redirect=false" → path "me/picture" and its parameters.
std::string SplitQuery(std::string_view query, Parameters& parameters) {
  if (query.starts_with('/')) query.remove_prefix(1);
  const std::size_t mark = query.find('?');
  std::string_view rest = mark == std::string_view::npos ? "" : query.substr(mark + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const std::size_t eq = pair.find('=');
    parameters[std::string(pair.substr(0, eq))] =
        eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1));
    rest = amp == std::string_view::npos ? "" : rest.substr(amp + 1);
  }
  return std::string(query.substr(0, mark));
}

int SizeParameter(const Parameters& parameters, std::string_view key) {
  const auto it = parameters.find(key);
  int size = 50;  // the graph's own default
  if (it != parameters.end())
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), size);
  return std::clamp(size, 1, 2048);
}

std::string PermissionWords(const std::vector<std::string>& permissions) {
  static const std::map<std::string, std::string, std::less<>> kWords = {
      {"public_profile", "your public profile"},
      {"email", "your email address"},
      {"user_friends", "your friend list"}};
  std::string words;
  for (std::size_t i = 0; i < permissions.size(); ++i) {
    const auto known = kWords.find(permissions[i]);
    if (i > 0) words += i + 1 == permissions.size() ? " and " : ", ";
    words += known == kWords.end() ? permissions[i] : known->second;
  }
  return words;
}

SocialGraphAnswer GraphError(std::string error) {
  SocialGraphAnswer answer;
  answer.error = std::move(error);
  return answer;
}

const char* ModeName(ShareDialogMode mode) {
  switch (mode) {
    case ShareDialogMode::Native:
      return "native";
    case ShareDialogMode::Web:
      return "web";
    case ShareDialogMode::Automatic:
      break;
  }
  return "automatic";
}

}  // namespace

nlohmann::ordered_json StandInLoginCounts::Json() const {
  return {{"asked", asked}, {"loggedIn", loggedIn}, {"cancelled", cancelled}, {"failed", failed}};
}

SocialNetworkStandIn::SocialNetworkStandIn() : behaviour_(DefaultSocialBehaviour()) {
  const std::filesystem::path& data = PersistentDataPath();
  if (data.empty()) return;
  behaviour_ = ReadSocialBehaviour(data / kSocialFileName, "Facebook", behaviour_);
  sessionFile_ = data / kSocialSessionFileName;
  session_ = ReadSocialSession(sessionFile_);
}

SocialNetworkStandIn* SocialNetworkStandIn::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<SocialNetworkStandIn>() : nullptr;
}

void SocialNetworkStandIn::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  Log::Info("Social network started in test mode (logins: {}, shares: {}){}",
            AnswerName(behaviour_.login), AnswerName(behaviour_.share),
            session_ ? ", logged in from an earlier run" : "");
}

void SocialNetworkStandIn::ActivateApp() {
  if (!initialized_) {
    Log::Warn("Social network: the app was activated before the SDK started");
    return;
  }
  activated_ = true;
}

bool SocialNetworkStandIn::Started(const std::function<void(const std::string&)>& refuse) {
  if (initialized_) return true;
  Log::Warn("Social network: {}", kNotStarted);
  answers_.After(0, [refuse] { refuse(kNotStarted); });
  return false;
}

void SocialNetworkStandIn::LogIn(std::vector<std::string> permissions,
                                 std::function<void(const SocialLoginAnswer&)> answered) {
  ++logins_.asked;
  if (!Started([this, answered](const std::string& error) {
        ++logins_.failed;
        SocialLoginAnswer answer;
        answer.outcome = SocialLoginAnswer::Outcome::Failed;
        answer.error = error;
        answered(answer);
      }))
    return;
  const StandInQuestion question{"SocialConsent", "Facebook",
                                 "This game asks for " + PermissionWords(permissions) + ".",
                                 "Continue", "Cancel"};
  answers_.Decide(behaviour_.login, question, behaviour_.latencySeconds,
                  [this, permissions = std::move(permissions), answered = std::move(answered)](
                      StandInDecision decision) { FinishLogIn(decision, permissions, answered); });
}

void SocialNetworkStandIn::FinishLogIn(
    StandInDecision decision, const std::vector<std::string>& permissions,
    const std::function<void(const SocialLoginAnswer&)>& answered) {
  SocialLoginAnswer answer;
  if (decision == StandInDecision::Failed) {
    ++logins_.failed;
    answer.outcome = SocialLoginAnswer::Outcome::Failed;
    answer.error = behaviour_.loginError;
  } else if (decision == StandInDecision::Refused) {
    ++logins_.cancelled;
    answer.outcome = SocialLoginAnswer::Outcome::Cancelled;
  } else {
    ++logins_.loggedIn;
    session_ =
        SocialSession{behaviour_.id, behaviour_.name, "test-token-" + behaviour_.id, permissions};
    if (!sessionFile_.empty()) WriteSocialSession(sessionFile_, *session_);
    answer.outcome = SocialLoginAnswer::Outcome::LoggedIn;
    answer.userId = session_->userId;
    answer.grantedPermissions = permissions;
  }
  answered(answer);
}

void SocialNetworkStandIn::Query(std::string_view query,
                                 std::function<void(const SocialGraphAnswer&)> answered) {
  if (!Started([answered](const std::string& error) { answered(GraphError(error)); })) return;
  answers_.After(behaviour_.latencySeconds,
                 [answer = Graph(query), answered = std::move(answered)] { answered(answer); });
}

// The graph as it stands when asked: a logout before the answer does not take it back.
SocialGraphAnswer SocialNetworkStandIn::Graph(std::string_view query) const {
  if (!session_) return GraphError(kNoToken);
  Parameters parameters;
  const std::string path = SplitQuery(query, parameters);
  SocialGraphAnswer answer;
  if (path == "me") {
    answer.result["id"] = session_->userId;
    const auto fields = parameters.find("fields");
    if (fields != parameters.end() && fields->second.find("name") != std::string::npos)
      answer.result["name"] = session_->name;
  } else if (path == "me/picture" && parameters.contains("redirect") &&
             parameters.at("redirect") == "false") {
    const int width = SizeParameter(parameters, "width");
    const int height = SizeParameter(parameters, "height");
    answer.result["data"] = {{"height", height},
                             {"width", width},
                             {"is_silhouette", false},
                             {"url", "https://graph.social.example/" + session_->userId +
                                         "/picture?width=" + std::to_string(width) +
                                         "&height=" + std::to_string(height)}};
  } else {
    return GraphError("Unsupported get request: " + std::string(query));
  }
  return answer;
}

void SocialNetworkStandIn::ShareLink(std::string_view link,
                                     std::function<void(const SocialShareAnswer&)> answered) {
  if (!Started([answered](const std::string& error) {
        SocialShareAnswer answer;
        answer.outcome = SocialShareAnswer::Outcome::Failed;
        answer.error = error;
        answered(answer);
      }))
    return;
  shares_.push_back({std::string(link), shareMode_, ""});
  const StandInQuestion question{
      "SocialShare",
      shareMode_ == ShareDialogMode::Web ? "Share on Facebook (web page)" : "Share on Facebook",
      link.empty() ? std::string("(no link)") : std::string(link), "Post", "Cancel"};
  answers_.Decide(behaviour_.share, question, behaviour_.latencySeconds,
                  [this, record = shares_.size() - 1, answered = std::move(answered)](
                      StandInDecision decision) { FinishShare(decision, record, answered); });
}

void SocialNetworkStandIn::FinishShare(
    StandInDecision decision, std::size_t record,
    const std::function<void(const SocialShareAnswer&)>& answered) {
  SocialShareAnswer answer;
  if (decision == StandInDecision::Failed) {
    answer.outcome = SocialShareAnswer::Outcome::Failed;
    answer.error = behaviour_.shareError;
    shares_[record].result = "failed: " + answer.error;
  } else if (decision == StandInDecision::Refused) {
    answer.outcome = SocialShareAnswer::Outcome::Cancelled;
    shares_[record].result = "cancelled";
  } else {
    answer.outcome = SocialShareAnswer::Outcome::Posted;
    if (session_) answer.postId = session_->userId + "_" + std::to_string(record + 1);
    shares_[record].result = "posted";
  }
  answered(answer);
}

void SocialNetworkStandIn::LogOut() {
  if (!session_) return;
  session_.reset();
  if (!sessionFile_.empty()) RemoveSocialSession(sessionFile_);
  Log::Info("Social network: logged out");
}

nlohmann::ordered_json SocialNetworkStandIn::Report() const {
  nlohmann::ordered_json user = nullptr;
  if (session_) user = {{"name", session_->name}, {"id", session_->userId}};
  auto shares = nlohmann::ordered_json::array();
  const std::size_t first = shares_.size() > kReportedShares ? shares_.size() - kReportedShares : 0;
  for (std::size_t i = first; i < shares_.size(); ++i)
    shares.push_back({{"link", shares_[i].link},
                      {"dialog", ModeName(shares_[i].mode)},
                      {"result", shares_[i].result.empty() ? "asking" : shares_[i].result}});
  return {{"initialized", initialized_},      {"activated", activated_},
          {"loggedIn", session_.has_value()}, {"user", std::move(user)},
          {"logins", logins_.Json()},         {"shareDialog", ModeName(shareMode_)},
          {"sharesSent", shares_.size()},     {"shares", std::move(shares)}};
}

}  // namespace Stompvale
