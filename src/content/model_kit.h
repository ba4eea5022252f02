#pragma once
// The one builder of our models' parts: a primitive with a colour, placed, turned and sized in
// its parent's frame. Dinosaurs, cars, buildings and trees are made of these.

#include <string>

#include "platform/color.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace Stompvale {

GameObject& ModelPart(Transform& parent, const std::string& name, Primitive mesh,
                      Vector3 localPosition, Vector3 localScale, Color color,
                      Vector3 localEuler = Vector3::zero);

// A limb of a figure: a pivot named `name` at the joint, with a capsule `length` long hanging
// down from it. Animation turns the pivot.
GameObject& Limb(Transform& model, const char* name, Vector3 joint, float length, float thickness,
                 Color colour);

}  // namespace Stompvale
