// Poses: the clips sampled at their states' times and blended onto the cached transforms, then
// the IK pass that turns the head toward a point and the arms toward the hands' goals.

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/animation/animation_system.h"
#include "platform/log.h"

namespace Stompvale {
namespace {

// Where in the clip a state's time falls: wrapped for a loop, else held at the ends.
float ClipTime(const AnimationClip& clip, float time) {
  // Also keeps a zero length away from Repeat.
  if (!(clip.length > 0)) return 0;
  // With length 2, time 5 gives 1 in a loop and 2 otherwise; time -0.5 gives 1.5 in a loop and 0
  // otherwise.
  return clip.loop ? Mathf::Repeat(time, clip.length) : Mathf::Clamp(time, 0.0f, clip.length);
}

// Needs at least one key, which StateValue checks, and keys sorted by time, which the binary
// search relies on.
Vector3 Sample(const Track& track, float time) {
  const std::vector<Keyframe>& keys = track.keys;
  // Finds the first key strictly later than the time, so a time exactly on a key samples that key,
  // and of several keys at one time the last wins.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  if (after == keys.begin()) return keys.front().value;
  if (after == keys.end()) return keys.back().value;
  const Keyframe& before = *(after - 1);
  const float span = after->time - before.time;
  // Between keys at 1 and 3, time 1.5 gives the fraction 0.25.
  return Vector3::Lerp(before.value, after->value, span > 0 ? (time - before.time) / span : 1);
}

// Compares exactly, with no tolerance, so that even a tiny change made by other code counts as a
// new value.
bool SameRotation(Quaternion a, Quaternion b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

AnimationSystem::Value AnimationSystem::StateValue(const Record& record, int state, float time,
                                                   std::size_t binding) const {
  const AnimationClip* clip = record.controller->states[std::size_t(state)].clip.get();
  const int track = record.info->states[std::size_t(state)].trackOf[binding];
  if (!clip || track < 0 || clip->tracks[std::size_t(track)].keys.empty())
    return record.targets[binding].rest;
  const Vector3 v = Sample(clip->tracks[std::size_t(track)], ClipTime(*clip, time));
  // Both forms are filled from the one sample, and ApplyPose picks by property. Keys within a clip
  // are thus mixed as angles, while two states are mixed as quaternions.
  return {v, Quaternion::Euler(v)};
}

AnimationSystem::Value AnimationSystem::Blended(const Record& record, std::size_t binding) const {
  const Animator& a = *record.animator;
  Value value = record.fromFrozen ? record.frozen[binding]
                                  : StateValue(record, a.current_.state, a.current_.time, binding);
  if (a.next_.state < 0) return value;
  // A fade of length 0 is at its target at once; 0.1 into a fade of 0.4 gives the weight 0.25.
  const float weight = a.fadeLength_ > 0 ? Mathf::Clamp01(a.fadeTime_ / a.fadeLength_) : 1;
  const Value to = StateValue(record, a.next_.state, a.next_.time, binding);
  return {Vector3::Lerp(value.vector, to.vector, weight),
          Quaternion::Slerp(value.rotation, to.rotation, weight)};
}

// Must run while current_, next_ and the fade times still describe the fade being cut. Overwriting
// in place works because Blended reads only the entry of its own binding.
void AnimationSystem::Freeze(Record& record) {
  for (std::size_t b = 0; b < record.frozen.size(); ++b)
    record.frozen[b] = Blended(record, b);
  // Set after the loop: set earlier, it would make a first freeze blend from old entries instead
  // of the current state.
  record.fromFrozen = true;
}

void AnimationSystem::ApplyPose(Record& record) {
  // Undo last frame's bends, latest first, where nothing else has set the bone since.
  Bend* bends[3] = {&record.arms[1], &record.arms[0], &record.head};
  // Reverse order matters if two entries share a bone: the later one's `before` is the earlier
  // one's `written`, so undoing the later first lets the earlier match too.
  for (Bend* bend : bends) {
    GameObject* bone = bend->bone.Get();
    if (bend->bent && bone && SameRotation(bone->Tf().LocalRotation(), bend->written))
      bone->Tf().SetLocalRotation(bend->before);
    // Cleared even when the bone was left alone, so an old bend can't be undone in a later frame.
    bend->bent = false;
  }

  const std::vector<ControllerInfo::Binding>& bindings = record.info->bindings;
  for (std::size_t b = 0; b < bindings.size(); ++b) {
    GameObject* object = record.targets[b].object.Get();
    if (!object) continue;
    const Value value = Blended(record, b);
    Transform& tf = object->Tf();
    switch (bindings[b].property) {
      case TrackProperty::LocalPosition:
        tf.SetLocalPosition(value.vector);
        break;
      case TrackProperty::LocalEulerAngles:
        tf.SetLocalRotation(value.rotation);
        break;
      case TrackProperty::LocalScale:
        tf.SetLocalScale(value.vector);
        break;
    }
  }
}

namespace {

// Turns the bone so that the direction `from` (world space, from the bone) would point along
// `to`, by the weight.
void Turn(Transform& bone, Vector3 from, Vector3 to, float weight) {
  // Vectors shorter than about a millionth have no usable direction, as when the goal sits on the
  // bone itself.
  if (from.SqrMagnitude() < 1e-12f || to.SqrMagnitude() < 1e-12f) return;
  const Quaternion turn =
      Quaternion::Slerp(Quaternion::identity, Quaternion::FromToRotation(from, to), weight);
  // The turn is in world space, so it multiplies from the left and sets the world rotation.
  bone.SetRotation(turn * bone.Rotation());
}

}  // namespace

void AnimationSystem::RunIk(Record& record) {
  Animator& a = *record.animator;
  // Taken before the callbacks, since a listener may get this record released; Live compares
  // against it after each one.
  const uint32_t generation = record.generation;
  GameObject& owner = a.Owner();
  // Walks by index and asks for the size each time, because a listener may add or remove
  // components, which could invalidate iterators.
  for (std::size_t i = 0; i < owner.Components().size(); ++i) {
    auto* listener = dynamic_cast<AnimatorIkListener*>(owner.Components()[i].get());
    if (!listener) continue;
    try {
      listener->OnAnimatorIK(a);
    } catch (const std::exception& e) {
      Log::Error("The IK pass on '{}' failed: {}", owner.Path(), e.what());
    } catch (...) {
      Log::Error("The IK pass on '{}' failed", owner.Path());
    }
    // Checked after a failed listener too, before the owner or the record is touched again.
    if (!Live(record, generation)) return;
  }

  auto bend = [](Bend& bend, float weight, auto&& directions) {
    GameObject* bone = bend.bone.Get();
    if (!bone || !(weight > 0)) return;
    Transform& tf = bone->Tf();
    const auto [from, to] = directions(tf);
    bend.before = tf.LocalRotation();
    Turn(tf, from, to, weight);
    // Read back from the transform rather than computed, so that ApplyPose's exact comparison
    // holds if nothing else sets the bone.
    bend.written = tf.LocalRotation();
    bend.bent = true;
  };
  bend(record.head, a.lookAtWeight_, [&](const Transform& head) {
    return std::pair{head.Forward(), a.lookAt_ - head.Position()};
  });
  for (int i = 0; i < 2; ++i) {
    GameObject* hand = record.hands[i].Get();
    if (!hand) continue;
    // Swings the arm about its own position to aim the hand at the goal. Nothing stretches, so a
    // goal farther away than the hand is pointed at but not reached.
    bend(record.arms[i], a.ikWeights_[i], [&](const Transform& arm) {
      return std::pair{hand->Tf().Position() - arm.Position(), a.ikPositions_[i] - arm.Position()};
    });
  }
}

}  // namespace Stompvale
