// The animators' bookkeeping and their frame pass: playback time, events, transitions and
// cross-fades. Poses and the IK pass are in pose.cpp.

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

#include "platform/animation/animation_system.h"
#include "platform/log.h"
#include "platform/time.h"

namespace Stompvale {
namespace {

const AnimationClip* ClipOf(const AnimatorController& controller, int state) {
  return controller.states[std::size_t(state)].clip.get();
}

// How far a state has played, in lengths; a state with nothing to play has played all of it.
float Normalized(const AnimatorController& controller, int state, float time) {
  const AnimationClip* clip = ClipOf(controller, state);
  return clip && clip->length > 0 ? time / clip->length : 1;
}

int IndexOfState(const AnimatorController& controller, std::string_view name) {
  for (std::size_t i = 0; i < controller.states.size(); ++i) {
    if (controller.states[i].name == name) return int(i);
  }
  return -1;
}

int IndexOfParameter(const AnimatorController& controller, std::string_view name) {
  for (std::size_t i = 0; i < controller.parameters.size(); ++i) {
    if (controller.parameters[i].name == name) return int(i);
  }
  return -1;
}

bool Holds(const ControllerInfo::Condition& condition, const std::vector<float>& values) {
  if (condition.parameter < 0) return false;
  const float v = values[std::size_t(condition.parameter)];
  switch (condition.mode) {
    case ConditionMode::If:
      return v != 0;
    case ConditionMode::IfNot:
      return v == 0;
    case ConditionMode::Greater:
      return v > condition.threshold;
    case ConditionMode::Less:
      return v < condition.threshold;
    case ConditionMode::Equals:
      return v == condition.threshold;
    case ConditionMode::NotEqual:
      return v != condition.threshold;
  }
  return false;
}

void ResolveTransitions(const AnimatorController& controller, ControllerInfo& info) {
  for (const AnimatorTransition& t : controller.transitions) {
    ControllerInfo::Transition& resolved = info.transitions.emplace_back();
    resolved.anyState = t.from.empty();
    resolved.from = resolved.anyState ? -1 : IndexOfState(controller, t.from);
    resolved.to = IndexOfState(controller, t.to);
    if (!resolved.anyState && resolved.from < 0) {
      Log::Warn("An animator transition leaves '{}', which is not a state of its controller",
                t.from);
    }
    if (resolved.to < 0) {
      Log::Warn("An animator transition goes to '{}', which is not a state of its controller",
                t.to);
    }
    for (const AnimatorCondition& c : t.conditions) {
      const int parameter = IndexOfParameter(controller, c.parameter);
      if (parameter < 0) {
        Log::Warn(
            "An animator transition to '{}' tests '{}', which is not a parameter of its "
            "controller",
            t.to, c.parameter);
      }
      resolved.conditions.push_back({parameter, c.mode, c.threshold});
    }
  }
}

void ResolveTracks(const AnimatorController& controller, ControllerInfo& info) {
  auto bindingOf = [&](const Track& track) {
    for (std::size_t i = 0; i < info.bindings.size(); ++i) {
      if (info.bindings[i].path == track.path && info.bindings[i].property == track.property)
        return int(i);
    }
    info.bindings.push_back({track.path, track.property});
    return int(info.bindings.size() - 1);
  };
  std::vector<std::vector<int>> bindingOfTrack(controller.states.size());
  for (std::size_t s = 0; s < controller.states.size(); ++s) {
    const AnimationClip* clip = controller.states[s].clip.get();
    if (!clip) continue;
    for (const Track& track : clip->tracks) {
      bindingOfTrack[s].push_back(bindingOf(track));
      auto later = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
      if (!std::is_sorted(track.keys.begin(), track.keys.end(), later)) {
        Log::Warn("Clip '{}' has the keys of its track '{}' out of time order", clip->name,
                  track.path);
      }
    }
  }
  for (std::size_t s = 0; s < controller.states.size(); ++s) {
    ControllerInfo::State& state = info.states.emplace_back();
    state.trackOf.assign(info.bindings.size(), -1);
    for (std::size_t t = 0; t < bindingOfTrack[s].size(); ++t)
      state.trackOf[std::size_t(bindingOfTrack[s][t])] = int(t);
    const AnimationClip* clip = controller.states[s].clip.get();
    if (!clip) continue;
    state.eventsByTime.resize(clip->events.size());
    std::iota(state.eventsByTime.begin(), state.eventsByTime.end(), 0);
    std::stable_sort(state.eventsByTime.begin(), state.eventsByTime.end(), [&](int a, int b) {
      return clip->events[std::size_t(a)].time < clip->events[std::size_t(b)].time;
    });
  }
}

}  // namespace

// ---- registration ----

void AnimationSystem::Register(Animator& animator) {
  if (animator.slot_ < 0) {
    if (freeRecords_.empty()) {
      animator.slot_ = int32_t(records_.size());
      records_.push_back(std::make_unique<Record>());
    } else {
      animator.slot_ = freeRecords_.back();
      freeRecords_.pop_back();
    }
    records_[std::size_t(animator.slot_)]->animator = &animator;
  }
  active_.push_back(animator.slot_);
  Sync(animator);
}

void AnimationSystem::Unregister(Animator& animator) {
  auto it = std::find(active_.begin(), active_.end(), animator.slot_);
  if (it == active_.end()) return;
  if (walking_) {
    *it = -1;  // the walk skips it; the hole closes when the walk is done
  } else {
    active_.erase(it);
  }
}

void AnimationSystem::Release(Animator& animator) {
  Record* record = RecordOf(animator);
  if (!record) return;
  Unregister(animator);
  const uint32_t generation = record->generation + 1;
  *record = Record();
  record->generation = generation;
  freeRecords_.push_back(animator.slot_);
  animator.slot_ = -1;
}

AnimationSystem::Record* AnimationSystem::RecordOf(const Animator& animator) const {
  if (animator.slot_ < 0 || std::size_t(animator.slot_) >= records_.size()) return nullptr;
  Record* record = records_[std::size_t(animator.slot_)].get();
  return record->animator == &animator ? record : nullptr;
}

// ---- parameters and states ----

void AnimationSystem::Sync(Animator& animator) {
  if (Record* record = RecordOf(animator); record && record->controller != animator.controller) {
    // A swapped controller starts over; a first one keeps what was set before the first frame.
    if (record->controller) {
      animator.current_ = {};
      animator.next_ = {};
      animator.values_.clear();
      ++record->stateChanges;
    }
    record->controller = animator.controller;
    record->info = nullptr;
  }
  const AnimatorController* controller = animator.controller.get();
  if (!controller) return;
  if (animator.values_.size() != controller->parameters.size()) {
    animator.values_.clear();
    for (const AnimatorParameter& p : controller->parameters) {
      const bool flag = p.type == ParameterType::Bool || p.type == ParameterType::Trigger;
      animator.values_.push_back(flag ? (p.defaultValue != 0 ? 1.0f : 0.0f) : p.defaultValue);
    }
  }
  const int states = int(controller->states.size());
  if (animator.current_.state < 0 || animator.current_.state >= states) {
    animator.current_ = {states > 0 ? 0 : -1, 0};
    animator.next_ = {};
  }
  if (animator.next_.state >= states) animator.next_ = {};
}

float* AnimationSystem::Parameter(Animator& animator, std::string_view name) {
  Sync(animator);
  if (!animator.controller) return nullptr;
  const int index = IndexOfParameter(*animator.controller, name);
  if (index < 0) {
    WarnOnce(animator, "parameter", name);
    return nullptr;
  }
  return &animator.values_[std::size_t(index)];
}

int AnimationSystem::State(Animator& animator, std::string_view name) {
  Sync(animator);
  if (!animator.controller) return -1;
  const int index = IndexOfState(*animator.controller, name);
  if (index < 0) WarnOnce(animator, "state", name);
  return index;
}

void AnimationSystem::Jump(Animator& animator, int state) {
  animator.current_ = {state, 0};
  animator.next_ = {};
  animator.fadeTime_ = animator.fadeLength_ = 0;
  if (Record* record = RecordOf(animator)) {
    record->fromFrozen = false;
    ++record->stateChanges;
  }
}

void AnimationSystem::WarnOnce(Animator& animator, std::string_view what, std::string_view name) {
  const Ref<Component> self(&animator);
  for (const Warning& w : warnings_) {
    if (w.animator == self && w.what == what && w.name == name) return;
  }
  std::erase_if(warnings_, [](const Warning& w) { return !w.animator; });
  warnings_.push_back({self, std::string(what), std::string(name)});
  Log::Warn("The animator on '{}' has no {} '{}'", animator.Owner().Path(), what, name);
}

// ---- binding ----

ControllerInfo& AnimationSystem::InfoFor(
    const std::shared_ptr<const AnimatorController>& controller) {
  for (const auto& info : infos_) {
    if (info->controller == controller) return *info;
  }
  // Controllers no animator holds any more are let go here, where infos are made anyway.
  std::erase_if(infos_, [](const auto& info) { return info->controller.use_count() == 1; });
  auto& info = *infos_.emplace_back(std::make_unique<ControllerInfo>());
  info.controller = controller;
  ResolveTracks(*controller, info);
  ResolveTransitions(*controller, info);
  return info;
}

GameObject* AnimationSystem::Resolve(Record& record, std::string_view path) {
  GameObject& root = record.animator->Owner();
  if (path.empty()) return &root;
  if (Transform* found = root.Tf().Find(path)) return &found->Owner();
  std::vector<std::string>& logged = record.info->missingPaths;
  if (std::find(logged.begin(), logged.end(), path) == logged.end()) {
    logged.emplace_back(path);
    Log::Warn("The animator on '{}' has no '{}'; what it does there is skipped", root.Path(), path);
  }
  return nullptr;
}

void AnimationSystem::Bind(Record& record) {
  record.info = &InfoFor(record.controller);
  record.targets.clear();
  for (const ControllerInfo::Binding& binding : record.info->bindings) {
    Target& target = record.targets.emplace_back();
    GameObject* object = Resolve(record, binding.path);
    if (!object) continue;
    target.object = object;
    const Transform& tf = object->Tf();
    target.rest = {
        binding.property == TrackProperty::LocalScale ? tf.LocalScale() : tf.LocalPosition(),
        tf.LocalRotation()};
  }
  record.frozen.assign(record.targets.size(), {});
  record.fromFrozen = false;
  const Animator& animator = *record.animator;
  auto bone = [&](const std::string& path) {
    return path.empty() ? Ref<GameObject>() : Ref<GameObject>(Resolve(record, path));
  };
  record.head = {};
  record.head.bone = bone(animator.headBonePath);
  const std::string* handPaths[2] = {&animator.leftHandPath, &animator.rightHandPath};
  for (int i = 0; i < 2; ++i) {
    record.hands[i] = bone(*handPaths[i]);
    record.arms[i] = {};
    // The arm is the hand's parent; the model's own root is no arm to turn.
    GameObject* hand = record.hands[i].Get();
    GameObject* arm = hand ? hand->Parent() : nullptr;
    if (arm != &animator.Owner()) record.arms[i].bone = arm;
  }
}

// ---- the frame pass ----

void AnimationSystem::Frame() {
  walking_ = true;
  // Animators enabled during the walk start with the next frame.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (active_[i] >= 0) Update(*records_[std::size_t(active_[i])]);
  }
  walking_ = false;
  std::erase(active_, -1);
}

bool AnimationSystem::Live(const Record& record, uint32_t generation) const {
  return record.generation == generation && record.animator->IsActiveAndEnabled();
}

void AnimationSystem::Update(Record& record) {
  Animator& a = *record.animator;
  Sync(a);
  if (!a.controller || a.current_.state < 0) return;
  if (!record.info) Bind(record);
  const AnimatorController& controller = *a.controller;
  const uint32_t generation = record.generation;

  const float delta = Time::Delta() * a.speed;
  const bool fading = a.next_.state >= 0;
  // During a fade only the state faded to raises its events.
  const Animator::Playing& lead = fading ? a.next_ : a.current_;
  const float from = lead.time;
  a.current_.time += delta * controller.states[std::size_t(a.current_.state)].speed;
  if (fading) {
    a.next_.time += delta * controller.states[std::size_t(a.next_.state)].speed;
    a.fadeTime_ += std::fabs(delta);
  }
  RaiseEvents(record, lead.state, from, lead.time);
  if (!Live(record, generation)) return;  // a disabled animator holds its pose
  Sync(a);                                // an event may have swapped the controller or states
  if (!a.controller || a.current_.state < 0) return;
  if (!record.info) Bind(record);
  if (a.next_.state >= 0 && a.fadeTime_ >= a.fadeLength_) {
    a.current_ = a.next_;
    a.next_ = {};
    record.fromFrozen = false;
  }
  TakeTransition(record);
  ApplyPose(record);
  RunIk(record);
}

void AnimationSystem::TakeTransition(Record& record) {
  Animator& a = *record.animator;
  const AnimatorController& controller = *record.controller;
  const std::vector<ControllerInfo::Transition>& transitions = record.info->transitions;
  const bool fading = a.next_.state >= 0;
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const ControllerInfo::Transition& t = transitions[i];
    if (t.to < 0) continue;
    if (t.anyState) {
      if (t.to == a.current_.state || t.to == a.next_.state) continue;
    } else if (fading || t.from != a.current_.state) {
      continue;  // a fade runs to its end unless a transition from any state cuts in
    }
    const AnimatorTransition& data = controller.transitions[i];
    const Animator::Playing& lead = fading ? a.next_ : a.current_;
    if (data.hasExitTime && Normalized(controller, lead.state, lead.time) < data.exitTime) continue;
    if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                     [&](const auto& c) { return Holds(c, a.values_); }))
      continue;
    for (const ControllerInfo::Condition& c : t.conditions) {
      if (controller.parameters[std::size_t(c.parameter)].type == ParameterType::Trigger)
        a.values_[std::size_t(c.parameter)] = 0;
    }
    // A fade that is cut into goes on from the pose it had reached, named after the state it
    // was fading to.
    if (fading && data.duration > 0) Freeze(record);
    if (fading) a.current_ = a.next_;
    if (data.duration > 0) {
      a.next_ = {t.to, 0};
      a.fadeTime_ = 0;
      a.fadeLength_ = data.duration;
    } else {
      a.current_ = {t.to, 0};
      a.next_ = {};
      a.fadeTime_ = a.fadeLength_ = 0;
      record.fromFrozen = false;
    }
    ++record.stateChanges;
    return;
  }
}

// ---- events ----

void AnimationSystem::RaiseEvents(Record& record, int state, float from, float to) {
  if (from == to) return;
  // The info keeps its controller, and so the clip, alive even if an event swaps the controller.
  const ControllerInfo& info = *record.info;
  const AnimationClip* clip = info.controller->states[std::size_t(state)].clip.get();
  if (!clip || clip->events.empty()) return;
  const std::vector<int>& order = info.states[std::size_t(state)].eventsByTime;
  const int n = int(order.size());
  const bool forward = to > from;
  const float length = clip->length;
  const bool loops = clip->loop && length > 0;
  // Forward, an event at t is passed when from <= t < to: an event at 0 goes off as the state
  // starts and as each loop begins, one at the very end as each loop ends.
  auto passed = [&](float t) { return forward ? from <= t && t < to : to < t && t <= from; };
  const uint32_t changes = record.stateChanges;
  // Raises, in playing order, the events passed in loop number `loop` (whole loops of the
  // clip), or all of them without `test`; false once a callback has stopped this animator's
  // events. An event placed outside the clip goes off at its nearer end.
  auto walk = [&](bool test, float loop) {
    for (int i = 0; i < n; ++i) {
      const AnimationEvent& event =
          clip->events[std::size_t(order[std::size_t(forward ? i : n - 1 - i)])];
      const float at = length > 0 ? Mathf::Clamp(event.time, 0.0f, length) : 0;
      // The loop's start as a product, the same whichever frame asks, so that rounding never
      // lets an event fall between two frames or into both. An event at the very end goes off
      // as each loop ends, not as the state starts.
      const float t = loop * length + at;
      if (test && (!passed(t) || (loops && t == 0 && at == length))) continue;
      if (!Raise(record, event) || record.stateChanges != changes) return false;
    }
    return true;
  };
  if (!loops) {
    walk(true, 0);
  } else if (std::fabs(to - from) >= length) {
    walk(false, 0);  // a long frame passes every event: each goes off once, not once per loop
  } else {
    // Less than a loop passes: the events lie in the loop where the frame starts or the next,
    // and going forward also at the very end of the one before.
    const float first = std::floor(std::min(from, to) / length);
    if (forward) {
      if (walk(true, first - 1) && walk(true, first)) walk(true, first + 1);
    } else if (walk(true, first + 1)) {
      walk(true, first);
    }
  }
}

bool AnimationSystem::Raise(Record& record, const AnimationEvent& event) {
  const uint32_t generation = record.generation;
  GameObject& owner = record.animator->Owner();
  for (std::size_t i = 0; i < owner.Components().size(); ++i) {
    Component& c = *owner.Components()[i];
    try {
      c.CallByName(event.function, event.argument);
    } catch (const std::exception& e) {
      Log::Error("Animation event '{}' on '{}' failed: {}", event.function, owner.Path(), e.what());
    } catch (...) {
      Log::Error("Animation event '{}' on '{}' failed", event.function, owner.Path());
    }
    if (!Live(record, generation)) return false;
  }
  return true;
}

}  // namespace Stompvale
