#pragma once
// UI widgets as components on scene objects: canvases, rectangles, texts, images, buttons and
// scrolling strips, the test whether a point on the screen is over a control, and the focus the
// keys and the gamepad move between buttons. Pages, the HUD and the menus use them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/picture.h"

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
  // Whether the arrow keys and the gamepad move a focus between its buttons. Off for a HUD whose
  // keys and stick steer the game instead.
  bool navigable = true;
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
  // Decoded pixels shown in place of the sprite, stretched over the rectangle (a downloaded
  // picture); the window uploads them once, headless only keeps them.
  std::shared_ptr<const Picture> picture;
  Color color = Color::White();
  // How much of the image is drawn, from the left, 0 to 1: health bars and the loading bar.
  float fillAmount = 1;
  // Whether a touch on it counts as a touch on the UI (panels behind buttons, the joystick).
  bool catchesTouches = false;

  void OnEnable() override;
  void OnDisable() override;
};

// Pictures to choose from by number, beside an Image: a switch's on and off, a flag per language.
// Entry `index` shows; an index out of range shows entry 0, and an empty list shows nothing.
class SpriteList : public Component {
 public:
  std::vector<Sprite> sprites;

  // Chooses the entry and puts it on the object's Image, for everything that reads the image.
  void Show(int index);
  // The entry asked for last, 0 until Show is called.
  int Index() const { return index_; }
  // The picture that shows, or null when the list is empty.
  const Sprite* Current() const;

 private:
  int index_ = 0;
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

// A strip that shows part of a row of its children: its rectangle clips them (drawing and taps
// alike), a finger or the mouse dragged across it scrolls them, and code can scroll it or bring
// a child into view. It never scrolls past either end; content narrower than it doesn't scroll.
class ScrollView : public Component {
 public:
  // Lays the active children out left to right, `spacing` strip units from one's left edge to the
  // next one's, the first `padding` inside the strip's left edge. Off: the owner places them, as
  // they stand at the strip's start, and the strip only moves them sideways as it scrolls.
  bool arrange = true;
  float spacing = 320;
  float padding = 0;  // also after the last child

  // How far the row has moved left, 0 (at the start) to MaxOffset().
  float Offset() const { return offset_; }
  // The row's width from the strip's left edge to past its last child, measured at the last
  // layout, so the children's own sizes count.
  float ContentWidth() const { return contentWidth_; }
  float MaxOffset() const;
  void ScrollTo(float offset);
  void ScrollBy(float delta) { ScrollTo(offset_ + delta); }
  // Scrolls the least that puts the element (a child or anything under one) wholly in view, or
  // its left edge at the strip's left when it is wider than the strip.
  void Show(const GameObject& element);
  // The index, among the active children, of the first whose centre is in view; -1 for none.
  int FirstShownChild() const;
  // Places the children and measures them now; done after every frame as well, so rows shown
  // or hidden during a frame are in place before it is drawn.
  void Layout();

  void OnEnable() override;
  void OnDisable() override;
  void OnAfterFrame() override { Layout(); }

 private:
  float offset_ = 0;
  float applied_ = 0;  // the offset the children stand at
  float contentWidth_ = 0;
};

// What the keys and the gamepad do on a page beyond moving the focus between its buttons: where
// the focus starts and what going back does. On the page's object, inside its canvas; of the
// shown ones in the focused canvas, the one enabled last counts.
class FocusPage : public Component {
 public:
  Ref<Button> first;  // where the focus starts; without it, the top left button
  // Going back (Escape, the pad's B) clicks `back` when set, else runs `onBack`; with neither,
  // going back does nothing on this page.
  Ref<Button> back;
  std::function<void()> onBack;

  void OnEnable() override;
  void OnDisable() override;
};

struct Ui {
  // A new element under `parent`: its rectangle of `size` canvas units at `position` in the
  // parent's frame. The pages and screens are built from these.
  static GameObject& CreateElement(Transform& parent, const std::string& name, Vector2 position,
                                   Vector2 size);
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

  // The focus, read from Input as each frame begins. The arrows, the pad's d-pad or left stick
  // move it to the nearest clickable button in that direction on the navigation canvas; Return,
  // Space or the pad's A click it; Escape or B go back as the canvas's FocusPage says. It starts
  // on no button: the first arrow, Return or A shows it on the page's first button (Space, the
  // jump, never does). A finger or the mouse landing hides it; a button that stops being
  // clickable, or a canvas opened over it, loses it.

  // The focused button, or null: for the window's highlight, reports and tests.
  static Button* FocusedButton();
  // Puts the focus on a button (null: none), scrolling the strips it is in to show it.
  static void Focus(Button* button);
  // The canvas the keys act on: the highest navigable one with a clickable button, or null.
  static const Canvas* NavigationCanvas();
};

}  // namespace Stompvale
