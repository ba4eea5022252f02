// The physics layer on the real engine and the real Bullet: bodies, colliders, the events of
// touching pairs, the character mover, ray casts and layers, wheels, and repeatable steps.

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/physics/counts.h"
#include "platform/recorder.h"

namespace Stompvale {
namespace {

// Tests build a small scene from the fixture's helpers, run whole frames with Step or Seconds,
// then check poses, ray hits or the lines in the shared journal. A frame here lasts 20000
// microseconds, one physics step, so counts of steps and stays can be exact. Listener turns
// callbacks into journal lines and keeps what they carried, while Walker feeds a CharacterMover
// from inside the step. journal.Take() empties the journal, so tests with several phases call it
// between them, and loops over cases destroy their objects and run another frame before building
// the next scene.
constexpr int64_t kStepMicros = 20000;
// The same 0.02 s in seconds. It has to agree with kStepMicros, since Seconds divides by it to get
// a number of frames, and expected distances such as 50 units/s giving 1 unit count on one step
// per frame.
constexpr float kDt = Time::kPhysicsStep;
// Bullet's ray against a convex shape is an iterative approximation, good to a few millimetres.
constexpr float kRay = 0.01f;

// Writes the physics events its object receives as "label:Event:other".
class Listener : public Component {
 public:
  std::string label = "?";
  // Stays are counted in either case; this just keeps them out of the journal, so a test can list
  // enters and exits without a line per step between them.
  bool quietStays = false;
  // Trigger stays and contact stays share this count. The step that raises the enter isn't
  // counted: five steps of overlap give 4.
  int stays = 0;
  // Enters and stays both overwrite it, so a test that wants the values of the impact has to stop
  // stepping when the enter arrives.
  Contact contact;  // the last one
  std::vector<MoverHit> moverHits;
  // Optional hook for tests whose handler changes the world or throws; when it is empty the event
  // is just noted.
  std::function<void(Listener&, Collider&)> onTriggerEnter;

  // The line is noted before the hook runs, so an enter whose hook throws still shows in the
  // journal.
  void OnTriggerEnter(Collider& other) override {
    Note("TriggerEnter", other.Owner());
    if (onTriggerEnter) onTriggerEnter(*this, other);
  }
  void OnTriggerStay(Collider& other) override {
    ++stays;
    if (!quietStays) Note("TriggerStay", other.Owner());
  }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.Owner()); }
  void OnContactEnter(const Contact& c) override {
    contact = c;
    Note("ContactEnter", c.Other());
  }
  void OnContactStay(const Contact& c) override {
    contact = c;
    ++stays;
    if (!quietStays) Note("ContactStay", c.Other());
  }
  void OnContactExit(const Contact& c) override { Note("ContactExit", c.Other()); }
  void OnMoverHit(const MoverHit& hit) override {
    moverHits.push_back(hit);
    Note("MoverHit", hit.Object());
  }

 private:
  // The label comes first so that two listeners on one object can be told apart; the last part is
  // the other object's name.
  void Note(const char* event, const GameObject& other) {
    journal.Add(label + ":" + event + ":" + other.Name());
  }
};

// Walks like the dinosaur's controller: a pace on the ground, gravity added by itself.
class Walker : public Component {
 public:
  Vector3 direction;
  float speed = 5;
  // Runs once per physics step and moves by velocity times kDt. The mover is dereferenced
  // unchecked, so the object must have a CharacterMover; Walking adds it first.
  void OnPhysicsStep() override {
    CharacterMover& mover = *GetComponent<CharacterMover>();
    Vector3 motion = direction * speed;
    // On the ground the fall starts over from zero, and the next line still adds one step of
    // gravity, so a standing walker keeps asking to move down by 0.1962 * 0.02, about 0.004 units.
    // In the air the speed builds up: five steps give -0.981.
    fall = mover.IsGrounded() ? 0 : fall;
    fall -= 9.81f * kDt;
    motion.y = fall;
    mover.Move(motion * kDt);
  }

 private:
  // Downward speed carried from step to step, negative when falling.
  float fall = 0;
};

class PhysicsTest : public EngineTest {
 protected:
  // Runs the given number of frames, each as long as one physics step; changes that wait for a
  // frame, such as the removal of destroyed objects, are done by the time it returns.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i)
      engine.FrameMicros(kStepMicros);
  }
  // Adding 0.5 before the cast rounds to the nearest step. 0.5 s is 25 steps, and a quotient that
  // came out as 24.999 would otherwise be cut to 24.
  void Seconds(double seconds) { Step(int(seconds / kDt + 0.5)); }

  // The position is a world position even with a parent: a child made at (-4, 1, 0) under a
  // carrier at (-4, 0, 0) gets the local position (0, 1, 0).
  static GameObject& Object(const std::string& name, Vector3 position,
                            Transform* parent = nullptr) {
    GameObject& o = CreateObject(name, parent);
    o.Tf().SetPosition(position);
    return o;
  }
  // Makes scenery: there is a collider but no body, so physics doesn't move it until a test adds a
  // RigidBody.
  static GameObject& Box(const std::string& name, Vector3 position, Vector3 size,
                         Transform* parent = nullptr) {
    GameObject& o = Object(name, position, parent);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
  }
  // One unit thick and centred at -0.5, so its top is at y = 0 and resting heights can be read
  // directly as half an object's height.
  static GameObject& Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
  // The sphere keeps its default radius of 0.5, which is why a ball at rest on the ground is
  // expected at y = 0.5.
  static GameObject& Ball(const std::string& name, Vector3 position, float mass = 1) {
    GameObject& o = Object(name, position);
    o.AddComponent<RigidBody>().SetMass(mass);
    o.AddComponent<SphereCollider>();
    return o;
  }
  // Labels the listener with the object's name. Stays are quiet unless a test asks for them, and
  // an object may be given more than one listener.
  static Listener& Listen(GameObject& o, bool quietStays = true) {
    Listener& l = o.AddComponent<Listener>();
    l.label = o.Name();
    l.quietStays = quietStays;
    return l;
  }
  // The object's position is at the capsule's feet, so a walker standing on the ground is expected
  // near y = 0.
  static GameObject& Walking(const std::string& name, Vector3 position, Vector3 direction) {
    GameObject& o = Object(name, position);
    o.AddComponent<CharacterMover>();
    o.AddComponent<Walker>().direction = direction;
    return o;
  }
  // Dereferences without a check, so the object must already have a RigidBody.
  static RigidBody& BodyOf(GameObject& o) { return *o.GetComponent<RigidBody>(); }
  static float Y(const GameObject& o) { return o.Tf().Position().y; }

  // Where a ray down from high above (x, z) meets something, or NaN.
  static float HeightAt(float x, float z, Collider** hitCollider = nullptr) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 100, z}, Vector3::down, hit)) return NAN;
    if (hitCollider) *hitCollider = hit.collider.Get();
    return hit.point.y;
  }
};

// ---- rigid bodies ----

TEST_F(PhysicsTest, BodiesFallRestAndWriteTheirPoseBack) {
  Ground();
  GameObject& falling = Ball("Falling", {0, 5, 0});
  GameObject& floating = Ball("Floating", {3, 5, 0});
  // The control: with gravity off it must stay at exactly 5 for over two seconds, so the
  // comparison below has no tolerance.
  BodyOf(floating).SetUseGravity(false);
  Step();
  EXPECT_LT(Y(falling), 5.0f) << "the pose is written back after every step";
  Seconds(2);
  EXPECT_NEAR(Y(falling), 0.5f, 0.01f) << "resting on the ground";
  EXPECT_NEAR(BodyOf(falling).Velocity().y, 0, 0.01f);
  EXPECT_EQ(Y(floating), 5.0f);
  // The body has been still for two seconds by now, so this also needs a body at rest to start
  // moving again. Half a second of fall is about 1.2 units, from 5 to below 4.
  BodyOf(floating).SetUseGravity(true);
  Seconds(0.5);
  EXPECT_LT(Y(floating), 4.0f);
}

TEST_F(PhysicsTest, ThrowImpulseIsFiftyUnitsASecondWhateverTheMass) {
  for (const float mass : {1.0f, 10.0f, 1200.0f}) {
    GameObject& car = Ball("Car", {0, 10, 0}, mass);
    RigidBody& body = BodyOf(car);
    // An impulse changes velocity by impulse / mass, so the factor of Mass() cancels: 1200 * 50 /
    // 1200 = 50. The velocity is checked before a step and must already have changed.
    body.AddForce(-car.Tf().Right() * body.Mass() * 50, ForceMode::Impulse);
    EXPECT_EQ(body.Velocity(), Vector3(-50, 0, 0)) << "mass " << mass;
    Step();
    EXPECT_EQ(body.Velocity().x, -50) << "mass " << mass;
    // 50 units a second for 0.02 s is 1 unit, so the new velocity takes part in the very next
    // step.
    EXPECT_NEAR(car.Tf().Position().x, -1, 1e-4f);
    // The next car is made at the same place, so this one is removed, with a frame to finish it,
    // before the loop goes on.
    Destroy(car);
    Step();
  }
}

// Two modes act over the step and two at once; two divide by mass and two ignore it. With mass 10,
// Force pushes 100 for 0.02 s, and 100 * 0.02 / 10 = 0.2; Acceleration gives 10 * 0.02 = 0.2;
// Impulse gives 50 / 10 = 5; VelocityChange gives 5.
TEST_F(PhysicsTest, ForceModes) {
  struct Case {
    ForceMode mode;
    float perMass;  // the push is this times the mass, or this alone
    bool timesMass;
    float speedAfterStep;
  };
  const Case cases[] = {
      {ForceMode::Force, 10, true, 10 * kDt},
      {ForceMode::Acceleration, 10, false, 10 * kDt},
      {ForceMode::Impulse, 5, true, 5},
      {ForceMode::VelocityChange, 5, false, 5},
  };
  for (const Case& c : cases) {
    for (const float mass : {1.0f, 10.0f}) {
      GameObject& o = Ball("Pushed", {0, 0, 0}, mass);
      RigidBody& body = BodyOf(o);
      // Gravity is off so that the push is the one thing acting on the ball.
      body.SetUseGravity(false);
      body.AddForce({c.timesMass ? c.perMass * mass : c.perMass, 0, 0}, c.mode);
      Step();
      EXPECT_NEAR(body.Velocity().x, c.speedAfterStep, 1e-4f)
          << "mode " << int(c.mode) << ", mass " << mass;
      Destroy(o);
      Step();
    }
  }
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
  GameObject& o = Ball("Frozen", {0, 2, 0});
  RigidBody& body = BodyOf(o);
  // x stays free on purpose: the body must still travel 1 * 10 * 0.02 = 0.2 along it while its
  // height and rotation stay exactly as they were.
  body.SetConstraints(FreezePositionY | FreezeRotation);
  body.SetVelocity({1, 5, 0});
  body.SetAngularVelocity({0, 3, 2});
  Step(10);
  EXPECT_EQ(Y(o), 2.0f) << "neither gravity nor the velocity moves it up or down";
  EXPECT_NEAR(o.Tf().Position().x, 0.2f, 1e-4f);
  EXPECT_EQ(o.Tf().Rotation(), Quaternion::identity);
}

TEST_F(PhysicsTest, SetPoseAndTransformTeleportBodies) {
  Ground();
  GameObject& o = Ball("Ball", {0, 0.5f, 0});
  Seconds(1);
  // SetPose writes the Transform and the physics world immediately, so both checks that follow run
  // before a step. The ray meets the ball's top at 3 + 0.5.
  BodyOf(o).SetPose({10, 3, 0}, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(o.Tf().Position(), Vector3(10, 3, 0));
  EXPECT_NEAR(HeightAt(10, 0), 3.5f, kRay) << "the world sees it there at once";
  Seconds(2);
  EXPECT_NEAR(o.Tf().Position().x, 10, 1e-3f);
  EXPECT_NEAR(Y(o), 0.5f, 0.01f) << "it fell from where it was put";
  // Moving the Transform directly is the other way to teleport. This one is checked after a step,
  // by which time the body must have taken over the new place instead of writing its old one back.
  o.Tf().SetPosition({-5, 4, 0});
  Step();
  EXPECT_NEAR(o.Tf().Position().x, -5, 1e-3f) << "code moving a body's object moves the body";
  EXPECT_LT(Y(o), 4.0f);
}

// The kinematic body sits on a child and the test moves its parent, so the body has to follow
// world motion that its own local position doesn't show.
TEST_F(PhysicsTest, KinematicBodiesFollowTheirObjectAndPush) {
  Ground();
  GameObject& carrier = Object("Carrier", {-4, 0, 0});
  GameObject& pusher = Box("Pusher", {-4, 1, 0}, {1, 2, 2}, &carrier.Tf());
  pusher.AddComponent<RigidBody>().SetKinematic(true);
  GameObject& pushed = Box("Pushed", {0, 0.5f, 0}, {1, 1, 1});
  pushed.AddComponent<RigidBody>().SetMass(5);
  Step();
  for (int i = 0; i < 100; ++i) {
    // 0.04 a step for 100 steps carries the pusher from x = -4 to 0, and 0.04 / 0.02 s is the
    // velocity of 2 expected below. Its front face ends at 0.5, so a box of half width 0.5 must
    // have its centre near 1.
    carrier.Tf().Translate({0.04f, 0, 0});
    Step();
  }
  EXPECT_EQ(pusher.Tf().LocalPosition(), Vector3(0, 1, 0)) << "physics never moves it itself";
  EXPECT_NEAR(HeightAt(0, 0), 2, kRay) << "the world sees it where its parent took it";
  EXPECT_GT(pushed.Tf().Position().x, 0.9f) << "it pushed the box in its way";
  EXPECT_NEAR(BodyOf(pusher).Velocity().x, 2, 0.01f) << "its velocity is its motion";
}

TEST_F(PhysicsTest, DisabledBodiesAndCollidersLeaveTheWorldDestroyedOnesAreFreed) {
  Ground();
  // Taken after the ground is made, so the ground is part of the baseline and the final counts
  // must come back to exactly these numbers once the crate and its children are gone.
  const int objects = PhysicsCounts::BulletObjects(), records = PhysicsCounts::Records();
  GameObject& o = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  RigidBody& body = o.AddComponent<RigidBody>();
  // World height 1.5 puts the handle 1 above the crate's centre, with its top at 2. It has no body
  // of its own, so the crate's body carries it.
  Box("Handle", {0, 1.5f, 0}, {0.2f, 1, 0.2f}, &o.Tf());
  GameObject& sensor = Box("Sensor", {0, 0.5f, 0}, {2, 2, 2}, &o.Tf());
  sensor.GetComponent<BoxCollider>()->SetTrigger(true);
  Step();
  EXPECT_NEAR(HeightAt(0, 0), 2, kRay);

  // Disabling the body takes out its own collider and the children's. The ray is cast without a
  // step and must already reach the ground at 0.
  body.SetEnabled(false);
  EXPECT_NEAR(HeightAt(0, 0), 0, kRay) << "its colliders went with it";
  o.Tf().SetPosition({0, 3, 0});
  Step(10);
  EXPECT_EQ(Y(o), 3.0f) << "nothing moves it meanwhile";
  body.SetEnabled(true);
  Step(10);
  EXPECT_LT(Y(o), 3.0f);

  // Lets the crate land before its own box is switched off, so that the following second shows the
  // drop onto the handle alone.
  Seconds(1);
  o.GetComponent<BoxCollider>()->SetEnabled(false);
  Seconds(1);
  // The handle's lower end is 1 - 0.5 = 0.5 above the crate's centre, so the centre comes to rest
  // at -0.5 and the handle's top at -0.5 + 1.5 = 1.
  EXPECT_NEAR(Y(o), -0.5f, 0.02f) << "its own box is gone: it rests on its handle";
  Collider* hit = nullptr;
  EXPECT_NEAR(HeightAt(0, 0, &hit), 1, 0.02f);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Owner().Name(), "Handle");

  // Destroys the component and not the object; the colliders stay behind as scenery.
  Destroy(body);
  Step();
  o.Tf().SetPosition({0, 5, 0});
  Step(10);
  EXPECT_EQ(Y(o), 5.0f) << "without its body it is scenery, moved only by code";
  // The handle's centre is at 5 + 1 and its top half a unit higher. The crate's own box is still
  // disabled and can't be what the ray meets.
  EXPECT_NEAR(HeightAt(0, 0), 6.5f, kRay) << "and its handle went along";

  Destroy(o);
  Step();
  EXPECT_EQ(PhysicsCounts::BulletObjects(), objects);
  EXPECT_EQ(PhysicsCounts::Records(), records);
}

TEST_F(PhysicsTest, BodyCarriesTheCollidersOfChildrenWithoutTheirOwnBody) {
  Ground();
  GameObject& root = Box("Cart", {0, 3, 0}, {1, 1, 1});
  RigidBody& body = root.AddComponent<RigidBody>();
  // Same height as the cart, so both boxes reach the ground together and the pair lands level.
  GameObject& arm = Box("Arm", {2, 3, 0}, {1, 1, 1}, &root.Tf());
  GameObject& rider = Ball("Rider", {0, 6, 0});
  // If the cart carried the rider as it does the arm, it would keep its 3 units above the cart and
  // end at 3.5. With its own body it falls onto the cart's top at 1 and rests at 1.5.
  rider.Tf().SetParent(&root.Tf());
  Seconds(2);
  EXPECT_NEAR(Y(root), 0.5f, 0.02f);
  EXPECT_NEAR(Y(arm), 0.5f, 0.02f) << "the arm came down with the cart";
  EXPECT_NEAR(arm.Tf().Position().x - root.Tf().Position().x, 2, 1e-3f);
  Collider* hit = nullptr;
  EXPECT_NEAR(HeightAt(arm.Tf().Position().x, 0, &hit), 1, 0.02f);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(&hit->Owner(), &arm);
  EXPECT_EQ(hit->AttachedRigidBody(), &body);
  EXPECT_EQ(rider.GetComponent<Collider>()->AttachedRigidBody(), &BodyOf(rider))
      << "a child with its own body is no part of the cart";
  EXPECT_NEAR(Y(rider), 1.5f, 0.05f) << "the rider fell onto the cart";
}

TEST_F(PhysicsTest, ScaleShapesTheColliderWhenItIsMade) {
  GameObject& big = Object("Big", {0, 0, 0});
  big.Tf().SetLocalScale({2, 3, 2});
  BoxCollider& box = big.AddComponent<BoxCollider>();
  // The centre becomes 0.5 * 3 = 1.5 and the height 1 * 3, so the box spans y 0 to 3; its half
  // width is 0.5 * 2 = 1. Keep center ahead of SetSize, the last call before the ray is cast.
  box.center = {0, 0.5f, 0};
  box.SetSize({1, 1, 1});
  EXPECT_NEAR(HeightAt(0, 0), 3, kRay) << "centre and size both scaled";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 1, 0}, Vector3::left, hit));
  EXPECT_NEAR(hit.point.x, 1, kRay);
}

// Determinism spans engines, so this test makes its own instead of the fixture's.
TEST(PhysicsDeterminism, RepeatedRunsGiveTheSamePoses) {
  Log::SetEcho(false);
  // Builds the scene, runs it and returns plain floats. The Engine is local to the lambda, so the
  // first is gone before the second starts, and the poses have to be copied out while the objects
  // still exist.
  auto run = [] {
    Engine engine;
    GameObject& ground = CreateObject("Ground");
    ground.Tf().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 24; ++i) {
      GameObject& o = CreateObject("Body" + std::to_string(i));
      // Spacing is tighter than the shapes are wide, and sizes, turns and masses vary with i, so
      // the bodies collide a lot and a small difference between runs would have many chances to
      // grow.
      o.Tf().SetPosition({float(i % 4) * 0.7f, 1.0f + float(i) * 0.9f, float(i % 3) * 0.5f});
      o.Tf().SetRotation(Quaternion::Euler(float(i) * 17, float(i) * 31, 0));
      o.AddComponent<RigidBody>().SetMass(1 + float(i % 5));
      if (i % 2) {
        o.AddComponent<BoxCollider>().SetSize({1, 0.6f, 1.4f});
      } else {
        o.AddComponent<SphereCollider>().SetRadius(0.45f);
      }
      bodies.push_back(&o);
    }
    // 300 steps are 6 s of simulated time.
    for (int i = 0; i < 300; ++i)
      engine.FrameMicros(kStepMicros);
    std::vector<float> poses;
    for (const GameObject* o : bodies) {
      const Vector3 p = o->Tf().Position();
      const Quaternion r = o->Tf().Rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
    }
    return poses;
  };
  const std::vector<float> first = run();
  // Compared exactly, 24 bodies of 7 floats each. A tolerance would hide the small drift this test
  // looks for.
  EXPECT_EQ(first, run());
  Log::SetEcho(true);
}

// ---- colliders ----

TEST_F(PhysicsTest, ShapesAreWhereTheirFieldsSay) {
  // Each case is probed from above and from +x. The capsule's height of 3 includes its caps, so
  // its straight part reaches 1.5 - 0.5 = 1 from the centre, and a ray at 0.9 must still meet the
  // full radius of 0.5.
  struct Case {
    const char* name;
    std::function<void(GameObject&)> make;
    float top;          // where a ray from above meets it
    float sideY, side;  // where one from +x at that height does
  };
  const Case cases[] = {
      {"box",
       [](GameObject& o) {
         o.AddComponent<BoxCollider>().SetSize({3, 4, 5});
       },
       2, 0, 1.5f},
      {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(1.5f); }, 1.5f, 0,
       1.5f},
      {"capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetShape(0.5f, 3); }, 1.5f,
       0.9f, 0.5f},
      {"centred box",
       [](GameObject& o) {
         BoxCollider& box = o.AddComponent<BoxCollider>();
         box.center = {0, 1, 0};
         box.SetSize({1, 1, 1});
       },
       1.5f, 1, 0.5f},
  };
  for (const Case& c : cases) {
    GameObject& o = Object(c.name, {0, 0, 0});
    c.make(o);
    EXPECT_NEAR(HeightAt(0, 0), c.top, kRay) << c.name;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, c.sideY, 0}, Vector3::left, hit)) << c.name;
    EXPECT_NEAR(hit.point.x, c.side, kRay) << c.name;
    // All cases stand at the origin, so a shape left behind would be in the way of the next one's
    // rays.
    Destroy(o);
    Step();
  }
}

TEST_F(PhysicsTest, TriggersPushNothing) {
  Ground();
  GameObject& zone = Box("Zone", {0, 2, 0}, {4, 1, 4});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  GameObject& ball = Ball("Ball", {0, 4, 0});
  Seconds(2);
  EXPECT_NEAR(Y(ball), 0.5f, 0.01f) << "it fell through the trigger onto the ground";
}

TEST_F(PhysicsTest, CodeMovesScenery) {
  GameObject& shelf = Box("Shelf", {0, 1, 0}, {2, 0.2f, 2});
  // Starts exactly at rest: the shelf's top is at 1.1 and the radius is 0.5.
  GameObject& ball = Ball("Ball", {0, 1.6f, 0});
  Seconds(2);
  EXPECT_NEAR(Y(ball), 1.6f, 0.01f);
  // The shelf has no body, so this tests that a plain Transform change reaches the physics world
  // at the next step. There is no ground here, and a ball that loses its support falls below 0.
  shelf.Tf().SetPosition({5, 1, 0});
  Step();
  EXPECT_NEAR(HeightAt(5, 0), 1.1f, kRay);
  Seconds(1);
  EXPECT_LT(Y(ball), 0) << "the resting ball woke up and fell";
}

// A square of half size 1 turned by 45 degrees reaches sqrt(2), about 1.414, along x and z. A turn
// about y leaves the height alone, so y stays 2 - 0.5 to 2 + 0.5.
TEST_F(PhysicsTest, WorldBoundsHoldTheTurnedShape) {
  GameObject& o = Object("Turned", {1, 2, 3});
  o.Tf().SetRotation(Quaternion::Euler(0, 45, 0));
  o.AddComponent<BoxCollider>().SetSize({2, 1, 2});
  Vector3 min, max;
  o.GetComponent<Collider>()->WorldBounds(min, max);
  EXPECT_TRUE(Vector3::Approximately(min, {1 - std::sqrt(2.0f), 1.5f, 3 - std::sqrt(2.0f)}, 1e-4f));
  EXPECT_TRUE(Vector3::Approximately(max, {1 + std::sqrt(2.0f), 2.5f, 3 + std::sqrt(2.0f)}, 1e-4f));
}

// ---- events ----

TEST_F(PhysicsTest, TriggerEventsReachBothSides) {
  GameObject& zone = Box("Zone", {0, 2, 0}, {4, 2, 4});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  Listener& zoneEars = Listen(zone);
  GameObject& ball = Ball("Ball", {0, 5, 0});
  Listener& ballEars = Listen(ball);
  Seconds(2);
  const std::vector<std::string> expected = {"Zone:TriggerEnter:Ball", "Ball:TriggerEnter:Zone",
                                             "Zone:TriggerExit:Ball", "Ball:TriggerExit:Zone"};
  EXPECT_EQ(journal.Take(), expected);
  EXPECT_GT(zoneEars.stays, 2) << "a stay every step while overlapping";
  EXPECT_EQ(zoneEars.stays, ballEars.stays);
}

TEST_F(PhysicsTest, PairsRaiseEventsOnlyWithABodyOrAMoverOnOneSide) {
  struct Case {
    const char* name;
    bool kinematic, dynamic, mover;
    bool events;
  };
  const Case cases[] = {
      {"scenery", false, false, false, false},
      {"kinematic body", true, false, false, true},
      {"dynamic body", false, true, false, true},
      {"part of a mover", false, false, true, true},
  };
  for (const Case& c : cases) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    Listen(zone);
    GameObject& holder = Object("Holder", {0, 0, 0});
    // The capsule is lifted 10 units out of the zone, so what counts as touching is the child box
    // under the mover and not the mover itself.
    if (c.mover) holder.AddComponent<CharacterMover>().center = {0, 10, 0};
    GameObject& thing = Box("Thing", {0, 0, 0}, {1, 1, 1}, &holder.Tf());
    if (c.kinematic || c.dynamic) {
      RigidBody& body = thing.AddComponent<RigidBody>();
      body.SetKinematic(c.kinematic);
      // Keeps the dynamic body inside the zone for the three steps.
      body.SetUseGravity(false);
    }
    Step(3);
    const std::vector<std::string> lines = journal.Take();
    EXPECT_EQ(!lines.empty(), c.events) << c.name;
    Destroy(zone);
    Destroy(holder);
    Step();
    // Destroying the scene can itself raise exits; they are dropped so they don't count for the
    // next case.
    journal.Take();
  }
}

TEST_F(PhysicsTest, ContactEventsCarryPointNormalAndVelocity) {
  GameObject& ground = Ground();
  Listener& groundEars = Listen(ground);
  GameObject& ball = Ball("Ball", {0, 2, 0});
  Listener& ballEars = Listen(ball);
  // Stops on the step of the impact, because later stays overwrite the contact. The limit of 60
  // steps ends the loop if no event comes.
  for (int i = 0; i < 60 && journal.lines.empty(); ++i)
    Step();
  const std::vector<std::string> expected = {"Ground:ContactEnter:Ball",
                                             "Ball:ContactEnter:Ground"};
  EXPECT_EQ(journal.Take(), expected);
  EXPECT_EQ(ballEars.contact.thisCollider, ball.GetComponent<Collider>());
  EXPECT_EQ(ballEars.contact.otherCollider, ground.GetComponent<Collider>());
  EXPECT_TRUE(Vector3::Approximately(ballEars.contact.normal, Vector3::up, 1e-3f))
      << "from the ground toward the ball";
  EXPECT_TRUE(Vector3::Approximately(groundEars.contact.normal, Vector3::down, 1e-3f));
  EXPECT_NEAR(ballEars.contact.point.y, 0, 0.02f);
  // It is the other side's velocity minus one's own. After a 1.5 unit fall the ball moves at about
  // -5.4, so it sees 0 - (-5.4) = 5.4, and the ground sees the opposite sign.
  EXPECT_GT(ballEars.contact.relativeVelocity.y, 4) << "the ground coming up at the ball";
  EXPECT_LT(groundEars.contact.relativeVelocity.y, -4);
  Seconds(1);
  EXPECT_GT(ballEars.stays, 40) << "it rests on the ground";
  // Lifted clear of the ground, the ball must lose the pair in one step. The list holds just the
  // exits, so the second of resting raised no further enter or exit.
  BodyOf(ball).SetPose({0, 10, 0}, Quaternion::identity);
  Step();
  const std::vector<std::string> exits = {"Ground:ContactExit:Ball", "Ball:ContactExit:Ground"};
  EXPECT_EQ(journal.Take(), exits);
}

TEST_F(PhysicsTest, ChildCollidersTellTheirBodysObjectToo) {
  GameObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  GameObject& truck = Object("Truck", {0, 10, 0});
  // The truck has a body but no collider, so it can hear of the zone only through the bumper.
  truck.AddComponent<RigidBody>().SetKinematic(true);
  Listen(truck);
  GameObject& bumper = Box("Bumper", {0, 10, 0}, {1, 1, 1}, &truck.Tf());
  Listen(bumper);
  // A first step with the bumper 10 units above the zone, so that the enter belongs to the move
  // that follows.
  Step();
  truck.Tf().SetPosition({0, 0, 0});
  Step();
  // The collider's own object is told before the object that holds the body. The zone has no
  // listener and adds no line.
  const std::vector<std::string> expected = {"Bumper:TriggerEnter:Zone", "Truck:TriggerEnter:Zone"};
  EXPECT_EQ(journal.Take(), expected);
}

TEST_F(PhysicsTest, LeavingTheWorldWhileTouchingEndsThePair) {
  struct Case {
    const char* name;
    std::function<void(GameObject& ball)> leave;
  };
  const Case cases[] = {
      {"collider disabled", [](GameObject& b) { b.GetComponent<Collider>()->SetEnabled(false); }},
      {"body disabled", [](GameObject& b) { b.GetComponent<RigidBody>()->SetEnabled(false); }},
      {"object deactivated", [](GameObject& b) { b.SetActive(false); }},
      {"object destroyed", [](GameObject& b) { Destroy(b); }},
  };
  // Whichever way the ball leaves, both sides must get exactly one exit, the ball's own listener
  // included, even where the ball is deactivated or destroyed.
  for (const Case& c : cases) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    Listen(zone);
    // A weak handle, because in the last case the object is gone after the steps; Get() then
    // returns null and the clean-up below skips it.
    const Ref<GameObject> ball = Ball("Ball", {0, 0, 0});
    BodyOf(*ball).SetUseGravity(false);
    Listen(*ball);
    Step(2);
    // Drops the enters, leaving just what follows from the ball going away.
    journal.Take();
    c.leave(*ball);
    // The second step would show an exit raised twice or a stay after it.
    Step(2);
    const std::vector<std::string> expected = {"Zone:TriggerExit:Ball", "Ball:TriggerExit:Zone"};
    EXPECT_EQ(journal.Take(), expected) << c.name;
    Destroy(zone);
    if (GameObject* left = ball.Get()) Destroy(*left);
    Step();
  }
}

TEST_F(PhysicsTest, NoEventsReachDestroyedComponents) {
  GameObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  Listener& zoneEars = Listen(zone, false);
  GameObject& ball = Ball("Ball", {0, 0, 0});
  BodyOf(ball).SetUseGravity(false);
  Listen(ball, false);
  Step();
  // Removes the listener component alone; the zone and its collider stay, so the pair goes on
  // touching.
  Destroy(zoneEars);
  Step();
  // Discards the lines up to the step in which the listener goes, so the two steps after it can be
  // counted exactly, one stay each.
  journal.Take();
  Step(2);
  const std::vector<std::string> expected = {"Ball:TriggerStay:Zone", "Ball:TriggerStay:Zone"};
  EXPECT_EQ(journal.Take(), expected) << "the ball's side goes on, the zone's has nobody to tell";
}

TEST_F(PhysicsTest, AHandlerMayTakeTheOtherSideOutOfTheWorld) {
  GameObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  // Changes the world while events are being handed out. The second ball must still get its enter,
  // and each deactivated ball an exit. Stays are not quiet here, so a stray one would show up in
  // the list.
  Listen(zone, false).onTriggerEnter = [](Listener&, Collider& other) {
    other.Owner().SetActive(false);
  };
  GameObject& first = Ball("First", {0, 0, 0});
  GameObject& second = Ball("Second", {1, 0, 0});
  BodyOf(first).SetUseGravity(false);
  BodyOf(second).SetUseGravity(false);
  Step(3);
  // The exits come after the step's other events, and no stays follow them.
  const std::vector<std::string> expected = {"Zone:TriggerEnter:First", "Zone:TriggerEnter:Second",
                                             "Zone:TriggerExit:First", "Zone:TriggerExit:Second"};
  EXPECT_EQ(journal.Take(), expected);
}

TEST_F(PhysicsTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  GameObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  // Two listeners on one object, told apart by label. The first throws, and both the second one
  // and the ball's side must still be called.
  Listener& first = Listen(zone);
  first.label = "First";
  first.onTriggerEnter = [](Listener&, Collider&) { throw std::runtime_error("no"); };
  Listen(zone).label = "Second";
  GameObject& ball = Ball("Ball", {0, 0, 0});
  BodyOf(ball).SetUseGravity(false);
  Listen(ball);
  // Clears earlier entries so that the log must hold exactly one line, the one for the exception.
  // It names the object, Zone, and not the listener's label.
  Log::ClearRecent();
  Step();
  const std::vector<std::string> expected = {"First:TriggerEnter:Ball", "Second:TriggerEnter:Ball",
                                             "Ball:TriggerEnter:Zone"};
  EXPECT_EQ(journal.Take(), expected);
  const std::vector<std::string> log = Log::Recent();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("OnTriggerEnter on 'Zone' failed: no"), std::string::npos) << log[0];
}

TEST_F(PhysicsTest, TheGrabZoneHoldsAndThrowsACar) {
  Ground();
  GameObject& dino = Object("Dino", {0, 0, 0});
  dino.AddComponent<CharacterMover>();
  GameObject& jaws = Object("Jaws", {0, 3, 2}, &dino.Tf());
  // World position, so the zone spans z 2.5 to 5.5 and y 0.1 to 3.1 and holds the car from the
  // first step.
  GameObject& zone = Box("GrabZone", {0, 1.6f, 4}, {3, 3, 3}, &jaws.Tf());
  zone.AddComponent<RigidBody>().SetKinematic(true);
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  Listener& reach = Listen(zone);
  GameObject& car = Box("Car", {0, 0.75f, 4}, {2, 1.5f, 2});
  car.SetTag("CarObject");
  RigidBody& carBody = car.AddComponent<RigidBody>();
  carBody.SetMass(1200);
  Step(5);
  EXPECT_EQ(reach.stays, 4) << "a stay every step after the enter";

  // Held by making it kinematic and a child of the zone, after which it moves with the dino. Doing
  // so must not end the pair: the 4 stays become 4 + 20 = 24 over the carry.
  carBody.SetKinematic(true);
  car.Tf().SetParent(&zone.Tf());
  for (int i = 0; i < 20; ++i) {
    // 20 moves add 20 * 0.05 = 1 to z and 2 to the height, so the car goes from z = 4 to 5. The
    // ray from above passes through the zone, a trigger, and meets the car's top 0.75 above its
    // centre.
    dino.GetComponent<CharacterMover>()->Move({0, 0.1f, 0.05f});
    Step();
  }
  EXPECT_NEAR(car.Tf().Position().z, 5, 1e-3f);
  EXPECT_NEAR(HeightAt(0, 5), car.Tf().Position().y + 0.75f, kRay) << "held up in the jaws";
  EXPECT_EQ(reach.stays, 24);

  car.Tf().SetParent(nullptr);
  // The body must be dynamic again before the impulse. The check below leaves no room for speed
  // kept from the carry: the throw is exactly 50 to the side.
  carBody.SetKinematic(false);
  const Vector3 right = car.Tf().Right();
  carBody.AddForce(-right * carBody.Mass() * 50, ForceMode::Impulse);
  EXPECT_TRUE(Vector3::Approximately(carBody.Velocity(), -right * 50, 1e-4f));
  Step();
  EXPECT_NEAR(car.Tf().Position().x, -1, 1e-3f);
}

// ---- the character mover ----

TEST_F(PhysicsTest, MoverWalksOnTheGround) {
  Ground();
  GameObject& dino = Walking("Dino", {0, 0.5f, 0}, Vector3::forward);
  CharacterMover& mover = *dino.GetComponent<CharacterMover>();
  // Time to fall the half unit and settle, so the next second measures walking alone: 5 units a
  // second gives 5 units.
  Seconds(0.5);
  EXPECT_TRUE(mover.IsGrounded());
  const float z = dino.Tf().Position().z;
  Seconds(1);
  EXPECT_NEAR(dino.Tf().Position().z - z, 5, 0.01f);
  EXPECT_NEAR(Y(dino), 0, 0.05f);
  EXPECT_TRUE(Vector3::Approximately(mover.Velocity(), {0, 0, 5}, 0.05f));
}

TEST_F(PhysicsTest, MoverStopsAtAWallAndSlidesAlongIt) {
  Ground();
  Box("Wall", {0, 2, 3}, {40, 4, 1});
  GameObject& dino = Walking("Dino", {0, 0, 0}, Vector3(1, 0, 1).Normalized());
  Seconds(2);
  // The wall's near face is at 3 - 0.5 = 2.5, and the capsule's radius of 0.5 stops it at 2.
  // Walking diagonally, x gains 5 * 0.707 a second, about 7 in the two seconds, if the wall takes
  // away only the part going into it.
  EXPECT_NEAR(dino.Tf().Position().z, 2, 0.03f) << "against the wall";
  EXPECT_GT(dino.Tf().Position().x, 5) << "sliding along it";
  EXPECT_NEAR(Y(dino), 0, 0.05f);
}

TEST_F(PhysicsTest, MoverFallsAndLands) {
  Ground();
  GameObject& dino = Walking("Dino", {0, 3, 0}, Vector3::zero);
  CharacterMover& mover = *dino.GetComponent<CharacterMover>();
  // After five steps it has fallen a few centimetres out of 3 units, and the Walker's speed is 5 *
  // -0.1962, about -0.98.
  Step(5);
  EXPECT_FALSE(mover.IsGrounded());
  EXPECT_LT(mover.Velocity().y, -0.5f);
  Seconds(1.5);
  EXPECT_TRUE(mover.IsGrounded());
  EXPECT_NEAR(Y(dino), 0, 0.05f);
}

TEST_F(PhysicsTest, MoverClimbsStepsUpToItsStepOffset) {
  // One height on either side of the step offset. The step begins at z = 12 - 10 = 2, so a walker
  // that can't climb it stops one radius short, at 1.5; the other goes on for most of its 10
  // units.
  for (const float height : {0.25f, 0.6f}) {
    GameObject& ground = Ground();
    GameObject& step = Box("Step", {0, height / 2, 12}, {10, height, 20});
    GameObject& dino = Walking("Dino", {0, 0, 0}, Vector3::forward);
    Seconds(2);
    if (height < 0.3f) {
      EXPECT_NEAR(Y(dino), height, 0.05f) << "on the step";
      EXPECT_GT(dino.Tf().Position().z, 5);
    } else {
      EXPECT_NEAR(Y(dino), 0, 0.05f) << "too high to climb";
      EXPECT_NEAR(dino.Tf().Position().z, 1.5f, 0.05f);
    }
    for (GameObject* o : {&ground, &step, &dino})
      Destroy(*o);
    Step();
  }
}

TEST_F(PhysicsTest, MoverClimbsSlopesUpToItsSlopeLimit) {
  for (const float angle : {30.0f, 60.0f}) {
    GameObject& ground = Ground();
    GameObject& ramp = Object("Ramp", {0, 0, 8});
    // The negative angle tips the far end up. The ramp is centred at ground level at z = 8, so its
    // nearer half is below the ground and the walker meets the slope around there.
    ramp.Tf().SetRotation(Quaternion::Euler(-angle, 0, 0));
    ramp.AddComponent<BoxCollider>().SetSize({10, 0.2f, 30});
    GameObject& dino = Walking("Dino", {0, 0, 0}, Vector3::forward);
    Seconds(2.5);
    // Tells the two cases apart: 30 degrees must be climbed and 60 must not.
    if (angle < 45) {
      EXPECT_GT(Y(dino), 1.5f) << "up the ramp";
    } else {
      EXPECT_LT(Y(dino), 0.5f) << "the ramp is a wall";
      EXPECT_LT(dino.Tf().Position().z, 8);
    }
    for (GameObject* o : {&ground, &ramp, &dino})
      Destroy(*o);
    Step();
  }
}

TEST_F(PhysicsTest, MoverTellsItsObjectWhatItHits) {
  GameObject& ground = Ground();
  GameObject& crate = Box("Crate", {0, 1, 3}, {2, 2, 2});
  RigidBody& crateBody = crate.AddComponent<RigidBody>();
  crateBody.SetMass(500);
  GameObject& dino = Walking("Dino", {0, 0, 0}, Vector3::forward);
  Listener& ears = Listen(dino);
  Seconds(1);
  const MoverHit* crateHit = nullptr;
  bool groundHit = false;
  // Looks for the first hit on the crate, since that one happens at full walking speed. crateHit
  // points into moverHits, so no step may run while it is in use, as a growing vector would move
  // its elements.
  for (const MoverHit& hit : ears.moverHits) {
    if (!crateHit && hit.collider == crate.GetComponent<Collider>()) crateHit = &hit;
    if (hit.collider == ground.GetComponent<Collider>()) {
      groundHit = true;
      // The ground is scenery, so there is no body to report.
      EXPECT_EQ(hit.rigidBody, nullptr);
    }
  }
  ASSERT_NE(crateHit, nullptr);
  EXPECT_EQ(crateHit->rigidBody, &crateBody);
  EXPECT_TRUE(Vector3::Approximately(crateHit->normal, Vector3::back, 0.01f));
  EXPECT_NEAR(crateHit->moveDirection.z, 1, 0.01f);
  // The length of the move asked for in one step: 5 * 0.02 = 0.1.
  EXPECT_NEAR(crateHit->moveLength, 0.1f, 0.01f);
  EXPECT_TRUE(groundHit) << "it stands on the ground";
  EXPECT_GT(crate.Tf().Position().z, 3.2f) << "the capsule pushes what it walks into";
}

TEST_F(PhysicsTest, AMoverInATriggerHearsOfItAndTheTriggerDoesNot) {
  Ground();
  GameObject& zone = Box("Zone", {0, 1, 3}, {2, 2, 2});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  Listen(zone);
  Listen(Walking("Dino", {0, 0, 0}, Vector3::forward));
  Seconds(2);
  std::vector<std::string> triggers;
  // The walker also gets MoverHit lines from the ground it stands on, so the trigger lines are
  // picked out first.
  for (const std::string& line : journal.Take())
    if (line.find("Trigger") != std::string::npos) triggers.push_back(line);
  const std::vector<std::string> expected = {"Dino:TriggerEnter:Zone", "Dino:TriggerExit:Zone"};
  EXPECT_EQ(triggers, expected) << "the capsule is no collider to hand the zone";
}

// ---- ray casts and layers ----

TEST_F(PhysicsTest, RaycastFindsTheNearestHitOnTheMaskedLayers) {
  Layers::SetName(8, "Cars");
  GameObject& near = Box("Near", {5, 0, 0}, {1, 1, 1});
  near.SetLayer(8);
  Box("Far", {10, 0, 0}, {1, 1, 1});
  GameObject& zone = Box("Zone", {2, 0, 0}, {1, 1, 1});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  Step();
  RaycastHit hit;
  // The direction has length 2, but the distance must come out in world units: the near box's face
  // is at 5 - 0.5 = 4.5. The zone at x = 2 is closer and is passed through, because triggers are
  // skipped by default.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit));
  EXPECT_EQ(hit.Object(), &near);
  EXPECT_NEAR(hit.distance, 4.5f, kRay);
  EXPECT_TRUE(Vector3::Approximately(hit.point, {4.5f, 0, 0}, kRay));
  EXPECT_TRUE(Vector3::Approximately(hit.normal, Vector3::left, 1e-3f));
  EXPECT_EQ(hit.AttachedRigidBody(), nullptr);
  // The limit of 4 ends short of the face at 4.5.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right, hit, 4));
  // The inverted mask leaves out the near box's layer, so the ray goes through it to the next one.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, Vector3::right}, hit, Physics::kInfinity,
                               ~Layers::Mask({"Cars"})));
  EXPECT_EQ(hit.Object()->Name(), "Far");
  ASSERT_TRUE(
      Physics::Raycast({0, 0, 0}, Vector3::right, hit, 100, Layers::kAll, TriggerHits::Collide));
  EXPECT_EQ(hit.Object(), &zone);

  // hit still refers to the zone here; once the zone is gone, the stored collider must read as
  // null and not dangle.
  Destroy(zone);
  Step();
  EXPECT_FALSE(hit.collider) << "the hit's collider is a weak handle";
  EXPECT_EQ(hit.Object(), nullptr);
}

TEST_F(PhysicsTest, LayersHaveNames) {
  EXPECT_EQ(Layers::Name(0), "Default");
  Layers::SetName(9, "Enemies");
  EXPECT_EQ(Layers::FromName("Enemies"), 9);
  EXPECT_EQ(Layers::Name(9), "Enemies");
  EXPECT_EQ(Layers::FromName("Nobody"), -1);
  EXPECT_EQ(Layers::FromName(""), -1) << "unnamed layers aren't found by no name";
  // Bit 0 and bit 9; the unknown name adds no bit.
  EXPECT_EQ(Layers::Mask({"Default", "Enemies", "Nobody"}), 1u | 1u << 9);
  // 40 is outside the 32 bits of a mask, so the name isn't kept.
  Layers::SetName(40, "Beyond");
  EXPECT_EQ(Layers::FromName("Beyond"), -1);
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
  GameObject& ground = Ground();
  Listen(ground);
  GameObject& ghost = Ball("Ghost", {0, 2, 0});
  ghost.SetLayer(3);
  GameObject& ball = Ball("Ball", {3, 2, 0});
  // Layer 0 is the default one, which the ground and the other ball have, so the rule takes out
  // the ghost alone. The ball shows that other pairs still collide.
  Physics::IgnoreLayerCollision(0, 3);
  Seconds(1.5);
  EXPECT_LT(Y(ghost), -1) << "it fell through the ground";
  EXPECT_NEAR(Y(ball), 0.5f, 0.01f);
  const std::vector<std::string> expected = {"Ground:ContactEnter:Ball"};
  EXPECT_EQ(journal.Take(), expected);
}

// The boxes' near faces are 0.5, 0.7 and 0.5 from the centre, inside the radius of 1, though B's
// own centre at 1.2 is outside it; Far begins at 4.5. The results are expected in the order the
// boxes were made.
TEST_F(PhysicsTest, OverlapSphereFindsWhatItTouches) {
  GameObject& a = Box("A", {1, 0, 0}, {1, 1, 1});
  GameObject& b = Box("B", {0, 0, 1.2f}, {1, 1, 1});
  b.SetLayer(4);
  GameObject& zone = Box("Zone", {-1, 0, 0}, {1, 1, 1});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  Box("Far", {5, 0, 0}, {1, 1, 1});
  std::vector<Collider*> found;
  Physics::OverlapSphere({0, 0, 0}, 1, found);
  const std::vector<Collider*> expected = {a.GetComponent<Collider>(), b.GetComponent<Collider>()};
  EXPECT_EQ(found, expected);
  found.clear();
  // The mask drops B's layer, and asking for triggers brings in the zone.
  Physics::OverlapSphere({0, 0, 0}, 1, found, ~(1u << 4), TriggerHits::Collide);
  const std::vector<Collider*> withTrigger = {a.GetComponent<Collider>(),
                                              zone.GetComponent<Collider>()};
  EXPECT_EQ(found, withTrigger);
}

// ---- wheels ----

// A tonne of box on four wheels, the front pair last.
struct TestCar {
  GameObject& car;
  RigidBody& body;
  std::vector<WheelCollider*> wheels;
};

// Expects a car that stands at (0, 1, 0) and already has its box: the wheels are placed at world
// positions, 0.3 below that centre, before they move with it as children.
TestCar MakeCar(GameObject& car) {
  RigidBody& body = car.AddComponent<RigidBody>();
  body.SetMass(1000);
  std::vector<WheelCollider*> wheels;
  for (int i = 0; i < 4; ++i) {
    // The low bit of i chooses the side and the high bit the axle, so 0 and 1 are rear left and
    // right, 2 and 3 front left and right. The tests rely on these indices to drive and steer.
    const float x = i % 2 ? 0.9f : -0.9f, z = i / 2 ? 1.4f : -1.4f;
    GameObject& wheel = CreateObject("Wheel", &car.Tf());
    wheel.Tf().SetPosition({x, 0.7f, z});
    wheels.push_back(&wheel.AddComponent<WheelCollider>());
  }
  return {car, body, wheels};
}

TEST_F(PhysicsTest, CarOnFourWheelsSettlesDrivesAndBrakes) {
  Ground();
  auto [car, body, wheels] = MakeCar(Box("Car", {0, 1, 0}, {2, 0.6f, 4}));
  Seconds(3);
  EXPECT_NEAR(body.Velocity().Magnitude(), 0, 0.02f) << "settled";
  // Lying on its box, the car would rest at 0.3, half the box's height.
  EXPECT_GT(Y(car), 0.85f) << "held up by the springs, not the box";
  for (WheelCollider* w : wheels) {
    EXPECT_TRUE(w->IsGrounded());
    Vector3 position;
    Quaternion rotation;
    w->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, w->radius, 0.02f) << "the wheel stands on the ground";
  }

  // Just the rear pair is driven. The front wheels must turn at the same rate because the ground
  // rolls them along.
  for (WheelCollider* w : {wheels[0], wheels[1]})
    w->motorTorque = 1500;
  Seconds(1);
  EXPECT_GT(body.Velocity().z, 3) << "driving forward";
  EXPECT_NEAR(body.Velocity().x, 0, 0.05f);
  EXPECT_GT(wheels[0]->Rpm(), 50);
  EXPECT_NEAR(wheels[3]->Rpm(), wheels[0]->Rpm(), 1) << "all roll with the car";

  // The front pair steers while the rear keeps driving, and a positive angle turns toward +x.
  for (WheelCollider* w : {wheels[2], wheels[3]})
    w->steerAngle = 20;
  Seconds(1);
  EXPECT_GT(car.Tf().Position().x, 0.5f) << "steered to the right";

  for (WheelCollider* w : wheels) {
    w->motorTorque = 0;
    w->steerAngle = 0;
    w->brakeTorque = 3000;
  }
  Seconds(2);
  EXPECT_NEAR(body.Velocity().Magnitude(), 0, 0.05f) << "stopped";
  const Vector3 stopped = car.Tf().Position();
  Seconds(1);
  // Tighter than the speed check: creeping at 0.05 would pass that one but move the car 0.05 in
  // this second, more than the 0.01 allowed.
  EXPECT_TRUE(Vector3::Approximately(car.Tf().Position(), stopped, 0.01f)) << "and stays";
}

TEST_F(PhysicsTest, AWheelOffTheGroundOnlySpinsDown) {
  Ground();
  auto [car, body, wheels] = MakeCar(Box("Car", {0, 1, 0}, {2, 0.6f, 4}));
  Seconds(3);
  for (WheelCollider* w : wheels)
    w->motorTorque = 1500;
  Seconds(1);
  const float rolling = wheels[0]->Rpm();
  ASSERT_GT(rolling, 50);

  // Lifts the car far from the ground and clears its motion, so that speed left over from driving
  // can't be mistaken for a push. Ten steps of falling take it down about half a unit.
  body.SetPose({0, 50, 0}, Quaternion::identity);
  body.SetVelocity({});
  body.SetAngularVelocity({});
  Step(10);
  for (WheelCollider* w : wheels)
    EXPECT_FALSE(w->IsGrounded());
  // 0.98 to the tenth is about 0.817, so 100 rpm would become 81.7. The motor torque is still 1500
  // and must have no effect.
  EXPECT_NEAR(wheels[0]->Rpm(), rolling * std::pow(0.98f, 10.0f), 0.01f * rolling)
      << "two per cent a step, whatever the motor";
  EXPECT_NEAR(body.Velocity().x, 0, 1e-3f) << "an airborne wheel pushes nothing";
  EXPECT_NEAR(body.Velocity().z, 0, 1e-3f);
  EXPECT_NEAR(body.AngularVelocity().Magnitude(), 0, 1e-3f);
}

TEST_F(PhysicsTest, AKinematicBodysWheelsNeverTouchTheGround) {
  Ground();
  auto [car, body, wheels] = MakeCar(Box("Car", {0, 1, 0}, {2, 0.6f, 4}));
  // Same height and same torque as the car that drives in the earlier test, so the kinematic flag
  // is the one difference that leaves the wheels ungrounded and still.
  body.SetKinematic(true);
  for (WheelCollider* w : wheels)
    w->motorTorque = 1500;
  Seconds(1);
  for (WheelCollider* w : wheels) {
    EXPECT_FALSE(w->IsGrounded());
    EXPECT_EQ(w->Rpm(), 0);
  }
  EXPECT_NEAR(car.Tf().Position().z, 0, 1e-4f) << "moved only by code";
}

}  // namespace
}  // namespace Stompvale
