#include "platform/desktop/gl_scene_meshes.h"

#include <cmath>
#include <utility>

namespace Stompvale::SceneGl {

namespace {

// Few segments on purpose: facets are the look, and the city draws thousands of these.
constexpr int kRoundSegments = 10;
constexpr int kCylinderSegments = 12;
constexpr int kSphereRings = 6;
constexpr int kCapRings = 3;  // per half sphere of a capsule

// Adds a triangle facing `outside`: it is rewound when needed and given its face normal.
void AddTriangle(std::vector<MeshVertex>& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 outside) {
  Vector3 cross = Vector3::Cross(b - a, c - a);
  // Counter-clockwise on screen in a left-handed frame is a cross product pointing away from
  // the viewer, so a front face's cross points into the solid.
  if (Vector3::Dot(cross, outside) > 0) {
    std::swap(b, c);
    cross = -cross;
  }
  const Vector3 normal = (-cross).Normalized();
  mesh.push_back({a, normal});
  mesh.push_back({b, normal});
  mesh.push_back({c, normal});
}

// The solids here are convex around the origin, so the side away from it is outside.
void AddConvexTriangle(std::vector<MeshVertex>& mesh, Vector3 a, Vector3 b, Vector3 c) {
  AddTriangle(mesh, a, b, c, a + b + c);
}

void AddConvexQuad(std::vector<MeshVertex>& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  AddConvexTriangle(mesh, a, b, c);
  AddConvexTriangle(mesh, a, c, d);
}

struct ProfilePoint {
  float radius;
  float y;
};

// Turns a profile, listed from top to bottom, around the y axis. A point of radius 0 is a pole,
// where the band narrows to one triangle per segment.
std::vector<MeshVertex> Revolve(const std::vector<ProfilePoint>& profile, int segments) {
  std::vector<MeshVertex> mesh;
  const auto at = [&](const ProfilePoint& p, int segment) {
    const float angle = 2 * Mathf::PI * float(segment % segments) / float(segments);
    return Vector3(p.radius * std::cos(angle), p.y, p.radius * std::sin(angle));
  };
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    const ProfilePoint& upper = profile[i];
    const ProfilePoint& lower = profile[i + 1];
    for (int s = 0; s < segments; ++s) {
      const Vector3 a = at(upper, s), b = at(upper, s + 1);
      const Vector3 c = at(lower, s + 1), d = at(lower, s);
      if (upper.radius == 0) {
        AddConvexTriangle(mesh, a, c, d);
      } else if (lower.radius == 0) {
        AddConvexTriangle(mesh, a, b, c);
      } else {
        AddConvexQuad(mesh, a, b, c, d);
      }
    }
  }
  return mesh;
}

// A quarter circle of radius 0.5 from the pole (ring 0) to the equator (ring `rings`).
ProfilePoint ArcPoint(int ring, int rings, float centreY, float sign) {
  const float angle = 0.5f * Mathf::PI * float(ring) / float(rings);
  return {0.5f * std::sin(angle), centreY + sign * 0.5f * std::cos(angle)};
}

std::vector<MeshVertex> Cube() {
  std::vector<MeshVertex> mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-0.5f, 0.5f}) {
      // The face's corners: the two other axes at ±0.5, in order around it.
      Vector3 corners[4];
      const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
      const float vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
      for (int k = 0; k < 4; ++k) {
        corners[k][axis] = side;
        corners[k][(axis + 1) % 3] = us[k];
        corners[k][(axis + 2) % 3] = vs[k];
      }
      AddConvexQuad(mesh, corners[0], corners[1], corners[2], corners[3]);
    }
  }
  return mesh;
}

std::vector<MeshVertex> Sphere() {
  std::vector<ProfilePoint> profile;
  for (int ring = 0; ring <= kSphereRings; ++ring) {
    const float angle = Mathf::PI * float(ring) / float(kSphereRings);
    profile.push_back({0.5f * std::sin(angle), 0.5f * std::cos(angle)});
  }
  profile.front().radius = profile.back().radius = 0;  // exact poles, not sin(pi)'s 1e-8
  return Revolve(profile, kRoundSegments);
}

std::vector<MeshVertex> Capsule() {
  std::vector<ProfilePoint> profile;
  for (int ring = 0; ring <= kCapRings; ++ring)
    profile.push_back(ArcPoint(ring, kCapRings, 0.5f, 1));
  for (int ring = kCapRings; ring >= 0; --ring)
    profile.push_back(ArcPoint(ring, kCapRings, -0.5f, -1));
  return Revolve(profile, kRoundSegments);
}

std::vector<MeshVertex> Cylinder() {
  return Revolve({{0, 1}, {0.5f, 1}, {0.5f, -1}, {0, -1}}, kCylinderSegments);
}

std::vector<MeshVertex> Plane() {
  std::vector<MeshVertex> mesh;
  const Vector3 a{-0.5f, 0, -0.5f}, b{0.5f, 0, -0.5f}, c{0.5f, 0, 0.5f}, d{-0.5f, 0, 0.5f};
  AddTriangle(mesh, a, b, c, Vector3::up);
  AddTriangle(mesh, a, c, d, Vector3::up);
  return mesh;
}

}  // namespace

std::vector<MeshVertex> BuildMesh(Primitive primitive) {
  switch (primitive) {
    case Primitive::Cube:
      return Cube();
    case Primitive::Sphere:
      return Sphere();
    case Primitive::Capsule:
      return Capsule();
    case Primitive::Cylinder:
      return Cylinder();
    case Primitive::Plane:
      return Plane();
  }
  return Cube();
}

float BoundingRadius(const std::vector<MeshVertex>& mesh) {
  float radius = 0;
  for (const MeshVertex& v : mesh)
    radius = Mathf::Max(radius, v.position.Magnitude());
  return radius;
}

}  // namespace Stompvale::SceneGl
