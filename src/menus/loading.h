#pragma once
// The loading scene's component: after a short wait it loads the scene the profile names next in
// the background and shows the progress. Every scene change of the game passes through it.

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace Stompvale {

class Loading : public Component {
 public:
  Ref<Text> LoadingText;
  Ref<Image> LoadingBar;
  std::shared_ptr<const SceneLoad> sceneLoad;  // empty until the wait is over

  // The bar's fill for a load's progress: a tenth ahead, so a finished load reads full.
  static float FillFor(float progress);
  // "Loading 55%" for a fill of 0.55.
  static std::string TextFor(float fill);

  void OnStart() override;
  void OnFrame() override;

 private:
  Routine LoadAfterWait();
  void Show(float fill);
};

}  // namespace Stompvale
