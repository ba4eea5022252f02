#include "platform/desktop/gl_scene_particles.h"

#include <cmath>

namespace Stompvale::SceneGl {

namespace {

// A stable number in [0, 1) for one billboard of one effect.
float Hash01(uint32_t seed, uint32_t index) {
  uint32_t h = seed * 0x9e3779b9u + index * 0x85ebca6bu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return float(h >> 8) / float(1u << 24);
}

// A direction on the upper half of the unit sphere, spread by the golden angle.
Vector3 SpreadDirection(uint32_t index, uint32_t count, float jitter) {
  const float up = (float(index) + 0.5f + jitter * 0.5f) / float(count);
  const float ring = std::sqrt(1 - up * up);
  const float angle = float(index) * 2.39996323f + jitter;
  return {ring * std::cos(angle), up, ring * std::sin(angle)};
}

Color Mix(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t),
          Mathf::Lerp(a.a, b.a, t)};
}

Color WithAlpha(Color c, float alpha) {
  c.a = Mathf::Clamp01(alpha);
  return c;
}

// Where in its life a short effect is, in [0, 1): a looping one starts over every `period`.
float Progress(const EffectMoment& e, float period) {
  if (e.duration > 0) return e.age / e.duration;
  return Mathf::Repeat(e.age, period) / period;
}

void Fire(const EffectMoment& e, std::vector<Billboard>& out) {
  constexpr uint32_t kFlames = 7;
  const Color yellow{1.0f, 0.88f, 0.3f, 1}, red{0.95f, 0.3f, 0.05f, 1};
  // A steady glowing core, so the fire never thins out between flames.
  const float glow = 0.85f + 0.15f * std::sin(e.age * 23 + float(e.seed % 7));
  out.push_back({e.position + Vector3(0, 0.25f * e.size, 0), e.size * 0.8f * glow,
                 WithAlpha(Mix(yellow, red, 0.3f), 0.85f)});
  for (uint32_t i = 0; i < kFlames; ++i) {
    const float offset = Hash01(e.seed, i);
    // Phases spread evenly: at any moment some flames are low and bright, some high and fading.
    const float phase = Mathf::Repeat(e.age * 1.6f + (float(i) + 0.5f * offset) / kFlames, 1);
    const float flicker = 0.8f + 0.2f * std::sin(e.age * 31 + float(i) * 1.7f);
    const float sway = 0.15f * e.size * std::sin(e.age * 5 + offset * 6.28f);
    const Vector3 base{(Hash01(e.seed, i + 50) - 0.5f) * 0.5f * e.size, 0,
                       (Hash01(e.seed, i + 90) - 0.5f) * 0.5f * e.size};
    const Vector3 centre = e.position + base + Vector3(sway, phase * 1.2f * e.size, 0);
    const float size = e.size * 0.8f * (1 - 0.5f * phase) * flicker;
    const float alpha = std::sqrt(1 - phase) * flicker;  // bright until near the top
    out.push_back({centre, size, WithAlpha(Mix(yellow, red, phase), alpha)});
  }
}

void Blast(const EffectMoment& e, std::vector<Billboard>& out) {
  constexpr uint32_t kPuffs = 12;
  const float u = Progress(e, 1.2f);
  const float spread = std::sqrt(u);  // fast out, then slowing
  const Color flash{1.0f, 0.95f, 0.6f, 1}, flame{1.0f, 0.45f, 0.1f, 1},
      smoke{0.25f, 0.23f, 0.22f, 1};
  const Color color = u < 0.3f ? Mix(flash, flame, u / 0.3f) : Mix(flame, smoke, (u - 0.3f) / 0.7f);
  for (uint32_t i = 0; i < kPuffs; ++i) {
    const Vector3 direction = SpreadDirection(i, kPuffs, Hash01(e.seed, i));
    const Vector3 centre = e.position + direction * (0.6f * e.size * spread);
    out.push_back({centre, e.size * (0.35f + 0.5f * u), WithAlpha(color, 1 - u)});
  }
}

void MuzzleFlash(const EffectMoment& e, std::vector<Billboard>& out) {
  const float u = Progress(e, 0.08f);
  const float flicker = 0.75f + 0.25f * Hash01(e.seed, uint32_t(e.age * 60));
  const Color hot{1.0f, 0.92f, 0.55f, 1}, edge{1.0f, 0.6f, 0.15f, 1};
  out.push_back({e.position, e.size * (1 - 0.5f * u) * flicker, WithAlpha(edge, 0.8f * (1 - u))});
  out.push_back({e.position, e.size * 0.55f * (1 - 0.5f * u), WithAlpha(hot, 1 - u)});
}

void Impact(const EffectMoment& e, std::vector<Billboard>& out) {
  constexpr uint32_t kSparks = 6;
  const float u = Progress(e, 0.4f);
  const Color spark{1.0f, 0.82f, 0.45f, 1}, puff{0.6f, 0.57f, 0.52f, 1};
  out.push_back({e.position, e.size * (0.4f + 0.6f * u), WithAlpha(puff, 0.6f * (1 - u))});
  for (uint32_t i = 0; i < kSparks; ++i) {
    const Vector3 direction = SpreadDirection(i, kSparks, Hash01(e.seed, i));
    const float fall = 0.8f * u * u;  // sparks arc down as they fly
    const Vector3 centre =
        e.position + direction * (e.size * 0.9f * u) + Vector3(0, -fall * e.size, 0);
    out.push_back({centre, e.size * 0.15f * (1 - u), WithAlpha(spark, 1 - u)});
  }
}

void Dust(const EffectMoment& e, std::vector<Billboard>& out) {
  constexpr uint32_t kPuffs = 6;
  const Color grey{0.62f, 0.6f, 0.56f, 1};
  for (uint32_t i = 0; i < kPuffs; ++i) {
    const float offset = Hash01(e.seed, i);
    const float phase = Mathf::Repeat(e.age * 0.35f + offset, 1);
    const Vector3 drift = SpreadDirection(i, kPuffs, offset);
    const Vector3 centre = e.position + Vector3(drift.x, 0.4f * phase, drift.z) * (e.size * phase);
    const float fade = std::sin(phase * Mathf::PI);  // in and out, never popping
    out.push_back({centre, e.size * (0.5f + 0.5f * phase), WithAlpha(grey, 0.45f * fade)});
  }
}

}  // namespace

void AppendBillboards(const EffectMoment& effect, std::vector<Billboard>& out) {
  if (effect.age < 0 || effect.size <= 0) return;
  if (effect.duration > 0 && effect.age >= effect.duration) return;
  switch (effect.kind) {
    case ParticleKind::Fire:
      Fire(effect, out);
      break;
    case ParticleKind::Blast:
      Blast(effect, out);
      break;
    case ParticleKind::MuzzleFlash:
      MuzzleFlash(effect, out);
      break;
    case ParticleKind::Impact:
      Impact(effect, out);
      break;
    case ParticleKind::Dust:
      Dust(effect, out);
      break;
  }
}

float EffectReach(const EffectMoment& effect) {
  // No kind's billboard centre strays much past 1.3 sizes, and none is over one size across.
  return effect.size * 2;
}

}  // namespace Stompvale::SceneGl
