#pragma once
// The primitive meshes the scene renderer draws, built on the CPU as flat-shaded triangle lists
// (every face keeps its own normal: the game's low-poly look). Used by the scene renderer.

#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace Stompvale::SceneGl {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;  // the face's, unit length, pointing out of the solid
};

// Three vertices a triangle, each wound counter-clockwise as seen from outside in the engine's
// left-handed frame, which is what GL_CCW front faces see once projected. Sizes, all centred:
// Cube 1 on each side; Sphere 1 across; Capsule and Cylinder 2 high along y and 1 across; Plane
// 1 by 1 on xz facing +y, so an object's scale is its size in metres whatever the primitive.
std::vector<MeshVertex> BuildMesh(Primitive primitive);

// The radius around the centre that holds every vertex, for culling by bounding sphere.
float BoundingRadius(const std::vector<MeshVertex>& mesh);

}  // namespace Stompvale::SceneGl
