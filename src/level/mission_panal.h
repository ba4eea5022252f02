#pragma once
// The widgets in which the missions are shown: an entry per target kind in the HUD and on the
// mission page, the survival texts and the check marks. The target tracker writes them.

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

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
