#pragma once
// The phone's games service as the game speaks to it: the player's sign-in, leaderboards and
// achievements with their own screens, and saved games. On this machine a stand-in keeps them in
// the data folder and draws its screens in the game; every answer comes in a later frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Stompvale {

// An opened saved game; `token` tells which open it came from, so that a handle from before a
// sign-out no longer reads or writes.
struct SavedGame {
  std::string name;
  uint64_t token = 0;
  bool IsValid() const { return token != 0; }
};

// What a commit changes besides the bytes; unset members stay as they were.
struct SavedGameChange {
  std::string description;
  int64_t playedMilliseconds = -1;
};

enum class SavedGameSource { CacheOrNetwork };
enum class SavedGameConflicts { MostRecentlySaved };

struct GamesService {
  using SignedIn = std::function<void(bool success, const std::string& message)>;

  // The service's settings file in the data folder: it can script the sign-in's answer and make
  // the saved games' opens, reads or commits fail, and sets the answers' latency.
  static constexpr const char* kSettingsFileName = "games.json";
  // What the service remembers on this machine: the account, the scores and the achievements.
  static constexpr const char* kStateFileName = "games_account.json";
  // The saved games' folder in the data folder.
  static constexpr const char* kCloudFolder = "cloud";
  // The screens' roots; the sign-in dialog's buttons are "<root>/Accept" and "<root>/Refuse",
  // each screen's close button "<root>/Close".
  static constexpr const char* kSignInRoot = "GamesSignIn";
  static constexpr const char* kLeaderboardsRoot = "GamesLeaderboards";
  static constexpr const char* kAchievementsRoot = "GamesAchievements";

  // Signs the local player in. An account the service remembers on this machine signs in
  // without a question; otherwise `silent` fails at once, and a sign-in that may ask shows the
  // service's dialog.
  static void Authenticate(bool silent, SignedIn answered);
  static bool IsAuthenticated();
  // Signs out and forgets the account, so the next sign-in asks again; open saved games close.
  static void SignOut();

  static void ShowLeaderboards();
  static void ShowAchievements();
  // Dropped, with a log line, while nobody is signed in.
  static void ReportScore(const std::string& leaderboard, int64_t score);
  // Progress in percent; 100 or more unlocks the achievement. Progress never goes back.
  static void ReportProgress(const std::string& achievement, double progress);
  static void IncrementAchievement(const std::string& achievement, int steps);

  // Opens (making it on first use) the saved game of that name: a name of letters, digits, '_',
  // '-' and '.', 1 to 100 characters, not starting with '.'. Versions left by another device
  // are resolved by the conflict policy before the answer.
  static void OpenSavedGame(const std::string& name, SavedGameSource source,
                            SavedGameConflicts conflicts,
                            std::function<void(bool ok, const SavedGame& game)> answered);
  static void ReadSavedGame(
      const SavedGame& game,
      std::function<void(bool ok, const std::vector<uint8_t>& bytes)> answered);
  // The bytes are on disk whole or not at all before the call returns; the answer comes later.
  static void CommitSavedGame(const SavedGame& game, const std::vector<uint8_t>& bytes,
                              const SavedGameChange& change,
                              std::function<void(bool ok)> answered = {});

  // Signed in or not, the scores per leaderboard, the achievements and the saved games.
  static nlohmann::ordered_json Report();
};

}  // namespace Stompvale
