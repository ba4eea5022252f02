/*
 * Plays the part of an online games service on local files. Each request is checked and carried
 * out at once against the account in memory or the saved-game store, and only the callback waits,
 * going through Answer with its result already fixed. Signing in unlocks scores, screens and saved
 * games. Opening a saved game issues a token that Read and Commit must bring back, and signing out
 * voids all of them. Changes to the account are written to its file straight away, while the
 * settings that script delays and failures are read once, at construction.
 */
#include "platform/sdk/games/games_service_system.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/sdk/games/games_views.h"
#include "platform/sdk/stand_in_views.h"

namespace Stompvale {
namespace {

// What the service's console would call the board or the achievement: its id without the kind's
// prefix, in words ("leaderboard_best_run" is "Best run").
std::string DisplayName(std::string id) {
  // The size test keeps an id that is nothing but a prefix, which would otherwise give an empty
  // name. Both prefixes are tried in turn.
  for (const char* prefix : {"leaderboard_", "achievement_"})
    if (id.starts_with(prefix) && id.size() > std::string_view(prefix).size())
      id.erase(0, std::string_view(prefix).size());
  std::replace(id.begin(), id.end(), '_', ' ');
  if (!id.empty() && id[0] >= 'a' && id[0] <= 'z') id[0] = char(id[0] - 'a' + 'A');
  return id;
}

// The newest score is at the back, so the list is read in reverse and stops after three: scores
// 10, 40, 25, 30 give "best 40 (latest 30, 25, 40)".
std::string ScoresLine(const std::string& id, const Leaderboard& board) {
  std::string recent;
  for (auto it = board.scores.rbegin(); it != board.scores.rend() && it - board.scores.rbegin() < 3;
       ++it)
    recent += (recent.empty() ? "" : ", ") + std::to_string(*it);
  return fmt::format("{}: best {} (latest {})", DisplayName(id), board.best, recent);
}

// The order matters: an unlocked achievement shows neither number, and one with any steps shows
// those instead of its percentage.
std::string AchievementLine(const std::string& id, const Achievement& achievement) {
  const std::string name = DisplayName(id);
  if (achievement.Unlocked()) return name + ": unlocked";
  if (achievement.steps > 0) return fmt::format("{}: {} steps", name, achievement.steps);
  return fmt::format("{}: {:.0f}%", name, achievement.progress);
}

}  // namespace

// store_ is built from dataDir_, which works because dataDir_ is declared before it. Without a
// data folder the store gets an empty path but is never used: Open and Report test for the folder,
// and Read and Commit need a token that only Open gives out.
GamesServiceSystem::GamesServiceSystem()
    : dataDir_(PersistentDataPath()),
      store_(dataDir_.empty() ? std::filesystem::path() : dataDir_ / GamesService::kCloudFolder) {
  if (dataDir_.empty()) return;
  behaviour_ = ReadGamesBehaviour(dataDir_ / GamesService::kSettingsFileName);
  account_ = ReadGamesAccount(dataDir_ / GamesService::kStateFileName);
}

GamesServiceSystem* GamesServiceSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<GamesServiceSystem>() : nullptr;
}

void GamesServiceSystem::Answer(std::function<void()> work) {
  answers_.Answer(behaviour_.latencySeconds, std::move(work));
}

void GamesServiceSystem::Remember() const {
  if (!dataDir_.empty()) WriteGamesAccount(dataDir_ / GamesService::kStateFileName, account_);
}

// The order of the cases decides the outcome. A scripted failure beats even a remembered account.
// A remembered account signs in without a dialog, so a scripted refusal does not touch it. A
// silent request stops before anything that would involve the player. `answered` is called
// unchecked later and must not be empty.
void GamesServiceSystem::Authenticate(bool silent, GamesService::SignedIn answered) {
  if (behaviour_.signIn == GamesBehaviour::SignIn::Fail) {
    Answer([answered] { answered(false, "The games service could not be reached"); });
    return;
  }
  if (signedIn_ || account_.remembered) {
    SignedInAs(true, answered);
    return;
  }
  if (silent) {
    Answer([answered] { answered(false, "Sign-in required"); });
    return;
  }
  if (behaviour_.signIn == GamesBehaviour::SignIn::Refuse) {
    SignedInAs(false, answered);
    return;
  }
  KeptStandInDialog(GamesService::kSignInRoot)
      .Ask("Games", "Sign in to keep your scores, achievements and saved games?", "Sign in",
           "No thanks", [this, answered](bool accepted) { SignedInAs(accepted, answered); });
}

// The state changes now and the callback comes later, so IsAuthenticated is already true before
// `answered` hears of it.
void GamesServiceSystem::SignedInAs(bool accepted, const GamesService::SignedIn& answered) {
  if (accepted && !account_.remembered) {
    account_.remembered = true;
    Remember();
  }
  // Declining never signs out a player who is already in, for instance when two requests each had
  // a dialog open.
  signedIn_ = signedIn_ || accepted;
  Log::Info("Games service: {}", accepted ? "signed in" : "the player did not sign in");
  Answer([answered, accepted] { answered(accepted, accepted ? "" : "Sign-in cancelled"); });
}

void GamesServiceSystem::SignOut() {
  signedIn_ = false;
  // Handles from before the sign-out stay refused after a new sign-in, since nextToken_ is not
  // reset and no number is given out twice.
  open_.clear();
  if (account_.remembered) {
    account_.remembered = false;
    Remember();
  }
  Log::Info("Games service: signed out");
}

void GamesServiceSystem::ShowLeaderboards() {
  if (!signedIn_) return Log::Warn("Games service: the leaderboards need a sign-in");
  std::vector<std::string> lines;
  for (const auto& [id, board] : account_.leaderboards)
    lines.push_back(ScoresLine(id, board));
  if (lines.empty()) lines.push_back("No scores yet");
  KeptGamesScreen(GamesService::kLeaderboardsRoot).Show("Leaderboards", lines);
}

void GamesServiceSystem::ShowAchievements() {
  if (!signedIn_) return Log::Warn("Games service: the achievements need a sign-in");
  std::vector<std::string> lines;
  for (const auto& [id, achievement] : account_.achievements)
    lines.push_back(AchievementLine(id, achievement));
  if (lines.empty()) lines.push_back("No achievements yet");
  KeptGamesScreen(GamesService::kAchievementsRoot).Show("Achievements", lines);
}

void GamesServiceSystem::ReportScore(const std::string& leaderboard, int64_t score) {
  if (!signedIn_ || leaderboard.empty())
    return Log::Warn("Games service: the score {} for \"{}\" is dropped", score, leaderboard);
  Leaderboard& board = account_.leaderboards[leaderboard];
  // The first score is taken as it is, so a first score of -5 becomes the best instead of being
  // compared with the field's starting value. The best is kept apart from the list because its
  // score may later be trimmed away.
  board.best = board.scores.empty() ? score : std::max(board.best, score);
  board.scores.push_back(score);
  if (board.scores.size() > Leaderboard::kKeptScores) board.scores.erase(board.scores.begin());
  Remember();
}

void GamesServiceSystem::ReportProgress(const std::string& achievement, double progress) {
  if (!signedIn_ || achievement.empty() || !std::isfinite(progress))
    return Log::Warn("Games service: progress for \"{}\" is dropped", achievement);
  Achievement& entry = account_.achievements[achievement];
  // Progress never falls: 60 followed by 40 stays 60, and 150 counts as 100. Infinity would clamp
  // to 100 as well, which is why it is turned away above.
  entry.progress = std::max(entry.progress, std::clamp(progress, 0.0, 100.0));
  Remember();
}

void GamesServiceSystem::IncrementAchievement(const std::string& achievement, int steps) {
  if (!signedIn_ || achievement.empty() || steps <= 0)
    return Log::Warn("Games service: steps for \"{}\" are dropped", achievement);
  Achievement& entry = account_.achievements[achievement];
  // Added in 64 bits and capped, so 2147483600 plus 100 gives 2147483647 instead of overflowing.
  entry.steps = int(std::min<int64_t>(int64_t(entry.steps) + steps, INT32_MAX));
  Remember();
}

void GamesServiceSystem::Open(const std::string& name,
                              std::function<void(bool, const SavedGame&)> answered) {
  std::string error = "not signed in";
  bool ok = signedIn_ && !dataDir_.empty();
  // Each test runs only while the earlier ones hold, so the store is not touched for a bad name or
  // a scripted failure.
  if (ok && !SavedGameStore::ValidName(name)) ok = false, error = "not a saved game's name";
  if (ok && behaviour_.openFails) ok = false, error = "the service is unavailable";
  if (ok) ok = store_.Open(name, &error);
  SavedGame game;
  if (ok) {
    game = SavedGame{name, nextToken_++};
    // Opening a name again replaces its token, so only the newest handle works: after a second
    // open issues token 2, a read with token 1 is refused.
    open_[name] = game.token;
  } else {
    Log::Warn("Games service: the saved game \"{}\" was not opened: {}", name, error);
  }
  Answer([answered, ok, game] { answered(ok, game); });
}

bool GamesServiceSystem::Usable(const SavedGame& game, const char* what) const {
  const auto it = open_.find(game.name);
  if (it != open_.end() && it->second == game.token && signedIn_) return true;
  Log::Warn("Games service: {} of \"{}\" refused: the game is not open", what, game.name);
  return false;
}

void GamesServiceSystem::Read(const SavedGame& game,
                              std::function<void(bool, const std::vector<uint8_t>&)> answered) {
  // An empty optional means failure, while an empty vector is a good read of a game that has no
  // file yet. The bytes are those at the time of this call, whatever is committed before the
  // answer arrives.
  std::optional<std::vector<uint8_t>> bytes;
  std::string error = "the service is unavailable";
  if (Usable(game, "a read") && !behaviour_.readFails) bytes = store_.Read(game.name, &error);
  if (!bytes) Log::Warn("Games service: \"{}\" was not read: {}", game.name, error);
  Answer(
      [answered, bytes] { answered(bytes.has_value(), bytes.value_or(std::vector<uint8_t>{})); });
}

void GamesServiceSystem::Commit(const SavedGame& game, const std::vector<uint8_t>& bytes,
                                const SavedGameChange& change, std::function<void(bool)> answered) {
  std::string error = "the service is unavailable";
  // The store comes last in the chain, so a refused or scripted failure writes nothing. A commit
  // leaves the token valid, and the same handle can commit again.
  const bool ok =
      Usable(game, "a commit") && !behaviour_.commitFails &&
      store_.Commit(game.name, bytes, change.description, change.playedMilliseconds, &error);
  ++(ok ? commits_ : failedCommits_);
  if (!ok) Log::Warn("Games service: \"{}\" was not committed: {}", game.name, error);
  if (answered) Answer([answered, ok] { answered(ok); });
}

nlohmann::ordered_json GamesServiceSystem::Report() const {
  nlohmann::ordered_json report = GamesAccountJson(account_);
  // Leaves the report under the name "accountRemembered" instead, next to "signedIn", as the two
  // can differ.
  report.erase("remembered");
  report["signedIn"] = signedIn_;
  report["accountRemembered"] = account_.remembered;
  report["commits"] = commits_;
  report["failedCommits"] = failedCommits_;
  report["savedGames"] = dataDir_.empty() ? nlohmann::ordered_json::object() : store_.Report();
  return report;
}

}  // namespace Stompvale
