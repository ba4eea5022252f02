/*
 * Builds the local save file's path as text, on each call.
 */
#include "profile/game_constants.h"

#include "platform/paths.h"

namespace Stompvale {

std::string GameConstants_Tessaly::LocalGameDataPath() {
  return PersistentDataPath().string() + "/GameData.dat";
}

}  // namespace Stompvale
