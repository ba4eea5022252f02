// What the game brings to a run: its scenes, services, script steps and report sections.

#include "app/app.h"
#include "content/scenes.h"
#include "platform/headless/runner.h"
#include "platform/native.h"
#include "profile/profile_report.h"

namespace Stompvale {

GameHooks StompvaleHooks() {
  GameHooks hooks;
  hooks.setUp = [](Engine& engine) { RegisterScenes(engine); };
  hooks.firstScene = kStartScene;
  hooks.reportSections = {
      {"profile", [] { return nlohmann::json(ProfileReport()); }},
      {"save", [] { return nlohmann::json(SaveReport()); }},
      {"toasts", [] { return nlohmann::json(NativeLibrary::Toasts()); }},
  };
  return hooks;
}

}  // namespace Stompvale
