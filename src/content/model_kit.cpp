/*
 * Each part is a child object with its own transform and renderer. A limb hangs such a part under
 * an unscaled pivot, so turning the pivot swings the mesh about its upper end.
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

GameObject& Limb(Transform& model, const char* name, Vector3 joint, float length, float thickness,
                 Color colour) {
  GameObject& pivot = CreateObject(name, &model);
  pivot.Tf().SetLocalPosition(joint);
  // A leg 0.86 long has its centre at -0.43, which leaves its top at the joint.
  ModelPart(pivot.Tf(), "Mesh", Primitive::Capsule, {0, -length / 2, 0},
            {thickness, length / 2, thickness}, colour);
  return pivot;
}

}  // namespace Stompvale
