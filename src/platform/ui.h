#pragma once
// UI widgets as components on scene objects: canvases, rectangles, texts, images and buttons,
// and the test whether a point on the screen is over a control. Pages, the HUD and the menus use
// them.

#include <functional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace Stompvale {

// A picture by name; the window looks it up in the theme's atlas, headless only keeps the name.
struct Sprite {
  std::string name;
  bool operator==(const Sprite&) const = default;
};

// An axis-aligned rectangle in canvas units.
struct UiBounds {
  Vector2 min, max;
  bool Contains(Vector2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  Vector2 Size() const { return max - min; }
  Vector2 Center() const { return (min + max) * 0.5f; }
};

// The root of a piece of on-screen UI. Its frame is the reference layout: 1280 by 720 units,
// origin at the screen's centre, y up; the window scales it to fit and keeps the aspect.
// Disabling the component hides everything under it and makes its buttons unclickable.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  int sortingOrder = 0;  // higher canvases are drawn over lower ones and take touches first
};

// The size of a UI element. Its position and scale are its object's transform, relative to its
// parent, in canvas units; the rectangle is centred on that position.
class UiRect : public Component {
 public:
  Vector2 size{100, 100};

  // The rectangle in its canvas's frame, the parents' positions and scales applied.
  UiBounds CanvasBounds() const;
};

enum class TextAlign : unsigned char { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  float fontSize = 32;  // canvas units
  Color color = Color::White();
  TextAlign alignment = TextAlign::Center;
};

class Image : public Component {
 public:
  Sprite sprite;
  Color color = Color::White();
  // How much of the image is drawn, from the left, 0 to 1: health bars and the loading bar.
  float fillAmount = 1;
  // Whether a touch on it counts as a touch on the UI (panels behind buttons, the joystick).
  bool catchesTouches = false;

  void OnEnable() override;
  void OnDisable() override;
};

// A control that runs its bound operations when clicked.
class Button : public Component {
 public:
  // A button that is not interactable shows as greyed out and ignores clicks.
  bool interactable = true;

  // Runs `action` on each click. With a target component, the action is skipped once the
  // target has been destroyed, so a button never calls into a dead page.
  void AddListener(std::function<void()> action);
  void AddListener(Component& target, std::function<void()> action);
  void RemoveAllListeners();

  // Shown (active, under enabled canvases) and interactable.
  bool IsClickable() const;
  // What a tap on the button does: runs the listeners in the order they were added when the
  // button is clickable. Returns whether it was.
  bool Click();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Listener {
    Ref<Component> target;
    bool hasTarget = false;
    std::function<void()> action;
  };
  std::vector<Listener> listeners_;
};

// Stacks its active children from its origin downwards, `spacing` canvas units apart, in the
// order they were added: a list whose hidden rows leave no gaps. Laid out after every frame, so
// a row shown or hidden during the frame is in place before it is drawn.
class VerticalLayout : public Component {
 public:
  float spacing = 48;

  void OnAfterFrame() override;
};

struct Ui {
  // Whether the element is on screen: its object active and every canvas above it enabled.
  static bool IsShown(const Component& element);
  // Screen size in pixels for the hit test; the window sets it, headless keeps 1280 by 720.
  static void SetScreenSize(Vector2 pixels);
  static Vector2 ScreenSize();
  // Screen pixels (origin at the top left, y down, as touches report them) to the canvas frame.
  static Vector2 ScreenToCanvas(Vector2 screenPoint);
  // Whether a point on the screen is over a clickable button or a shown image that catches
  // touches: the camera rig asks this so that a finger on a control doesn't turn the view.
  static bool IsOverControl(Vector2 screenPoint);
  // The clickable buttons of the loaded scenes, in the order they were enabled.
  static void ClickableButtons(std::vector<Button*>& out);
  // The clickable button under a screen point: from the highest canvas, and of overlapping
  // buttons on one canvas the one enabled last, which was made over the others.
  static Button* ButtonAt(Vector2 screenPoint);

  // Taps: a finger that lands and lifts over the same button taps it; sliding off cancels it.
  // The window's fingers and a script's come here, so that both tap alike.
  // A finger lands, or one already down moves.
  static void TrackFinger(int finger, Vector2 screenPoint);
  // The finger lifts where it last was: a tap when that is over the button it landed on.
  static void LiftFinger(int finger);
  // Every finger is let go without a tap.
  static void ForgetFingers();
};

}  // namespace Stompvale
