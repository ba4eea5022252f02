#pragma once
// Scenes by name: the active scene, loading at once or in the background with progress.
// Used by the loading scene, the menus and every flow that changes scene.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace Stompvale {

// The objects of one loaded scene. The engine owns scenes; game code only looks into them.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  std::span<const std::unique_ptr<GameObject>> Roots() const { return roots_; }
  // An active object by name anywhere in the scene, or by a path whose first name is anywhere.
  GameObject* Find(std::string_view nameOrPath) const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Progress of a background load: 0 to 0.9 while loading, 1 once the scene has replaced the old.
struct SceneLoad {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
};

struct Scenes {
  // Replaces the active scene at the end of this frame. An unknown name is logged and ignored.
  static bool Load(std::string_view name);
  static std::shared_ptr<const SceneLoad> LoadInBackground(std::string_view name);
  static bool Exists(std::string_view name);
  static std::string ActiveName();
};

}  // namespace Stompvale
