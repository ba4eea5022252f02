#pragma once
// What the UI keeps per engine: the screen size for the hit test, the enabled buttons, images,
// strips and focus pages, so that touch tests walk the controls instead of the scene, the
// fingers down and the focus. Used by the UI widgets only.

#include <map>
#include <vector>

#include "platform/runtime.h"
#include "platform/ui.h"

namespace Stompvale {

class UiSystem : public EngineSystem {
 public:
  Vector2 screenSize{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  std::vector<Ref<Button>> buttons;  // enabled ones, in the order they were enabled
  std::vector<Ref<Image>> images;    // enabled ones
  std::vector<Ref<ScrollView>> strips;
  std::vector<Ref<FocusPage>> focusPages;  // in the order they were enabled

  struct Finger {
    Ref<Button> landedOn;   // the button under it when it landed, if any
    Vector2 at;             // where it is now, in screen pixels
    Ref<ScrollView> strip;  // the strip it may drag
    Vector2 dragFrom;       // canvas point the strip has followed the finger to
    bool dragging = false;  // it has moved far enough across the strip to scroll it
  };
  std::map<int, Finger> fingers;  // the fingers down, by number

  Ref<Button> focused;
  bool stickPushed = false;  // the left stick is out of its rest, and has moved the focus

  // The keys and the pad act on the focus before the frame's callbacks see them.
  void BeginFrame(double realSeconds) override;
};

// Helpers the widgets share.
namespace UiParts {
UiSystem* TheUi();
// The outermost canvas above the element: the one its rectangle is measured in and sorted by.
const Canvas* OuterCanvas(const Component& element);
// Whether a canvas point is inside the element's rectangle and every strip that clips it.
bool Hits(const Component& element, Vector2 canvasPoint);
}  // namespace UiParts

}  // namespace Stompvale
