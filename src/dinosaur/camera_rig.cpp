/*
 * Three independent cameras ease towards a target's position and turn to look at it. In the follow
 * rig, the frame step reads touches into touchValue and casts the aim ray, and the physics step
 * then spends touchValue on turning the dinosaur and raising its aim before placing the camera.
 * Ray hits go to GunController as shots.
 */
#include "dinosaur/camera_rig.h"

#include <algorithm>

#include "dinosaur/gun_controller.h"
#include "dinosaur/player_controller.h"
#include "level/game_manager_handler.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "profile/global_varibales.h"

namespace Stompvale {

namespace {
constexpr float kManualShotRange = 150;
constexpr float kDragDecay = 0.1f;
constexpr float kAimPerPixel = 1.25f;

// minRot and maxRot limit targetLookAtOffset.y, a height in the target's frame, not an angle.
struct ModeRow {
  float distance, minRot, maxRot, fieldOfView;
};
constexpr ModeRow kNormalMode{20, 7, 18, 40};
constexpr ModeRow kShootMode{2, 10, 14, 28};

// Only automatic fire uses this filter; the manual button shoots at whatever the ray meets.
bool IsShotTarget(const GameObject& o) {
  return o.CompareTag("CityAI") || o.CompareTag("Tank") || o.CompareTag("Jeep") ||
         o.CompareTag("Choper") || o.CompareTag("Hover");
}
}  // namespace

// ---- the follow rig ----

void CameraControlHandler::OnCreate() {
  Instance = this;
  Cam = GetComponent<Camera>();
}

// The check keeps a rig destroyed late from clearing the pointer of one created after it.
void CameraControlHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The look height itself is not touched here; the next armed physics step clamps it, so 18 in
// normal mode drops to 14 in shoot mode.
void CameraControlHandler::ChangeCameraMode() {
  cameraType = cameraType == ShootMode ? NormalMode : ShootMode;
  const ModeRow& row = cameraType == ShootMode ? kShootMode : kNormalMode;
  distance = row.distance;
  MinRot = row.minRot;
  MaxRot = row.maxRot;
  if (Cam) Cam->fieldOfView = row.fieldOfView;
}

// The default RayVector aims through the middle of the view. The result lands in _hit, which both
// kinds of shot share; without a camera _hit keeps its old content.
bool CameraControlHandler::CastAimRay(float maxDistance) {
  if (!Cam) return false;
  ray = Cam->ViewportPointToRay(RayVector);
  return Physics::Raycast(ray, _hit, maxDistance);
}

void CameraControlHandler::ManualShootButton() {
  if (CastAimRay(kManualShotRange) && GunController::Instance) GunController::Instance->Fire(_hit);
}

// A dead dinosaur stops both firing and drag tracking, while a missing one stops only the firing.
void CameraControlHandler::OnFrame() {
  PlayerController* dino = _playerController.Get();
  if (dino && dino->isDead) return;
  if (dino && dino->WithGun && dino->gameManager &&
      dino->gameManager->shootType == GameManagerHandler::AutoShoot) {
    // Aim time only counts while a target is under the sights, and is kept while it isn't.
    if (CastAimRay(Physics::kInfinity) && _hit.Object() && IsShotTarget(*_hit.Object())) {
      timer += Time::Delta();
      // FireRate is the wait between shots, so a larger value fires more slowly: at 5, a shot
      // needs just over five seconds on target.
      if (timer > FireRate) {
        timer = 0;
        if (GunController::Instance) GunController::Instance->Fire(_hit);
      }
    }
  }
  TrackDrag();
}

// One finger at a time owns the joystick and another the drag, with -1 meaning free. Each touch is
// tested against the controls on each call, so a dragging finger that slides onto a control
// becomes the joystick finger.
void CameraControlHandler::TrackDrag() {
  for (int i = 0; i < Input::TouchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    // Frees the drag when its finger has been taken over by the joystick, so another finger can
    // claim it.
    if (dragFingureId == joyStickTouchFingureId) dragFingureId = -1;
    if (Ui::IsOverControl(touch.position)) {
      joyStickTouchFingureId = touch.fingerId;
    } else if (touch.fingerId != joyStickTouchFingureId && dragFingureId == -1) {
      dragFingureId = touch.fingerId;
      // Starting from the finger's present position makes its first difference zero, so the view
      // doesn't jump.
      MousePosition = {touch.position.x, touch.position.y, 0};
    }
    const bool over = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (touch.fingerId == joyStickTouchFingureId) {
      if (over) joyStickTouchFingureId = -1;
    } else if (touch.fingerId == dragFingureId) {
      if (touch.phase == TouchPhase::Began) {
        MousePosition = {touch.position.x, touch.position.y, 0};
      } else if (over) {
        touchValue = Vector2::zero;
        dragFingureId = -1;
      } else {
        // The difference is old minus new: moving from x 100 to 130 gives -30, and subtracting
        // that later increases the dinosaur's yaw.
        touchValue.y = MousePosition.y - touch.position.y;
        touchValue.x = MousePosition.x - touch.position.x;
        MousePosition = {touch.position.x, touch.position.y, 0};
      }
    }
  }
}

void CameraControlHandler::OnPhysicsStep() {
  if (Input::GetKeyDown(Key::Keypad0)) ChangeCameraMode();
  GameObject* followed = target.Get();
  if (!followed) return;
  const float dt = Time::FixedDelta();
  const Transform& t = followed->Tf();

  // Working in the target's frame keeps the camera behind it as it turns. Half the look height is
  // taken off, so raising the aim from 7 to 18 lowers the camera by 5.5.
  wantedPosition =
      t.TransformPoint({PositionOffset.x, height - 0.5f * targetLookAtOffset.y, -distance});
  Tf().SetPosition(Vector3::Lerp(Tf().Position(), wantedPosition, dt * damping));

  // Decay comes before use: a difference of 30 counts as 3 in this step and 0.3 in the next if no
  // frame refreshes it.
  touchValue = touchValue * kDragDecay;
  PlayerController* dino = _playerController.Get();
  if (dino && dino->WithGun) {
    targetLookAtOffset.y =
        std::clamp(targetLookAtOffset.y - kAimPerPixel * touchValue.y, MinRot, MaxRot);
  }
  GlobalVaribales* profile = GlobalVaribales::Instance;
  // While this holds, sideways drags don't turn the dinosaur, though vertical aiming still works.
  const bool firstTutorialLevel =
      profile && profile->IsHelpAvailable() && profile->SelectedLevel == 1;
  if (dino && !firstTutorialLevel) dino->_rotation.y -= touchValue.x;

  // The direction is taken from the position just set above, so moving must come before turning.
  lookPosition = t.TransformPoint(targetLookAtOffset);
  wantedRotation = Quaternion::LookRotation(lookPosition - Tf().Position(), t.Up());
  Tf().SetRotation(smoothRotation
                       ? Quaternion::Slerp(Tf().Rotation(), wantedRotation, dt * rotationDamping)
                       : wantedRotation);
}

// ---- the close-up camera ----

void AlternateCamera::OnCreate() {
  Instance = this;
  cam = GetComponent<Camera>();
}

void AlternateCamera::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The offset is added along world axes and stays until it is reset or drawn again.
void AlternateCamera::SetRandomAngels() {
  CurrentPosition.x = float(Random::Range(-5, 5));
  CurrentPosition.z = float(Random::Range(-5, 5));
}

void AlternateCamera::ResetRandomAngels() {
  CurrentPosition.x = 0;
  CurrentPosition.z = 0;
}

void AlternateCamera::OnAfterFrame() {
  GameObject* head = Target.Get();
  if (!head) return;
  const float dt = Time::Delta();
  const Vector3 at = head->Tf().Position();
  LookRotation = Quaternion::LookRotation(at - Tf().Position());
  Tf().SetRotation(Quaternion::Slerp(Tf().Rotation(), LookRotation, dt * 4));
  // The goal is 20 units ahead of the head, so the camera looks back at its face.
  FrontPosition = at + head->Tf().Forward() * 20;
  Tf().SetPosition(Vector3::Lerp(Tf().Position(), FrontPosition + CurrentPosition, dt * 5));
}

// ---- the wall-clipping camera ----

void WallClippingCamera::OnCreate() {
  // Parenting happens once; a target assigned later is followed without becoming the parent.
  if (target) Tf().SetParent(&target->Tf());
}

void WallClippingCamera::OnPhysicsStep() {
  GameObject* followed = target.Get();
  if (!followed) return;
  const float dt = Time::FixedDelta();
  const Transform& t = followed->Tf();
  Vector3 wanted = t.TransformPoint({0, height, -distance});
  const Vector3 bumperFrom = t.TransformPoint(bumperRayOffset);
  // The ray runs backwards from the target, and a hit on the target itself is ignored.
  if (Physics::Raycast(bumperFrom, -t.Forward(), hit, bumperDistanceCheck) &&
      hit.Object() != followed) {
    wanted.x = hit.point.x;
    wanted.z = hit.point.z;
    // The height stays near the wall's: with a hit at 2, bumper height 1, wanted height 5 and a
    // fraction of 0.1, it becomes 3.2.
    wanted.y = Mathf::Lerp(hit.point.y + bumperCameraHeight, wanted.y, dt * damping);
  }
  Tf().SetPosition(Vector3::Lerp(Tf().Position(), wanted, dt * damping));
  const Vector3 look = t.TransformPoint(targetLookAtOffset);
  const Quaternion wantedRotation = Quaternion::LookRotation(look - Tf().Position(), t.Up());
  Tf().SetRotation(smoothRotation
                       ? Quaternion::Slerp(Tf().Rotation(), wantedRotation, dt * rotationDamping)
                       : wantedRotation);
}

}  // namespace Stompvale
