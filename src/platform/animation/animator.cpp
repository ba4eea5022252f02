// The animator's face to game code: parameters, the state it is in, jumps, bones and IK goals.
// The playing itself happens in the animation system's frame pass.

#include <cmath>

#include "platform/animation/animation_system.h"

namespace Stompvale {
namespace {

// Null when no engine is current; the callers below then do nothing or give back a default.
AnimationSystem* TheAnimations() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<AnimationSystem>() : nullptr;
}

// Queries bring the animator up to date with its controller first, so they are not const inside.
Animator& Synced(const Animator& animator) {
  // Sync has to run before current_ or next_ is read: game code may have swapped the controller,
  // and the old indices would then point into the wrong list of states.
  auto& self = const_cast<Animator&>(animator);
  if (AnimationSystem* animations = TheAnimations()) animations->Sync(self);
  return self;
}

float* Parameter(const Animator& animator, std::string_view name) {
  AnimationSystem* animations = TheAnimations();
  return animations ? animations->Parameter(const_cast<Animator&>(animator), name) : nullptr;
}

// A negative index means no state. Other indices are used unchecked, so they must come from an
// animator already synced with its present controller.
const AnimatorState* StateOf(const Animator& animator, int index) {
  if (!animator.controller || index < 0) return nullptr;
  return &animator.controller->states[std::size_t(index)];
}

}  // namespace

void Animator::SetFloat(std::string_view name, float value) {
  if (float* v = Parameter(*this, name)) *v = value;
}

float Animator::GetFloat(std::string_view name) const {
  const float* v = Parameter(*this, name);
  return v ? *v : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  // Every kind of parameter is held as a float, so integers are exact only up to 16777216 in size;
  // 16777217 reads back as 16777216.
  if (float* v = Parameter(*this, name)) *v = float(value);
}

int Animator::GetInteger(std::string_view name) const {
  const float* v = Parameter(*this, name);
  // Rounds to the nearest integer rather than cutting off: a stored 2.6 reads as 3, and -2.5 as
  // -3.
  return v ? int(std::lround(*v)) : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (float* v = Parameter(*this, name)) *v = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  const float* v = Parameter(*this, name);
  return v && *v != 0;
}

// A trigger is stored just like a bool, so GetBool sees it as true for as long as it is set.
void Animator::SetTrigger(std::string_view name) {
  SetBool(name, true);
}

void Animator::ResetTrigger(std::string_view name) {
  SetBool(name, false);
}

std::string_view Animator::CurrentStateName() const {
  // The sync runs while the arguments are evaluated, before StateOf reads the controller, so index
  // and controller match. The view points into the controller's own string and must not outlive
  // it.
  const AnimatorState* state = StateOf(*this, Synced(*this).current_.state);
  return state ? std::string_view(state->name) : std::string_view();
}

// The sign of the speed is ignored: a clip of length 2 at speed -0.5 gives 4.
float Animator::CurrentStateLength() const {
  const AnimatorState* state = StateOf(*this, Synced(*this).current_.state);
  if (!state || !state->clip || !(state->clip->length > 0)) return 0;
  // A state at speed 0 never gets to its end.
  return state->speed != 0 ? state->clip->length / std::fabs(state->speed) : Mathf::Infinity;
}

float Animator::NormalizedTime() const {
  const AnimatorState* state = StateOf(*this, Synced(*this).current_.state);
  if (!state) return 0;
  // A state with nothing to play has played all of it.
  if (!state->clip || !(state->clip->length > 0)) return 1;
  // Neither wrapped nor clamped here: time 3 in a clip of length 2 gives 1.5.
  return current_.time / state->clip->length;
}

// Gives 2 only during a fade in which both states have a clip; a state without one counts as 0.
int Animator::ClipCount() const {
  Synced(*this);
  const AnimatorState* playing = StateOf(*this, current_.state);
  const AnimatorState* fadingTo = StateOf(*this, next_.state);
  return (playing && playing->clip ? 1 : 0) + (fadingTo && fadingTo->clip ? 1 : 0);
}

void Animator::Play(std::string_view state) {
  AnimationSystem* animations = TheAnimations();
  if (!animations) return;
  // An unknown name gives -1, and the animator stays in the state it is in.
  const int index = animations->State(*this, state);
  if (index >= 0) animations->Jump(*this, index);
}

GameObject* Animator::GetBoneTransform(HumanBone bone) const {
  const std::string& path = bone == HumanBone::Head       ? headBonePath
                            : bone == HumanBone::LeftHand ? leftHandPath
                                                          : rightHandPath;
  if (path.empty()) return nullptr;
  Transform* found = Tf().Find(path);
  return found ? &found->Owner() : nullptr;
}

void Animator::SetLookAtPosition(Vector3 worldPoint) {
  lookAt_ = worldPoint;
}

// Clamped because RunIk uses the weight as a Slerp fraction. It reads it after the listeners have
// run, so a value set in OnAnimatorIK counts in the same pass.
void Animator::SetLookAtWeight(float weight) {
  lookAtWeight_ = Mathf::Clamp01(weight);
}

void Animator::SetIKPosition(IkGoal goal, Vector3 worldPoint) {
  // The goal's number is the index that RunIk also uses for hands and arms, so the three must keep
  // the same order.
  ikPositions_[int(goal)] = worldPoint;
}

void Animator::SetIKPositionWeight(IkGoal goal, float weight) {
  ikWeights_[int(goal)] = Mathf::Clamp01(weight);
}

void Animator::OnEnable() {
  if (AnimationSystem* animations = TheAnimations()) animations->Register(*this);
}

void Animator::OnDisable() {
  if (AnimationSystem* animations = TheAnimations()) animations->Unregister(*this);
}

void Animator::OnDestroy() {
  if (AnimationSystem* animations = TheAnimations()) animations->Release(*this);
}

}  // namespace Stompvale
