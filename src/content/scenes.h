#pragma once
// The game's scenes by name: each is built by code from its tunables. The app registers them
// with the engine before the first frame.

#include <string>

namespace Stompvale {

class Engine;
class Scene;

// The scene the app opens with: it creates the services that live for the whole run.
inline const std::string kStartScene = "SampleScene";

void RegisterScenes(Engine& engine);
void BuildStartScene(Scene& scene);

}  // namespace Stompvale
