#pragma once
// The cameras of a level run: the follow rig that trails the dinosaur, turns it by finger drag,
// aims and fires its gun; the close-up camera of eating and throwing; a plain follow camera that
// lifts itself over walls.

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

class PlayerController;

class CameraControlHandler : public Component {
 public:
  enum CameraType : int { NormalMode = 0, ShootMode = 1 };

  static inline CameraControlHandler* Instance = nullptr;

  Ref<Camera> Cam;
  Ref<GameObject> target;
  Ref<GameObject> GunAimPoint;
  Ref<PlayerController> _playerController;
  float distance = 3;
  float height = 1;
  float damping = 5;
  bool smoothRotation = true;
  float rotationDamping = 10;
  Vector3 targetLookAtOffset = Vector3::zero;
  CameraType cameraType = NormalMode;
  Vector3 PositionOffset = Vector3::zero;
  Vector3 lookPosition = Vector3::zero;
  Quaternion wantedRotation = Quaternion::identity;
  Vector3 wantedPosition = Vector3::zero;
  float MinRot = 0;
  float MaxRot = 0;
  Vector3 MousePosition = Vector3::zero;
  // The drag in screen pixels (earlier position minus later, with y counted up the screen) that
  // no physics step has spent yet.
  Vector2 touchValue = Vector2::zero;
  RaycastHit _hit;
  Ray ray;
  Vector3 RayVector{0.5f, 0.5f, 0.5f};
  float FireRate = 5;
  float timer = 0;
  int joyStickTouchFingureId = -1;
  int dragFingureId = -1;

  void ChangeCameraMode();
  void ManualShootButton();
  // What lies under the sights within `maxDistance`, past the dinosaur's own body: false when
  // nothing does. Changes nothing.
  bool Sights(float maxDistance, Ray& through, RaycastHit& hit) const;

  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;

 private:
  // The ray through the sights; false when it meets nothing but the dinosaur within range.
  bool CastAimRay(float maxDistance);
  // Fires the gun once the sights have rested on a target for FireRate seconds in all.
  void AutoFire();
  void TrackDrag();
  void AddDrag(Vector2 position);
};

// The close-up camera that takes over while the dinosaur eats or throws.
class AlternateCamera : public Component {
 public:
  static inline AlternateCamera* Instance = nullptr;

  Ref<Camera> cam;
  Ref<GameObject> Target;  // the dinosaur's head: the grab zone's parent
  Vector3 CurrentPosition = Vector3::zero;
  Vector3 FrontPosition = Vector3::zero;
  Quaternion LookRotation = Quaternion::identity;

  // A random side for each eat: x and z each a whole number from -5 to 4.
  void SetRandomAngels();
  void ResetRandomAngels();

  void OnCreate() override;
  void OnAfterFrame() override;
  void OnDestroy() override;
};

// A follow camera with a bumper ray that lifts it over a wall behind its target.
class WallClippingCamera : public Component {
 public:
  Ref<GameObject> target;
  float distance = 3;
  float height = 1;
  float damping = 5;
  bool smoothRotation = true;
  float rotationDamping = 10;
  Vector3 targetLookAtOffset = Vector3::zero;
  float bumperDistanceCheck = 2.5f;
  float bumperCameraHeight = 1;
  Vector3 bumperRayOffset = Vector3::zero;
  RaycastHit hit;

  void OnCreate() override;
  void OnPhysicsStep() override;
};

}  // namespace Stompvale
