#include "dinosaur/player_controller.h"

#include <algorithm>

#include "dinosaur/camera_rig.h"
#include "dinosaur/gun_controller.h"
#include "dinosaur/vehicle_blast.h"
#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "hostiles/hostile_fire.h"
#include "hostiles/kong_controller.h"
#include "level/game_manager_handler.h"
#include "level/help_manager.h"
#include "level/ui_handler.h"
#include "level/widgets.h"
#include "platform/joystick.h"
#include "platform/key_bindings.h"
#include "platform/random.h"
#include "platform/time.h"
#include "population/ai_controller.h"
#include "population/car_controller.h"
#include "profile/global_varibales.h"
#include "services/plugin_manager.h"

namespace Stompvale {

namespace {
constexpr double kDeathToOfferSeconds = 2;
constexpr double kEatHumanSeconds = 3.5;
constexpr double kEatSoldierSeconds = 4.15;
constexpr double kCrushSeconds = 0.65;
constexpr double kThrowSeconds = 2.25;
constexpr float kThrowSpeed = 50;
constexpr int kThrowDamageToApe = 30;
constexpr float kStompFallSpeed = 6;  // metres a second down at the landing: a jump's, not a kerb's
constexpr float kStompRadius = 4.5f;  // metres round the dinosaur's feet
constexpr std::size_t kStompRoom = 32;
// Local to the grab zone: PoseIn gives the intended result only while the object is still the
// zone's child.
const Vector3 kEatenPosition{-2, 2.25f, 0.15f};
const Vector3 kEatenRotation{0, 0, -90};
const Vector3 kHeldApePosition{0.25f, -1.23f, -1.4f};
const Vector3 kHeldApeRotation{0, 0, 90};
const Vector3 kReleasePosition{0.37f, 1.19f, -1.39f};
const Vector3 kReleaseRotation{0, 75.32f, -86.4f};

GlobalVaribales* Profile() {
  return GlobalVaribales::Instance;
}
HelpManager* Help() {
  return HelpManager::Instance;
}
// Must accept the same tags as OnTriggerStay, or something could be taken into Object and not be
// let go on exit.
bool IsGrabbable(const GameObject& o) {
  return o.CompareTag("CarObject") || o.CompareTag("Kong") || o.CompareTag("CityAI") ||
         o.CompareTag("AIArmy") || o.CompareTag("Jeep");
}
void Detach(GameObject& object) {
  object.Tf().SetParent(nullptr);
}
void PoseIn(GameObject& object, Vector3 localPosition, Vector3 localEuler) {
  object.Tf().SetLocalPosition(localPosition);
  object.Tf().SetLocalEulerAngles(localEuler);
}
}  // namespace

// ---- the grab zone ----

void ObjectCrashCollider::OnCreate() {
  _rigidbody = GetComponent<RigidBody>();
  // Found through the parents, so the zone has to sit below the dinosaur. Without it, soldiers and
  // jeeps are refused with no upgrade notice.
  playerController = Owner().GetComponentInParent<PlayerController>();
}

// Repeats while something overlaps the zone, so with several candidates the last one reported
// wins, and an upgrade gained during contact counts from the next call.
void ObjectCrashCollider::OnTriggerStay(Collider& other) {
  GameObject& o = other.Owner();
  PlayerController* dino = playerController.Get();
  // Kept apart from Object, so a car and a building can be in reach together.
  if (o.GetComponent<Buliding>()) buildingInReach = o;
  if (o.CompareTag("CarObject") || o.CompareTag("Kong") || o.CompareTag("CityAI")) {
    Object = o;
  } else if (o.CompareTag("AIArmy") || o.CompareTag("Jeep")) {
    // Soldiers depend on CanEatArmy and jeeps on CanThrowOrCrashJeep; cars, Kong and pedestrians
    // need no upgrade.
    const bool allowed =
        dino && (o.CompareTag("AIArmy") ? dino->CanEatArmy : dino->CanThrowOrCrashJeep);
    if (allowed) {
      Object = o;
    } else if (dino && dino->gameManager) {
      dino->gameManager->ShowDinoUpgradeText();
    }
  }
}

void ObjectCrashCollider::OnTriggerExit(Collider& other) {
  // Compared by identity, so leaving one building doesn't drop another that was recorded after it.
  if (buildingInReach.Get() == &other.Owner()) buildingInReach = nullptr;
  if (!IsGrabbable(other.Owner()) || !Object) return;
  // A pedestrian being eaten slips out of the volume as it is posed: hold it in the jaws.
  auto* person = Object->GetComponent<AI::AIController>();
  if (person && person->DinoEating) {
    PoseIn(*Object, kEatenPosition, kEatenRotation);
  } else {
    Object = nullptr;
  }
}

// ---- the dinosaur ----

void PlayerController::OnCreate() {
  Instance = this;
  controller = GetComponent<CharacterMover>();
  _animator = GetComponent<Animator>();
  WithGun = GetComponent<GunController>() != nullptr;
  audioSource = GetComponent<AudioSource>();
  defaultHealth = Health;
  stomped_.reserve(kStompRoom);
  PlayDinoIntialSound();
}

void PlayerController::OnDestroy() {
  // A newer dinosaur may already have registered itself; its entry must stay.
  if (Instance == this) Instance = nullptr;
}

GameObject* PlayerController::ObjectInReach() const {
  return Zone() ? Zone()->Object.Get() : nullptr;
}

void PlayerController::OnPhysicsStep() {
  if (!gameManager) return;
  UpdateButtons(ObjectInReach());
  ReadKeys();
  Move();
}

void PlayerController::ReadKeys() {
  // A dead dinosaur neither runs nor acts, whatever is pressed.
  IsRunning = !isDead && KeyBindings::Held(KeyAction::Run);
  if (isDead) return;
  if (KeyBindings::Pressed(KeyAction::Crush)) Crush();
  if (KeyBindings::Pressed(KeyAction::Throw)) ThrowObject();
  if (KeyBindings::Pressed(KeyAction::Eat)) Eat();
  if (KeyBindings::Pressed(KeyAction::Smash)) CrashBuilding();
}

void PlayerController::UpdateButtons(GameObject* inReach) {
  GameManagerHandler& run = *gameManager;
  if (!inReach) {
    SetShown(run.EatButton, false);
    SetShown(run.ThrowButton, false);
    SetShown(run.CrashButton, false);
    SetShown(run.JoyStick, true);
    return;
  }
  const bool secondTutorialLevel =
      GlobalVaribales::TutorialRunning() && Profile()->SelectedLevel == 2;
  if (inReach->CompareTag("CityAI") || inReach->CompareTag("AIArmy")) {
    // Nobody taps to eat: walking up to a person is enough. In the air the jaws wait: a leap at
    // people comes down as a stomp.
    if (controller && !controller->IsGrounded()) return;
    if (!secondTutorialLevel) {
      Eat();
    } else if (GlobalVaribales::HelpCount == 4) {
      if (Help()) Help()->Owner().SetActive(false);
      Eat();
    }
    return;
  }
  if (!GlobalVaribales::TutorialRunning()) {
    SetShown(run.ThrowButton, true);
    SetShown(run.CrashButton, true);
  } else if (GlobalVaribales::HelpCount == 0) {
    GlobalVaribales::HelpCount = 1;
    if (Help()) Help()->SetHelpArrowAndText(1);
    SetShown(run.ThrowButton, true);
    SetShown(run.JoyStick, false);
  } else if (GlobalVaribales::HelpCount == 2) {
    GlobalVaribales::HelpCount = 3;
    if (Help()) Help()->SetHelpArrowAndText(2);
    SetShown(run.ThrowButton, false);
    SetShown(run.CrashButton, true);
    SetShown(run.JoyStick, false);
  }
}

void PlayerController::Move() {
  const float dt = Time::FixedDelta();
  ReadStick();
  if (controller && controller->IsGrounded()) {
    // Still falling as it was in the air: the landing of a jump, or of a drop as high.
    if (moveDirection.y <= -kStompFallSpeed) Stomp();
    Walk();
  }
  Fall(dt);
  TurnTowardHeading(dt);
}

// Coming down from a jump, the dinosaur stamps out the people round its feet.
void PlayerController::Stomp() {
  // A bite begun as it touched down takes only its own: the foot comes down on the rest.
  if (isDead) return;
  stomped_.clear();
  Physics::OverlapSphere(Tf().Position(), kStompRadius, stomped_);
  for (const Collider* c : stomped_) {
    AI::AIController* person = c->Owner().GetComponentInParent<AI::AIController>();
    // Each once, however many of its colliders were under the foot.
    if (person && !person->isDead && !person->DinoEating) person->DecreaseHealth(person->health);
  }
  if (audioSource && FootStep) {
    audioSource->pitch = 0.6f;
    audioSource->PlayOneShot(FootStep);
  }
}

void PlayerController::ReadStick() {
  // The stick and the pad both come in through the virtual axis; a dead dinosaur ignores them.
  inputY = isDead ? 0 : VirtualInput::GetAxis("Vertical");
}

// On the ground the stick sets the whole velocity; in the air the dinosaur keeps what it had.
void PlayerController::Walk() {
  const float pace = IsRunning ? speed * 2 : speed;
  moveDirection = Tf().TransformDirection({0, 0, inputY}) * pace;
  if (_animator) _animator->SetFloat("Vertical", IsRunning ? inputY * 2 : speed * inputY / 10);
  if (!isDead && VirtualInput::GetButton("Jump")) moveDirection.y = jumpSpeed;
}

void PlayerController::Fall(float dt) {
  moveDirection.y -= gravity * dt;
  if (controller) controller->Move(moveDirection * dt);
}

void PlayerController::TurnTowardHeading(float dt) {
  const Quaternion wanted = Quaternion::Euler(_rotation);
  Tf().SetRotation(Quaternion::Lerp(Tf().Rotation(), wanted, std::min(1.0f, dt * rotateSpeed)));
}

void PlayerController::OnMoverHit(const MoverHit& hit) {
  body = hit.rigidBody;
  // Kinematic bodies are skipped, which includes whatever Eat, Crush or ThrowObject is holding.
  if (!body || body->IsKinematic() || !controller) return;
  const bool car = hit.collider && hit.Object().CompareTag("CarObject");
  // The push adds to the body's velocity at each hit: at 6 units a second a car gains 3 and
  // anything else 6.
  const Vector3 push = controller->Velocity() * (car ? 0.5f : 1.0f);
  body->SetVelocity(body->Velocity() + push);
}

// ---- the cameras and the HUD during an action ----

void PlayerController::SetCloseUp(bool closeUp) {
  if (CameraControlHandler::Instance && CameraControlHandler::Instance->Cam)
    CameraControlHandler::Instance->Cam->SetEnabled(!closeUp);
  if (AlternateCamera::Instance && AlternateCamera::Instance->cam)
    AlternateCamera::Instance->cam->SetEnabled(closeUp);
}

void PlayerController::SetHud(bool shown) {
  if (UIHandler::Instance) UIHandler::Instance->GamePlayCanvas(shown);
}

// One source carries every voice clip, so a new one cuts off the last. A null clip has length 0,
// which queues the idle loop without a wait. Death and the first throwing clip pass false and
// queue no loop.
void PlayerController::PlayVoice(const Clip& clip, bool thenIdle) {
  if (!DinoAudioSource) return;
  DinoAudioSource->Stop();
  DinoAudioSource->loop = false;
  DinoAudioSource->clip = clip;
  DinoAudioSource->Play();
  if (thenIdle) Invoke("PlayDinoIdleLoop", clip ? clip->length : 0);
}

void PlayerController::PlayDinoIntialSound() {
  if (!DinoAudioSource || IntialDinosRoars.empty()) return;
  // The size is the upper bound, so this relies on the integer Range excluding it; the empty check
  // above keeps the index valid.
  IdleDelay = Random::Range(0, int(IntialDinosRoars.size()));
  PlayVoice(IntialDinosRoars[std::size_t(IdleDelay)], true);
}

void PlayerController::PlayDinoDyingSound() {
  if (!DinoAudioSource || IntialDinosRoars.empty()) return;
  IdleDelay = Random::Range(0, int(IntialDinosRoars.size()));
  PlayVoice(IntialDinosRoars[std::size_t(IdleDelay)], false);
}

void PlayerController::PlayDinoIdleLoop() {
  if (!DinoAudioSource) return;
  DinoAudioSource->clip = DinoIdleSound;
  DinoAudioSource->loop = true;
  DinoAudioSource->Play();
}

// ---- eating ----

void PlayerController::Eat() {
  GameObject* prey = ObjectInReach();
  if (!prey || isDead || ActionInProgress()) return;
  auto* person = prey->GetComponent<AI::AIController>();
  Army* soldier = prey->GetComponent<Army>();
  if (!person && !soldier) return;
  if (person && person->isDead) return;  // the dead are counted when their body goes

  DinoEating = true;
  heldObject = prey;
  SetCloseUp(true);
  if (AlternateCamera::Instance) AlternateCamera::Instance->SetRandomAngels();
  SetHud(false);
  if (_animator) _animator->SetTrigger("HumanEat");
  RigidBody* held = prey->GetComponent<RigidBody>();
  Zone()->_rigidbody = held;
  if (held) {
    held->SetKinematic(true);
    held->SetConstraints(FreezeAll);
  }
  prey->Tf().SetParent(&Zone()->Tf());
  if (DinoAudioSource) PlayVoice(DinoEatingSound, true);

  if (person) {
    AIscriptRef = person;
    person->DinoEating = true;
    person->startMoving = false;
    SetShown(person->ChangePathObject, false);
    if (Stompvale::Animator* a = person->Animator()) a->SetTrigger("BeforeDeath");
    PoseIn(*prey, kEatenPosition, kEatenRotation);
    person->PlayScreamingSound();
    Invoke("ResetEat", kEatHumanSeconds);
  } else {
    _Army = soldier;
    if (NavMeshAgent* agent = soldier->Agent()) agent->SetEnabled(false);
    soldier->PlayScreamingSound();
    if (soldier->animator) soldier->animator->SetTrigger("BeforeDeath");
    PoseIn(*prey, kEatenPosition, kEatenRotation);
    Invoke("ResetEat", kEatSoldierSeconds);
  }
}

void PlayerController::ResetEat() {
  SetCloseUp(false);
  SetHud(true);
  GameObject* prey = heldObject.Get();
  ObjectCrashCollider* zone = Zone();
  if (AI::AIController* person = AIscriptRef.Get()) {
    if (prey) Detach(*prey);
    person->DestroyThis();
    if (zone && zone->_rigidbody) zone->_rigidbody->SetConstraints(FreezeRotation);
  } else if (Army* soldier = _Army.Get()) {
    if (prey) Detach(*prey);
    // Gone from the living before it is counted, so its place is free for a replacement.
    if (prey) prey->SetActive(false);
    soldier->DestroyThis();
  }
  LetGoOfHeld();
  AIscriptRef = nullptr;
  _Army = nullptr;
  DinoEating = false;
  if (GlobalVaribales::TutorialRunning() && Help()) Help()->Owner().SetActive(false);
}

void PlayerController::LetGoOfHeld() {
  if (ObjectCrashCollider* zone = Zone()) {
    if (zone->Object.Get() == heldObject.Get()) zone->Object = nullptr;
    zone->_rigidbody = nullptr;
  }
  heldObject = nullptr;
}

// ---- crushing ----

void PlayerController::Crush() {
  GameObject* target = ObjectInReach();
  if (!target || isDead || ActionInProgress()) return;
  // Only a body can be pinned in the jaws and let go again: without one there is nothing to crush.
  RigidBody* held = target->GetComponent<RigidBody>();
  if (!held) return;
  DinoCrashing = true;
  heldObject = target;
  if (_animator) _animator->SetTrigger("CarCrash");
  Zone()->_rigidbody = held;
  held->SetKinematic(true);
  // A passing car stops in the jaws, as a thrown one does, so the crush ends on it.
  if (auto* car = target->GetComponent<AI::AICarController>()) car->startMoving = false;
  if (JeepVehicle* jeep = target->GetComponent<JeepVehicle>()) {
    jeepVehicle = jeep;
    if (NavMeshAgent* agent = jeep->Agent()) agent->SetEnabled(false);
  }
  if (DinoAudioSource && !DinoCarCrashingSounds.empty()) {
    const int pick = Random::Range(0, int(DinoCarCrashingSounds.size()));
    PlayVoice(DinoCarCrashingSounds[std::size_t(pick)], true);
  }
  Invoke("ResetCarCrashObject", kCrushSeconds);
  if (GlobalVaribales::TutorialRunning() && Help()) Help()->DeactivateHelpProperties();
}

void PlayerController::ResetCarCrashObject() {
  GameObject* target = heldObject.Get();
  if (RigidBody* held = Zone() ? Zone()->_rigidbody.Get() : nullptr) held->SetKinematic(false);
  JeepVehicle* jeep = jeepVehicle.Get();
  jeepVehicle = nullptr;
  if (isDead) {
    // Killed mid-bite: the car drops out of the jaws whole, and a jeep drives on.
    if (NavMeshAgent* agent = jeep ? jeep->Agent() : nullptr) agent->SetEnabled(true);
  } else if (target) {
    if (VehicleBlast* car = target->GetComponent<VehicleBlast>()) car->BlastVehicle(false);
    Detach(*target);
    if (jeep) jeep->BlastVehicle(false);
    if (GlobalVaribales::TutorialRunning() && GlobalVaribales::HelpCount == 3 && gameManager)
      SetShown(gameManager->JoyStick, false);
  }
  LetGoOfHeld();
  DinoCrashing = false;
}

// ---- throwing ----

void PlayerController::ThrowObject() {
  GameObject* target = ObjectInReach();
  if (!target || isDead || ActionInProgress()) return;
  // Only a body can be held and flung: without one the throw would have nothing to push.
  RigidBody* held = target->GetComponent<RigidBody>();
  if (!held) return;
  DinoThrowing = true;
  heldObject = target;
  SetCloseUp(true);
  if (AlternateCamera::Instance) AlternateCamera::Instance->ResetRandomAngels();
  SetHud(false);
  if (_animator) _animator->SetTrigger("ObjectThrow");
  target->Tf().SetParent(&Zone()->Tf());
  Zone()->_rigidbody = held;
  held->SetKinematic(true);
  if (auto* car = target->GetComponent<AI::AICarController>()) car->startMoving = false;
  if (JeepVehicle* jeep = target->GetComponent<JeepVehicle>()) {
    jeepVehicle = jeep;
    if (NavMeshAgent* agent = jeep->Agent()) agent->SetEnabled(false);
  }
  if (target->CompareTag("Kong")) {
    target->Tf().SetLocalPosition(kHeldApePosition);
    target->Tf().SetEulerAngles(kHeldApeRotation);
  }
  if (DinoAudioSource) PlayVoice(VehicleThrowing1, false);
  Invoke("ThrowObjectWithForce", kThrowSeconds);
}

void PlayerController::ThrowObjectWithForce() {
  SetCloseUp(false);
  SetHud(true);
  GameObject* target = heldObject.Get();
  RigidBody* held = Zone() ? Zone()->_rigidbody.Get() : nullptr;
  if (!target) {  // it went while held: nothing to fling, and the jaws are free again
    jeepVehicle = nullptr;
    LetGoOfHeld();
    DinoThrowing = false;
    return;
  }
  if (held) held->SetKinematic(false);
  if (VehicleBlast* car = target->GetComponent<VehicleBlast>()) car->BlastVehicle(false);
  // The ape thrown is the one hurt, whichever ape the level made first.
  Kong_COntroller* ape =
      target->CompareTag("Kong") ? target->GetComponent<Kong_COntroller>() : nullptr;
  if (ape) {
    ape->UpdateKongHealth(kThrowDamageToApe);
    if (held) held->SetConstraints(FreezeNone);
    ape->isKongThrow = !ape->IsDead();  // the last throw ends the fight: no rush after it
  }
  PoseIn(*target, kReleasePosition, kReleaseRotation);
  // The same speed whatever the mass: a car and a soldier both leave at 50 units a second.
  if (held) held->AddForce(-Tf().Right() * held->Mass() * kThrowSpeed, ForceMode::Impulse);
  if (jeepVehicle) {
    jeepVehicle->BlastVehicle(false);
    jeepVehicle = nullptr;
  }
  Detach(*target);
  LetGoOfHeld();
  if (DinoAudioSource) PlayVoice(VehicleThrowing2, true);
  if (GlobalVaribales::TutorialRunning() && GlobalVaribales::HelpCount == 1) Invoke("SetHelp", 0.1);
  DinoThrowing = false;
}

// Ends the throw lesson: the joystick returns so the player can walk to the next target, where
// UpdateButtons starts the crush lesson.
void PlayerController::SetHelp() {
  GlobalVaribales::HelpCount = 2;
  if (gameManager) SetShown(gameManager->JoyStick, true);
  if (Help()) Help()->SetHelpArrowAndText(0);
}

// ---- buildings ----

void PlayerController::CrashBuilding() {
  if (isDead || ActionInProgress()) return;
  if (_animator) _animator->SetTrigger("BuildingCrash");
  Buliding* building = nullptr;
  if (GameObject* target = ObjectInReach()) building = target->GetComponent<Buliding>();
  if (!building && Zone() && Zone()->buildingInReach)
    building = Zone()->buildingInReach->GetComponent<Buliding>();
  if (building) building->PlayAnim();
}

// ---- health ----

void PlayerController::UpdateHealthBar() {
  // The fill is a fraction, so 25 of 100 gives 0.25; a full health of zero gives an empty bar
  // instead of a division by zero.
  if (gameManager && gameManager->HealthBar)
    gameManager->HealthBar->fillAmount = defaultHealth > 0 ? Health / defaultHealth : 0;
}

void PlayerController::DecreasePlayerHealth(float damage) {
  // Nothing hurts before Start, nor once the run has its outcome: a death on the mission page
  // would leave its Start dead, and one after a win would open the failed page over it.
  if (isDead || (gameManager && !Hostiles::FightIsOn())) return;
  Health = std::max(0.0f, Health - damage);
  UpdateHealthBar();
  if (Health != 0) return;
  if (_animator) _animator->SetTrigger("Death");
  isDead = true;
  PlayDinoDyingSound();
  SetHud(false);
  GlobalVaribales* profile = Profile();
  const bool online = PluginManager::Online();
  if (!gameManager) return;
  if (!online || (profile && profile->ResumeShowdOnce)) {
    gameManager->Invoke("ShowLevelFail", kDeathToOfferSeconds);
  } else {
    gameManager->Invoke("ShowResumePage", kDeathToOfferSeconds);
    if (profile) profile->ResumeShowdOnce = true;
  }
}

void PlayerController::ResumePlayerDino() {
  if (isDead) {
    isDead = false;
    if (_animator) _animator->SetTrigger("Movement");
  }
  // Raises health to half but never lowers it: with a full 100, a dead dinosaur at 0 returns with
  // 50, while one alive at 80 keeps 80.
  if (Health <= defaultHealth / 2) {
    Health = defaultHealth / 2;
    UpdateHealthBar();
    isDead = false;
  }
}

// ---- animation events ----

void PlayerController::UpdateTimeScale(float Value) {
  Time::SetScale(Value);
}

void PlayerController::DinoStep(int) {
  if (!audioSource || !FootStep) return;
  // A random pitch up to a quarter higher keeps repeated steps from sounding identical.
  audioSource->pitch = Random::Range(1.0f, 1.25f);
  audioSource->PlayOneShot(FootStep);
}

}  // namespace Stompvale
