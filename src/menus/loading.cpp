#include "menus/loading.h"

#include <algorithm>
#include <cmath>

#include "menus/language_handler.h"
#include "menus/sound_settings.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/time.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"

namespace Stompvale {

namespace {
constexpr double kWaitSeconds = 1;
}  // namespace

float Loading::FillFor(float progress) {
  return std::min(progress + 0.1f, 1.0f);
}

std::string Loading::TextFor(float fill) {
  // Float sums such as 0.39 + 0.1 land a hair under the whole percent; the nudge keeps 49% from
  // reading as 48%.
  const int percent = static_cast<int>(std::floor(static_cast<double>(fill) * 100 + 1e-3));
  return LanguageHandler::GetCurrentLanguageText("loading.progress", percent);
}

void Loading::OnStart() {
  // Left from a paused or slowed level, the wait below would never end, or the next scene's
  // clocks would run slow; and the sound switch holds whatever the level's pause did. The
  // volumes are the settings page's.
  Time::SetScale(1);
  AudioListener::SetPaused(!(GlobalVaribales::Instance && GlobalVaribales::Instance->SoundState()));
  SoundSettings::Apply();
  Show(0);
  StartRoutine(LoadAfterWait());
}

void Loading::OnFrame() {
  if (sceneLoad) Show(FillFor(sceneLoad->progress));
}

Routine Loading::LoadAfterWait() {
  co_await WaitSeconds(kWaitSeconds);
  std::string next = GlobalVaribales::NextSceneToLoad;
  // Nothing to load, or a scene the game doesn't have, would leave the player here for good.
  if (next.empty() || !Scenes::Exists(next)) {
    Log::Warn("The loading scene has {} to load next: the menu instead",
              next.empty() ? std::string("no scene") : "no scene \"" + next + "\"");
    next = SceneNames::Menu;
  }
  sceneLoad = Scenes::LoadInBackground(next);
  // The next scene's labels are made while it loads: they take their texts once it is in place.
  LanguageHandler::BeginSceneLoad(sceneLoad);
}

void Loading::Show(float fill) {
  if (LoadingBar) LoadingBar->fillAmount = fill;
  if (LoadingText) LoadingText->text = TextFor(fill);
}

}  // namespace Stompvale
