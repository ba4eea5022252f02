// A car of primitives: body, cabin, wheels, a wreck's body and its fire, on one rigid body. A
// traffic car adds its driver, the wheel drive over physics wheels, and two sensors ahead: one
// that halts it for whatever is in front and one that sees the corner coming.

#include "content/vehicles.h"

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "content/model_kit.h"
#include "content/people.h"
#include "dinosaur/vehicle_blast.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "population/ai_car_handler.h"
#include "population/car_controller.h"
#include "population/car_obstacle_handler.h"
#include "population/car_waypoint.h"
#include "population/parabolic_path_handler.h"

namespace Stompvale {

namespace {
using Json = nlohmann::json;

constexpr float kCarMass = 1200;      // kilograms
constexpr float kWheelRadius = 0.4f;  // metres
constexpr float kSuspension = 0.3f;   // the spring's travel, metres
constexpr float kCurvePointRadius = 1.2f;
const Color kGlass = Color::Hex(0x9fc6e0, 0.9f);
const Color kWreck = Color::Hex(0x2a2522);
const Color kTyre = Color::Hex(0x1c1c1c);

enum class Shape { Sedan, Hatchback, Taxi, Van, Pickup };

// The defaults serve twice: CarTemplate builds its parked car from them, changing only the paint,
// and ReadCar keeps them for optional fields that an entry leaves out. Only traffic cars use the
// speed.
struct CarLook {
  std::string name = "Car";
  Shape shape = Shape::Sedan;
  Color paint = Color::Hex(0xc0392b);
  float length = 4.4f, width = 2;
  float speed = 10, health = 10;
};

// One set of torques is shared by all the traffic cars; it is read from the top level of the data,
// not from each car's entry.
struct Drive {
  float motorTorque = 300, brakeTorque = 900;
};

MeshRenderer& Box(Transform& parent, const char* name, Vector3 position, Vector3 size, Color color,
                  Primitive mesh = Primitive::Cube) {
  return *ModelPart(parent, name, mesh, position, size, color).GetComponent<MeshRenderer>();
}

// The nominal height, from which the collider and the fire are placed. A sedan's cabin ends
// exactly there, at 1.35 + 0.7 / 2 = 1.7, while a taxi's sign reaches a little higher.
float Height(Shape shape) {
  return shape == Shape::Van ? 2.2f : 1.7f;
}

// The painted body and the glass over it; the body is what the wreck replaces.
MeshRenderer& Bodywork(Transform& root, const CarLook& c) {
  // The front of the car is towards positive z. Lengthwise places and sizes are mostly fractions
  // of the car's length, so the parts keep their proportions when the data changes it.
  const float w = c.width, l = c.length;
  if (c.shape == Shape::Van) {
    MeshRenderer& body = Box(root, "Body", {0, 1.2f, 0}, {w, 1.8f, l}, c.paint);
    Box(root, "Windscreen", {0, 1.55f, l * 0.49f}, {w * 0.9f, 0.6f, 0.1f}, kGlass);
    return body;
  }
  MeshRenderer& body = Box(root, "Body", {0, 0.7f, 0}, {w, 0.9f, l}, c.paint);
  switch (c.shape) {
    case Shape::Hatchback:
      Box(root, "Cabin", {0, 1.35f, -l * 0.1f}, {w * 0.9f, 0.75f, l * 0.6f}, kGlass);
      break;
    case Shape::Pickup:
      Box(root, "Cabin", {0, 1.4f, l * 0.15f}, {w * 0.92f, 0.8f, l * 0.32f}, kGlass);
      Box(root, "Tailgate", {0, 1.3f, -l * 0.48f}, {w, 0.3f, 0.1f}, c.paint);
      break;
    case Shape::Taxi:
      Box(root, "Cabin", {0, 1.35f, -l * 0.05f}, {w * 0.9f, 0.7f, l * 0.5f}, kGlass);
      Box(root, "Sign", {0, 1.82f, -l * 0.05f}, {0.8f, 0.25f, 0.3f}, Color::Hex(0xfdfefe));
      break;
    default:
      Box(root, "Cabin", {0, 1.35f, -l * 0.05f}, {w * 0.9f, 0.7f, l * 0.5f}, kGlass);
      break;
  }
  return body;
}

void Fire(GameObject& root, VehicleBlast& blast, float height) {
  GameObject& fire = CreateObject("Fire", &root.Tf());
  fire.Tf().SetLocalPosition({0, height * 0.8f, 0});
  ParticleEffect& flames = fire.AddComponent<ParticleEffect>();
  flames.kind = ParticleKind::Fire;
  flames.size = 2.5f;
  blast.FireParticle = fire;
  AudioSource& boom = root.AddComponent<AudioSource>();
  // One bang for every car of the scene, made once.
  static const std::shared_ptr<const AudioClip> kBang = Synth::Noise("CarBlast", 1.2f, 1);
  boom.clip = kBang;
  blast.audioSource = boom;
}

// The crashable car every template shares: a rigid body, its box, the intact and wrecked looks.
VehicleBlast& BuildBody(GameObject& root, const CarLook& c) {
  root.SetTag("CarObject");
  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetMass(kCarMass);
  const float height = Height(c.shape);
  BoxCollider& shape = root.AddComponent<BoxCollider>();
  // The box starts 0.05 above the ground and is 0.2 shorter than the car: for a height of 1.7 it
  // is 1.5 tall, centred at 0.8, and ends at 1.55.
  shape.center = {0, 0.05f + (height - 0.2f) / 2, 0};
  shape.SetSize({c.width, height - 0.2f, c.length});

  VehicleBlast& blast = root.AddComponent<VehicleBlast>();
  blast.health = c.health;
  // Both looks are built at once and handed to the blast component; nothing here chooses which one
  // is shown.
  blast.NewCarMesh = Bodywork(root.Tf(), c);
  blast.OldCarMesh =
      Box(root.Tf(), "Wreck", {0, 0.5f, 0}, {c.width * 1.05f, 0.7f, c.length * 0.98f}, kWreck);
  Fire(root, blast, height);
  return blast;
}

// Even numbers are on the left and odd on the right; 0 and 1 are the front pair. On a car 4.4 long
// and 2 wide, wheel 0 is at (-0.95, 0.4, 1.4) and wheel 3 at (0.95, 0.4, -1.4). The height equals
// the radius, so a tyre just touches the ground.
Vector3 WheelPlace(const CarLook& c, int i) {
  return {i % 2 ? c.width / 2 - 0.05f : 0.05f - c.width / 2, kWheelRadius,
          i < 2 ? c.length / 2 - 0.8f : 0.8f - c.length / 2};
}

// These wheels are for show only, with no wheel colliders. The quarter turn about z lays each
// cylinder's axis across the car.
void ParkedWheels(Transform& root, const CarLook& c) {
  for (int i = 0; i < 4; ++i)
    ModelPart(root, "Wheel" + std::to_string(i), Primitive::Cylinder, WheelPlace(c, i),
              {0.8f, 0.25f, 0.8f}, kTyre, {0, 0, 90});
}

// Physics wheels on the car's body, each with the tyre it shows: the front pair takes the motor.
void DrivenWheels(GameObject& root, const CarLook& c, const Drive& d) {
  AICarHandler& drive = root.AddComponent<AICarHandler>();
  drive.maxMotorTorque = d.motorTorque;
  drive.maxBrakeTorque = d.brakeTorque;
  drive.speedControl = 0.5f;
  for (int i = 0; i < 4; ++i) {
    GameObject& axle = CreateObject("Wheel" + std::to_string(i), &root.Tf());
    // The spring hangs the tyre its full travel below a body it doesn't carry.
    axle.Tf().SetLocalPosition(WheelPlace(c, i) + Vector3{0, kSuspension, 0});
    WheelCollider& physics = axle.AddComponent<WheelCollider>();
    physics.radius = kWheelRadius;
    // The axle was raised to 0.4 + 0.3 = 0.7, so at full travel the tyre's centre comes back to
    // 0.4, where a parked car has it.
    physics.suspensionDistance = kSuspension;
    // The drive is given the hub, not the tyre. The tyre's quarter turn stays on the child, so the
    // hub's own rotation can be set without undoing it.
    GameObject& hub = CreateObject("Hub", &axle.Tf());
    ModelPart(hub.Tf(), "Tyre", Primitive::Cylinder, Vector3::zero, {0.8f, 0.25f, 0.8f}, kTyre,
              {0, 0, 90});
    Wheel wheel;
    wheel.wheelCollider = physics;
    wheel.wheelTransform = hub;
    wheel.steering = i < 2;
    wheel.motor = i < 2;
    wheel.brake = true;
    drive.wheels.push_back(wheel);
  }
}

void Sensors(GameObject& root, const CarLook& c) {
  GameObject& front = CreateObject("FrontSensor", &root.Tf());
  // The zone is 2.4 long and centred 1.2 past the nose, so it begins right at the bumper: on a car
  // 4.4 long it covers z from 2.2 to 4.6.
  front.Tf().SetLocalPosition({0, 0.8f, c.length / 2 + 1.2f});
  BoxCollider& zone = front.AddComponent<BoxCollider>();
  zone.SetSize({c.width, 1, 2.4f});
  zone.SetTrigger(true);
  front.AddComponent<AI::CarObstacleHandler>();

  GameObject& ahead = CreateObject("LookAhead", &root.Tf());
  // On the same car this sphere is centred at z 7.2 and covers 5.7 to 8.7, clear of the zone in
  // front.
  ahead.Tf().SetLocalPosition({0, 0.8f, c.length / 2 + 5});
  SphereCollider& sight = ahead.AddComponent<SphereCollider>();
  sight.SetRadius(1.5f);
  sight.SetTrigger(true);
  ahead.AddComponent<AI::ParabolicPathHandler>();
}

void BuildTrafficCar(GameObject& root, const CarLook& c, const Drive& d) {
  // This must come first: it adds the rigid body that is fetched below.
  BuildBody(root, c);
  // The crowd manager drives it; it falls and tumbles only once the dinosaur throws it.
  RigidBody& body = *root.GetComponent<RigidBody>();
  body.SetKinematic(true);
  AI::AICarController& driver = root.AddComponent<AI::AICarController>();
  driver.speed = c.speed;
  DrivenWheels(root, c, d);
  Sensors(root, c);
}

// The match is exact and case-sensitive, so "Taxi" finds nothing. An empty result leaves it to the
// caller to report the kind and choose a fallback.
std::optional<Shape> ReadShape(const std::string& kind) {
  static const std::pair<const char*, Shape> kKinds[] = {{"sedan", Shape::Sedan},
                                                         {"hatchback", Shape::Hatchback},
                                                         {"taxi", Shape::Taxi},
                                                         {"van", Shape::Van},
                                                         {"pickup", Shape::Pickup}};
  for (const auto& [name, shape] : kKinds) {
    if (kind == name) return shape;
  }
  return std::nullopt;
}

CarLook ReadCar(const Json& entry) {
  CarLook c;
  // The name is the one required field: at() throws when it is missing. The value() calls below
  // fall back when a key is absent but still throw on a wrong type, and the caller then drops the
  // car.
  c.name = entry.at("name").get<std::string>();
  const std::string kind = entry.value("kind", std::string("sedan"));
  if (const auto shape = ReadShape(kind))
    c.shape = *shape;
  else
    Log::Error("traffic.json: car '{}' is of kind '{}', which no body has; built as a sedan",
               c.name, kind);
  // Text that can't be read as a colour keeps the default paint, without an error.
  c.paint = Color::FromHexText(entry.value("paint", std::string())).value_or(c.paint);
  c.length = entry.value("length", c.length);
  c.width = entry.value("width", c.width);
  c.speed = entry.value("speed", c.speed);
  c.health = entry.value("health", c.health);
  return c;
}

// The text is parsed anew at each call. After a parse error the result is an empty object, not
// null, because value() throws on anything but an object; callers then simply get their defaults.
Json TrafficData() {
  try {
    return Json::parse(ContentData("traffic.json"));
  } catch (const Json::exception& e) {
    Log::Error("traffic.json: {}", e.what());
  }
  return Json::object();
}
}  // namespace

Template CarTemplate(Color paint) {
  CarLook look;
  look.paint = paint;
  // The look is captured by copy, since the builder can run after this function's locals are gone.
  return {look.name, [look](GameObject& root) {
            BuildBody(root, look);
            ParkedWheels(root.Tf(), look);
          }};
}

std::vector<Template> TrafficCarTemplates() {
  std::vector<Template> cars;
  const Json data = TrafficData();
  Drive drive;
  // There are two levels of failure. A torque of the wrong type throws before any car is read, so
  // the list comes back empty; a bad entry is caught inside the loop and costs only itself. With
  // three entries and no name on the second, two templates are returned.
  try {
    drive.motorTorque = data.value("motorTorque", drive.motorTorque);
    drive.brakeTorque = data.value("brakeTorque", drive.brakeTorque);
    for (const Json& entry : data.value("cars", Json::array())) {
      try {
        const CarLook look = ReadCar(entry);
        cars.push_back(
            {look.name, [look, drive](GameObject& root) { BuildTrafficCar(root, look, drive); }});
      } catch (const Json::exception& e) {
        Log::Error("traffic.json: car {}: {}; left out", entry.dump(), e.what());
      }
    }
  } catch (const Json::exception& e) {
    Log::Error("traffic.json: {}", e.what());
  }
  return cars;
}

Template CurvePointTemplate() {
  return {"CarAIWayPoint", [](GameObject& root) {
            root.SetLayer(PopulationLayer("AICarWayPoint"));
            SphereCollider& volume = root.AddComponent<SphereCollider>();
            volume.SetRadius(kCurvePointRadius);
            // The sphere reaches from 0.2 below its root to 2.2 above it, which takes in the 0.8
            // height of a car's look-ahead sensor when both roots are level.
            volume.center = {0, 1, 0};
            volume.SetTrigger(true);
            root.AddComponent<AI::DynamicCarAIWayPoint>();
          }};
}

// Missing values leave one of each car and no curve points. The fields are assigned one by one, so
// a curvePoints of the wrong type still leaves the perCar already read.
TrafficReserve ReadTrafficReserve() {
  TrafficReserve r;
  try {
    const Json reserve = TrafficData().value("reserve", Json::object());
    r.perCar = reserve.value("perCar", r.perCar);
    r.curvePoints = reserve.value("curvePoints", r.curvePoints);
  } catch (const Json::exception& e) {
    Log::Error("traffic.json: reserve: {}", e.what());
  }
  return r;
}

}  // namespace Stompvale
