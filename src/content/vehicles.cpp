// A car of primitives: body, cabin, wheels, a wreck's body and its fire, on one rigid body.

#include "content/vehicles.h"

#include "content/model_kit.h"
#include "dinosaur/vehicle_blast.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

namespace {
constexpr float kCarMass = 1200;  // kilograms

// The pointer is dereferenced without a check because ModelPart adds a MeshRenderer to each part
// it makes.
MeshRenderer& Box(Transform& parent, const char* name, Vector3 position, Vector3 size, Color color,
                  Primitive mesh = Primitive::Cube) {
  return *ModelPart(parent, name, mesh, position, size, color).GetComponent<MeshRenderer>();
}
}  // namespace

// The paint is captured by value, so the builder can run long after this call has returned.
Template CarTemplate(Color paint) {
  return {
      "Car", [paint](GameObject& root) {
        root.SetTag("CarObject");
        RigidBody& body = root.AddComponent<RigidBody>();
        body.SetMass(kCarMass);
        BoxCollider& shape = root.AddComponent<BoxCollider>();
        // With the height of 1.5 below, the box spans y 0.05 to 1.55, so the cabin's roof at 1.7
        // stands slightly above it.
        shape.center = {0, 0.8f, 0};
        shape.SetSize({2, 1.5f, 4.4f});

        VehicleBlast& blast = root.AddComponent<VehicleBlast>();
        blast.health = 10;
        blast.NewCarMesh = Box(root.Tf(), "Body", {0, 0.7f, 0}, {2, 0.9f, 4.4f}, paint);
        Box(root.Tf(), "Cabin", {0, 1.35f, -0.2f}, {1.8f, 0.7f, 2.2f}, Color::Hex(0x9fc6e0, 0.9f));
        // Wreck and body overlap from the start; VehicleBlast holds a renderer for each, so both
        // must be assigned.
        blast.OldCarMesh =
            Box(root.Tf(), "Wreck", {0, 0.5f, 0}, {2.1f, 0.7f, 4.3f}, Color::Hex(0x2a2522));
        for (int i = 0; i < 4; ++i) {
          // The low bit of i picks the side and the high bit the end: 0 gives (-0.95, -1.4), 3
          // gives (0.95, 1.4).
          const float x = i % 2 ? 0.95f : -0.95f, z = i / 2 ? 1.4f : -1.4f;
          GameObject& wheel = CreateObject("Wheel" + std::to_string(i), &root.Tf());
          wheel.Tf().SetLocalPosition({x, 0.4f, z});
          // A quarter turn about z lays the cylinder on its side, with its axis across the car.
          wheel.Tf().SetLocalEulerAngles({0, 0, 90});
          wheel.Tf().SetLocalScale({0.8f, 0.25f, 0.8f});
          MeshRenderer& r = wheel.AddComponent<MeshRenderer>();
          r.mesh = Primitive::Cylinder;
          r.color = Color::Hex(0x1c1c1c);
        }
        GameObject& fire = CreateObject("Fire", &root.Tf());
        fire.Tf().SetLocalPosition({0, 1.4f, 0});
        ParticleEffect& flames = fire.AddComponent<ParticleEffect>();
        flames.kind = ParticleKind::Fire;
        flames.size = 2.5f;
        blast.FireParticle = fire;
        AudioSource& boom = root.AddComponent<AudioSource>();
        boom.clip = Synth::Noise("CarBlast", 1.2f, 1);
        // The effect and the sound are only handed to the blast; nothing in this builder plays
        // them.
        blast.audioSource = boom;
      }};
}

}  // namespace Stompvale
