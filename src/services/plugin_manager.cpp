#include "services/plugin_manager.h"

#include "platform/scene.h"
#include "profile/game_data_handler.h"
#include "services/tessaly_lib_handler.h"

namespace Stompvale {

void PluginManager::OnCreate() {
  Instance = this;
  KeepAcrossLoads(Owner());
}

void PluginManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Start-up as it runs without a connection: the save record comes from the local file and the
// first scene follows at once.
void PluginManager::OnStart() {
  if (GameDataHandler::Instance) GameDataHandler::Instance->NoInternetLoadGameData();
  if (!NextScene.empty()) Scenes::Load(NextScene);
}

void PluginManager::ShowToast(const std::string& msg) {
  if (TessalyLibHandler_Tessaly::Instance) TessalyLibHandler_Tessaly::Instance->ShowToast(msg);
}

}  // namespace Stompvale
