#include "menus/loading.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "profile/global_varibales.h"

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
  return "Loading " + std::to_string(percent) + "%";
}

void Loading::OnStart() {
  Show(0);
  StartRoutine(LoadAfterWait());
}

void Loading::OnFrame() {
  if (sceneLoad) Show(FillFor(sceneLoad->progress));
}

Routine Loading::LoadAfterWait() {
  co_await WaitSeconds(kWaitSeconds);
  const std::string& next = GlobalVaribales::NextSceneToLoad;
  if (next.empty()) {
    Log::Warn("The loading scene has no scene to load next");
    co_return;
  }
  // An unknown name is logged by the engine and leaves us here.
  sceneLoad = Scenes::LoadInBackground(next);
}

void Loading::Show(float fill) {
  if (LoadingBar) LoadingBar->fillAmount = fill;
  if (LoadingText) LoadingText->text = TextFor(fill);
}

}  // namespace Stompvale
