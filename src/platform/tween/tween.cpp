// Tweens of position and scale along easing curves, advanced by the engine once a frame.

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "platform/log.h"
#include "platform/tween/tween_system.h"

namespace Stompvale {
namespace {

constexpr float kBack = 1.70158f;  // how far the back curves pull past their ends
// The spring swings about 1, each swing smaller; the (1 - t) factor lands it on 1 at the end.
constexpr float kSpringDamping = 4;
constexpr float kSpringFrequency = 3.5f * std::numbers::pi_v<float>;  // radians per unit of t

// Whole microseconds add up without the drift of float seconds: 0.25 becomes 250000. Zero,
// negative and NaN give 0, which ends a plain tween at its first update.
int64_t ToMicros(float seconds) {
  // A day is far beyond any tween; the bound keeps the rounding clear of overflow.
  constexpr double kLongest = 86400;
  return seconds > 0 ? std::llround(std::min(double(seconds), kLongest) * 1e6) : 0;
}

// Null without an engine; the lookups, Cancel and IsTweening then find nothing.
TweenSystem* TheTweens() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<TweenSystem>() : nullptr;
}

Tween* Lookup(uint32_t slot, uint32_t generation) {
  TweenSystem* tweens = TheTweens();
  return tweens ? tweens->Find(slot, generation) : nullptr;
}

// A single-axis tween carries its number in x whichever axis it moves, so PositionY takes value.x.
// The other axes are read afresh at each step, which lets an X and a Y tween run on one object
// together.
void Apply(GameObject& object, TweenProperty property, Vector3 value) {
  Transform& tf = object.Tf();
  Vector3 position = tf.LocalPosition();
  switch (property) {
    case TweenProperty::Position:
      tf.SetLocalPosition(value);
      break;
    case TweenProperty::PositionX:
      position.x = value.x;
      tf.SetLocalPosition(position);
      break;
    case TweenProperty::PositionY:
      position.y = value.x;
      tf.SetLocalPosition(position);
      break;
    case TweenProperty::Scale:
      tf.SetLocalScale(value);
      break;
  }
}

// Where a ping-pong stands on its way: going out on even legs, coming back on odd ones.
float PingPongT(const Tween& t) {
  // Without a duration it stands at its end, and the divisions below are avoided.
  if (t.durationMicros == 0) return 1;
  // With a duration of 100, 250 elapsed is leg 2 at 0.5 and gives 0.5 going out; 130 elapsed is
  // leg 1 at 0.3 and gives 0.7 coming back.
  const int64_t leg = t.elapsedMicros / t.durationMicros;
  const float into = float(double(t.elapsedMicros % t.durationMicros) / double(t.durationMicros));
  return leg % 2 == 0 ? into : 1 - into;
}

// Needs a current engine, unlike the lookups above. Tweens already on the object keep running: two
// on the same property both write it each frame, and the one in the later slot wins.
TweenRef StartTween(GameObject& object, TweenProperty property, Vector3 from, Vector3 to,
                    float seconds) {
  return Engine::Current()->System<TweenSystem>().Start(object, property, from, to, seconds);
}

}  // namespace

// The first check also turns NaN into 0. Between the ends the result may leave [0, 1], so callers
// must interpolate without clamping.
float Evaluate(Ease ease, float t) {
  // Exact ends, whatever the rounding inside the curves.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::BackIn:
      // Negative while t is below about 0.63: at 0.5 it gives about -0.088, a pull back past the
      // start.
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::BackOut: {
      // This is BackIn turned around, 1 - BackIn(1 - t), so at 0.5 it gives about 1.088.
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::Spring:
      // The curve first crosses 1 at t = 1/7, where the cosine is 0. At t = 2/7 the cosine is -1
      // and the value is about 1.23.
      return 1 - (1 - t) * std::exp(-kSpringDamping * t) * std::cos(kSpringFrequency * t);
  }
  return t;
}

// ---- TweenSystem ----

TweenRef TweenSystem::Start(GameObject& object, TweenProperty property, Vector3 from, Vector3 to,
                            float seconds) {
  std::size_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = slots_.size();
    slots_.emplace_back();
    // Then releasing a slot never grows the free list, not even inside the update.
    free_.reserve(slots_.capacity());
  }
  // A reused slot keeps its generation, which Release has raised, so references to its former
  // tween no longer match. Its onComplete was cleared there too.
  Tween& t = slots_[slot];
  t.target = &object;
  t.property = property;
  t.from = from;
  t.to = to;
  t.durationMicros = ToMicros(seconds);
  t.elapsedMicros = 0;
  t.madeInFrame = Engine::Current()->GetClock().frames;
  t.ease = Ease::Linear;
  t.running = true;
  t.pingPong = false;
  t.realTime = false;
  return {uint32_t(slot), t.generation};
}

// Null for a finished, cancelled or reused slot, and also once the target is gone, even before
// Frame has released the slot. The pointer must not be kept across a Start, which may move the
// slots.
Tween* TweenSystem::Find(uint32_t slot, uint32_t generation) {
  if (slot >= slots_.size()) return nullptr;
  Tween& t = slots_[slot];
  return t.running && t.generation == generation && t.target ? &t : nullptr;
}

void TweenSystem::Cancel(const GameObject& object) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].running && slots_[i].target.Get() == &object) Release(i);
  }
}

bool TweenSystem::IsTweening(const GameObject& object) const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [&](const Tween& t) { return t.running && t.target.Get() == &object; });
}

// Raising the generation is what empties every TweenRef to this tween. The callback is dropped
// without being called, so Frame moves it out first. Call this once per running tween: a second
// call would list the slot as free twice.
void TweenSystem::Release(std::size_t slot) {
  Tween& t = slots_[slot];
  t.running = false;
  t.onComplete = nullptr;
  t.target.Reset();
  ++t.generation;
  free_.push_back(uint32_t(slot));
}

void TweenSystem::Frame() {
  const Engine::Clock& clock = Engine::Current()->GetClock();
  // Completion callbacks may start tweens (the slots may move) or cancel them: walk by index and
  // hold no reference across a callback. Tweens made in this frame wait for the next one.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Tween& t = slots_[i];
    if (!t.running || t.madeInFrame == clock.frames) continue;
    GameObject* object = t.target.Get();
    if (!object) {
      // The object is gone, so the tween ends without its completion callback.
      Release(i);
      continue;
    }
    t.elapsedMicros += t.realTime ? clock.frameRealMicros : clock.frameGameMicros;
    // The position on the leg is found first and eased afterwards, so the way back retraces the
    // outward curve in reverse.
    if (t.pingPong) {
      const float curve = Evaluate(t.ease, PingPongT(t));
      Apply(*object, t.property, Vector3::LerpUnclamped(t.from, t.to, curve));
      continue;
    }
    if (t.elapsedMicros < t.durationMicros) {
      const float progress = float(double(t.elapsedMicros) / double(t.durationMicros));
      const float curve = Evaluate(t.ease, progress);
      Apply(*object, t.property, Vector3::LerpUnclamped(t.from, t.to, curve));
      continue;
    }
    // The last step seldom lands on the duration, so the exact end is set: at 290 of 300, a step
    // of 16 gives 306.
    Apply(*object, t.property, t.to);
    const std::function<void()> done = std::move(t.onComplete);
    // Released before the callback runs, so the callback sees this tween as finished and may start
    // another, even in this slot. From here on t no longer stands for this tween.
    Release(i);
    if (!done) continue;
    // The callback may destroy the object, so the log lines below ask this reference and not the
    // raw pointer.
    const Ref<GameObject> owner = object;
    // An exception is held here so that one failing callback does not keep the remaining tweens
    // from advancing.
    try {
      done();
    } catch (const std::exception& e) {
      Log::Error("A tween's completion on '{}' failed: {}", owner ? owner->Path() : "?", e.what());
    } catch (...) {
      Log::Error("A tween's completion on '{}' failed", owner ? owner->Path() : "?");
    }
  }
}

// ---- TweenRef ----

TweenRef& TweenRef::SetEase(Ease ease) {
  if (Tween* t = Lookup(slot_, generation_)) t->ease = ease;
  return *this;
}

TweenRef& TweenRef::SetPingPong() {
  if (Tween* t = Lookup(slot_, generation_)) t->pingPong = true;
  return *this;
}

TweenRef& TweenRef::SetRealTime(bool realTime) {
  if (Tween* t = Lookup(slot_, generation_)) t->realTime = realTime;
  return *this;
}

TweenRef& TweenRef::SetOnComplete(std::function<void()> onComplete) {
  if (Tween* t = Lookup(slot_, generation_)) t->onComplete = std::move(onComplete);
  return *this;
}

bool TweenRef::IsRunning() const {
  return Lookup(slot_, generation_) != nullptr;
}

// ---- Tweens ----

TweenRef Tweens::MoveLocal(GameObject& object, Vector3 to, float seconds) {
  return StartTween(object, TweenProperty::Position, object.Tf().LocalPosition(), to, seconds);
}

TweenRef Tweens::MoveLocalX(GameObject& object, float to, float seconds) {
  const float from = object.Tf().LocalPosition().x;
  return StartTween(object, TweenProperty::PositionX, {from, 0, 0}, {to, 0, 0}, seconds);
}

TweenRef Tweens::MoveLocalY(GameObject& object, float to, float seconds) {
  const float from = object.Tf().LocalPosition().y;
  return StartTween(object, TweenProperty::PositionY, {from, 0, 0}, {to, 0, 0}, seconds);
}

TweenRef Tweens::MoveLocalFrom(GameObject& object, Vector3 from, float seconds) {
  // The end is read before Apply moves the object; in the other order the start and the end would
  // be equal.
  const Vector3 to = object.Tf().LocalPosition();
  Apply(object, TweenProperty::Position, from);
  return StartTween(object, TweenProperty::Position, from, to, seconds);
}

TweenRef Tweens::MoveLocalXFrom(GameObject& object, float from, float seconds) {
  // Only x is taken, so changes to y or z while the tween runs are kept.
  const float to = object.Tf().LocalPosition().x;
  Apply(object, TweenProperty::PositionX, {from, 0, 0});
  return StartTween(object, TweenProperty::PositionX, {from, 0, 0}, {to, 0, 0}, seconds);
}

TweenRef Tweens::MoveLocalYFrom(GameObject& object, float from, float seconds) {
  const float to = object.Tf().LocalPosition().y;
  Apply(object, TweenProperty::PositionY, {from, 0, 0});
  return StartTween(object, TweenProperty::PositionY, {from, 0, 0}, {to, 0, 0}, seconds);
}

TweenRef Tweens::ScaleTo(GameObject& object, Vector3 to, float seconds) {
  return StartTween(object, TweenProperty::Scale, object.Tf().LocalScale(), to, seconds);
}

TweenRef Tweens::ScaleFrom(GameObject& object, Vector3 from, float seconds) {
  // The end is the scale at the moment of the call: calling this halfway through a running reveal
  // ends at the scale reached so far, not at full size.
  const Vector3 to = object.Tf().LocalScale();
  Apply(object, TweenProperty::Scale, from);
  return StartTween(object, TweenProperty::Scale, from, to, seconds);
}

TweenRef Tweens::ScaleFromZero(GameObject& object, float seconds) {
  return ScaleFrom(object, Vector3::zero, seconds);
}

void Tweens::Cancel(GameObject& object) {
  if (TweenSystem* tweens = TheTweens()) tweens->Cancel(object);
}

bool Tweens::IsTweening(const GameObject& object) {
  // Without an engine the answer is false.
  const TweenSystem* tweens = TheTweens();
  return tweens && tweens->IsTweening(object);
}

}  // namespace Stompvale
