#include "profile/game_constants.h"

#include "platform/paths.h"

namespace Stompvale {

std::string GameConstants_Tessaly::LocalGameDataPath() {
  // Without a data folder the path would name the file system's root.
  const std::filesystem::path& folder = PersistentDataPath();
  return folder.empty() ? std::string() : folder.string() + "/GameData.dat";
}

}  // namespace Stompvale
