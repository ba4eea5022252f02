// What the game brings to a run: its scenes, services, script steps and report sections.

#include "app/app.h"
#include "content/scenes.h"
#include "dinosaur/dinosaur_report.h"
#include "hostiles/pools_report.h"
#include "level/level_report.h"
#include "platform/headless/runner.h"
#include "platform/native.h"
#include "profile/profile_report.h"

namespace Stompvale {

GameHooks StompvaleHooks(LaunchLevel launch) {
  GameHooks hooks;
  hooks.setUp = [launch](Engine& engine) { RegisterScenes(engine, launch); };
  hooks.firstScene = kStartScene;
  hooks.actions = LevelScriptActions();
  hooks.reportSections = {
      {"profile", [] { return nlohmann::json(ProfileReport()); }},
      {"save", [] { return nlohmann::json(SaveReport()); }},
      {"pages", [] { return nlohmann::json(PagesReport()); }},
      {"hud", [] { return nlohmann::json(HudReport()); }},
      {"level", [] { return nlohmann::json(LevelReport()); }},
      {"dinosaur", [] { return nlohmann::json(DinosaurReport()); }},
      {"pools", [] { return nlohmann::json(PoolsReport()); }},
      {"toasts", [] { return nlohmann::json(NativeLibrary::Toasts()); }},
  };
  // Escape and leaving the window pause the level as the HUD's pause button does; a gamepad's
  // face buttons are the HUD's action buttons.
  hooks.window.keyClicks = {{Key::Escape, "Canvas/PauseButton"}};
  hooks.window.focusLostClick = "Canvas/PauseButton";
  hooks.window.padButtonClicks = {"Canvas/CrashButton", "Canvas/ThrowButton", "Canvas/ShootButton"};
  return hooks;
}

}  // namespace Stompvale
