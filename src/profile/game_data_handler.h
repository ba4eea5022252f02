#pragma once
// The owner of the save record: loads it once at start-up, writes it to "GameData.dat" whenever
// the app goes to the background. Everyone else reads and changes the record in memory only.

#include <optional>
#include <string>

#include "platform/engine.h"
#include "profile/game_data.h"

namespace Stompvale {

class GameDataHandler : public Component {
 public:
  static inline GameDataHandler* Instance = nullptr;

  // Empty from creation until the start-up load.
  std::optional<Stompvale::GameData> GameData;

  // Loads the record from the local file, or creates the defaults, and writes it back.
  void NoInternetLoadGameData();
  // The JSON text of the record in the file; "" when there is no file or it can't be read.
  std::string getLocalGameData(const std::string& filepath);
  void InitGameData();
  // Writes `gameData` to the file; does nothing while the handler holds no record.
  void SetLocalData(const std::string& filePath, const Stompvale::GameData& gameData);
  void CheckInItSave();
  bool CheckAllDinosUnlocked() const;

  void OnCreate() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

  // Suffixes of the files kept beside the save: the previous good save, and a damaged one.
  static constexpr const char* kBackupSuffix = ".backup";
  static constexpr const char* kUnreadableSuffix = ".unreadable";

 private:
  // The record in a file, or nullopt (with a log line) when the file is missing or damaged;
  // a damaged file is moved aside under kUnreadableSuffix.
  std::optional<Stompvale::GameData> ReadSaveFile(const std::string& path, bool keepAsideIfBad);
};

}  // namespace Stompvale
