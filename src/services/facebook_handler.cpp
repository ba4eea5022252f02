#include "services/facebook_handler.h"

#include <cstdint>
#include <string>

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "profile/server_data_handler.h"
#include "services/bridge_manager.h"
#include "services/login_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {
namespace {

void Toast(const std::string& message) {
  if (PluginManager::Instance) PluginManager::Instance->ShowToast(message);
}

std::string ShareLink() {
  const ServerDataHandler* documents = ServerDataHandler::Instance;
  return documents && documents->BaseData ? documents->BaseData->Share.FacebookShare : "";
}

// The text at `pointer` in the graph's answer; "" for an error or anything else there.
std::string TextAt(const SocialGraphAnswer& answer, const char* pointer) {
  const nlohmann::json::json_pointer at(pointer);
  if (!answer.error.empty() || !answer.result.contains(at)) return "";
  const nlohmann::json& value = answer.result.at(at);
  return value.is_string() ? value.get<std::string>() : "";
}

}  // namespace

void FacebookHandler_Tessaly::Initialize() {
  if (!SocialNetwork::IsInitialized()) {
    SocialNetwork::Initialize();
    Analytics::Initialize(AnalyticsService::SocialAppEvents);
  }
  SocialNetwork::ActivateApp();
}

bool FacebookHandler_Tessaly::IsInitialized() const {
  return SocialNetwork::IsInitialized();
}

void FacebookHandler_Tessaly::Login(SignIn signIn) {
  if (!SocialNetwork::IsAppInstalled()) SocialNetwork::SetShareDialogMode(ShareDialogMode::Web);
  if (!PluginManager::Online()) {
    Toast("Internet Not Available");
    return;
  }
  signIn_ = signIn;
  // Online after an offline start-up the SDK never started; it wants starting before a login.
  if (!IsInitialized()) Initialize();
  if (SocialNetwork::IsLoggedIn()) {
    LoadProfile();
    return;
  }
  const Ref<FacebookHandler_Tessaly> self(*this);
  SocialNetwork::LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                                          [self](const SocialLoginAnswer& answer) {
                                            if (self) self->OnLoginAnswer(answer);
                                          });
}

// A share's login that did not happen says so and leaves the page under it as it was; the login
// service acts only on the answers to the login page's own logins.
void FacebookHandler_Tessaly::OnLoginAnswer(const SocialLoginAnswer& answer) {
  if (answer.outcome == SocialLoginAnswer::Outcome::LoggedIn) {
    LoadProfile();
    return;
  }
  if (answer.outcome == SocialLoginAnswer::Outcome::Failed)
    Log::Warn("Social login failed: {}", answer.error);
  if (signIn_ == SHARE || signIn_ == SHAREPOPUP)
    Toast(answer.outcome == SocialLoginAnswer::Outcome::Cancelled ? "Login Cancelled"
                                                                  : "Login Failed");
  if (LoginHandler::Instance) LoginHandler::Instance->OnAuthenticationFinished(false);
}

void FacebookHandler_Tessaly::LoadProfile() {
  const Ref<FacebookHandler_Tessaly> self(*this);
  SocialNetwork::Query(kPictureQuery, [self](const SocialGraphAnswer& answer) {
    if (!self) return;
    const std::string url = TextAt(answer, "/data/url");
    if (url.empty()) {
      Log::Warn("Social profile picture not loaded: {}", answer.error);
      return;
    }
    self->ProfilePicture = url;
  });
  SocialNetwork::Query(kNameQuery, [self](const SocialGraphAnswer& answer) {
    if (!self) return;
    self->Name = TextAt(answer, "/name");
    if (self->Name.empty()) Log::Warn("Social profile name not loaded: {}", answer.error);
    self->Continue();
  });
}

void FacebookHandler_Tessaly::Continue() {
  switch (signIn_) {
    case SHARE:
    case SHAREPOPUP: {
      const Ref<FacebookHandler_Tessaly> self(*this);
      MainThread::Call([self, signIn = signIn_] {
        if (self) self->PostShare(signIn);
      });
      return;
    }
    case Authenticattion:
      if (LoginHandler::Instance) LoginHandler::Instance->OnAuthenticationFinished(true);
      return;
    case NONE:
      return;
  }
}

void FacebookHandler_Tessaly::PostShare(SignIn signIn) {
  const Ref<FacebookHandler_Tessaly> self(*this);
  SocialNetwork::ShareLink(ShareLink(), "", "", [self, signIn](const SocialShareAnswer& answer) {
    if (self) self->OnShareAnswer(signIn, answer);
  });
}

// Posted and cancelled shares carry no error text, and a toast of nothing says nothing.
void FacebookHandler_Tessaly::OnShareAnswer(SignIn signIn, const SocialShareAnswer& answer) {
  if (!answer.error.empty()) Toast(answer.error);
  if (BridgeManager_Tessaly::Instance) BridgeManager_Tessaly::Instance->OnFacebookShare(signIn);
}

void FacebookHandler_Tessaly::LogEvent(const std::string& name) {
  Analytics::LogEvent(AnalyticsService::SocialAppEvents, name);
}

// The number goes as a parameter named by the event, as the pages' events carry a level.
void FacebookHandler_Tessaly::LogEvent(const std::string& name, int value) {
  const AnalyticsParameter parameter{name, int64_t(value)};
  Analytics::LogEvent(AnalyticsService::SocialAppEvents, name, {&parameter, 1});
}

void FacebookHandler_Tessaly::SignOut() {
  SocialNetwork::LogOut();
  Name.clear();
  ProfilePicture.clear();
}

}  // namespace Stompvale
