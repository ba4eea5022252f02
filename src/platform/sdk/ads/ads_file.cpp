/*
 * Turns the settings file into one behaviour per network, starting from the defaults and
 * overwriting what the file validly gives. Problems with the file as a whole leave every network
 * on its defaults, while a bad field costs just that field. Nothing is thrown for malformed JSON.
 */
#include "platform/sdk/ads/ads_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/sdk/ads/network_table.h"

namespace Stompvale {
namespace {

// Far more than six entries need; a bigger file is not ours.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// A latency or an ad longer than this is a typing slip, not a test.
constexpr float kMaxSeconds = 600;

// A number outside the range is clamped, so a fill rate of 1.5 becomes 1 and a latency of 900
// becomes 600. A missing key or another type, such as the string "0.5", leaves `out` untouched.
void ReadFloat(const nlohmann::json& entry, const char* key, float low, float high, float& out) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_number()) return;
  out = std::clamp(it->get<float>(), low, high);
}

AdNetworkBehaviour BehaviourFrom(const nlohmann::json& entry) {
  AdNetworkBehaviour behaviour;
  if (!entry.is_object()) return behaviour;
  if (const auto it = entry.find("enabled"); it != entry.end() && it->is_boolean())
    behaviour.enabled = it->get<bool>();
  ReadFloat(entry, "fillRate", 0, 1, behaviour.fillRate);
  ReadFloat(entry, "latencySeconds", 0, kMaxSeconds, behaviour.latencySeconds);
  ReadFloat(entry, "adSeconds", 0, kMaxSeconds, behaviour.adSeconds);
  // A seed that is negative, fractional or too large keeps the default; 4294967296 would otherwise
  // wrap to 0.
  if (const auto it = entry.find("seed");
      it != entry.end() && it->is_number_unsigned() && it->get<uint64_t>() <= UINT32_MAX)
    behaviour.seed = it->get<unsigned>();
  return behaviour;
}

}  // namespace

AdBehaviours ReadAdBehaviours(const std::filesystem::path& file) {
  AdBehaviours behaviours{};
  std::vector<uint8_t> bytes;
  std::string error;
  const ReadStatus status = ReadRegularFile(file, kMaxFileBytes, bytes, &error);
  // Having no file is a normal case, so it is not logged.
  if (status == ReadStatus::Missing) return behaviours;
  if (status == ReadStatus::Unreadable) {
    Log::Warn("The ad networks keep their defaults: {}", error);
    return behaviours;
  }
  if (bytes.size() > kMaxFileBytes) {
    Log::Warn("The ad networks keep their defaults: {} is over {} bytes", file.string(),
              kMaxFileBytes);
    return behaviours;
  }
  // The last argument turns parse exceptions off: bad syntax gives a discarded value, which then
  // fails the object test.
  const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!json.is_object()) {
    Log::Warn("The ad networks keep their defaults: {} is not a JSON object", file.string());
    return behaviours;
  }
  for (std::size_t i = 0; i < behaviours.size(); ++i) {
    // Names must match exactly, including case, as in "AdMob"; entries under other names are
    // ignored.
    const auto it = json.find(WordsOf(AdNetwork(i)).name);
    if (it != json.end()) behaviours[i] = BehaviourFrom(*it);
  }
  return behaviours;
}

}  // namespace Stompvale
