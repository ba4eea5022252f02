#pragma once
// Fixed values of the game that several systems share: where the save file lives.
// Read by the save-data owner and, later, by the cloud save and the configuration loader.

#include <filesystem>
#include <string>

namespace Stompvale {

struct GameConstants_Tessaly {
  // The persistent-data folder followed by "/GameData.dat". The folder is fixed once the app has
  // started, so this is the same path for the whole run; "" while there is no folder.
  static std::string LocalGameDataPath();
};

}  // namespace Stompvale
