/*
 * Creates an object under the given parent, sets its position, rotation and scale in that parent's
 * frame, and gives it one renderer; no collider is added.
 */
#include "content/model_kit.h"

namespace Stompvale {

GameObject& ModelPart(Transform& parent, const std::string& name, Primitive mesh,
                      Vector3 localPosition, Vector3 localScale, Color color, Vector3 localEuler) {
  GameObject& part = CreateObject(name, &parent);
  part.Tf().SetLocalPosition(localPosition);
  part.Tf().SetLocalEulerAngles(localEuler);
  part.Tf().SetLocalScale(localScale);
  MeshRenderer& r = part.AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  return part;
}

}  // namespace Stompvale
