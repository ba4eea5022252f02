#pragma once
// The mission targets' icons: each kind's own figure (person, car, soldier, tank, jeep, drone,
// helicopter, ape) on a rounded tile of the colour the element gives it, built from UI shapes.

#include <string_view>

#include "platform/color.h"
#include "platform/desktop/ui_batch.h"
#include "platform/math.h"

namespace Stompvale {

// Draws the icon of the target kind `sprite` names, filling `half` around the frame's centre;
// false, drawing nothing, when the name is no target kind's.
bool DrawTargetIcon(UiBatch& batch, std::string_view sprite, const UiFrame& frame, Vector2 half,
                    float scale, Color color);

}  // namespace Stompvale
