/*
 * Holds the save record in memory and moves it between there and the local file. The start-up load
 * tries the save, then its backup, then falls back to defaults, and writes the outcome back. Later
 * writes happen when the app pauses or CheckInItSave is called. Until a record is loaded or
 * initialised, nothing is written.
 */
#include "profile/game_data_handler.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/log.h"
#include "profile/game_constants.h"

namespace Stompvale {

void GameDataHandler::OnCreate() {
  Instance = this;
}

void GameDataHandler::OnDestroy() {
  // Clears the pointer only if it is still this one, so a handler created later keeps its place
  // when an older one is destroyed.
  if (Instance == this) Instance = nullptr;
}

void GameDataHandler::OnAppPause(bool paused) {
  if (paused && GameData) SetLocalData(GameConstants_Tessaly::LocalGameDataPath(), *GameData);
}

std::optional<Stompvale::GameData> GameDataHandler::ReadSaveFile(const std::string& path,
                                                                 bool keepAsideIfBad) {
  std::error_code ec;
  // With `ec` passed, a failed check doesn't throw and counts as a missing file, which returns
  // without a log line.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::vector<uint8_t> bytes;
  std::string error;
  std::optional<Stompvale::GameData> data;
  if (ReadFile(path, bytes, &error)) data = GameDataFromFile(bytes, error);
  if (data) return data;
  if (!keepAsideIfBad) {
    Log::Warn("The save backup {} can't be read either ({})", path, error);
    return std::nullopt;
  }
  const std::string aside = path + kUnreadableSuffix;
  // The start-up load writes to `path` again afterwards, so the damaged bytes must move away
  // first. If the move fails, the log gives the reason instead of the new name.
  std::filesystem::rename(path, aside, ec);
  Log::Error("The save file {} can't be read ({}); it is kept as {}", path, error,
             ec ? std::string("(it could not be moved: ") + ec.message() + ")" : aside);
  return std::nullopt;
}

std::string GameDataHandler::getLocalGameData(const std::string& filepath) {
  const auto data = ReadSaveFile(filepath, false);
  return data ? GameDataToJson(*data) : "";
}

void GameDataHandler::NoInternetLoadGameData() {
  const std::string path = GameConstants_Tessaly::LocalGameDataPath();
  RemoveStaleTemps(path);
  // A damaged save doesn't cost the player everything: the previous good save takes its place.
  std::optional<Stompvale::GameData> loaded = ReadSaveFile(path, true);
  if (!loaded) {
    loaded = ReadSaveFile(path + kBackupSuffix, false);
    if (loaded) Log::Warn("Loaded the previous save from {}{}", path, kBackupSuffix);
  }
  const std::string text = loaded ? GameDataToJson(*loaded) : "";
  if (text.empty()) {
    // The record must be set before the write, as SetLocalData does nothing without one.
    InitGameData();
    SetLocalData(path, *GameData);
    return;
  }
  GameData = GameDataFromJson(text);
  CheckInItSave();
}

void GameDataHandler::InitGameData() {
  GameData = Stompvale::GameData{};
}

void GameDataHandler::SetLocalData(const std::string& filePath,
                                   const Stompvale::GameData& gameData) {
  // Tests the handler's own record, not the argument.
  if (!GameData) return;
  const std::vector<uint8_t> bytes = GameDataToFile(gameData);
  AtomicWriteOptions options;
  options.backupPath = filePath + kBackupSuffix;
  const WriteResult result = WriteFileAtomic(filePath, bytes, options);
  if (!result.ok) Log::Error("The game could not be saved: {}", result.error);
}

void GameDataHandler::CheckInItSave() {
  if (GameData) SetLocalData(GameConstants_Tessaly::LocalGameDataPath(), *GameData);
}

bool GameDataHandler::CheckAllDinosUnlocked() const {
  if (!GameData) return false;
  const auto& owned = GameData->DinoUnlockSystem;
  // Only the value 1 counts as owned, so a default record, with one 1 and eight zeros, gives
  // false.
  return std::all_of(owned.begin(), owned.end(), [](int32_t v) { return v == 1; });
}

}  // namespace Stompvale
