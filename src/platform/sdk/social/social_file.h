#pragma once
// The social stand-ins' test-mode behaviour as the data folder's "social.json" gives it, one entry
// per network ("Facebook", "Twitter"): how each answers, its test user and its latency.

#include <filesystem>
#include <string>
#include <string_view>

namespace Stompvale {

inline constexpr const char* kSocialFileName = "social.json";

// Whether the player is asked, or the answer is given without asking (scripts and tests).
enum class StandInAnswer : int { Ask, Accept, Refuse, Fail };

struct SocialBehaviour {
  StandInAnswer login = StandInAnswer::Ask;
  StandInAnswer share = StandInAnswer::Ask;  // the social network's link shares only
  std::string name;                          // the test user a login accepted logs in as
  std::string id;
  std::string loginError;  // the SDK's text for a failed login
  std::string shareError;  // and for a failed share
  float latencySeconds = 0.2f;
};

// Test Users as each SDK's test mode names them.
SocialBehaviour DefaultSocialBehaviour();
SocialBehaviour DefaultShortMessageBehaviour();

// The entry `network` over `defaults`: what is missing or of the wrong type keeps its default,
// a damaged or unreadable file is logged and gives the defaults, a latency is brought into range.
SocialBehaviour ReadSocialBehaviour(const std::filesystem::path& file, std::string_view network,
                                    SocialBehaviour defaults);

const char* AnswerName(StandInAnswer answer);

}  // namespace Stompvale
