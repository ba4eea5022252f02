#pragma once
// A popup page: its background slides in, its buttons are revealed one by one, and it slides out
// and resets. Every popup page of the menus and the level scenes carries one; openers call Open.

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class PageAnimation : public Component {
 public:
  Ref<Canvas> canvas;  // the page's own canvas, if it has one; taken when the page is created
  Ref<GameObject> BG;  // slides in and out
  std::vector<Ref<GameObject>> Buttons;  // revealed in this order
  bool IsActive = false;                 // open; false as soon as the closing slide starts

  // Pass true while the game is paused (time scale 0): the reveal waits in game time, so a
  // paused page shows its buttons at once instead.
  void Open(bool isPausePage);
  void Close();
  void ShowButtonWithOutDelay();
  // Back to the closed layout; runs when the closing slide ends.
  void ResetPage();
  // Waits `delay` seconds of game time, then grows the buttons in one by one.
  Routine ShowButtons(float delay);

  void OnCreate() override;

 private:
  void Show();
  void Hide();
  void HideButtons();
  // Stops the slides, the growing buttons and the reveal, and puts everything at rest.
  void StopMotion();
  Vector3 RestingScale(std::size_t button);

  RoutineId reveal_;
  Vector3 bgRest_ = Vector3::zero;
  std::vector<Vector3> buttonScales_;  // each button's own scale, by its place in Buttons
  bool opening_ = false;
};

}  // namespace Stompvale
