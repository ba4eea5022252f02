// The theme scenes: the level run over each theme's catalogue. The maps, with their streets,
// buildings and traffic, come with the map builder.

#include "content/level_scene.h"
#include "content/scenes.h"

namespace Stompvale {

void BuildCityScene(Scene& scene) {
  BuildLevelRun(scene, "city_levels.json");
}

void BuildEgyptScene(Scene& scene) {
  BuildLevelRun(scene, "egypt_levels.json");
}

void BuildSeaScene(Scene& scene) {
  BuildLevelRun(scene, "sea_levels.json");
}

}  // namespace Stompvale
