#pragma once
// The billboards of a playing particle effect at a moment of its life, animated by formula (no
// textures, no simulation state): flames that rise and flicker, a blast's puffs flying out, a
// muzzle flash, an impact's sparks, drifting dust. Used by the scene renderer.

#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/math.h"
#include "platform/render.h"

namespace Stompvale::SceneGl {

struct Billboard {
  Vector3 centre;
  float size = 0;  // edge of the camera-facing square, metres
  Color color;
};

struct EffectMoment {
  ParticleKind kind = ParticleKind::Fire;
  Vector3 position;
  float size = 1;
  float age = 0;       // seconds of game time since it was played
  float duration = 0;  // 0 for an effect that plays until stopped
  uint32_t seed = 0;   // keeps neighbouring fires from flickering in step
};

// Appends the effect's billboards; none once a one-shot effect's time is up.
void AppendBillboards(const EffectMoment& effect, std::vector<Billboard>& out);

// How far from its position any billboard of the effect may reach, for culling.
float EffectReach(const EffectMoment& effect);

}  // namespace Stompvale::SceneGl
