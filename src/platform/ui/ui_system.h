#pragma once
// What the UI keeps per engine: the screen size for the hit test and the enabled buttons and
// images, so that touch tests walk the controls instead of the scene. Used by the UI widgets only.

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

  struct Finger {
    Ref<Button> landedOn;  // the button under it when it landed, if any
    Vector2 at;            // where it is now, in screen pixels
  };
  std::map<int, Finger> fingers;  // the fingers down, by number
};

}  // namespace Stompvale
