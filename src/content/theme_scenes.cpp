// The theme scenes: the level run over each theme's catalogue, on the theme's map: the city's
// streets, the desert's monuments and mud-brick town, the seaside's hotels, beach and sea.

#include "content/level_scene.h"
#include "content/map_builder.h"
#include "content/scenes.h"

namespace Stompvale {

void BuildCityScene(Scene& scene) {
  BuildLevelRun(scene, "city_levels.json", [] { BuildMap("city_map.json"); });
}

void BuildEgyptScene(Scene& scene) {
  BuildLevelRun(scene, "egypt_levels.json", [] { BuildMap("egypt_map.json"); });
}

void BuildSeaScene(Scene& scene) {
  BuildLevelRun(scene, "sea_levels.json", [] { BuildMap("sea_map.json"); });
}

}  // namespace Stompvale
