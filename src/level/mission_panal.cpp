/*
 * Hides the mission widgets at creation, so that the target tracker shows just what the level's
 * targets need.
 */
#include "level/mission_panal.h"

namespace Stompvale {

void MissionPanal::OnCreate() {
  Instance = this;
  for (std::size_t i = 0; i < MissionTargets.size(); ++i) {
    SetShown(MissionTargets[i], false);
    SetShown(Ref<GameObject>(At(MissionTargetsOnPage, int(i))), false);
    SetShown(Ref<GameObject>(At(TickMarks, int(i))), false);
  }
  SetShown(MissionTargetText, false);
  SetShown(SurviveText, false);
  SetShown(CannotHarmTextOnPage, false);
}

void MissionPanal::OnDestroy() {
  // A newer panel's registration survives the destruction of an older one.
  if (Instance == this) Instance = nullptr;
}

}  // namespace Stompvale
