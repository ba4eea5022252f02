#pragma once
// The game's scenes by name: each is built by code from its tunables. The app registers them
// with the engine before the first frame.

#include <string>

namespace Stompvale {

class Engine;
class Scene;

// The scene the app opens with: it creates the services that live for the whole run.
inline const std::string kStartScene = "SampleScene";

// A level to open straight after start-up, as if chosen in the menus (the command line's
// --level and --dino); zeros for the normal start, -1 for where the save left off.
struct LaunchLevel {
  int level = 0;
  int dino = 0;
};

void RegisterScenes(Engine& engine, LaunchLevel launch = {});
void BuildStartScene(Scene& scene, LaunchLevel launch);
void BuildLoadingScene(Scene& scene);
// The main menu, the level selection and the settings.
void BuildMainMenuScene(Scene& scene);
void BuildCityScene(Scene& scene);
void BuildEgyptScene(Scene& scene);
void BuildSeaScene(Scene& scene);

}  // namespace Stompvale
