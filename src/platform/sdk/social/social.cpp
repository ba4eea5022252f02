// The social stand-ins' entry points: each finds the running engine's stand-in and does nothing
// (or answers no) without an engine.

#include "platform/social.h"

#include <utility>

#include "platform/sdk/social/short_message_stand_in.h"
#include "platform/sdk/social/social_network_stand_in.h"

namespace Stompvale {
namespace {
SocialNetworkStandIn* Network() {
  return SocialNetworkStandIn::Current();
}
ShortMessageStandIn* Kit() {
  return ShortMessageStandIn::Current();
}
}  // namespace

void SocialNetwork::Initialize() {
  if (SocialNetworkStandIn* network = Network()) network->Initialize();
}

bool SocialNetwork::IsInitialized() {
  const SocialNetworkStandIn* network = Network();
  return network && network->IsInitialized();
}

void SocialNetwork::ActivateApp() {
  if (SocialNetworkStandIn* network = Network()) network->ActivateApp();
}

bool SocialNetwork::IsLoggedIn() {
  const SocialNetworkStandIn* network = Network();
  return network && network->IsLoggedIn();
}

void SocialNetwork::LogInWithReadPermissions(
    std::vector<std::string> permissions, std::function<void(const SocialLoginAnswer&)> answered) {
  if (SocialNetworkStandIn* network = Network())
    network->LogIn(std::move(permissions), std::move(answered));
}

void SocialNetwork::Query(std::string_view query,
                          std::function<void(const SocialGraphAnswer&)> answered) {
  if (SocialNetworkStandIn* network = Network()) network->Query(query, std::move(answered));
}

bool SocialNetwork::IsAppInstalled() {
  return false;
}

void SocialNetwork::SetShareDialogMode(ShareDialogMode mode) {
  if (SocialNetworkStandIn* network = Network()) network->SetShareDialogMode(mode);
}

// The stand-in's dialog shows the link alone, as the network's does: title and description are
// taken from the linked page.
void SocialNetwork::ShareLink(std::string_view link, std::string_view /*title*/,
                              std::string_view /*description*/,
                              std::function<void(const SocialShareAnswer&)> answered) {
  if (SocialNetworkStandIn* network = Network()) network->ShareLink(link, std::move(answered));
}

void SocialNetwork::LogOut() {
  if (SocialNetworkStandIn* network = Network()) network->LogOut();
}

void ShortMessageNetwork::Initialize() {
  if (ShortMessageStandIn* kit = Kit()) kit->Initialize();
}

bool ShortMessageNetwork::IsInitialized() {
  const ShortMessageStandIn* kit = Kit();
  return kit && kit->IsInitialized();
}

void ShortMessageNetwork::LogIn(std::function<void(const ShortMessageLoginAnswer&)> answered) {
  if (ShortMessageStandIn* kit = Kit()) kit->LogIn(std::move(answered));
}

bool ShortMessageNetwork::IsLoggedIn() {
  const ShortMessageStandIn* kit = Kit();
  return kit && kit->IsLoggedIn();
}

void ShortMessageNetwork::LogOut() {
  if (ShortMessageStandIn* kit = Kit()) kit->LogOut();
}

nlohmann::ordered_json Social::Report() {
  const SocialNetworkStandIn* network = Network();
  const ShortMessageStandIn* kit = Kit();
  if (!network || !kit) return nlohmann::ordered_json::object();
  return {{"Facebook", network->Report()}, {"Twitter", kit->Report()}};
}

}  // namespace Stompvale
