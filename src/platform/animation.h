#pragma once
// Animators: state machines from data that play keyframed clips on an object's child transforms,
// blend between states, raise animation events by name and run an inverse-kinematics pass. They
// drive the motion of our primitive-built models: dinosaurs, people, soldiers, the ape.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace Stompvale {

// ---- clips ----

enum class TrackProperty : uint8_t { LocalPosition, LocalEulerAngles, LocalScale };

struct Keyframe {
  float time = 0;  // seconds into the clip
  Vector3 value;
};

// One property of one transform over time, linearly interpolated between keys and held before
// the first and after the last. `path` is relative to the animator's object ("" for itself).
struct Track {
  std::string path;
  TrackProperty property = TrackProperty::LocalEulerAngles;
  std::vector<Keyframe> keys;
};

// Calls `function` by name on the behaviours of the animator's object when playback passes
// `time`, with the argument (an int, a float or a string, or none).
struct AnimationEvent {
  float time = 0;
  std::string function;
  CallArg argument;
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = true;
  std::vector<Track> tracks;
  std::vector<AnimationEvent> events;
};

// ---- the state machine ----

enum class ParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Float;
  float defaultValue = 0;  // bools and triggers: non-zero is set
};

enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

// Triggers and bools use If / IfNot; floats and ints compare with `threshold`.
struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

// From a state (or from any state, with `from` empty) to another, when every condition holds
// and, with `hasExitTime`, once the state has played `exitTime` of its length (1 = its end).
// Triggers that a taken transition tests are used up. `duration` seconds of cross-fade.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0.1f;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: a state that only waits
  float speed = 1;
};

// A controller is shared by every animator of one model, so it is made once per template.
struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;  // the first is where an animator starts
  std::vector<AnimatorTransition> transitions;
};

// ---- the animator ----

enum class HumanBone : uint8_t { Head, LeftHand, RightHand };
enum class IkGoal : uint8_t { LeftHand, RightHand };

// Plays its controller on its object's children each frame, after the frame callbacks. A
// disabled animator holds its pose and raises no events. Unknown parameter names are logged
// once and ignored.
class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1;
  // The humanoid bones by path from the animator's object; empty for non-humanoids.
  std::string headBonePath, leftHandPath, rightHandPath;

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  std::string_view CurrentStateName() const;
  bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
  // Length in seconds of the current state's clip at its speed; 0 for a state without one.
  float CurrentStateLength() const;
  // How far the current state has played, in lengths (1.5: halfway into its second loop).
  float NormalizedTime() const;
  // Clips playing on the base layer: 2 during a cross-fade, 1 otherwise, 0 with no clip.
  int ClipCount() const;
  // Jumps to a state at once, without a cross-fade.
  void Play(std::string_view state);

  // Humanoid: the bone's object, or null when the model has none.
  GameObject* GetBoneTransform(HumanBone bone) const;

  // The inverse-kinematics pass: each frame after the clips are applied, behaviours of the object
  // that override OnAnimatorIK are called, and what they set here bends the head and the arms.
  void SetLookAtPosition(Vector3 worldPoint);
  void SetLookAtWeight(float weight);
  void SetIKPosition(IkGoal goal, Vector3 worldPoint);
  void SetIKPositionWeight(IkGoal goal, float weight);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;
  struct Playing {
    int state = -1;
    float time = 0;  // seconds into the state, its speed applied
  };
  Playing current_;
  Playing next_;        // the state being faded to; state -1 when none
  float fadeTime_ = 0;  // seconds into the cross-fade
  float fadeLength_ = 0;
  std::vector<float> values_;  // parameter values, by the controller's order
  Vector3 lookAt_;
  float lookAtWeight_ = 0;
  Vector3 ikPositions_[2];
  float ikWeights_[2] = {0, 0};
  int32_t slot_ = -1;
};

// Behaviours that bend a humanoid override this; the animator of their object calls it.
class AnimatorIkListener {
 public:
  virtual ~AnimatorIkListener() = default;
  virtual void OnAnimatorIK(Animator& animator) = 0;
};

}  // namespace Stompvale
