#pragma once
// The widgets in which the missions are shown: an entry per target kind in the HUD and on the
// mission page, the survival texts, the check marks and the warning of targets the dinosaur
// cannot harm. The target tracker writes them.

#include <vector>

#include "level/widgets.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class MissionPanal : public Component {
 public:
  static inline MissionPanal* Instance = nullptr;

  // Each indexed by target kind value.
  std::vector<Ref<GameObject>> MissionTargets;
  std::vector<Ref<GameObject>> MissionTargetsOnPage;
  std::vector<Ref<Text>> MissionTexts;
  std::vector<Ref<Text>> MissionCountTextsOnPage;
  std::vector<Ref<Text>> MissionTextOnPage;
  std::vector<Ref<GameObject>> TickMarks;
  Ref<Text> SurviveText;
  Ref<GameObject> MissionTargetText;
  Ref<Text> SurviveTextOnPage;
  Ref<GameObject> MissionPanalOnPage;
  // On the mission page: the targets this dinosaur cannot harm; hidden when it can harm them all.
  Ref<Text> CannotHarmTextOnPage;

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
