#pragma once
// The social network's login as its SDK keeps it on the device: the user and the token, in a file
// of the data folder, so a login lasts across runs until the player logs out.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Stompvale {

inline constexpr const char* kSocialSessionFileName = "social_session.json";

struct SocialSession {
  std::string userId;
  std::string name;
  std::string token;
  std::vector<std::string> permissions;
};

// None when there is no file; a damaged one is logged and counts as logged out.
std::optional<SocialSession> ReadSocialSession(const std::filesystem::path& file);
// Written atomically; a failed write is logged and the login holds for this run only.
void WriteSocialSession(const std::filesystem::path& file, const SocialSession& session);
void RemoveSocialSession(const std::filesystem::path& file);

}  // namespace Stompvale
