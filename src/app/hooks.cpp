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
  return hooks;
}

}  // namespace Stompvale
