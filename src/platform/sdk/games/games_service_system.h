#pragma once
// The running engine's games service: its scripted behaviour, the player's account, the open
// saved games and the screens, with every answer handed to the game in a later frame, after the
// service's latency. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/games_service.h"
#include "platform/runtime.h"
#include "platform/sdk/answer_worker.h"
#include "platform/sdk/games/games_store.h"

namespace Stompvale {

class GamesServiceSystem : public EngineSystem {
 public:
  // Reads the settings and the account from the data folder; a bare engine without one keeps
  // everything in memory and has no saved games.
  GamesServiceSystem();
  static GamesServiceSystem* Current();

  void Authenticate(bool silent, GamesService::SignedIn answered);
  bool IsAuthenticated() const { return signedIn_; }
  void SignOut();
  void ShowLeaderboards();
  void ShowAchievements();
  void ReportScore(const std::string& leaderboard, int64_t score);
  void ReportProgress(const std::string& achievement, double progress);
  void IncrementAchievement(const std::string& achievement, int steps);
  void Open(const std::string& name, std::function<void(bool, const SavedGame&)> answered);
  void Read(const SavedGame& game, std::function<void(bool, const std::vector<uint8_t>&)> answered);
  void Commit(const SavedGame& game, const std::vector<uint8_t>& bytes,
              const SavedGameChange& change, std::function<void(bool)> answered);
  nlohmann::ordered_json Report() const;

 private:
  // Runs `work` on the main thread once the latency has passed on the wall clock, never in the
  // frame that asked.
  void Answer(std::function<void()> work);
  void SignedInAs(bool accepted, const GamesService::SignedIn& answered);
  bool Usable(const SavedGame& game, const char* what) const;
  void Remember() const;

  std::filesystem::path dataDir_;
  GamesBehaviour behaviour_;
  GamesAccount account_;
  SavedGameStore store_;
  bool signedIn_ = false;
  std::map<std::string, uint64_t> open_;  // the saved games opened since the sign-in
  uint64_t nextToken_ = 1;
  int commits_ = 0, failedCommits_ = 0;
  // Last, so that its thread has stopped before anything it answers about goes.
  AnswerWorker answers_;
};

}  // namespace Stompvale
