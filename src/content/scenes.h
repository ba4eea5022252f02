#pragma once
// The game's scenes by name: each is built by code from its tunables. The app registers them
// with the engine before the first frame.

#include <string>

namespace Stompvale {

class Engine;
class Scene;

// The scene the app opens with: it creates the services that live for the whole run.
inline const std::string kStartScene = "SampleScene";

// How this run starts. A level to open straight after start-up, as if chosen in the menus (the
// command line's --level and --dino): zeros for the normal start, -1 for where the save left off.
struct StartOptions {
  StartOptions(int startLevel = 0, int startDino = 0) : level(startLevel), dino(startDino) {}

  int level;
  int dino;
  // The live-ops server for this run (--liveops), before the stored setting.
  std::string liveOps;
  // The server when neither names one: the game's own in the window; none headless and in the
  // tests, so that a run replays alike and starts offline at once.
  std::string defaultServer;
};

void RegisterScenes(Engine& engine, StartOptions start = {});
void BuildStartScene(Scene& scene, const StartOptions& start);
// Where an online start-up ends: it enters the game.
void BuildBaseScene(Scene& scene);
void BuildLoadingScene(Scene& scene);
// The main menu, the level selection and the settings.
void BuildMainMenuScene(Scene& scene);
void BuildCityScene(Scene& scene);
void BuildEgyptScene(Scene& scene);
void BuildSeaScene(Scene& scene);

}  // namespace Stompvale
