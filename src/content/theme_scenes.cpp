// The theme scenes: the level run over each theme's catalogue, on the theme's map: the city's
// streets, the desert's monuments and mud-brick town, the seaside's hotels, beach and sea.

#include <string>

#include "content/data.h"
#include "content/level_scene.h"
#include "content/map_builder.h"
#include "content/scenes.h"
#include "platform/navigation.h"

namespace Stompvale {

namespace {
// The map with the navigation mesh the build baked from the same description.
void BuildThemeMap(const char* mapFile, const char* navMesh) {
  GameObject& map = BuildMap(mapFile);
  NavMeshData& navigation = map.AddComponent<NavMeshData>();
  navigation.asset = navMesh;
  navigation.sourceHash = NavMeshData::SourceHash(ContentData(mapFile));
}
}  // namespace

void BuildCityScene(Scene& scene) {
  BuildLevelRun(scene, "city_levels.json", [] { BuildThemeMap("city_map.json", "city.navmesh"); });
}

void BuildEgyptScene(Scene& scene) {
  BuildLevelRun(scene, "egypt_levels.json",
                [] { BuildThemeMap("egypt_map.json", "egypt.navmesh"); });
}

void BuildSeaScene(Scene& scene) {
  BuildLevelRun(scene, "sea_levels.json", [] { BuildThemeMap("sea_map.json", "sea.navmesh"); });
}

}  // namespace Stompvale
