// The start scene: one object, "PluginManager", carries every service of the app run. Its
// components are made in the order they lean on each other: the save owner, the profile, the
// native bridge, then the service facade whose start loads the save.

#include "content/scenes.h"

#include <algorithm>

#include "content/dino_selection_scene.h"
#include "content/level_launch.h"
#include "platform/runtime.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "services/facebook_handler.h"
#include "services/google_play_games_handler.h"
#include "services/login_handler.h"
#include "services/plugin_manager.h"
#include "services/tessaly_lib_handler.h"

namespace Stompvale {

namespace {
// Opens a chosen level once the services have started and the save is loaded, the way the
// dinosaur selection does: the choice goes into the profile, the loading scene loads its theme.
class LevelLauncher : public Component {
  static constexpr int kTutorialLevels = 2;

 public:
  LaunchLevel launch;

  void OnStart() override {
    GlobalVaribales* profile = GlobalVaribales::Instance;
    if (!profile) return;
    // A level past the tutorial's two is asked for by someone who has no lessons to take: on a
    // new save the tutorial counts as done, as it must be before a player can reach that level.
    GameDataHandler* data = GameDataHandler::Instance;
    if (launch.level > kTutorialLevels && profile->IsHelpAvailable() && data && data->GameData)
      data->GameData->HelpValue = 1;
    // -1: where the player left off, the furthest opened level with the last dinosaur.
    OpenLevel(launch.level > 0 ? launch.level : FurthestLevel(),
              launch.dino > 0 ? launch.dino : std::clamp(profile->LastSelectedDino(), 1, 9));
  }
};
}  // namespace

void BuildStartScene(Scene&, LaunchLevel launch) {
  GameObject& services = CreateObject("PluginManager");
  services.AddComponent<GameDataHandler>();
  services.AddComponent<GlobalVaribales>();
  services.AddComponent<TessalyLibHandler_Tessaly>();
  services.AddComponent<PluginManager>();
  services.AddComponent<GooglePlayGamesHandler>();
  services.AddComponent<FacebookHandler_Tessaly>();
  services.AddComponent<LoginHandler>();
  if (launch.level != 0)
    CreateObject("LevelLauncher").AddComponent<LevelLauncher>().launch = launch;
}

void RegisterScenes(Engine& engine, LaunchLevel launch) {
  engine.RegisterScene(kStartScene, [launch](Scene& scene) { BuildStartScene(scene, launch); });
  engine.RegisterScene(SceneNames::Loading, BuildLoadingScene);
  engine.RegisterScene(SceneNames::Menu, BuildMainMenuScene);
  engine.RegisterScene(SceneNames::DinoSelection, BuildDinoSelectionScene);
  engine.RegisterScene(SceneNames::CityLevels, BuildCityScene);
  engine.RegisterScene(SceneNames::EgyptLevels, BuildEgyptScene);
  engine.RegisterScene(SceneNames::SeaLevels, BuildSeaScene);
}

}  // namespace Stompvale
