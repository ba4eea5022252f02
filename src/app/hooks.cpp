// What the game brings to a run: its scenes, services, script steps and report sections.

#include "app/app.h"
#include "app/state_hash.h"
#include "bot/autoplay.h"
#include "content/population_report.h"
#include "content/scenes.h"
#include "dinosaur/dinosaur_report.h"
#include "hostiles/hostiles_report.h"
#include "hostiles/pools_report.h"
#include "level/level_report.h"
#include "menus/menu_report.h"
#include "platform/ad_networks.h"
#include "platform/headless/runner.h"
#include "platform/native.h"
#include "platform/runtime.h"
#include "profile/global_varibales.h"
#include "profile/profile_report.h"
#include "profile/scene_names.h"
#include "services/ads_report.h"
#include "services/house_ad_report.h"
#include "services/plugin_manager.h"
#include "services/services_report.h"
#include "services/social_report.h"

namespace Stompvale {

GameHooks StompvaleHooks(StartOptions launch) {
  GameHooks hooks;
  hooks.setUp = [launch](Engine& engine) { RegisterScenes(engine, launch); };
  hooks.firstScene = kStartScene;
  hooks.scenes = {kStartScene,
                  SceneNames::Loading,
                  SceneNames::Menu,
                  SceneNames::DinoSelection,
                  SceneNames::CityLevels,
                  SceneNames::EgyptLevels,
                  SceneNames::SeaLevels};
  // The scene asked for is where start-up ends, once the save is loaded. The loading scene loads
  // what the profile names next; opened on its own, it leads where start-up does, to the menu.
  hooks.openScene = [](Engine& engine, const std::string& scene) {
    if (scene == SceneNames::Loading && GlobalVaribales::NextSceneToLoad.empty())
      GlobalVaribales::NextSceneToLoad = SceneNames::Menu;
    PluginManager* plugins = PluginManager::Instance;
    if (plugins && plugins->Stage() != PluginManager::StartUpStage::Entered) {
      plugins->NextScene = scene;
      return;
    }
    engine.LoadScene(scene);
  };
  hooks.waitsOnTheWorld = [] {
    return PluginManager::Instance &&
           PluginManager::Instance->Stage() != PluginManager::StartUpStage::Entered;
  };
  hooks.actions = LevelScriptActions();
  using Json = nlohmann::ordered_json;
  hooks.reportSections = {
      {"profile", [] { return Json(ProfileReport()); }},
      {"save", [] { return Json(SaveReport()); }},
      {"pages", [] { return Json(PagesReport()); }},
      {"hud", [] { return Json(HudReport()); }},
      {"level", [] { return Json(LevelReport()); }},
      {"dinosaur", [] { return Json(DinosaurReport()); }},
      {"pools", [] { return Json(PoolsReport()); }},
      {"population", [] { return Json(PopulationReport()); }},
      {"hostiles", [] { return Json(HostilesReport()); }},
      {"menu", [] { return Json(MenuReport()); }},
      {"services", [] { return ServicesReport(); }},
      {"ads",
       [] {
         return Json{{"networks", AdNetworks::Report()},
                     {"mediation", AdsMediationReport()},
                     {"houseAd", HouseAdReport()}};
       }},
      {"social", [] { return SocialReport(); }},
      {"toasts", [] { return Json(NativeLibrary::Toasts()); }},
      {"stateHash",
       [] { return Engine::Current() ? Json(StateHash(*Engine::Current())) : Json(nullptr); }},
  };
  // The bot plays through the same steps a script gives; it is kept alive by the source.
  hooks.autoplay = [](uint64_t seed) -> StepSource {
    std::shared_ptr<Autoplay> bot = MakeAutoplay(seed);
    return [bot](Engine& engine) { return bot->Steps(engine); };
  };
  // Escape and leaving the window pause the level as the HUD's pause button does; a gamepad's
  // face buttons are the HUD's action buttons.
  hooks.controls.keyClicks = {{Key::Escape, "Canvas/PauseButton"}};
  hooks.controls.padButtonClicks = {"Canvas/CrashButton", "Canvas/ThrowButton",
                                    "Canvas/ShootButton"};
  hooks.window.focusLostClick = "Canvas/PauseButton";
  return hooks;
}

}  // namespace Stompvale
