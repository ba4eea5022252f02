#pragma once
// The on-screen joystick and the virtual axes and buttons it drives: the HUD's stick writes them,
// the keyboard stands in for it on the desktop, and the dinosaur's controller reads them.

#include <span>
#include <string_view>

#include "platform/engine.h"

namespace Stompvale {

// Axes "Horizontal" and "Vertical" (-1 to 1, +Vertical is up the screen) and the button "Jump",
// kept per engine so every run starts at rest. Unknown names read 0 or false and are not set.
// Asked in a physics step, a button reads down while held and also once after a press that was
// over before any step ran, so a quick tap is never lost.
struct VirtualInput {
  static float GetAxis(std::string_view name);
  // Clamped to [-1, 1]; a value that is not a number reads as 0.
  static void SetAxis(std::string_view name, float value);
  static bool GetButton(std::string_view name);
  static void SetButton(std::string_view name, bool down);

  static std::span<const std::string_view> AxisNames();
  static std::span<const std::string_view> ButtonNames();
};

// A stick on a HUD element with a UiRect. A finger that lands on the element takes the stick
// until it lifts, even when it slides off; the knob follows it up to `radius` and the axes are
// the knob's offset over the radius. Let go, the knob goes back to the centre and the axes to 0.
// While no finger holds it, W or Up and S or Down push Vertical to +1 or -1. Hidden or disabled,
// it lets go.
class Joystick : public Component {
 public:
  Ref<GameObject> knob;  // a child of the stick, moved in its parent's frame
  float radius = 80;     // canvas units

  void OnFrame() override;
  void OnDisable() override;

 private:
  void TakeFinger();
  void FollowFinger();
  void FollowKeys();
  void MoveKnob(Vector2 canvasOffset);
  void Release();

  int fingerId_ = -1;  // the finger holding the stick; -1 when none
  bool keysHeld_ = false;
};

}  // namespace Stompvale
