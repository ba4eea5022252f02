/*
 * Reads and writes what the games service keeps on disk: its settings, the player's account, and
 * one file per saved game with a ".meta" companion for description and played time. Settings and
 * account are read leniently, so a missing file or a member of the wrong type leaves the default
 * for that piece alone. A saved game has to be opened before it is read or committed, because
 * opening makes the folder and folds conflicting versions into one file. Store calls report
 * failure through their result and put the reason in `error`, which must not be null.
 */
#include "platform/sdk/games/games_store.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace Stompvale {
namespace fs = std::filesystem;

namespace {

// Far more than any settings, account or saved game of this game needs.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
constexpr float kMaxLatencySeconds = 600;
constexpr const char* kMetaSuffix = ".meta";
constexpr const char* kConflictInfix = ".conflict-";

// A missing file gives nothing without a warning, while one that is unreadable, too large or not
// an object is logged.
std::optional<nlohmann::json> ReadJsonObject(const fs::path& file) {
  std::vector<uint8_t> bytes;
  std::string error;
  const ReadStatus status = ReadRegularFile(file, kMaxFileBytes, bytes, &error);
  if (status == ReadStatus::Missing) return std::nullopt;
  if (status == ReadStatus::Unreadable || bytes.size() > kMaxFileBytes) {
    Log::Warn("Games service: {} is not used ({})", file.string(),
              error.empty() ? "too large" : error);
    return std::nullopt;
  }
  // The last argument turns exceptions off: broken text gives a discarded value, which the object
  // test below catches.
  auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!json.is_object()) {
    Log::Warn("Games service: {} is not a JSON object; it is not used", file.string());
    return std::nullopt;
  }
  return json;
}

// Only a real JSON true counts; a missing key, the string "true" and the number 1 all read as
// false.
bool Flag(const nlohmann::json& json, const char* key) {
  const auto it = json.find(key);
  return it != json.end() && it->is_boolean() && it->get<bool>();
}

int64_t SavedAtMs(const fs::path& file) {
  std::error_code ec;
  const auto time = fs::last_write_time(file, ec);
  // A file whose time can't be read counts as saved in 1970, so it loses to any version with a
  // later stamp.
  if (ec) return 0;
  // The file clock's epoch is not 1970's: the stamp is told as the system clock's.
  const auto system = fs::file_time_type::clock::to_sys(time);
  return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

Leaderboard LeaderboardFrom(const nlohmann::json& json) {
  Leaderboard board;
  if (const auto it = json.find("scores"); it != json.end() && it->is_array())
    for (const auto& score : *it)
      if (score.is_number_integer()) board.scores.push_back(score.get<int64_t>());
  // The newest scores are at the end, so the surplus is cut from the front, as ReportScore does.
  if (board.scores.size() > Leaderboard::kKeptScores)
    board.scores.erase(board.scores.begin(), board.scores.end() - Leaderboard::kKeptScores);
  // Read from its own member rather than worked out from the scores, since the best one may have
  // been trimmed from the list.
  if (const auto it = json.find("best"); it != json.end() && it->is_number_integer())
    board.best = it->get<int64_t>();
  return board;
}

Achievement AchievementFrom(const nlohmann::json& json) {
  Achievement achievement;
  if (const auto it = json.find("progress"); it != json.end() && it->is_number())
    achievement.progress = std::clamp(it->get<double>(), 0.0, 100.0);
  // Limited in 64 bits before narrowing to int: 3000000000 becomes 2147483647 and -4 becomes 0.
  if (const auto it = json.find("steps"); it != json.end() && it->is_number_integer())
    achievement.steps = int(std::clamp<int64_t>(it->get<int64_t>(), 0, INT32_MAX));
  return achievement;
}

}  // namespace

GamesBehaviour ReadGamesBehaviour(const fs::path& file) {
  GamesBehaviour behaviour;
  const std::optional<nlohmann::json> json = ReadJsonObject(file);
  if (!json) return behaviour;
  // Any other word leaves the default sign-in behaviour in place.
  if (const auto it = json->find("signIn"); it != json->end() && it->is_string()) {
    const std::string& answer = it->get_ref<const std::string&>();
    if (answer == "refuse") behaviour.signIn = GamesBehaviour::SignIn::Refuse;
    if (answer == "fail") behaviour.signIn = GamesBehaviour::SignIn::Fail;
  }
  // A latency of -3 becomes 0 and 1000 becomes 600, which keeps the due time computed from it
  // within the clock's range.
  if (const auto it = json->find("latencySeconds"); it != json->end() && it->is_number())
    behaviour.latencySeconds = std::clamp(it->get<float>(), 0.0f, kMaxLatencySeconds);
  behaviour.openFails = Flag(*json, "openFails");
  behaviour.readFails = Flag(*json, "readFails");
  behaviour.commitFails = Flag(*json, "commitFails");
  return behaviour;
}

GamesAccount ReadGamesAccount(const fs::path& file) {
  GamesAccount account;
  const std::optional<nlohmann::json> json = ReadJsonObject(file);
  if (!json) return account;
  account.remembered = Flag(*json, "remembered");
  if (const auto it = json->find("leaderboards"); it != json->end() && it->is_object())
    for (const auto& [id, board] : it->items())
      if (board.is_object()) account.leaderboards[id] = LeaderboardFrom(board);
  if (const auto it = json->find("achievements"); it != json->end() && it->is_object())
    for (const auto& [id, achievement] : it->items())
      if (achievement.is_object()) account.achievements[id] = AchievementFrom(achievement);
  return account;
}

// Serves both the account file and the service's report. "unlocked" is derived for readers of the
// output; AchievementFrom does not read it back.
nlohmann::ordered_json GamesAccountJson(const GamesAccount& account) {
  nlohmann::ordered_json json{{"remembered", account.remembered}};
  auto& boards = json["leaderboards"] = nlohmann::ordered_json::object();
  for (const auto& [id, board] : account.leaderboards)
    boards[id] = {{"best", board.best}, {"scores", board.scores}};
  // Added only after the boards are filled: ordered_json keeps its members in a vector, so a new
  // key can move the old ones and leave `boards` dangling.
  auto& achievements = json["achievements"] = nlohmann::ordered_json::object();
  for (const auto& [id, achievement] : account.achievements)
    achievements[id] = {{"progress", achievement.progress},
                        {"steps", achievement.steps},
                        {"unlocked", achievement.Unlocked()}};
  return json;
}

// A failed write is only logged. The account in memory stays as it is, and the next change writes
// all of it again.
void WriteGamesAccount(const fs::path& file, const GamesAccount& account) {
  const WriteResult result = WriteTextFileAtomic(file, GamesAccountJson(account).dump());
  if (!result.ok) Log::Warn("Games service: the account was not kept: {}", result.error);
}

// Without separators or a leading dot, a name can't be "..", or lead out of the folder it is
// joined to.
bool SavedGameStore::ValidName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  // Taken as unsigned char because std::isalnum is undefined for negative values other than EOF.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
  });
}

bool SavedGameStore::Open(const std::string& name, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    *error = "the folder " + folder_.string() + " could not be made: " + ec.message();
    return false;
  }
  const fs::path game = folder_ / name;
  const std::string prefix = name + kConflictInfix;
  // Collected before anything is renamed or removed, since changing a folder during iteration
  // leaves it unspecified whether the iterator sees the change. For "slot", "slot.conflict-1" is
  // taken, but "slot.conflict-1.meta" is not.
  std::vector<fs::path> versions;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file.starts_with(prefix) && !file.ends_with(kMetaSuffix) &&
        file.find(".tmp-") == std::string::npos)
      versions.push_back(it->path());
  }
  for (const fs::path& version : versions) {
    // Each version is compared with whatever holds the game's name by then, so the latest save
    // wins in any folder order. On equal times the current file stays.
    const bool newer = !fs::exists(game) || SavedAtMs(version) > SavedAtMs(game);
    if (newer) {
      fs::rename(version, game, ec);
      Log::Info("Games service: {} resolved to the version saved last", name);
    } else {
      fs::remove(version, ec);
    }
    fs::remove(version.string() + kMetaSuffix, ec);
  }
  return true;
}

std::optional<std::vector<uint8_t>> SavedGameStore::Read(const std::string& name,
                                                         std::string* error) const {
  std::vector<uint8_t> bytes;
  switch (ReadRegularFile(folder_ / name, kMaxFileBytes, bytes, error)) {
    case ReadStatus::Missing:
      return std::vector<uint8_t>{};  // a new saved game holds nothing
    case ReadStatus::Unreadable:
      return std::nullopt;
    case ReadStatus::Read:
      break;
  }
  if (bytes.size() > kMaxFileBytes) {
    *error = "the saved game is over its size limit";
    return std::nullopt;
  }
  return bytes;
}

bool SavedGameStore::Commit(const std::string& name, const std::vector<uint8_t>& bytes,
                            const std::string& description, int64_t playedMilliseconds,
                            std::string* error) {
  if (bytes.size() > kMaxFileBytes) {
    *error = "the bytes are over the saved game's size limit";
    return false;
  }
  // Starts from the stored metadata, so an empty description or a negative played time keeps the
  // earlier entry. A missing or unusable file starts from an empty object.
  nlohmann::ordered_json meta =
      ReadJsonObject(folder_ / (name + kMetaSuffix)).value_or(nlohmann::json::object());
  if (!description.empty()) meta["description"] = description;
  if (playedMilliseconds >= 0) meta["playedMilliseconds"] = playedMilliseconds;
  WriteResult result = WriteFileAtomic(folder_ / name, bytes);
  // Written only once the bytes are in place, so a failed write of the bytes leaves the metadata
  // untouched.
  if (result.ok) result = WriteTextFileAtomic(folder_ / (name + kMetaSuffix), meta.dump());
  if (!result.ok) *error = result.error;
  return result.ok;
}

nlohmann::ordered_json SavedGameStore::Report() const {
  nlohmann::ordered_json games = nlohmann::ordered_json::object();
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (!ValidName(file) || file.ends_with(kMetaSuffix) || file.find(kConflictInfix) != file.npos)
      continue;
    std::vector<uint8_t> bytes;
    std::string error;
    ReadRegularFile(it->path(), kMaxFileBytes, bytes, &error);
    const std::string text(bytes.begin(), bytes.end());
    auto& game = games[file] = {{"bytes", bytes.size()}, {"savedAtMs", SavedAtMs(it->path())}};
    // Bytes that are not UTF-8 are reported as null, because dumping JSON with such a string
    // throws by default.
    game["text"] = IsUtf8(text) ? nlohmann::ordered_json(text) : nlohmann::ordered_json(nullptr);
  }
  return games;
}

}  // namespace Stompvale
