#pragma once
// The short-message network's login kit as the login page uses it.

#include <string>

#include "platform/engine.h"

namespace Stompvale {

class TwitterHandler : public Component {
 public:
  static inline TwitterHandler* Instance = nullptr;

  std::string Name;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
