#pragma once
// The tutorial's help panel: one instruction at a time, with an arrow that swings between two
// points to show a control. The dinosaur, the run flow and this panel move the tutorial on.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace Stompvale {

struct HelpProperties {
  std::string HelpText;
  Vector3 IntialArrowPosition;  // in the panel's frame
  Vector3 EndingArrowPosition;
  float ArrowRotation = 0;  // degrees about the screen's normal
  bool IsArrowRequired = true;
};

class HelpManager : public Component {
 public:
  static inline HelpManager* Instance = nullptr;

  Ref<GameObject> Arrow;
  Ref<Text> HelpText;
  Ref<GameObject> ArrowAnim;
  std::vector<HelpProperties> helpProperties;  // by step, 0 to 4

  STOMPVALE_NAMED_CALLS(STOMPVALE_CALL(HelpManager, ChangeHelpForSecondLevel))

  void SetHelpArrowAndText(int step);
  void DeactivateHelpProperties();
  void ChangeHelpForSecondLevel();

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
