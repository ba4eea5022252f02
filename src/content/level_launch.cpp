/*
 * Reads how far the player has got and starts a chosen level through the shared profile.
 */
#include "content/level_launch.h"

#include <algorithm>

#include "platform/scene.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"

namespace Stompvale {

int FurthestLevel() {
  const GlobalVaribales* profile = GlobalVaribales::Instance;
  // Caps the stored level: 25 becomes 22, and no profile gives 1.
  return std::min(profile ? profile->UnlockedLevel() : 1, 22);
}

void OpenLevel(int level, int dino) {
  GlobalVaribales* profile = GlobalVaribales::Instance;
  if (!profile) return;
  profile->SelectedLevel = level;
  profile->SelectedDino = dino;
  GlobalVaribales::NextSceneToLoad = profile->ReturnGamePlayScene();
  Scenes::Load(SceneNames::Loading);
}

}  // namespace Stompvale
