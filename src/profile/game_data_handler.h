#pragma once
// The owner of the save record: loads it once at start-up, saves it to "GameData.dat" at every
// save point (a run's end, a change of cash or dinosaurs, the app going to the background), the
// record serialised on the main thread and written on a worker. Everyone else uses it in memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "profile/game_data.h"
#include "profile/save_writer.h"

namespace Stompvale {

class GameDataHandler : public Component {
 public:
  static inline GameDataHandler* Instance = nullptr;

  // Empty from creation until the start-up load.
  std::optional<Stompvale::GameData> GameData;

  // Loads the record from the local file, or creates the defaults, and writes it back. A file
  // that cannot be read stays untouched and is never written over in this run; one that was read
  // and not understood is kept aside and the backup, or else the defaults, take its place.
  void NoInternetLoadGameData();
  // The JSON text of the record in the file, once the queued writes are in it; "" when there is
  // no file or it can't be read. Leaves the file as it is.
  std::string getLocalGameData(const std::string& filepath);
  void InitGameData();
  // Serialises `gameData` and queues it for the file; does nothing while the handler holds no
  // record. A failed write tells the player once, on the main thread in a coming frame, and is
  // tried again at the next save point.
  void SetLocalData(const std::string& filePath, const Stompvale::GameData& gameData);
  void CheckInItSave();
  // Queues the record for the save file and returns at once. The profile calls it whenever cash
  // or dinosaurs change, the level when a run ends.
  void SaveGameData();
  // Blocks until the queued saves are on disk and a failure among them has been told, or until
  // the writer's patience runs out (logged); true when nothing is left to write. Going to the
  // background, the exit and every read of the file wait so.
  bool WaitForSaves();
  bool CheckAllDinosUnlocked() const;

  void OnCreate() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

  // Names of the files kept beside the save: the previous good save; copies of files that could
  // not be understood ("<save>.unreadable-<UTC time>"); copies of files whose members were not
  // exactly ours, taken before they are rewritten ("<save>.unmatched-<UTC time>").
  static constexpr const char* kBackupSuffix = ".backup";
  static constexpr const char* kUnreadableSuffix = ".unreadable-";
  static constexpr const char* kUnmatchedSuffix = ".unmatched-";
  // How many copies of each kind are kept; the oldest go first.
  static constexpr std::size_t kKeptCopies = 5;

  // The copies of `kind` kept beside `file`, oldest first.
  static std::vector<std::string> KeptCopies(const std::string& file, const char* kind);

 private:
  // The file at start-up, left where it was.
  struct SaveFile {
    enum class Found { Record, Missing, Damaged, Unreadable } found = Found::Missing;
    std::optional<Stompvale::GameData> record;
    std::vector<uint8_t> bytes;
    std::string problem;     // why it could not be read or understood
    std::string oddMembers;  // which members were not exactly ours, for a record
  };
  static SaveFile ReadSaveFile(const std::string& path);
  // Reads `path` for the start-up load: a damaged file is moved aside, an odd one copied aside.
  static SaveFile LoadSaveFile(const std::string& path);
  void ReportWrite(const SaveWriter::Outcome& outcome);

  // The file could not be read at start: it is left alone, so nothing is written over it.
  bool fileUnreadable_ = false;
  // The player has been told that saving fails; cleared by the next good save.
  bool toldSaveFailed_ = false;
  // Last, so that it is gone, its writes waited for and told, before what it reports to.
  SaveWriter writer_{[this](const SaveWriter::Outcome& outcome) { ReportWrite(outcome); }};
};

}  // namespace Stompvale
