#pragma once
// The animators of one engine: what each controller's names resolve to, each animator's cached
// transforms, and the frame pass that plays, blends, raises events and bends for IK.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation.h"
#include "platform/runtime.h"

namespace Stompvale {

// A controller's names resolved to indices, made once per controller and shared by the
// animators of its model. Index -1 stands for a name the controller doesn't have.
struct ControllerInfo {
  struct Binding {  // one animated property of one transform, over every state
    std::string path;
    TrackProperty property = TrackProperty::LocalEulerAngles;
  };
  struct Condition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
  };
  struct Transition {
    bool anyState = false;
    int from = -1;
    int to = -1;
    std::vector<Condition> conditions;
  };
  struct State {
    std::vector<int> trackOf;       // by binding: the clip's track, or -1 for the rest pose
    std::vector<int> eventsByTime;  // the clip's events in time order
  };

  std::shared_ptr<const AnimatorController> controller;  // kept alive while the info is
  std::vector<Binding> bindings;
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::vector<std::string> missingPaths;  // already logged for this model
};

class AnimationSystem : public EngineSystem {
 public:
  void Register(Animator& animator);
  void Unregister(Animator& animator);
  void Release(Animator& animator);

  // Brings the animator's parameters and state in line with its controller, which game code may
  // have set or swapped since the last call.
  void Sync(Animator& animator);
  // The parameter's value, or null (logged once) for a name the controller doesn't have.
  float* Parameter(Animator& animator, std::string_view name);
  // The state's index, or -1 (logged once) for a name the controller doesn't have.
  int State(Animator& animator, std::string_view name);
  void Jump(Animator& animator, int state);

  void Frame() override;

 private:
  // A property's value in a pose: positions and scales in `vector`, rotations in `rotation`.
  struct Value {
    Vector3 vector;
    Quaternion rotation;
  };
  struct Target {
    Ref<GameObject> object;
    Value rest;  // where it stood before the first frame
  };
  // A bone bent by the IK pass, and what it was before: the next frame puts it back, unless a
  // clip or game code has set it since, so that bends never pile up on bones no clip moves.
  struct Bend {
    Ref<GameObject> bone;
    Quaternion before;
    Quaternion written;
    bool bent = false;
  };
  struct Record {
    Animator* animator = nullptr;
    uint32_t generation = 1;                               // changes when the record is released
    std::shared_ptr<const AnimatorController> controller;  // what the fields below were made for
    ControllerInfo* info = nullptr;                        // null until bound
    std::vector<Target> targets;                           // by binding
    // A fade that a transition cut into leaves its blend as the new fade's source, by binding.
    std::vector<Value> frozen;
    bool fromFrozen = false;
    Ref<GameObject> hands[2];
    Bend head, arms[2];
    uint32_t stateChanges = 0;  // a callback that switched states ends that frame's events
  };
  struct Warning {
    Ref<Component> animator;
    std::string what;
    std::string name;
  };

  Record* RecordOf(const Animator& animator) const;
  ControllerInfo& InfoFor(const std::shared_ptr<const AnimatorController>& controller);
  void Bind(Record& record);
  GameObject* Resolve(Record& record, std::string_view path);
  void Update(Record& record);
  void RaiseEvents(Record& record, int state, float from, float to);
  bool Raise(Record& record, const AnimationEvent& event);
  bool Live(const Record& record, uint32_t generation) const;
  void TakeTransition(Record& record);
  Value StateValue(const Record& record, int state, float time, std::size_t binding) const;
  Value Blended(const Record& record, std::size_t binding) const;
  void Freeze(Record& record);
  void ApplyPose(Record& record);
  void RunIk(Record& record);
  void WarnOnce(Animator& animator, std::string_view what, std::string_view name);

  std::vector<std::unique_ptr<Record>> records_;  // by Animator::slot_; addresses stay put
  std::vector<int32_t> freeRecords_;
  std::vector<int32_t> active_;  // slots of enabled animators; -1 for one disabled mid-walk
  bool walking_ = false;
  std::vector<std::unique_ptr<ControllerInfo>> infos_;
  std::vector<Warning> warnings_;
};

}  // namespace Stompvale
