#pragma once
// Fixed values of the game that several systems share: where the save file lives, and the names
// the services keep their stored settings and files under. Read by the save-data owner and the
// services.

#include <filesystem>
#include <string>

#include "services/game_constants_tessaly.h"

namespace Stompvale {

struct GameConstants_Tessaly : TessalyStoredNames {
  // The persistent-data folder followed by "/GameData.dat". The folder is fixed once the app has
  // started, so this is the same path for the whole run; "" while there is no folder.
  static std::string LocalGameDataPath();
};

}  // namespace Stompvale
