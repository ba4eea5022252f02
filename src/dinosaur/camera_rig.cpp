#include "dinosaur/camera_rig.h"

#include <algorithm>

#include "dinosaur/gun_controller.h"
#include "dinosaur/player_controller.h"
#include "level/game_manager_handler.h"
#include "platform/input.h"
#include "platform/key_bindings.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "profile/global_varibales.h"

namespace Stompvale {

namespace {
constexpr float kManualShotRange = 150;
constexpr float kDragDegreesPerPixel = 0.1f;
constexpr float kAimPerPixel = 1.25f;

// minRot and maxRot limit targetLookAtOffset.y, a height in the target's frame, not an angle.
struct ModeRow {
  float distance, minRot, maxRot, fieldOfView;
};
constexpr ModeRow kNormalMode{20, 7, 18, 40};
constexpr ModeRow kShootMode{2, 10, 14, 28};

// Soldiers too: a bullet hurts them as it does the rest.
bool IsShotTarget(const GameObject& o) {
  return o.CompareTag("CityAI") || o.CompareTag("AIArmy") || o.CompareTag("Tank") ||
         o.CompareTag("Jeep") || o.CompareTag("Choper") || o.CompareTag("Hover");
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

bool CameraControlHandler::Sights(float maxDistance, Ray& through, RaycastHit& hit) const {
  const Camera* cam = Cam.Get();
  if (!cam) return false;
  through = cam->ViewportPointToRay(RayVector);
  // The sights look past the dinosaur's own body: a shot at the back of its head hurts nobody.
  const GameObject* self = target.Get();
  if (!self) return Physics::Raycast(through, hit, maxDistance);
  return Physics::RaycastPast(self->Tf(), through.origin, through.direction, hit, maxDistance);
}

bool CameraControlHandler::CastAimRay(float maxDistance) {
  return Sights(maxDistance, ray, _hit);
}

void CameraControlHandler::ManualShootButton() {
  PlayerController* dino = _playerController.Get();
  if (dino && dino->isDead) return;
  if (CastAimRay(kManualShotRange) && GunController::Instance) GunController::Instance->Fire(_hit);
}

void CameraControlHandler::OnFrame() {
  PlayerController* dino = _playerController.Get();
  const bool dead = dino && dino->isDead;
  // The gun fires by itself only while the run is on: never on the mission page or after the end.
  const GameManagerHandler* run = dino ? dino->gameManager.Get() : nullptr;
  if (run && !dead && dino->WithGun && run->IsRunLive() &&
      run->shootType == GameManagerHandler::AutoShoot)
    AutoFire();
  // The fingers are followed even while the dinosaur lies dead or the game is paused, so that a
  // finger held through the revive or the pause goes on from where it is rather than turning the
  // dinosaur by all it moved meanwhile.
  TrackDrag();
  if (dead || Time::Scale() == 0) touchValue = Vector2::zero;
}

void CameraControlHandler::AutoFire() {
  // Aim time only counts while a target is under the sights, and is kept while it isn't.
  if (!CastAimRay(Physics::kInfinity) || !_hit.Object() || !IsShotTarget(*_hit.Object())) return;
  timer += Time::Delta();
  if (timer > FireRate) {
    timer = 0;
    if (GunController::Instance) GunController::Instance->Fire(_hit);
  }
}

void CameraControlHandler::TrackDrag() {
  for (int i = 0; i < Input::TouchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    if (dragFingureId == joyStickTouchFingureId) dragFingureId = -1;
    if (Ui::IsOverControl(touch.position)) {
      joyStickTouchFingureId = touch.fingerId;
    } else if (touch.fingerId != joyStickTouchFingureId && dragFingureId == -1) {
      dragFingureId = touch.fingerId;
      MousePosition = {touch.position.x, touch.position.y, 0};
    }
    const bool over = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (touch.fingerId == joyStickTouchFingureId) {
      if (over) joyStickTouchFingureId = -1;
    } else if (touch.fingerId == dragFingureId) {
      if (touch.phase == TouchPhase::Began) {
        MousePosition = {touch.position.x, touch.position.y, 0};
        continue;
      }
      AddDrag(touch.position);
      if (over) dragFingureId = -1;
    }
  }
}

void CameraControlHandler::AddDrag(Vector2 position) {
  // Frames come faster or slower than physics steps: the drag adds up until a step spends it,
  // so no frame's movement is overwritten or spent twice. Screen y runs down and the aim's sense
  // is up the screen, so y is counted the other way round from x.
  touchValue.x += MousePosition.x - position.x;
  touchValue.y += position.y - MousePosition.y;
  MousePosition = {position.x, position.y, 0};
}

void CameraControlHandler::OnPhysicsStep() {
  if (KeyBindings::Pressed(KeyAction::Camera)) ChangeCameraMode();
  GameObject* followed = target.Get();
  if (!followed) return;
  const float dt = Time::FixedDelta();
  const Transform& t = followed->Tf();

  wantedPosition =
      t.TransformPoint({PositionOffset.x, height - 0.5f * targetLookAtOffset.y, -distance});
  Tf().SetPosition(Vector3::Lerp(Tf().Position(), wantedPosition, dt * damping));

  // Each step spends the drag made since the last one: a tenth of a degree a pixel, whatever the
  // frame rate, and nothing left over to turn on after the finger stops.
  const Vector2 drag = touchValue * kDragDegreesPerPixel;
  touchValue = Vector2::zero;
  PlayerController* dino = _playerController.Get();
  if (dino && dino->WithGun) {
    targetLookAtOffset.y = std::clamp(targetLookAtOffset.y - kAimPerPixel * drag.y, MinRot, MaxRot);
  }
  GlobalVaribales* profile = GlobalVaribales::Instance;
  const bool firstTutorialLevel =
      profile && profile->IsHelpAvailable() && profile->SelectedLevel == 1;
  if (dino && !firstTutorialLevel) dino->_rotation.y -= drag.x;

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
