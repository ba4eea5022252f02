#pragma once
// The player's games service: the sign-in and what follows it, the leaderboards and achievements,
// and the cloud copy of the save, merged with the local file once at start-up and sent up again
// when the app goes to the background.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/games_service.h"
#include "platform/routine.h"
#include "profile/game_data.h"

namespace Stompvale {

class GooglePlayGamesHandler : public Component {
 public:
  enum SignInType : int { LEADERBOARD = 0, ACHEIVMENTS = 1, CLOUD_DATA = 2, NONE = 3 };

  static inline GooglePlayGamesHandler* Instance = nullptr;

  // The one saved game that mirrors the save record.
  static constexpr const char* kSavedGameName = "GameName";
  // The stored setting a successful sign-in sets and a sign-out clears: the next start-up's
  // cloud step runs only while it is set.
  static constexpr const char* kSignedInKey = "GamesSignedIn";
  // What a won level reports (see ReportLevelWon).
  static constexpr const char* kLeaderboard = "leaderboard_best_run";
  static constexpr const char* kFirstWin = "achievement_first_win";
  static constexpr const char* kTutorialDone = "achievement_tutorial_done";
  static constexpr const char* kTenthLevel = "achievement_level_10";
  static constexpr const char* kManyWins = "achievement_fifty_wins";

  // How long the cloud step may take on the wall clock before the local file is loaded instead.
  double cloudStepSeconds = 5;

  bool isInitialized = false;  // the cloud step has ended, whichever way
  SignInType signInType = NONE;
  bool isSignIn = false;

  static bool SignedInBefore();

  void Initialize(SignInType type) { SignIn(type); }
  void SignIn(SignInType type);
  void OnAuthenticated(bool success, const std::string& message);
  void Logout();
  void ReportScore(const std::string& leaderboardID, int64_t score);
  void ReportProgress(const std::string& achievmentID, double progress);
  void IncrementAchievement(const std::string& achievmentID, int steps);

  // Start-up's cloud step: a silent sign-in, the saved game opened and read, and the merge with
  // the local file. `done` runs exactly once, with the record loaded, however the step ends.
  void StartCloudStep(std::function<void()> done);
  void OpenSavedGames(const std::string& name);
  void OnSavedGameDataRead(bool status, const std::vector<uint8_t>& bytes);

  // A won level's score to the leaderboard and its achievements, through the facade.
  static void ReportLevelWon(int levelNo, int score);

  // For the run's report: signed in or not, the cloud step's outcome and merge decision, and the
  // service's own state (scores, achievements, saved games).
  static nlohmann::ordered_json Report();
  const std::string& CloudStep() const { return cloudStep_; }

  void OnCreate() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

 private:
  void AfterSignIn();
  void OnSavedGameOpened(bool ok, const SavedGame& opened);
  // Reads the saved game after a sign-in outside start-up, to know what a commit would replace.
  void OnCloudLearned(bool ok, const std::vector<uint8_t>& bytes);
  void Merge(const std::vector<uint8_t>& bytes);
  void EndCloudStep(const std::string& outcome, bool loadLocal);
  Routine CloudStepBound(unsigned step);
  void Commit(const GameData& record);
  void KeepCloudAside(const std::vector<uint8_t>& bytes) const;

  SavedGame game;
  bool cloudRunning_ = false;
  unsigned cloudGeneration_ = 0;
  std::function<void()> cloudDone_;
  RoutineId cloudBound_;
  std::string cloudStep_ = "not run";
  std::string mergeDecision_;
  // What the cloud holds as far as this run knows: read (and nothing there, or a record), so a
  // commit never puts less progress over more.
  bool cloudRead_ = false;
  std::optional<GameData> cloudKnown_;
};

}  // namespace Stompvale
