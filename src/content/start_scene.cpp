// The start scene: one object, "PluginManager", carries every service of the app run. Its
// components are made in the order they lean on each other: the save owner, the profile, the
// native bridge, then the service facade whose start loads the save.

#include "content/scenes.h"
#include "platform/runtime.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "services/plugin_manager.h"
#include "services/tessaly_lib_handler.h"

namespace Stompvale {

void BuildStartScene(Scene&) {
  GameObject& services = CreateObject("PluginManager");
  services.AddComponent<GameDataHandler>();
  services.AddComponent<GlobalVaribales>();
  services.AddComponent<TessalyLibHandler_Tessaly>();
  services.AddComponent<PluginManager>();
}

void RegisterScenes(Engine& engine) {
  engine.RegisterScene(kStartScene, BuildStartScene);
}

}  // namespace Stompvale
