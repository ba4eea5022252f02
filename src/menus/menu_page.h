#pragma once
// The main menu's button group: hidden when made, the buttons fly up into place one by one
// after the intro.

#include <vector>

#include "platform/engine.h"

namespace Stompvale {

class MenuPage : public Component {
 public:
  std::vector<Ref<GameObject>> Buttons;  // in the order they fly in

  void Open();
  // Waits `delay` seconds, then slides each button in from below, a tenth of a second apart.
  Routine ShowButtons(float delay);

  void OnCreate() override;

 private:
  std::vector<float> restY_;  // each button's resting local y, by its place in Buttons
};

}  // namespace Stompvale
