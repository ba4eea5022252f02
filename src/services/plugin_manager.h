#pragma once
// The app's one service component, kept across every scene load: the start-up and the facade
// through which game code reaches the toast line (ads and the other services come later).

#include <string>

#include "platform/engine.h"

namespace Stompvale {

class PluginManager : public Component {
 public:
  static inline PluginManager* Instance = nullptr;

  // The scene the offline start-up opens once the save record is loaded; empty: stay.
  std::string NextScene;

  void ShowToast(const std::string& msg);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
