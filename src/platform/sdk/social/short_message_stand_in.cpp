#include "platform/sdk/social/short_message_stand_in.h"

#include <utility>

#include "platform/log.h"
#include "platform/paths.h"

namespace Stompvale {
namespace {
constexpr const char* kNotStarted = "The login kit has not been initialised";
}  // namespace

ShortMessageStandIn::ShortMessageStandIn() : behaviour_(DefaultShortMessageBehaviour()) {
  const std::filesystem::path& data = PersistentDataPath();
  if (!data.empty())
    behaviour_ = ReadSocialBehaviour(data / kSocialFileName, "Twitter", behaviour_);
}

ShortMessageStandIn* ShortMessageStandIn::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<ShortMessageStandIn>() : nullptr;
}

void ShortMessageStandIn::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  Log::Info("Short-message login kit started in test mode (logins: {})",
            AnswerName(behaviour_.login));
}

void ShortMessageStandIn::LogIn(std::function<void(const ShortMessageLoginAnswer&)> answered) {
  ++logins_.asked;
  if (!initialized_) {
    Log::Warn("Short-message login kit: {}", kNotStarted);
    answers_.After(0, [this, answered = std::move(answered)] {
      ++logins_.failed;
      ShortMessageLoginAnswer answer;
      answer.error = kNotStarted;
      answered(answer);
    });
    return;
  }
  const StandInQuestion question{"TwitterConsent", "Twitter",
                                 "Authorise this game to use your account?", "Authorise", "Cancel"};
  answers_.Decide(behaviour_.login, question, behaviour_.latencySeconds,
                  [this, answered = std::move(answered)](StandInDecision decision) {
                    FinishLogIn(decision, answered);
                  });
}

// A refusal is the kit's cancelled error, as the real kit reports it.
void ShortMessageStandIn::FinishLogIn(
    StandInDecision decision, const std::function<void(const ShortMessageLoginAnswer&)>& answered) {
  ShortMessageLoginAnswer answer;
  if (decision == StandInDecision::Accepted) {
    ++logins_.loggedIn;
    user_ = User{behaviour_.name, behaviour_.id};
    answer.loggedIn = true;
    answer.userName = user_->name;
    answer.userId = user_->id;
  } else if (decision == StandInDecision::Refused) {
    ++logins_.cancelled;
    answer.error = "Authorization cancelled by the user";
  } else {
    ++logins_.failed;
    answer.error = behaviour_.loginError;
  }
  answered(answer);
}

void ShortMessageStandIn::LogOut() {
  if (!user_) return;
  user_.reset();
  Log::Info("Short-message login kit: logged out");
}

nlohmann::ordered_json ShortMessageStandIn::Report() const {
  nlohmann::ordered_json user = nullptr;
  if (user_) user = {{"name", user_->name}, {"id", user_->id}};
  return {{"initialized", initialized_},
          {"loggedIn", user_.has_value()},
          {"user", std::move(user)},
          {"logins", logins_.Json()}};
}

}  // namespace Stompvale
