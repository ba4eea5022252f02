#include "platform/sdk/social/social_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

namespace Stompvale {
namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr float kMaxSeconds = 600;
// Longer than any name or error text a network gives; a longer one is a slip, not a test.
constexpr std::size_t kMaxTextBytes = 256;

struct AnswerWord {
  const char* word;
  StandInAnswer answer;
};
// A share's "post" and "cancel" are its "accept" and "refuse".
constexpr AnswerWord kAnswerWords[] = {
    {"ask", StandInAnswer::Ask},       {"accept", StandInAnswer::Accept},
    {"post", StandInAnswer::Accept},   {"refuse", StandInAnswer::Refuse},
    {"cancel", StandInAnswer::Refuse}, {"fail", StandInAnswer::Fail}};

void ReadAnswer(const nlohmann::json& entry, const char* key, StandInAnswer& out) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) return;
  const std::string word = it->get<std::string>();
  for (const AnswerWord& known : kAnswerWords) {
    if (word == known.word) {
      out = known.answer;
      return;
    }
  }
  Log::Warn("Social stand-in: \"{}\" is no answer for {}", word, key);
}

void ReadText(const nlohmann::json& entry, const char* key, std::string& out) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) return;
  std::string text = it->get<std::string>();
  if (text.size() <= kMaxTextBytes) out = std::move(text);
}

nlohmann::json ReadFileJson(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  std::string error;
  const ReadStatus status = ReadRegularFile(file, kMaxFileBytes, bytes, &error);
  if (status == ReadStatus::Missing) return nlohmann::json::object();
  if (status == ReadStatus::Unreadable || bytes.size() > kMaxFileBytes) {
    Log::Warn("The social stand-ins keep their defaults: {}",
              error.empty() ? file.string() + " is too big" : error);
    return nlohmann::json::object();
  }
  auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_object()) return json;
  Log::Warn("The social stand-ins keep their defaults: {} is not a JSON object", file.string());
  return nlohmann::json::object();
}

}  // namespace

SocialBehaviour DefaultSocialBehaviour() {
  SocialBehaviour behaviour;
  behaviour.name = "Test User";
  behaviour.id = "100000000000001";
  behaviour.loginError = "The login could not reach the network";
  behaviour.shareError = "The share could not reach the network";
  return behaviour;
}

SocialBehaviour DefaultShortMessageBehaviour() {
  SocialBehaviour behaviour;
  behaviour.name = "TestUser";
  behaviour.id = "1000000001";
  behaviour.loginError = "Request failed: the network connection was lost";
  return behaviour;
}

SocialBehaviour ReadSocialBehaviour(const std::filesystem::path& file, std::string_view network,
                                    SocialBehaviour defaults) {
  const nlohmann::json json = ReadFileJson(file);
  const auto it = json.find(network);
  if (it == json.end() || !it->is_object()) return defaults;
  const nlohmann::json& entry = *it;
  ReadAnswer(entry, "login", defaults.login);
  ReadAnswer(entry, "share", defaults.share);
  ReadText(entry, "name", defaults.name);
  ReadText(entry, "id", defaults.id);
  ReadText(entry, "loginError", defaults.loginError);
  ReadText(entry, "shareError", defaults.shareError);
  if (const auto latency = entry.find("latencySeconds");
      latency != entry.end() && latency->is_number())
    defaults.latencySeconds = std::clamp(latency->get<float>(), 0.f, kMaxSeconds);
  return defaults;
}

const char* AnswerName(StandInAnswer answer) {
  switch (answer) {
    case StandInAnswer::Ask:
      return "ask";
    case StandInAnswer::Accept:
      return "accept";
    case StandInAnswer::Refuse:
      return "refuse";
    case StandInAnswer::Fail:
      return "fail";
  }
  return "ask";
}

}  // namespace Stompvale
