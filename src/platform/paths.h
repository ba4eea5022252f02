#pragma once
// Where the game keeps its persistent data and its log, and the data folder in use at run time.
// Used by the app at start-up and by the stored settings and save files.

#include <filesystem>
#include <optional>
#include <string>

namespace Stompvale {

struct DataPaths {
  std::filesystem::path dataDir;  // $XDG_DATA_HOME/stompvale
  std::filesystem::path logDir;   // $XDG_STATE_HOME/stompvale

  // An override (the --data-dir flag) puts both the data and the log there.
  static DataPaths Resolve(const std::optional<std::filesystem::path>& dataDirOverride);

  // Makes both folders; on failure says which folder and why.
  bool CreateFolders(std::string* error) const;
  std::filesystem::path LogFile() const { return logDir / "stompvale.log"; }
};

// The running engine's data folder: the app sets it at start-up, before any game code runs (set
// before the engine starts, it goes to the engine that starts next); empty until then.
const std::filesystem::path& PersistentDataPath();
void SetPersistentDataPath(const std::filesystem::path& dataDir);

}  // namespace Stompvale
