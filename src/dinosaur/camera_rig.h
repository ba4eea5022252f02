#pragma once
// The cameras of a level run as the run flow wires them: the follow camera rig, the close-up
// camera and the gun's link to the rig. Their motion comes with the dinosaur's cameras.

#include "platform/engine.h"

namespace Stompvale {

class PlayerController;

class CameraControlHandler : public Component {
 public:
  static inline CameraControlHandler* Instance = nullptr;

  Ref<GameObject> target;  // the dinosaur the rig follows
  Ref<PlayerController> _playerController;
  int manualShots = 0;  // shots asked for by the shoot button

  void ManualShootButton() { ++manualShots; }

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

// The close-up camera that takes over while the dinosaur eats or throws.
class AlternateCamera : public Component {
 public:
  Ref<GameObject> Target;  // the jaws' holder on the dinosaur
};

// Present on dinosaurs that carry a gun.
class GunController : public Component {
 public:
  Ref<CameraControlHandler> _cameraController;
};

// The dinosaur's grab zone at its jaws.
class ObjectCrashCollider : public Component {};

}  // namespace Stompvale
