#include "platform/sdk/social/social_session.h"

#include <cstdint>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

namespace Stompvale {
namespace {

constexpr std::size_t kMaxFileBytes = 16 * 1024;

bool IsText(const nlohmann::json& session, const char* key) {
  const auto it = session.find(key);
  return it != session.end() && it->is_string() && !it->get<std::string>().empty();
}

std::optional<SocialSession> SessionFrom(const nlohmann::json& json) {
  if (!json.is_object() || !IsText(json, "userId") || !IsText(json, "token")) return std::nullopt;
  SocialSession session;
  session.userId = json["userId"].get<std::string>();
  session.token = json["token"].get<std::string>();
  if (const auto name = json.find("name"); name != json.end() && name->is_string())
    session.name = name->get<std::string>();
  if (const auto granted = json.find("permissions"); granted != json.end() && granted->is_array()) {
    for (const auto& permission : *granted) {
      if (permission.is_string()) session.permissions.push_back(permission.get<std::string>());
    }
  }
  return session;
}

}  // namespace

std::optional<SocialSession> ReadSocialSession(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  std::string error;
  const ReadStatus status = ReadRegularFile(file, kMaxFileBytes, bytes, &error);
  if (status == ReadStatus::Missing) return std::nullopt;
  if (status == ReadStatus::Unreadable || bytes.size() > kMaxFileBytes) {
    Log::Warn("The social login is not kept: {}", error.empty() ? file.string() : error);
    return std::nullopt;
  }
  auto session = SessionFrom(nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false));
  if (!session) Log::Warn("The social login is not kept: {} is damaged", file.string());
  return session;
}

void WriteSocialSession(const std::filesystem::path& file, const SocialSession& session) {
  const nlohmann::json json = {{"userId", session.userId},
                               {"name", session.name},
                               {"token", session.token},
                               {"permissions", session.permissions}};
  const WriteResult written = WriteTextFileAtomic(file, json.dump());
  if (!written.ok) Log::Warn("The social login lasts for this run only: {}", written.error);
}

void RemoveSocialSession(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
  if (error) Log::Warn("The social login's token could not be removed: {}", error.message());
}

}  // namespace Stompvale
