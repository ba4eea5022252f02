#pragma once
// What the games service keeps in the data folder: its scripted behaviour ("games.json"), what
// it remembers of the player ("games_account.json") and the saved games under "cloud".

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Stompvale {

struct GamesBehaviour {
  enum class SignIn { Ask, Refuse, Fail } signIn = SignIn::Ask;
  float latencySeconds = 0.2f;
  bool openFails = false, readFails = false, commitFails = false;
};

// A damaged or missing file gives the defaults; values out of range are brought into it.
GamesBehaviour ReadGamesBehaviour(const std::filesystem::path& file);

struct Leaderboard {
  std::vector<int64_t> scores;  // the latest reported, oldest first, at most kKeptScores
  int64_t best = 0;
  static constexpr std::size_t kKeptScores = 20;
};

struct Achievement {
  double progress = 0;  // percent
  int steps = 0;
  bool Unlocked() const { return progress >= 100; }
};

struct GamesAccount {
  bool remembered = false;
  std::map<std::string, Leaderboard> leaderboards;
  std::map<std::string, Achievement> achievements;
};

GamesAccount ReadGamesAccount(const std::filesystem::path& file);
void WriteGamesAccount(const std::filesystem::path& file, const GamesAccount& account);
nlohmann::ordered_json GamesAccountJson(const GamesAccount& account);

// The saved games' folder: each game is "<name>" with its bytes and "<name>.meta" with its
// metadata; another device's version waiting to be resolved is "<name>.conflict-<anything>".
class SavedGameStore {
 public:
  explicit SavedGameStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  static bool ValidName(const std::string& name);
  // Resolves the waiting versions: the most recently saved one becomes the game, the others go.
  bool Open(const std::string& name, std::string* error);
  std::optional<std::vector<uint8_t>> Read(const std::string& name, std::string* error) const;
  bool Commit(const std::string& name, const std::vector<uint8_t>& bytes,
              const std::string& description, int64_t playedMilliseconds, std::string* error);
  // Each game by name: its size, when it was saved and its metadata.
  nlohmann::ordered_json Report() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace Stompvale
