#include "services/google_play_games_handler.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "profile/game_constants.h"
#include "profile/game_data_handler.h"
#include "services/cloud_save.h"
#include "services/plugin_manager.h"

namespace Stompvale {
namespace {

constexpr const char* kCloudUnreadableSuffix = ".cloud-unreadable-";
constexpr int kManyWinsSteps = 1;

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// The local file's record as JSON text, "" without one. A file that is there but can't be read
// goes through the local load first, which keeps it aside or leaves it alone as it always does,
// so the merge never writes over it.
std::string LocalText(GameDataHandler& data) {
  const std::string path = GameConstants_Tessaly::LocalGameDataPath();
  std::string text = data.getLocalGameData(path);
  std::error_code ec;
  if (!text.empty() || path.empty() || !std::filesystem::exists(path, ec)) return text;
  data.NoInternetLoadGameData();
  return data.GameData ? GameDataToJson(*data.GameData) : "";
}

}  // namespace

void GooglePlayGamesHandler::OnCreate() {
  Instance = this;
}

void GooglePlayGamesHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool GooglePlayGamesHandler::SignedInBefore() {
  const StoredSettings* settings = Settings::Current();
  return settings && settings->GetInt(kSignedInKey) == 1;
}

void GooglePlayGamesHandler::SignIn(SignInType type) {
  if (!PluginManager::Online()) {
    if (type != NONE && PluginManager::Instance)
      PluginManager::Instance->ShowToast("Internet Not Available");
    return;
  }
  signInType = type;
  const Ref<GooglePlayGamesHandler> self(*this);
  GamesService::Authenticate(type == CLOUD_DATA, [self](bool success, const std::string& message) {
    if (self) self->OnAuthenticated(success, message);
  });
}

void GooglePlayGamesHandler::OnAuthenticated(bool success, const std::string& message) {
  isSignIn = success;
  if (StoredSettings* settings = Settings::Current(); settings && success)
    settings->SetInt(kSignedInKey, 1);
  if (PluginManager::Instance) PluginManager::Instance->OnSignIn(success);
  if (!success) {
    Log::Info("Games service: not signed in ({})", message);
    if (signInType == CLOUD_DATA) EndCloudStep("the silent sign-in failed: " + message, true);
    return;
  }
  AfterSignIn();
}

void GooglePlayGamesHandler::AfterSignIn() {
  switch (signInType) {
    case LEADERBOARD:
      GamesService::ShowLeaderboards();
      break;
    case ACHEIVMENTS:
      GamesService::ShowAchievements();
      break;
    case CLOUD_DATA:
      if (cloudRunning_) return OpenSavedGames(kSavedGameName);
      break;  // the step gave up waiting: the saved game is still worth knowing
    case NONE:
      break;
  }
  if (game.IsValid()) return;
  const Ref<GooglePlayGamesHandler> self(*this);
  GamesService::OpenSavedGame(
      kSavedGameName, SavedGameSource::CacheOrNetwork, SavedGameConflicts::MostRecentlySaved,
      [self](bool ok, const SavedGame& opened) {
        if (!self || !ok || !self->isSignIn) return;
        self->game = opened;
        GamesService::ReadSavedGame(opened, [self](bool read, const std::vector<uint8_t>& bytes) {
          if (self) self->OnCloudLearned(read, bytes);
        });
      });
}

void GooglePlayGamesHandler::OnCloudLearned(bool ok, const std::vector<uint8_t>& bytes) {
  if (!ok || cloudRead_) return;
  const CloudText cloud = DecodeCloudText(bytes);
  if (cloud.kind == CloudText::Kind::Damaged) KeepCloudAside(bytes);
  cloudRead_ = true;
  if (cloud.kind == CloudText::Kind::Record) cloudKnown_ = cloud.record;
}

void GooglePlayGamesHandler::Logout() {
  GamesService::SignOut();
  isSignIn = false;
  game = {};
  cloudRead_ = false;
  cloudKnown_.reset();
  if (StoredSettings* settings = Settings::Current()) settings->SetInt(kSignedInKey, 0);
  if (PluginManager::Instance) PluginManager::Instance->OnSignOut(false);
}

void GooglePlayGamesHandler::ReportScore(const std::string& leaderboardID, int64_t score) {
  if (PluginManager::Online()) GamesService::ReportScore(leaderboardID, score);
}

void GooglePlayGamesHandler::ReportProgress(const std::string& achievmentID, double progress) {
  if (PluginManager::Online()) GamesService::ReportProgress(achievmentID, progress);
}

void GooglePlayGamesHandler::IncrementAchievement(const std::string& achievmentID, int steps) {
  if (PluginManager::Online()) GamesService::IncrementAchievement(achievmentID, steps);
}

void GooglePlayGamesHandler::ReportLevelWon(int levelNo, int score) {
  PluginManager* plugins = PluginManager::Instance;
  if (!plugins) return;
  plugins->PushScoreToLeaderboard(kLeaderboard, score);
  plugins->UnlockAchievment(kFirstWin);
  if (levelNo >= 2) plugins->UnlockAchievment(kTutorialDone);
  if (levelNo >= 10) plugins->UnlockAchievment(kTenthLevel);
  if (Instance) Instance->IncrementAchievement(kManyWins, kManyWinsSteps);
}

// ---- the cloud step ----

void GooglePlayGamesHandler::StartCloudStep(std::function<void()> done) {
  if (cloudRunning_ || isInitialized) return;
  cloudRunning_ = true;
  cloudDone_ = std::move(done);
  cloudStep_ = "running";
  if (!PluginManager::Online()) return EndCloudStep("offline", true);
  cloudBound_ = StartRoutine(CloudStepBound(++cloudGeneration_));
  SignIn(CLOUD_DATA);
}

// On the wall clock, as the service's answers are.
Routine GooglePlayGamesHandler::CloudStepBound(unsigned step) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(cloudStepSeconds));
  co_await WaitUntil([deadline] { return std::chrono::steady_clock::now() >= deadline; });
  if (cloudRunning_ && step == cloudGeneration_)
    EndCloudStep(fmt::format("no answer within {} s", cloudStepSeconds), true);
}

void GooglePlayGamesHandler::OpenSavedGames(const std::string& name) {
  const Ref<GooglePlayGamesHandler> self(*this);
  const unsigned step = cloudGeneration_;
  GamesService::OpenSavedGame(name, SavedGameSource::CacheOrNetwork,
                              SavedGameConflicts::MostRecentlySaved,
                              [self, step](bool ok, const SavedGame& opened) {
                                if (self && self->cloudRunning_ && step == self->cloudGeneration_)
                                  self->OnSavedGameOpened(ok, opened);
                              });
}

void GooglePlayGamesHandler::OnSavedGameOpened(bool ok, const SavedGame& opened) {
  if (!ok) {
    EndCloudStep("the saved game could not be opened", true);
    return;
  }
  game = opened;
  const Ref<GooglePlayGamesHandler> self(*this);
  const unsigned step = cloudGeneration_;
  GamesService::ReadSavedGame(opened, [self, step](bool read, const std::vector<uint8_t>& bytes) {
    if (self && self->cloudRunning_ && step == self->cloudGeneration_)
      self->OnSavedGameDataRead(read, bytes);
  });
}

void GooglePlayGamesHandler::OnSavedGameDataRead(bool status, const std::vector<uint8_t>& bytes) {
  if (!status) {
    EndCloudStep("the saved game could not be read", true);
    return;
  }
  Merge(bytes);
  EndCloudStep("merged", false);
}

void GooglePlayGamesHandler::Merge(const std::vector<uint8_t>& bytes) {
  GameDataHandler* data = GameDataHandler::Instance;
  if (!data) return;
  const CloudText cloud = DecodeCloudText(bytes);
  const CloudMerge merge = MergeCloudSave(cloud, LocalText(*data));
  if (merge.keepCloudAside) {
    Log::Warn("Games service: the cloud copy can't be read ({})", cloud.problem);
    KeepCloudAside(bytes);
  }
  mergeDecision_ = merge.decision;
  Log::Info("Cloud save: {}", merge.decision);
  cloudRead_ = true;
  if (cloud.kind == CloudText::Kind::Record) cloudKnown_ = cloud.record;
  if (merge.take == CloudMerge::Take::Cloud) {
    data->GameData = cloud.record;
    data->CheckInItSave();
    return;
  }
  data->NoInternetLoadGameData();
  if (merge.commit && data->GameData) Commit(*data->GameData);
}

void GooglePlayGamesHandler::EndCloudStep(const std::string& outcome, bool loadLocal) {
  if (!cloudRunning_) return;
  cloudRunning_ = false;
  StopRoutine(cloudBound_);
  isInitialized = true;
  cloudStep_ = outcome;
  if (loadLocal) {
    Log::Warn("Cloud save: {}; the local file is loaded", outcome);
    if (GameDataHandler::Instance) GameDataHandler::Instance->NoInternetLoadGameData();
  }
  if (auto done = std::exchange(cloudDone_, nullptr)) done();
}

void GooglePlayGamesHandler::Commit(const GameData& record) {
  GamesService::CommitSavedGame(game, Bytes(GameDataToJson(record)), SavedGameChange{});
  cloudKnown_ = record;
}

// The session's progress goes up as it goes to the background, unless the cloud is known to
// hold more (another device's, or one this run has not caught up with).
void GooglePlayGamesHandler::OnAppPause(bool paused) {
  const GameDataHandler* data = GameDataHandler::Instance;
  if (!paused || !isSignIn || !game.IsValid() || !cloudRead_ || cloudRunning_ || !data ||
      !data->GameData)
    return;
  if (!MayCommitOver(*data->GameData, cloudKnown_)) {
    Log::Info("Cloud save: the cloud holds more progress; it is not written over");
    return;
  }
  Commit(*data->GameData);
}

void GooglePlayGamesHandler::KeepCloudAside(const std::vector<uint8_t>& bytes) const {
  const std::string path = GameConstants_Tessaly::LocalGameDataPath();
  if (path.empty()) return;
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  const std::string aside = fmt::format("{}{}{:015}", path, kCloudUnreadableSuffix, now.count());
  const WriteResult result = WriteFileAtomic(aside, bytes);
  if (!result.ok) return Log::Warn("Cloud save: the damaged copy was not kept: {}", result.error);
  Log::Warn("Cloud save: the damaged copy is kept as {}", aside);
  const std::vector<std::string> copies = GameDataHandler::KeptCopies(path, kCloudUnreadableSuffix);
  for (std::size_t i = 0; i + GameDataHandler::kKeptCopies < copies.size(); ++i) {
    std::error_code ec;
    std::filesystem::remove(copies[i], ec);
  }
}

nlohmann::ordered_json GooglePlayGamesHandler::Report() {
  const GooglePlayGamesHandler* games = Instance;
  nlohmann::ordered_json report{{"signedIn", games && games->isSignIn},
                                {"signedInBefore", SignedInBefore()},
                                {"cloudStep", games ? games->cloudStep_ : "not run"},
                                {"mergeDecision", games ? games->mergeDecision_ : ""},
                                {"isInitialized", games && games->isInitialized}};
  report["service"] = GamesService::Report();
  return report;
}

}  // namespace Stompvale
