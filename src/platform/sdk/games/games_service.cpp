// The games service's entry points: each finds the running engine's service and does nothing (or
// answers no) without an engine.

#include "platform/games_service.h"

#include "platform/sdk/games/games_service_system.h"

namespace Stompvale {

// Without an engine `answered` is dropped uncalled, here and in the saved-game calls below, so a
// caller must not depend on it to go on.
void GamesService::Authenticate(bool silent, SignedIn answered) {
  if (GamesServiceSystem* games = GamesServiceSystem::Current())
    games->Authenticate(silent, std::move(answered));
}

bool GamesService::IsAuthenticated() {
  const GamesServiceSystem* games = GamesServiceSystem::Current();
  return games && games->IsAuthenticated();
}

void GamesService::SignOut() {
  if (GamesServiceSystem* games = GamesServiceSystem::Current()) games->SignOut();
}

void GamesService::ShowLeaderboards() {
  if (GamesServiceSystem* games = GamesServiceSystem::Current()) games->ShowLeaderboards();
}

void GamesService::ShowAchievements() {
  if (GamesServiceSystem* games = GamesServiceSystem::Current()) games->ShowAchievements();
}

// No answer tells the caller whether the score counted: without a sign-in, or with an empty id, it
// is dropped with a warning.
void GamesService::ReportScore(const std::string& leaderboard, int64_t score) {
  if (GamesServiceSystem* games = GamesServiceSystem::Current())
    games->ReportScore(leaderboard, score);
}

void GamesService::ReportProgress(const std::string& achievement, double progress) {
  if (GamesServiceSystem* games = GamesServiceSystem::Current())
    games->ReportProgress(achievement, progress);
}

// Steps add up from call to call, while ReportProgress keeps the highest percentage it was given.
void GamesService::IncrementAchievement(const std::string& achievement, int steps) {
  if (GamesServiceSystem* games = GamesServiceSystem::Current())
    games->IncrementAchievement(achievement, steps);
}

// The source and the conflict choice have no effect: the store settles conflicting versions
// itself, by the time they were saved. The game passed to `answered` is the handle that reading
// and committing need.
void GamesService::OpenSavedGame(const std::string& name, SavedGameSource /*source*/,
                                 SavedGameConflicts /*conflicts*/,
                                 std::function<void(bool ok, const SavedGame& game)> answered) {
  if (GamesServiceSystem* games = GamesServiceSystem::Current())
    games->Open(name, std::move(answered));
}

// `game` must come from an open made since the last sign-out, and be the latest one for its name;
// otherwise the answer is false with no bytes.
void GamesService::ReadSavedGame(
    const SavedGame& game,
    std::function<void(bool ok, const std::vector<uint8_t>& bytes)> answered) {
  if (GamesServiceSystem* games = GamesServiceSystem::Current())
    games->Read(game, std::move(answered));
}

// `bytes` replaces the whole content. `answered` may be empty here, unlike in the two calls above.
void GamesService::CommitSavedGame(const SavedGame& game, const std::vector<uint8_t>& bytes,
                                   const SavedGameChange& change,
                                   std::function<void(bool ok)> answered) {
  if (GamesServiceSystem* games = GamesServiceSystem::Current())
    games->Commit(game, bytes, change, std::move(answered));
}

nlohmann::ordered_json GamesService::Report() {
  const GamesServiceSystem* games = GamesServiceSystem::Current();
  return games ? games->Report() : nlohmann::ordered_json::object();
}

}  // namespace Stompvale
