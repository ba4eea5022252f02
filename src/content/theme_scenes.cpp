// The theme scenes: the level run over each theme's catalogue, on the theme's map. The desert
// and the seaside get their maps with the window; the city has its streets, buildings and
// parked cars.

#include "content/city_map.h"
#include "content/level_scene.h"
#include "content/scenes.h"

namespace Stompvale {

void BuildCityScene(Scene& scene) {
  BuildLevelRun(scene, "city_levels.json", [] { BuildCityMap(); });
}

void BuildEgyptScene(Scene& scene) {
  BuildLevelRun(scene, "egypt_levels.json");
}

void BuildSeaScene(Scene& scene) {
  BuildLevelRun(scene, "sea_levels.json");
}

}  // namespace Stompvale
