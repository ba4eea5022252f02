// The physics layer against bare Bullet: a step of a world of 300 bodies (cars resting, people
// walking as kinematic capsules) and 200 trigger volumes, and 1,000 ray casts through it. Each
// bare baseline builds the same bodies with the same settings and pairs straight in Bullet.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace Stompvale {
namespace {

// The layout's divisions fit these counts: 100 cars fill a 10 by 10 grid, 200 zones one of 20 by
// 10.
constexpr int kCars = 100, kWalkers = 200, kTriggers = 200, kRays = 1000;
// Must equal the 20000 microseconds given to FrameMicros, or the two worlds cover different time
// per step.
constexpr float kStep = 0.02f;
constexpr int kWarmUp = 50;        // steps before timing: the cars have landed
constexpr int kTimedSteps = 1000;  // fixed, so both worlds go through the very same states

// The scene both worlds hold, laid out once.
struct Layout {
  std::vector<Vector3> cars, walkers, triggers;
  struct Cast {
    Vector3 origin, direction;
  };
  std::vector<Cast> rays;

  Layout() {
    // The seed and the order of the draws are both fixed; an extra draw shifts every walker and
    // ray after it.
    std::mt19937 random(7);
    auto spread = [&](float half) {
      return std::uniform_real_distribution<float>(-half, half)(random);
    };
    for (int i = 0; i < kCars; ++i)
      cars.push_back({float(i % 10) * 12 - 54, 0, float(i / 10) * 12 - 54});
    for (int i = 0; i < kWalkers; ++i)
      walkers.push_back({spread(60), 0, spread(60)});
    // Zones share the cars' rows but stand 3 to either side: with half widths of 1.5 and 1 that
    // leaves a gap of 0.5, so a parked car touches none.
    for (int i = 0; i < kTriggers; ++i)
      triggers.push_back({float(i % 20) * 6 - 57, 1.5f, float(i / 20) * 12 - 54});
    // Odd rays run level at height 1, even ones drop from 20. Their widest lean, (0.3, -1, 0.3),
    // needs about 21.7 to reach the ground, well within the range of 50.
    for (int i = 0; i < kRays; ++i) {
      const Vector3 origin{spread(60), i % 2 ? 1.0f : 20.0f, spread(60)};
      const Vector3 direction =
          i % 2 ? Vector3{spread(1), 0, spread(1)} : Vector3{spread(0.3f), -1, spread(0.3f)};
      rays.push_back({origin, direction.Normalized()});
    }
  }
  // A walker's place at a step: round a circle of its own.
  Vector3 Walker(int i, int step) const {
    // Each step turns the walker by 0.016 radians; adding the index keeps the crowd out of phase.
    // The height of 0.9 is half a capsule of 1.8, which puts its foot at 0.
    const float angle = float(step) * kStep * 0.8f + float(i);
    return walkers[std::size_t(i)] + Vector3{std::cos(angle) * 3, 0.9f, std::sin(angle) * 3};
  }
};

const Layout& TheLayout() {
  static const Layout layout;
  return layout;
}

// ---- ours ----

// Walks the crowd as game code does: by setting transforms in its physics step.
class Crowd : public Component {
 public:
  std::vector<Transform*> walkers;
  int step = 0;
  void OnPhysicsStep() override {
    // Counted up before use, for step 0 is where the walkers were created; BareWorld::Step counts
    // the same way.
    ++step;
    for (std::size_t i = 0; i < walkers.size(); ++i)
      walkers[i]->SetPosition(TheLayout().Walker(int(i), step));
  }
};

struct OurWorld {
  Engine engine;
  OurWorld() {
    Log::SetEcho(false);
    const Layout& layout = TheLayout();
    GameObject& ground = CreateObject("Ground");
    ground.Tf().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});
    for (const Vector3& p : layout.triggers) {
      GameObject& zone = CreateObject("Zone");
      zone.Tf().SetPosition(p);
      BoxCollider& box = zone.AddComponent<BoxCollider>();
      box.SetSize({3, 3, 3});
      box.SetTrigger(true);
    }
    for (const Vector3& p : layout.cars) {
      GameObject& car = CreateObject("Car");
      car.Tf().SetPosition(p);
      car.AddComponent<RigidBody>().SetMass(1200);
      BoxCollider& box = car.AddComponent<BoxCollider>();
      // Raised by half the box's height so that its bottom is at the car's origin; the bare car is
      // placed 0.75 higher instead.
      box.center = {0, 0.75f, 0};
      box.SetSize({2, 1.5f, 4});
    }
    Crowd& crowd = CreateObject("Crowd").AddComponent<Crowd>();
    for (int i = 0; i < kWalkers; ++i) {
      GameObject& walker = CreateObject("Walker");
      walker.Tf().SetPosition(layout.Walker(i, 0));
      walker.AddComponent<RigidBody>().SetKinematic(true);
      walker.AddComponent<CapsuleCollider>().SetShape(0.3f, 1.8f);
      crowd.walkers.push_back(&walker.Tf());
    }
    for (int i = 0; i < kWarmUp; ++i)
      engine.FrameMicros(20000);
  }
};

// ---- bare Bullet ----

struct BareWorld {
  // The pairs our layer makes: scenery meets bodies, triggers meet bodies and walkers, walkers
  // meet bodies; nothing else.
  enum Group : int { kDynamic = 1, kWalker = 2, kScenery = 4, kTrigger = 8 };

  // The world keeps pointers to these four parts, so they are declared before it and destroyed
  // after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet's boxes take half extents, so 200 here is the 400 of OurWorld. The capsule's 1.2 leaves
  // out its two caps of 0.3, for 1.8 in all.
  btBoxShape groundShape{btVector3(200, 0.5f, 200)};
  btBoxShape triggerShape{btVector3(1.5f, 1.5f, 1.5f)};
  btBoxShape carShape{btVector3(1, 0.75f, 2)};
  btCapsuleShape walkerShape{0.3f, 1.2f};
  // Held by pointer so that a body's address stays the same while the vector grows; the world and
  // walkers refer to it.
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> walkers;
  int step = 0;

  // Makes a body without adding it to the world, so that the caller can set its flags first. Zero
  // mass is static to Bullet and needs no inertia.
  btRigidBody& Add(btCollisionShape& shape, float mass, Vector3 at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia)));
    btRigidBody& body = *bodies.back();
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setSleepingThresholds(0.1f, 0.1f);
    return body;
  }

  BareWorld() {
    const Layout& layout = TheLayout();
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    // A pair needs both filters to agree. The walker's mask is 1 | 8 = 9 and the ground's group is
    // 4, so those two never meet.
    world.addRigidBody(&Add(groundShape, 0, {0, -0.5f, 0}), kScenery, kDynamic);
    for (const Vector3& p : layout.triggers) {
      btRigidBody& zone = Add(triggerShape, 0, p);
      zone.setCollisionFlags(zone.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addRigidBody(&zone, kTrigger, kDynamic | kWalker);
    }
    for (const Vector3& p : layout.cars)
      world.addRigidBody(&Add(carShape, 1200, p + Vector3{0, 0.75f, 0}), kDynamic, -1);
    for (int i = 0; i < kWalkers; ++i) {
      btRigidBody& walker = Add(walkerShape, 0, layout.Walker(i, 0));
      // Bullet files a body as static or moving when it is added, so the flags change before that.
      walker.setCollisionFlags((walker.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
      // With forced updates off, a sleeping body's bounding box is not refreshed, and the walker
      // would be looked for at an old place.
      walker.setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(&walker, kWalker, kDynamic | kTrigger);
      walkers.push_back(&walker);
    }
    for (int i = 0; i < kWarmUp; ++i)
      Step();
  }
  // The bodies are declared after the world and so die before it; they are taken out first, or it
  // would hold dangling pointers.
  ~BareWorld() {
    for (auto& body : bodies)
      world.removeRigidBody(body.get());
  }

  void Step() {
    ++step;
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      const Vector3 p = TheLayout().Walker(int(i), step);
      walkers[i]->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    }
    // Zero substeps makes Bullet advance by the given time in a single step, with no remainder
    // carried over.
    world.stepSimulation(kStep, 0, kStep);
  }
};

// ---- the step ----

void BM_PhysicsStepOurs(benchmark::State& state) {
  OurWorld ours;
  for (auto _ : state)
    ours.engine.FrameMicros(20000);
}
BENCHMARK(BM_PhysicsStepOurs)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBare(benchmark::State& state) {
  BareWorld bare;
  for (auto _ : state)
    bare.Step();
}
BENCHMARK(BM_PhysicsStepBare)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);

// ---- 1,000 rays ----

void BM_RaysOurs(benchmark::State& state) {
  OurWorld ours;
  int hits = 0;
  // Nothing steps in this loop, so each pass casts through the world as the warm-up left it.
  for (auto _ : state) {
    for (const Layout::Cast& ray : TheLayout().rays) {
      RaycastHit hit;
      hits += Physics::Raycast(ray.origin, ray.direction, hit, 50);
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaysOurs)->Unit(benchmark::kMicrosecond);

void BM_RaysBare(benchmark::State& state) {
  BareWorld bare;
  int hits = 0;
  for (auto _ : state) {
    for (const Layout::Cast& ray : TheLayout().rays) {
      const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
      const Vector3 end = ray.origin + ray.direction * 50;
      const btVector3 to(end.x, end.y, end.z);
      btCollisionWorld::ClosestRayResultCallback hit(from, to);
      // Leaves out the zones, which would stop a ray although they push nothing. The ray's own
      // group is Bullet's default, bit 1, which the masks of ground, cars and walkers all accept.
      hit.m_collisionFilterMask = ~BareWorld::kTrigger;
      bare.world.rayTest(from, to, hit);
      hits += hit.hasHit();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaysBare)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Stompvale
