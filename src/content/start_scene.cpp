// The start scene: one object, "PluginManager", carries every service of the app run, made in the
// order they lean on each other, with the addresses of the online services. Its start-up ends in
// "BaseScene" (online) or at once (offline), which enters the game.

#include "content/scenes.h"

#include <algorithm>

#include "content/dino_selection_scene.h"
#include "content/level_launch.h"
#include "platform/runtime.h"
#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "profile/server_data_handler.h"
#include "services/admob_handler.h"
#include "services/analytics_handler.h"
#include "services/app_lovin_ads_handler.h"
#include "services/bridge_manager.h"
#include "services/facebook_ads_handler.h"
#include "services/facebook_handler.h"
#include "services/google_play_games_handler.h"
#include "services/internet_handler.h"
#include "services/iron_source_handler.h"
#include "services/local_notification_handler.h"
#include "services/login_handler.h"
#include "services/one_signal_handler.h"
#include "services/plugin_manager.h"
#include "services/quenby_ads_handler.h"
#include "services/service_addresses.h"
#include "services/tessaly_ad_handler.h"
#include "services/tessaly_lib_handler.h"
#include "services/track_installs_handler.h"
#include "services/twitter_handler.h"
#include "services/vungle_ad_handler.h"

namespace Stompvale {

namespace {
constexpr int kTutorialLevels = 2;

// Opens a chosen level once the save is loaded, the way the dinosaur selection does: the choice
// goes into the profile, the loading scene loads its theme.
void OpenChosenLevel(const StartOptions& start) {
  GlobalVaribales* profile = GlobalVaribales::Instance;
  if (!profile) return;
  // A level past the tutorial's two is asked for by someone who has no lessons to take: on a
  // new save the tutorial counts as done, as it must be before a player can reach that level.
  GameDataHandler* data = GameDataHandler::Instance;
  if (start.level > kTutorialLevels && profile->IsHelpAvailable() && data && data->GameData)
    data->GameData->HelpValue = 1;
  // -1: where the player left off, the furthest opened level with the last dinosaur.
  OpenLevel(start.level > 0 ? start.level : FurthestLevel(),
            start.dino > 0 ? start.dino : std::clamp(profile->LastSelectedDino(), 1, 9));
}

}  // namespace

void BuildStartScene(Scene&, const StartOptions& start) {
  GameObject& services = CreateObject("PluginManager");
  services.AddComponent<GameDataHandler>();
  services.AddComponent<GlobalVaribales>();
  services.AddComponent<TessalyLibHandler_Tessaly>();
  services.AddComponent<ServerDataHandler>();
  const ServiceAddresses addresses = ServiceAddresses::Resolve(start.liveOps, start.defaultServer);
  services.AddComponent<InternetHandler>().probeURL = addresses.probe;
  services.AddComponent<TrackInstallsHandler>().TrackServer = addresses.trackServer;
  PluginManager& plugins = services.AddComponent<PluginManager>();
  plugins.CommonDataURL = addresses.commonData;
  plugins.BaseDataURL = addresses.baseData;
  plugins.DateTimeURL = addresses.dateTime;
  if (start.level != 0) plugins.openFirstScene = [start] { OpenChosenLevel(start); };
  services.AddComponent<GooglePlayGamesHandler>();
  // Analytics, push and the daily reminders, and the social logins.
  services.AddComponent<AnalyticsHandler_Tessaly>();
  services.AddComponent<OneSignalHandler_Tessaly>();
  services.AddComponent<LocalNotificationHandler_Tessaly>();
  services.AddComponent<FacebookHandler_Tessaly>();
  services.AddComponent<TwitterHandler>();
  services.AddComponent<LoginHandler>();
  // The ad networks' adapters, the reward bridge and the house ad.
  services.AddComponent<AdmobHandler_Tessaly>();
  services.AddComponent<QuenbyAdsHandler_Tessaly>();
  services.AddComponent<VungleAdHandler_Tessaly>();
  services.AddComponent<IronSourceHandler>();
  services.AddComponent<AppLovinAdsHandler>();
  services.AddComponent<FacebookAdsHandler>();
  services.AddComponent<BridgeManager_Tessaly>();
  services.AddComponent<TessalyAdHandler_Tessaly>();
}

void RegisterScenes(Engine& engine, StartOptions start) {
  engine.RegisterScene(kStartScene, [start](Scene& scene) { BuildStartScene(scene, start); });
  engine.RegisterScene(SceneNames::Base, BuildBaseScene);
  engine.RegisterScene(SceneNames::Loading, BuildLoadingScene);
  engine.RegisterScene(SceneNames::Menu, BuildMainMenuScene);
  engine.RegisterScene(SceneNames::DinoSelection, BuildDinoSelectionScene);
  engine.RegisterScene(SceneNames::CityLevels, BuildCityScene);
  engine.RegisterScene(SceneNames::EgyptLevels, BuildEgyptScene);
  engine.RegisterScene(SceneNames::SeaLevels, BuildSeaScene);
}

}  // namespace Stompvale
