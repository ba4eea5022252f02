#pragma once
// The level-run part of a theme scene: the run flow, the catalogue read from the theme's data
// file, the missions, the clock, the help panel, the HUD and every page of a level.

#include <functional>
#include <string_view>

namespace Stompvale {

class Scene;

// `levelsFile` names the theme's catalogue in src/content/data ("city_levels.json"); `buildMap`
// lays out the theme's map first, when the theme has one yet.
void BuildLevelRun(Scene& scene, std::string_view levelsFile,
                   const std::function<void()>& buildMap = {});

}  // namespace Stompvale
