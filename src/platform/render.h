#pragma once
// What is drawn, as plain data on objects: primitive meshes with a colour, particle effects and
// cameras. The window draws whatever it finds; headless keeps the data and draws nothing, so
// game code never knows whether there is a window.

#include <cstdint>

#include "platform/color.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace Stompvale {

struct Ray;

enum class Primitive : uint8_t { Cube, Sphere, Capsule, Cylinder, Plane };

// One primitive, unit-sized and centred on its object, scaled by the object's transform.
class MeshRenderer : public Component {
 public:
  Primitive mesh = Primitive::Cube;
  Color color = Color::White();
};

enum class ParticleKind : uint8_t { Fire, Blast, MuzzleFlash, Impact, Dust };

// A billboard effect. Playing it while its object is active shows it; a one-shot effect stops
// by itself after `duration` seconds of game time.
class ParticleEffect : public Component {
 public:
  ParticleKind kind = ParticleKind::Fire;
  float size = 1;
  float duration = 0;  // 0: until stopped
  bool playOnEnable = true;

  void Play();
  void Stop();
  bool IsPlaying() const;
  // Game time of the last Play, negative while stopped: what the window animates it from.
  double StartedAt() const { return startedAt_; }

  void OnEnable() override;

 private:
  double startedAt_ = -1;  // game time, negative while stopped
};

// The light and air of a scene: the sky colour, one sun, ambient light from the sky and from the
// ground, and distance fog. The window lights the world with the last one enabled, or with
// these defaults when no scene has one; each theme brings its own.
class Environment : public Component {
 public:
  Color sky = Color::Hex(0x9fcbe8);        // the clear colour, and what the fog fades to
  Vector3 towardSun{0.35f, 0.85f, -0.4f};  // world direction to the sun, any length
  Color sun = Color::Hex(0xf2e4c8);
  Color ambientAbove = Color::Hex(0x8494ab);  // light on faces turned to the sky
  Color ambientBelow = Color::Hex(0x544b42);  // light on faces turned to the ground
  float fogStart = 80;                        // metres from the camera where the fog begins
  float fogEnd = 450;                         // metres from the camera where only sky is left

  // The environment that lights the world now, or null.
  static const Environment* Current();

  void OnEnable() override;
  void OnDisable() override;
};

// A camera looking along its object's forward axis. The enabled camera with the highest depth is
// the one the window shows.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  int depth = 0;

  // The camera that renders now, or null.
  static Camera* Main();
  // Width over height of what it shows: the screen's.
  float Aspect() const;
  // The ray from the camera through a point of the viewport ((0, 0) bottom left, (1, 1) top
  // right; z is ignored).
  Ray ViewportPointToRay(Vector3 viewportPoint) const;
  // A world point to the viewport: x and y in [0, 1] when on screen, z its distance ahead.
  Vector3 WorldToViewportPoint(Vector3 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Stompvale
