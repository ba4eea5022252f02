// The hostile forces, each of primitives on the body its logic drives: the soldier a humanoid in
// army green with helmet and rifle; the vehicles a hull with a turret, barrels and a muzzle flash
// at each barrel's tip; the ape a hulk of spheres and capsules. Flames, flashes and sounds are
// made here once per template, so spawning one synthesises nothing.

#include "content/hostiles.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/clip_kit.h"
#include "content/data.h"
#include "content/model_kit.h"
#include "content/ui_kit.h"
#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "hostiles/kong_controller.h"
#include "level/level_manager_handler.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

namespace {
using Json = nlohmann::json;
using Clip = std::shared_ptr<const AudioClip>;

// SoldierBody is laid out in these units, and BuildSoldier scales the whole Model by the wanted
// height over this one: 1.85 / 1.8 gives about 1.028. If the rig's proportions change its height,
// this must change with them.
constexpr float kRigHeight = 1.8f;  // metres: the soldier's rig at scale 1
const Color kTyre = Color::Hex(0x1c1c1c);
const Color kWreck = Color::Hex(0x2a2522);

// ---- reading ----

Color Colour(const Json& entry, const char* key, Color fallback) {
  // A missing key or a text that yields no colour ends in the fallback. A key holding something
  // other than a string throws a Json::exception instead, which Make and PlaceKong catch.
  return Color::FromHexText(entry.value(key, std::string())).value_or(fallback);
}

// Parses the data anew on each call. A syntax error is logged once here and never reaches the
// caller as an exception.
Json HostileData() {
  try {
    return Json::parse(ContentData("hostiles.json"));
  } catch (const Json::exception& e) {
    Log::Error("hostiles.json: {}", e.what());
  }
  // An empty object rather than null, so lookups behave as for missing entries: Make's at() throws
  // and drops the kind, while PlaceKong's value() quietly takes its default.
  return Json::object();
}

// What every armed vehicle reads alike.
struct VehicleLook {
  // The initial values double as the fallbacks: ReadVehicle passes each field's present value as
  // the default for its key, so changing a number here changes what an entry without that key
  // gets.
  std::string name;
  Color paint, trim, gun, glass, light;
  float length = 5, width = 2, height = 1.5f, flyHeight = 0, health = 100, fireRate = 1;
  float stopping = 40, radius = 15, speed = 15;
  float gunPitch = 1, blastPitch = 1, enginePitch = 1;
  Clip gunfire, blast, engine;
};

// The path-following agent's settings from the entry's "agent" object; missing ones keep theirs.
void ReadAgent(const Json& entry, float& stopping, float& radius, float& speed) {
  // The references are both default and result. For a jeep entry whose agent sets just speed to
  // 12, the caller ends with stopping 40, radius 15 and speed 12.
  const Json agent = entry.value("agent", Json::object());
  stopping = agent.value("stoppingDistance", stopping);
  radius = agent.value("radius", radius);
  speed = agent.value("speed", speed);
}

// Runs once per kind, when Make builds the template, so the clips made at its end are shared by
// the vehicles spawned from it.
VehicleLook ReadVehicle(const Json& entry) {
  VehicleLook v;
  // The name is the one required key: at() throws without it and Make leaves the kind out. It is
  // read first because the clip names below are built from it.
  v.name = entry.at("name").get<std::string>();
  v.paint = Colour(entry, "paint", Color::Hex(0x5b6b32));
  v.trim = Colour(entry, "trim", Color::Hex(0x2f3519));
  v.gun = Colour(entry, "gun", Color::Hex(0x1c1c1c));
  v.glass = Colour(entry, "glass", Color::Hex(0x9fc6e0, 0.9f));
  v.light = Colour(entry, "light", Color::Hex(0xe74c3c));
  // "length" wins, then "span", then the default of 5. The inner lookup is evaluated either way,
  // so a "span" of the wrong type throws even when "length" is present.
  v.length = entry.value("length", entry.value("span", v.length));
  v.width = entry.value("width", v.width);
  v.height = entry.value("height", v.height);
  v.flyHeight = entry.value("flyHeight", v.flyHeight);
  v.health = entry.value("health", v.health);
  v.fireRate = entry.value("fireRate", v.fireRate);
  ReadAgent(entry, v.stopping, v.radius, v.speed);
  v.gunPitch = entry.value("gunPitch", v.gunPitch);
  v.blastPitch = entry.value("blastPitch", v.blastPitch);
  v.enginePitch = entry.value("enginePitch", v.enginePitch);
  // The pitches stay out of the synthesis: Sound sets them on the AudioSource that plays the clip.
  v.gunfire = Synth::Noise(v.name + "Gunfire", 0.18f, 0.8f);
  v.blast = Synth::Noise(v.name + "Blast", 1.6f, 1);
  // Played by the helicopter and the drone; the jeep and the tank take just the gunfire and the
  // blast.
  v.engine = Synth::Ambience(v.name + "Engine", 2, 0.25f, 0.15f, 0.5f);
  return v;
}

// ---- shared parts ----

GameObject& Pivot(Transform& parent, const std::string& name, Vector3 localPosition) {
  // A joint with no mesh: parts hung under it turn about its origin. The names given to joints are
  // also segments of clip paths such as "TurretBase/Turret/Cradle", so renaming one means changing
  // the tracks that address it.
  GameObject& pivot = CreateObject(name, &parent);
  pivot.Tf().SetLocalPosition(localPosition);
  return pivot;
}

AudioSource& Sound(GameObject& on, const Clip& clip, float pitch, bool loop = false) {
  AudioSource& source = on.AddComponent<AudioSource>();
  source.clip = clip;
  source.pitch = pitch;
  source.loop = loop;
  // A loop starts by itself, while a one-shot stays silent until the logic plays it. BuildApe
  // overrides this for the roar.
  source.playOnAwake = loop;
  return source;
}

// A flash at a barrel's tip, dark until the shot lights it.
GameObject& MuzzleFlash(Transform& parent, const std::string& name, Vector3 at, float size) {
  GameObject& flash = Pivot(parent, name, at);
  ParticleEffect& effect = flash.AddComponent<ParticleEffect>();
  effect.kind = ParticleKind::MuzzleFlash;
  effect.size = size;
  effect.duration = 0.1f;
  // The whole object is switched off, so firing means activating it. The rifle and the tank gun
  // work the other way: their objects stay active and their effects have playOnEnable off.
  flash.SetActive(false);
  return flash;
}

// A barrel that spins about its own z axis: the pivot is the axis, the tube sits along it and a
// sight off the axis shows the spin.
GameObject& Barrel(Transform& parent, const std::string& name, Vector3 at, float length, float bore,
                   Color colour) {
  // The quarter turn about x lays the cylinder along z. Its centre and its y scale are both half
  // the length because the cylinder is two units tall at scale 1: a length of 1.3 puts the centre
  // at 0.65 and the tube from 0 to 1.3 ahead of the pivot.
  GameObject& pivot = Pivot(parent, name, at);
  ModelPart(pivot.Tf(), "Tube", Primitive::Cylinder, {0, 0, length / 2}, {bore, length / 2, bore},
            colour, {90, 0, 0});
  ModelPart(pivot.Tf(), "Sight", Primitive::Cube, {0, bore * 0.6f, length * 0.2f},
            {bore * 0.4f, bore * 0.4f, length * 0.3f}, colour);
  return pivot;
}

// The flames and smoke of a wreck, with its charred shell, hidden until the blast.
GameObject& BlastParticles(Transform& root, Vector3 at, Vector3 wreckSize, float size) {
  // Flames, burst and shell hang under one object, so a single SetActive shows the whole wreck.
  // The burst has a child of its own, which gives it a separate size and a duration of 1.2
  // seconds; a size of 3 makes it 4.5.
  GameObject& blast = Pivot(root, "BlastParticles", at);
  ParticleEffect& fire = blast.AddComponent<ParticleEffect>();
  fire.kind = ParticleKind::Fire;
  fire.size = size;
  GameObject& burst = Pivot(blast.Tf(), "Burst", Vector3::zero);
  ParticleEffect& bang = burst.AddComponent<ParticleEffect>();
  bang.kind = ParticleKind::Blast;
  bang.size = size * 1.5f;
  bang.duration = 1.2f;
  ModelPart(blast.Tf(), "Shell", Primitive::Cube, Vector3::zero, wreckSize, kWreck);
  blast.SetActive(false);
  return blast;
}

// Driven by its agent, so kinematic until the blast hands it to gravity; the box is what the
// bullets' rays and the dinosaur's jaws meet.
void VehicleBody(GameObject& root, float mass, Vector3 center, Vector3 size) {
  // The root stands at ground level, so the centre passed in has to carry the lift. The builders
  // fetch this RigidBody later with GetComponent, so they call this first.
  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetMass(mass);
  body.SetKinematic(true);
  body.SetUseGravity(false);
  BoxCollider& box = root.AddComponent<BoxCollider>();
  box.center = center;
  box.SetSize(size);
}

// A wheel that rolls about its own x axis: the tyre is laid on its side inside the pivot.
GameObject& Wheel(Transform& parent, int i, Vector3 at, float radius, float width) {
  // The tyre's lay is kept on the child, leaving the pivot's own rotation free for rolling. A
  // radius of 0.42 and a width of 0.35 give a scale of 0.84, 0.175, 0.84 before the turn about z.
  GameObject& pivot = Pivot(parent, "Wheel" + std::to_string(i), at);
  ModelPart(pivot.Tf(), "Tyre", Primitive::Cylinder, Vector3::zero,
            {radius * 2, width / 2, radius * 2}, kTyre, {0, 0, 90});
  ModelPart(pivot.Tf(), "Hub", Primitive::Cube, Vector3::zero,
            {width * 0.55f, radius * 0.5f, radius * 1.2f}, Color::Hex(0x555a5e));
  return pivot;
}

// ---- clips ----

// A whole turn about y over `seconds`, in quarter steps so no key pair is ambiguous.
Track Spin(std::string path, float seconds) {
  // With 0.2 seconds the keys fall at 0, 0.05, 0.1, 0.15 and 0.2 with 0, 90, 180, 270 and 360
  // degrees. The last key is the same pose as the first, so the turn closes without a jump.
  Track t{std::move(path), TrackProperty::LocalEulerAngles, {}};
  for (int q = 0; q <= 4; ++q)
    t.keys.push_back({seconds * float(q) / 4, {0, 90.0f * float(q), 0}});
  return t;
}

// The clip is const once built, which lets one controller and its clips serve many animators at
// the same time.
std::shared_ptr<const AnimationClip> MakeClip(std::string name, float length, bool loop,
                                              std::vector<Track> tracks) {
  return std::make_shared<const AnimationClip>(
      AnimationClip{std::move(name), length, loop, std::move(tracks), {}});
}

// The false and the 1 mean that the change does not wait for the running clip to end. Transitions
// that must wait for it are written out in full with true, as the soldier's return to Idle is.
AnimatorTransition On(const char* from, const char* to, std::vector<AnimatorCondition> conditions,
                      float duration = 0.15f) {
  return {from, to, std::move(conditions), false, 1, duration};
}

// ---- the soldier ----

struct SoldierLook {
  // The look of one soldier kind, with the fallbacks ReadSoldier uses. Make's template keeps a
  // copy, so the shared clips stay alive between spawns.
  std::string name = "Army";
  Color skin, uniform, trousers, helmet, rifle;
  float height = 1.85f, health = 100, fireRate = 1, gunPitch = 1;
  float stopping = 20, radius = 0.5f, speed = 10;
  Vector3 offset{0, 2, 0};
  float weightIK = 1, bodyWeight = 0.3f, headWeight = 0.8f, eyesWeight = 1, clampWeight = 0.5f;
  float leftHand = 1, rightHand = 1;
  std::vector<Clip> screams;
  Clip gunshot;
};

SoldierLook ReadSoldier(const Json& entry) {
  SoldierLook s;
  // Optional here, unlike a vehicle's name, since the look brings its own default.
  s.name = entry.value("name", s.name);
  s.skin = Colour(entry, "skin", Color::Hex(0xc68642));
  s.uniform = Colour(entry, "uniform", Color::Hex(0x4b5a2a));
  s.trousers = Colour(entry, "trousers", Color::Hex(0x3d4a22));
  s.helmet = Colour(entry, "helmet", Color::Hex(0x3a4520));
  s.rifle = Colour(entry, "rifle", Color::Hex(0x1c1c1c));
  s.height = entry.value("height", s.height);
  s.health = entry.value("health", s.health);
  s.fireRate = entry.value("fireRate", s.fireRate);
  s.gunPitch = entry.value("gunPitch", s.gunPitch);
  ReadAgent(entry, s.stopping, s.radius, s.speed);
  // An "offset" that does not have exactly three elements is ignored and the default of 0, 2, 0
  // stays. Three elements that are not numbers throw, and the soldier is left out.
  if (const Json offset = entry.value("offset", Json::array()); offset.size() == 3)
    s.offset = {offset[0].get<float>(), offset[1].get<float>(), offset[2].get<float>()};
  // The weights sit in a nested object under shorter keys; a missing object or key leaves the
  // field's default.
  const Json ik = entry.value("ik", Json::object());
  s.weightIK = ik.value("weight", s.weightIK);
  s.bodyWeight = ik.value("body", s.bodyWeight);
  s.headWeight = ik.value("head", s.headWeight);
  s.eyesWeight = ik.value("eyes", s.eyesWeight);
  s.clampWeight = ik.value("clamp", s.clampWeight);
  s.leftHand = ik.value("leftHand", s.leftHand);
  s.rightHand = ik.value("rightHand", s.rightHand);
  const float voice = entry.value("voice", 640.0f);
  // At the default voice of 640 the first scream sweeps from 640 to 1024 and the second from 832
  // to 448, so one rises and the other falls, and both shift with the voice.
  s.screams = {Synth::Sweep(s.name + "Scream0", voice, voice * 1.6f, 0.8f),
               Synth::Sweep(s.name + "Scream1", voice * 1.3f, voice * 0.7f, 0.9f)};
  s.gunshot = Synth::Noise(s.name + "Gunshot", 0.12f, 0.7f);
  return s;
}

// Every clip poses the whole body, so nothing a death or an eat bent stays bent after it.
std::vector<Track> Stance(Vector3 body, Vector3 leftArm, Vector3 rightArm) {
  // The baseline of the soldier's clips: Replace then swaps single tracks for moving ones. The
  // paths have to match the object names BuildSoldier and SoldierBody give, and a new joint that
  // some clip bends needs a track here too.
  return {HoldTrack("Model", body),
          HoldTrack("Model/LeftArm", leftArm),
          HoldTrack("Model/RightArm", rightArm),
          HoldTrack("Model/LeftLeg", {}),
          HoldTrack("Model/RightLeg", {}),
          HoldTrack("Model/Head", {})};
}

// Keeps one track per path, so a hold and a swing never drive the same joint together. The match
// is by path alone, not by property: a position track would push out a rotation track on the same
// object. A path not found is appended.
void Replace(std::vector<Track>& tracks, Track track) {
  for (Track& t : tracks) {
    if (t.path == track.path) {
      t = std::move(track);
      return;
    }
  }
  tracks.push_back(std::move(track));
}

// The rifle held across the chest on the march, shouldered to shoot.
constexpr Vector3 kCarryRight{-50, 0, 0}, kCarryLeft{-60, 0, -30};
// An arm hangs down its own -y, so -90 about x raises it level to the front.
constexpr Vector3 kAimRight{-90, 0, 0}, kAimLeft{-85, 0, -25};

// The legs swing by opposite amounts, 40 and -40, over the same 0.7 seconds as the clip, so the
// stride closes on itself when the clip loops.
std::shared_ptr<const AnimationClip> March() {
  std::vector<Track> t = Stance({4, 0, 0}, kCarryLeft, kCarryRight);
  Replace(t, SwingTrack("Model/LeftLeg", {40, 0, 0}, 0.7f));
  Replace(t, SwingTrack("Model/RightLeg", {-40, 0, 0}, 0.7f));
  return MakeClip("Walk", 0.7f, true, std::move(t));
}

// The fall takes 0.6 seconds but the clip lasts 6, so the body lies for 5.4 seconds before the
// exit to Idle in SoldierController. The negative turn about x tips it onto its back.
std::shared_ptr<const AnimationClip> Death() {
  std::vector<Track> t = Stance({}, {}, {});
  Replace(t, MoveTrack("Model", Vector3::zero, {-88, 0, 0}, 0.6f));
  Replace(t, MoveTrack("Model/LeftArm", Vector3::zero, {0, 0, 70}, 0.6f));
  Replace(t, MoveTrack("Model/RightArm", Vector3::zero, {0, 0, -70}, 0.6f));
  return MakeClip("Death", 6, false, std::move(t));
}

// Arms and legs thrash through the 4 seconds of the clip while the body itself is held upright. It
// does not loop: its end is what lets the exit to Idle happen.
std::shared_ptr<const AnimationClip> Eaten() {
  std::vector<Track> t = Stance({}, {}, {});
  Replace(t, SwingTrack("Model/LeftArm", {0, 0, 70}, 4, {0, 0, 60}, 12));
  Replace(t, SwingTrack("Model/RightArm", {0, 0, -70}, 4, {0, 0, -60}, 12));
  Replace(t, SwingTrack("Model/LeftLeg", {50, 0, 0}, 4, Vector3::zero, 10));
  Replace(t, SwingTrack("Model/RightLeg", {-50, 0, 0}, 4, Vector3::zero, 10));
  return MakeClip("Eaten", 4, false, std::move(t));
}

// The soldier fires "Moving" or "Shooting" in every frame. A trigger stays set until a transition
// takes it, so each change of stance takes both: a stale one can never throw it straight back.
std::shared_ptr<const AnimatorController> SoldierController() {
  // Built on the first call and then shared by the soldiers. That works because the clips address
  // joints by path below each soldier's own root; nothing in the controller may be specific to one
  // soldier.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Shooting", ParameterType::Trigger},
                     {"Moving", ParameterType::Trigger},
                     {"Dead", ParameterType::Trigger},
                     {"BeforeDeath", ParameterType::Trigger}};
    // The head's sway lasts 2 seconds, as does the clip, so the loop has no jump.
    std::vector<Track> idle = Stance({}, kCarryLeft, kCarryRight);
    Replace(idle, SwingTrack("Model/Head", {0, 15, 0}, 2));
    c->states = {{"Idle", MakeClip("Idle", 2, true, std::move(idle)), 1},
                 {"Walk", March(), 1},
                 {"Shoot", MakeClip("Shoot", 1, true, Stance({}, kAimLeft, kAimRight)), 1},
                 {"Death", Death(), 1},
                 {"Eaten", Eaten(), 1}};
    using Cond = AnimatorCondition;
    // The IfNot conditions let the pairs below split into two exclusive cases: the other trigger
    // is set and gets taken along, or it is not set.
    const Cond shooting{"Shooting"}, moving{"Moving"};
    const Cond notShooting{"Shooting", ConditionMode::IfNot},
        notMoving{"Moving", ConditionMode::IfNot};
    c->transitions = {On("", "Death", {Cond{"Dead"}}, 0.1f),
                      On("", "Eaten", {Cond{"BeforeDeath"}}, 0.1f)};
    // Take a walking soldier with Shooting set and an old Moving still waiting. The first
    // transition takes both. With Shooting alone taken, Moving would remain and satisfy Shoot's
    // way back to Walk. The second transition covers Shooting on its own.
    for (const char* from : {"Idle", "Walk"}) {
      c->transitions.push_back(On(from, "Shoot", {shooting, moving}));
      c->transitions.push_back(On(from, "Shoot", {shooting, notMoving}));
    }
    // The mirror image for walking. No transition leads from Walk or Shoot back to Idle; the two
    // after this loop are the ones that enter it.
    for (const char* from : {"Idle", "Shoot"}) {
      c->transitions.push_back(On(from, "Walk", {moving, shooting}));
      c->transitions.push_back(On(from, "Walk", {moving, notShooting}));
    }
    // A body back from its pool stands up again.
    c->transitions.push_back({"Death", "Idle", {}, true, 1, 0.2f});
    // No condition, just the exit time of 1: the change waits for the full clip, 4 seconds here
    // and 6 for Death, then blends over 0.2 seconds.
    c->transitions.push_back({"Eaten", "Idle", {}, true, 1, 0.2f});
    return c;
  }();
  return controller;
}

// Torso, vest and hips are fixed to the model; the limbs and the head are joints. Legs 0.86 long
// hang from 0.88, which leaves the feet 0.02 above the root.
void SoldierBody(Transform& model, const SoldierLook& s) {
  ModelPart(model, "Torso", Primitive::Cube, {0, 1.2f, 0}, {0.48f, 0.62f, 0.3f}, s.uniform);
  ModelPart(model, "Vest", Primitive::Cube, {0, 1.22f, 0.02f}, {0.5f, 0.4f, 0.32f}, s.helmet);
  ModelPart(model, "Hips", Primitive::Cube, {0, 0.88f, 0}, {0.42f, 0.14f, 0.26f}, s.trousers);
  Limb(model, "LeftLeg", {0.11f, 0.88f, 0}, 0.86f, 0.17f, s.trousers);
  Limb(model, "RightLeg", {-0.11f, 0.88f, 0}, 0.86f, 0.17f, s.trousers);
  for (const auto& [name, x] : {std::pair{"LeftArm", 0.3f}, std::pair{"RightArm", -0.3f}}) {
    GameObject& arm = Limb(model, name, {x, 1.46f, 0}, 0.58f, 0.13f, s.uniform);
    // `name` is a plain character pointer here, so one side is made a std::string to compare the
    // text; comparing two pointers would compare addresses.
    const std::string hand = name == std::string("LeftArm") ? "LeftHand" : "RightHand";
    ModelPart(arm.Tf(), hand, Primitive::Sphere, {0, -0.64f, 0}, {0.11f, 0.11f, 0.11f}, s.skin);
  }
  // The joint sits at the neck, so face, helmet and brim turn together when the idle clip or the
  // look-at moves the head.
  GameObject& head = Pivot(model, "Head", {0, 1.54f, 0});
  ModelPart(head.Tf(), "Face", Primitive::Sphere, {0, 0.13f, 0}, {0.25f, 0.27f, 0.25f}, s.skin);
  ModelPart(head.Tf(), "Helmet", Primitive::Sphere, {0, 0.2f, -0.01f}, {0.31f, 0.22f, 0.32f},
            s.helmet);
  ModelPart(head.Tf(), "Brim", Primitive::Cylinder, {0, 0.16f, 0}, {0.36f, 0.02f, 0.36f}, s.helmet);
}

// The rifle hangs from the right arm along the arm's reach, so the raised arm shoulders it; the
// left hand's target sits on the fore-end.
GameObject& Rifle(Army& army, Transform& model, const SoldierLook& s) {
  // Dereferenced without a check, so SoldierBody must already have made the arm.
  Transform& arm = *model.Find("RightArm");
  GameObject& rifle = Pivot(arm, "Rifle", {0, -0.62f, 0.05f});
  // Turns the rifle's forward axis down along the hanging arm. The arm's own turn then adds to it:
  // at -90 the two cancel and the barrel is level, at the carrying -50 it points 40 degrees below
  // level.
  rifle.Tf().SetLocalEulerAngles({90, 0, 0});
  ModelPart(rifle.Tf(), "Stock", Primitive::Cube, {0, 0, -0.18f}, {0.07f, 0.14f, 0.3f}, s.rifle);
  ModelPart(rifle.Tf(), "Body", Primitive::Cube, {0, 0, 0.2f}, {0.08f, 0.12f, 0.5f}, s.rifle);
  ModelPart(rifle.Tf(), "Magazine", Primitive::Cube, {0, -0.12f, 0.15f}, {0.05f, 0.18f, 0.08f},
            s.rifle);
  ModelPart(rifle.Tf(), "Barrel", Primitive::Cylinder, {0, 0.02f, 0.62f}, {0.04f, 0.2f, 0.04f},
            s.rifle, {90, 0, 0});
  // The barrel is centred at 0.62 and reaches 0.2 further, to 0.82, so the muzzle lies 0.02 beyond
  // its end. Gunshot, flash and GunTransform share this one point.
  GameObject& muzzle = Pivot(rifle.Tf(), "Muzzle", {0, 0.02f, 0.84f});
  // The rifle's flash, played by the shot from where the bullet leaves.
  ParticleEffect& flash = muzzle.AddComponent<ParticleEffect>();
  flash.kind = ParticleKind::MuzzleFlash;
  flash.size = 0.5f;
  flash.duration = 0.08f;
  // The muzzle stays active with the soldier, so an effect that played on enabling would flash at
  // each spawn rather than at each shot.
  flash.playOnEnable = false;
  army.audioSource = Sound(muzzle, s.gunshot, s.gunPitch);
  army.GunTransform = muzzle;
  army.LeftHandTarget = Pivot(rifle.Tf(), "LeftHandTarget", {0, -0.04f, 0.42f});
  army.RightHandTarget = Pivot(rifle.Tf(), "RightHandTarget", {0, -0.06f, 0});
  return rifle;
}

// Over the head, out of the model so it keeps its length whatever the soldier's size.
GameObject& HealthBar(Transform& root, float height, float width) {
  // The caller gets the pivot, which has unit scale; the size belongs to the Fill below it. A
  // width of 0.8 gives a bar 0.1 tall.
  GameObject& bar = Pivot(root, "HealthBar", {0, height, 0});
  ModelPart(bar.Tf(), "Fill", Primitive::Cube, Vector3::zero, {width, width / 8, 0.04f},
            Color::Hex(0x2ecc40));
  return bar;
}

// Puts together one soldier on an empty root whose origin is at the feet. The order matters in two
// places: the limbs must exist before the rifle is hung, and the Army component before Rifle fills
// its fields.
void BuildSoldier(GameObject& root, const SoldierLook& s) {
  root.SetTag("AIArmy");
  // Scale and clips act on this child, while collider, body and health bar belong to the root.
  // When the death clip tips the Model over, the capsule therefore stays upright.
  GameObject& model = CreateObject("Model", &root.Tf());
  const float scale = s.height / kRigHeight;
  model.Tf().SetLocalScale({scale, scale, scale});
  SoldierBody(model.Tf(), s);

  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetMass(80);
  body.SetKinematic(true);
  body.SetUseGravity(false);
  CapsuleCollider& shape = root.AddComponent<CapsuleCollider>();
  // The root is not scaled, so the capsule takes the real height: 1.85 tall and centred at 0.925,
  // from the feet to the top of the head.
  shape.SetShape(0.32f, s.height);
  shape.center = {0, s.height / 2, 0};

  Animator& animator = root.AddComponent<Animator>();
  animator.controller = SoldierController();
  // These paths start at the animator's object and must follow the names in SoldierBody.
  animator.headBonePath = "Model/Head";
  animator.leftHandPath = "Model/LeftArm/LeftHand";
  animator.rightHandPath = "Model/RightArm/RightHand";

  Army& army = root.AddComponent<Army>();
  army.animator = animator;
  // Screams come from this source on the root, shots from the one Rifle puts on the muzzle, so
  // each keeps its own clip and pitch.
  army.ArmyaudioSource = root.AddComponent<AudioSource>();
  army.ArmySounds = s.screams;
  army.health = s.health;
  army.fireRate = s.fireRate;
  army.NavmeshAgentStoppingDistance = s.stopping;
  army.NavmeshAgentRadius = s.radius;
  army.NavmeshAgentSpeed = s.speed;
  army.offset = s.offset;
  army.weightIK = s.weightIK;
  army.bodyWeight = s.bodyWeight;
  army.headWeight = s.headWeight;
  army.eyesWeight = s.eyesWeight;
  army.clampWeight = s.clampWeight;
  army.leftHandWeight = s.leftHand;
  army.rightHandWeight = s.rightHand;
  // Called for its effect on `army`: it sets the gun's audio source, the muzzle and both hand
  // targets.
  Rifle(army, model.Tf(), s);
  army.healthbar = HealthBar(root.Tf(), s.height + 0.45f, 0.8f);
}

// ---- the jeep ----

// Two barrels side by side on `mount`, each with its muzzle flash 1.7 units out.
struct TwinGunLook {
  // Filled by position in JeepGun and ChinGun, so the order of the fields must not change without
  // them. Start plus length is 1.6 in both, 0.3 + 1.3 and 0.2 + 1.4, which puts the fixed flash
  // distance of 1.7 just past the tips.
  float apart, start, length, width, flash;  // half the spacing, where the barrels begin
};
// Appends a barrel and its flash together, so the same index in the two lists means the same gun;
// index 0 is the one at negative x. The lists are not cleared, so a vehicle calls this once.
void TwinGuns(std::vector<Ref<GameObject>>& guns, std::vector<Ref<GameObject>>& flashes,
              Transform& mount, const TwinGunLook& g, Color colour) {
  for (int i = 0; i < 2; ++i) {
    const float x = i ? g.apart : -g.apart;
    guns.push_back(
        Barrel(mount, "Gun" + std::to_string(i), {x, 0, g.start}, g.length, g.width, colour));
    flashes.push_back(MuzzleFlash(mount, "MuzzleFlash" + std::to_string(i), {x, 0, 1.7f}, g.flash));
  }
}

// The gunner's mount on the rear bed: a ring that turns, a cradle that recoils, twin guns.
void JeepGun(JeepVehicle& jeep, Transform& root, const VehicleLook& v) {
  // For a jeep 1.5 high and 5 long the base stands at a height of 1.85, one unit behind the
  // middle.
  GameObject& base = Pivot(root, "TurretBase", {0, v.height + 0.35f, -v.length * 0.2f});
  ModelPart(base.Tf(), "Ring", Primitive::Cylinder, Vector3::zero, {0.9f, 0.12f, 0.9f}, v.trim);
  GameObject& turret = Pivot(base.Tf(), "Turret", {0, 0.35f, 0});
  ModelPart(turret.Tf(), "Shield", Primitive::Cube, {0, 0.1f, 0.25f}, {0.9f, 0.5f, 0.06f}, v.trim);
  // A joint of its own for the recoil: the clip writes the cradle's position and leaves the base
  // and the turret, which are handed to JeepVehicle, alone.
  GameObject& cradle = Pivot(turret.Tf(), "Cradle", Vector3::zero);
  TwinGuns(jeep.GunTransforms, jeep.MuzzelFlashs, cradle.Tf(), {0.16f, 0.3f, 1.3f, 0.1f, 0.9f},
           v.gun);
  jeep.TurretBase = base;
  jeep.Turret = turret;
  jeep.gunAudioSource = Sound(turret, v.gunfire, v.gunPitch);
}

// The guns' recoil while firing: the only clip the jeep has, played only in range.
std::shared_ptr<const AnimatorController> RecoilController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    // The path must match the joints JeepGun makes. The guns go back 0.12 in 0.05 seconds and are
    // home at 0.2, where the clip loops: five kicks a second, whatever the jeep's fireRate.
    Track kick{"TurretBase/Turret/Cradle",
               TrackProperty::LocalPosition,
               {{0, Vector3::zero}, {0.05f, {0, 0, -0.12f}}, {0.2f, Vector3::zero}}};
    c->states = {{"Fire", MakeClip("Fire", 0.2f, true, {kick}), 1}};
    return c;
  }();
  return controller;
}

// Body and collider come first, then JeepVehicle, whose lists of wheels, guns and flashes are
// filled as the parts are made.
void BuildJeep(GameObject& root, const VehicleLook& v) {
  root.SetTag("Jeep");
  const float l = v.length, w = v.width, h = v.height;
  // Lifted 0.2 clear of the ground: at a height of 1.5 the box is centred at 0.95 and spans 0.2 to
  // 1.7.
  VehicleBody(root, 1600, {0, h / 2 + 0.2f, 0}, {w, h, l});
  ModelPart(root.Tf(), "Hull", Primitive::Cube, {0, 0.85f, 0}, {w, 0.8f, l}, v.paint);
  ModelPart(root.Tf(), "Bonnet", Primitive::Cube, {0, 1.3f, l * 0.3f},
            {w * 0.95f, 0.15f, l * 0.35f}, v.paint);
  ModelPart(root.Tf(), "Windscreen", Primitive::Cube, {0, 1.6f, l * 0.08f}, {w * 0.9f, 0.5f, 0.06f},
            Color::Hex(0x9fc6e0, 0.9f));
  ModelPart(root.Tf(), "RollBar", Primitive::Cube, {0, 1.75f, -l * 0.05f}, {w, 0.1f, 0.1f}, v.trim);
  ModelPart(root.Tf(), "Spare", Primitive::Cylinder, {0, 0.95f, -l / 2 - 0.15f},
            {0.8f, 0.12f, 0.8f}, kTyre, {90, 0, 0});
  JeepVehicle& jeep = root.AddComponent<JeepVehicle>();
  for (int i = 0; i < 4; ++i) {
    // Odd indices are on the positive x side and the first two are at the front, so 0 to 3 run
    // front left, front right, rear left, rear right. The height equals the radius, so the tyres
    // touch the ground.
    const Vector3 at{i % 2 ? w / 2 : -w / 2, 0.42f, i < 2 ? l * 0.32f : -l * 0.32f};
    jeep.WheelTransforms.push_back(Wheel(root.Tf(), i, at, 0.42f, 0.35f));
  }
  JeepGun(jeep, root.Tf(), v);
  Animator& anim = root.AddComponent<Animator>();
  anim.controller = RecoilController();
  jeep.Anim = anim;
  // Finds the body that VehicleBody added above.
  jeep._rigidbody = root.GetComponent<RigidBody>();
  jeep.BlastParticles = BlastParticles(root.Tf(), {0, 0.6f, 0}, {w, 0.7f, l * 0.95f}, 3);
  jeep.JeepAudioSource = Sound(root, v.blast, v.blastPitch);
  jeep.BlastSounds = {v.blast};
  jeep.health = v.health;
  jeep.fireRate = v.fireRate;
  jeep.NavmeshAgentStoppingDistance = v.stopping;
  jeep.NavmeshAgentRadius = v.radius;
  jeep.NavmeshAgentSpeed = v.speed;
}

// ---- the tank ----

void TankTurret(TankVehicle& tank, Transform& hull, const VehicleLook& v) {
  // Nested under the hull mesh, so the turret goes wherever TankMesh goes. The base turns with
  // dome and hatch; the turret below it carries mantlet, gun and ShootPivot.
  GameObject& base = Pivot(hull, "TurretBase", {0, v.height + 0.5f, -v.length * 0.05f});
  ModelPart(base.Tf(), "Dome", Primitive::Cube, {0, 0.35f, 0},
            {v.width * 0.62f, 0.7f, v.length * 0.42f}, v.paint);
  ModelPart(base.Tf(), "Hatch", Primitive::Cylinder, {0.3f, 0.75f, -0.4f}, {0.7f, 0.1f, 0.7f},
            v.trim);
  GameObject& turret = Pivot(base.Tf(), "Turret", {0, 0.35f, v.length * 0.18f});
  ModelPart(turret.Tf(), "Mantlet", Primitive::Cube, {0, 0, 0.1f}, {0.7f, 0.45f, 0.4f}, v.trim);
  Barrel(turret.Tf(), "Gun", {0, 0, 0.2f}, v.length * 0.55f, 0.28f, v.gun);
  // The barrel starts at 0.2 and is 0.55 of the hull's length; the last 0.1 puts the point just
  // past its end. A tank 5 long gives 0.2 + 2.75 + 0.1 = 3.05. The terms must follow the Barrel
  // call above.
  const float tip = 0.2f + v.length * 0.55f + 0.1f;
  GameObject& pivot = Pivot(turret.Tf(), "ShootPivot", {0, 0, tip});
  // The source is not handed over by itself: TankVehicle gets the pivot that carries both sound
  // and flash.
  Sound(pivot, v.gunfire, v.gunPitch);
  // The big gun's flash, played by the shot from where the bullet leaves.
  ParticleEffect& flash = pivot.AddComponent<ParticleEffect>();
  flash.kind = ParticleKind::MuzzleFlash;
  flash.size = 2.2f;
  flash.duration = 0.12f;
  flash.playOnEnable = false;
  tank.TurretBase = base;
  tank.Turret = turret;
  tank.ShootPivot = pivot;
}

void BuildTank(GameObject& root, const VehicleLook& v) {
  root.SetTag("Tank");
  const float l = v.length, w = v.width, h = v.height;
  // The added 1.3 takes the turret in. At a height of 1.5 the box is 2.8 tall and centred at 1.6,
  // so it spans 0.2 to 3.0, above the dome's top at 2.7.
  VehicleBody(root, 40000, {0, (h + 1.3f) / 2 + 0.2f, 0}, {w, h + 1.3f, l});
  TankVehicle& tank = root.AddComponent<TankVehicle>();
  // Hull, tracks, wheels and turret go under this child, while the wreck hangs from the root. The
  // mesh can then be hidden without hiding the wreck.
  GameObject& hull = CreateObject("TankMesh", &root.Tf());
  ModelPart(hull.Tf(), "Hull", Primitive::Cube, {0, h * 0.5f + 0.4f, 0}, {w * 0.8f, h, l}, v.paint);
  ModelPart(hull.Tf(), "Glacis", Primitive::Cube, {0, h * 0.75f + 0.4f, l * 0.45f},
            {w * 0.78f, 0.2f, l * 0.2f}, v.paint, {-20, 0, 0});
  for (int side = 0; side < 2; ++side) {
    const float x = side ? w * 0.42f : -w * 0.42f;
    ModelPart(hull.Tf(), side ? "RightTrack" : "LeftTrack", Primitive::Cube, {x, 0.55f, 0},
              {w * 0.2f, 1.1f, l * 1.02f}, v.trim);
    // The numbering runs 0 to 4 on the left and 5 to 9 on the right, so no two wheels share a
    // name. At a length of 5 they stand at z 1.8, 0.9, 0, -0.9 and -1.8.
    for (int i = 0; i < 5; ++i)
      Wheel(hull.Tf(), side * 5 + i, {x * 1.06f, 0.45f, l * (0.36f - 0.18f * float(i))}, 0.42f,
            0.3f);
  }
  TankTurret(tank, hull.Tf(), v);
  tank.TankMesh = hull;
  tank._rigidbody = root.GetComponent<RigidBody>();
  tank.BlastParticles = BlastParticles(root.Tf(), {0, 0.8f, 0}, {w, 1.2f, l}, 5);
  tank.TankAudioSource = Sound(root, v.blast, v.blastPitch);
  tank.BlastSounds = {v.blast};
  tank.health = v.health;
  tank.fireRate = v.fireRate;
  tank.NavmeshAgentStoppingDistance = v.stopping;
  tank.NavmeshAgentRadius = v.radius;
  tank.NavmeshAgentSpeed = v.speed;
}

// ---- the flyers ----

// Rotors always turning, the body swaying a little: the flyers' one looping clip.
std::shared_ptr<const AnimatorController> RotorController(const std::vector<std::string>& rotors,
                                                          float turnSeconds) {
  // Made anew for each flyer, not shared in a static like the soldier's, because the rotor paths
  // and the turning time differ between the helicopter and the drone.
  auto c = std::make_shared<AnimatorController>();
  std::vector<Track> tracks;
  for (const std::string& rotor : rotors)
    tracks.push_back(Spin(rotor, turnSeconds));
  tracks.push_back(SwingTrack("Body", {0, 0, 3}, 3));
  c->states = {{"Fly", MakeClip("Fly", turnSeconds * 10, true, std::move(tracks)), 1}};
  return c;
}

// The nose gun under the cockpit: a mount that turns, twin barrels that spin.
void ChinGun(Choper& heli, Transform& body, const VehicleLook& v) {
  // Hung from the swaying body, so the gun moves with it. The barrels sit straight on the turret,
  // with no cradle between, as the flyers' clip has no recoil.
  GameObject& base = Pivot(body, "TurretBase", {0, -1.1f, v.length * 0.3f});
  ModelPart(base.Tf(), "Mount", Primitive::Sphere, Vector3::zero, {0.7f, 0.5f, 0.7f}, v.trim);
  GameObject& turret = Pivot(base.Tf(), "Turret", {0, -0.25f, 0});
  TwinGuns(heli.GunTransforms, heli.MuzzelFlashs, turret.Tf(), {0.2f, 0.2f, 1.4f, 0.14f, 1.2f},
           v.gun);
  heli.TurretBase = base;
  heli.Turret = turret;
  heli.GunAudioSource = Sound(turret, v.gunfire, v.gunPitch);
}

// Positions are measured from the middle of the cabin, which BuildHelicopter lifts to flyHeight.
// Length stretches the machine along z and lengthens the main blades; the cabin's girth and the
// skids' spacing stay fixed.
void HelicopterBody(Transform& body, const VehicleLook& v) {
  const float l = v.length;
  ModelPart(body, "Cabin", Primitive::Capsule, Vector3::zero, {2.4f, l * 0.22f, 2.4f}, v.paint,
            {90, 0, 0});
  ModelPart(body, "Canopy", Primitive::Sphere, {0, 0.25f, l * 0.22f}, {1.9f, 1.5f, 2.2f}, v.glass);
  ModelPart(body, "Boom", Primitive::Cylinder, {0, 0.3f, -l * 0.45f}, {0.6f, l * 0.28f, 0.6f},
            v.paint, {90, 0, 0});
  ModelPart(body, "Fin", Primitive::Cube, {0, 1.0f, -l * 0.72f}, {0.15f, 1.6f, 1.0f}, v.trim);
  for (int side = 0; side < 2; ++side) {
    const float x = side ? 1.1f : -1.1f;
    ModelPart(body, side ? "RightSkid" : "LeftSkid", Primitive::Cube, {x, -1.5f, 0},
              {0.12f, 0.12f, l * 0.45f}, v.trim);
    ModelPart(body, side ? "RightPod" : "LeftPod", Primitive::Cylinder, {x * 1.4f, -0.4f, 0.3f},
              {0.35f, 0.8f, 0.35f}, v.trim, {90, 0, 0});
  }
  GameObject& rotor = Pivot(body, "Rotor", {0, 1.45f, 0});
  ModelPart(rotor.Tf(), "Hub", Primitive::Cylinder, Vector3::zero, {0.4f, 0.25f, 0.4f}, v.trim);
  for (int i = 0; i < 2; ++i)
    ModelPart(rotor.Tf(), "Blade" + std::to_string(i), Primitive::Cube, {0, 0.1f, 0},
              {l * 1.1f, 0.05f, 0.35f}, v.trim, {0, 90.0f * float(i), 0});
  // Stood on its side, so the clip's spin about its own y turns it in the boom's plane.
  GameObject& tail = Pivot(body, "TailRotor", {0.25f, 1.0f, -l * 0.74f});
  tail.Tf().SetLocalEulerAngles({0, 0, 90});
  // The clip's Spin track writes x and z as zero, so a tilt on the spinning object itself would be
  // wiped out. The parent holds the tilt and this child does the turning.
  GameObject& spinner = Pivot(tail.Tf(), "Spinner", Vector3::zero);
  ModelPart(spinner.Tf(), "Blade", Primitive::Cube, Vector3::zero, {1.6f, 0.04f, 0.2f}, v.trim);
}

// The root stays at ground level for the agent to move, and the machine is lifted above it: Body
// and collider both sit at flyHeight and have to keep the same value.
void BuildHelicopter(GameObject& root, const VehicleLook& v) {
  root.SetTag("Choper");
  VehicleBody(root, 5000, {0, v.flyHeight, 0}, {3, 3.2f, v.length * 1.1f});
  Choper& heli = root.AddComponent<Choper>();
  GameObject& body = Pivot(root.Tf(), "Body", {0, v.flyHeight, 0});
  HelicopterBody(body.Tf(), v);
  ChinGun(heli, body.Tf(), v);
  Animator& anim = root.AddComponent<Animator>();
  anim.controller = RotorController({"Body/Rotor", "Body/TailRotor/Spinner"}, 0.2f);
  heli.Anim = anim;
  heli._rigidbody = root.GetComponent<RigidBody>();
  // Hung from the root, not from the lifted Body, so the shell is centred one unit above the
  // root's level whatever the flyHeight.
  heli.BlastParticles = BlastParticles(root.Tf(), {0, 1, 0}, {2.6f, 1.4f, v.length}, 5);
  // The rotors' din until the blast takes the source over.
  heli._AuidoSource = Sound(root, v.engine, v.enginePitch, true);
  heli.BlastSounds = {v.blast};
  heli.health = v.health;
  heli.fireRate = v.fireRate;
  heli.NavmeshAgentStoppingDistance = v.stopping;
  heli.NavmeshAgentRadius = v.radius;
  heli.NavmeshAgentSpeed = v.speed;
}

// Builds the four arms and rotors and adds each rotor's clip path to `rotors`, which BuildDrone
// then passes to RotorController.
void DroneBody(Transform& body, const VehicleLook& v, std::vector<std::string>& rotors) {
  const float s = v.length;
  ModelPart(body, "Core", Primitive::Sphere, Vector3::zero, {s * 0.35f, s * 0.18f, s * 0.35f},
            v.paint);
  ModelPart(body, "Eye", Primitive::Sphere, {0, 0, s * 0.17f}, {0.3f, 0.3f, 0.2f}, v.light);
  for (int i = 0; i < 4; ++i) {
    // Length is the distance between neighbouring rotors, so each stands half of it out along both
    // axes: 0 front left, 1 front right, 2 rear left, 3 rear right.
    const float x = i % 2 ? s / 2 : -s / 2, z = i < 2 ? s / 2 : -s / 2;
    const std::string name = "Rotor" + std::to_string(i);
    // Each arm is centred halfway to its rotor. The distance to the rotor is about 0.707 of the
    // span, so 0.72 just covers it. Rotors 0 and 3 lie on one diagonal and share the -45 turn; 1
    // and 2 take the other.
    ModelPart(body, "Arm" + std::to_string(i), Primitive::Cube, {x / 2, 0, z / 2},
              {0.12f, 0.08f, s * 0.72f}, v.trim, {0, i == 0 || i == 3 ? -45.0f : 45.0f, 0});
    GameObject& rotor = Pivot(body, name, {x, 0.15f, z});
    ModelPart(rotor.Tf(), "Blade", Primitive::Cube, Vector3::zero, {s * 0.45f, 0.03f, 0.12f},
              v.trim);
    ModelPart(rotor.Tf(), "Guard", Primitive::Cylinder, Vector3::zero, {s * 0.5f, 0.02f, s * 0.5f},
              Color::Hex(0x2b3038, 0.35f));
    // The path starts at the animator's root, so "Body" has to stay the name BuildDrone gives the
    // model.
    rotors.push_back("Body/" + name);
  }
}

// The drone's gun: one spinning barrel pair under the core; its single flash object lights both.
void DroneGun(HoverHelicopter& drone, Transform& body, const VehicleLook& v) {
  GameObject& turret = Pivot(body, "Turret", {0, -v.length * 0.12f, 0});
  ModelPart(turret.Tf(), "Mount", Primitive::Sphere, Vector3::zero, {0.45f, 0.35f, 0.45f}, v.trim);
  GameObject& gun = Pivot(turret.Tf(), "Gun", {0, 0, 0.15f});
  // Both barrels hang from one Gun joint, the one handed over as GunTransform, so turning it
  // swings the pair around a common axis. The helicopter's barrels are handed over one by one.
  for (int i = 0; i < 2; ++i) {
    Barrel(gun.Tf(), "Barrel" + std::to_string(i), {i ? 0.08f : -0.08f, 0, 0}, 0.9f, 0.08f, v.gun);
  }
  // The barrels begin at 0.15 and are 0.9 long, ending at 1.05; the flash sits 0.1 further out.
  GameObject& flash = Pivot(turret.Tf(), "MuzzelFlash", {0, 0, 1.15f});
  // MuzzleFlash returns its object switched off, so each is switched on again. The parent alone
  // then decides: activating it shows both, which it could not do with inactive children.
  for (int i = 0; i < 2; ++i)
    MuzzleFlash(flash.Tf(), "Flash" + std::to_string(i), {i ? 0.08f : -0.08f, 0, 0}, 0.7f)
        .SetActive(true);
  flash.SetActive(false);
  drone.Turret = turret;
  drone.GunTransform = gun;
  drone.MuzzelFlash = flash;
}

void BuildDrone(GameObject& root, const VehicleLook& v) {
  root.SetTag("Hover");
  // VehicleBody is not used here because it would put the box on the root; the drone's box belongs
  // to the HitBox child. The settings are the same: kinematic and without gravity.
  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetMass(300);
  body.SetKinematic(true);
  body.SetUseGravity(false);
  HoverHelicopter& drone = root.AddComponent<HoverHelicopter>();
  GameObject& model = Pivot(root.Tf(), "Body", {0, v.flyHeight, 0});
  // The part the bullets meet: the drone is found from it up the hierarchy. It stays out of the
  // swaying body, so the clip never moves a collider.
  GameObject& hit = Pivot(root.Tf(), "HitBox", {0, v.flyHeight, 0});
  // A tag belongs to one object and is not inherited, so the child that carries the collider needs
  // the root's tag as well.
  hit.SetTag("Hover");
  hit.AddComponent<BoxCollider>().SetSize({v.length * 1.2f, 0.8f, v.length * 1.2f});
  std::vector<std::string> rotors;
  // Must run before RotorController, since it fills the list of rotor paths that the clip is made
  // from.
  DroneBody(model.Tf(), v, rotors);
  DroneGun(drone, model.Tf(), v);
  Animator& anim = root.AddComponent<Animator>();
  anim.controller = RotorController(rotors, 0.12f);
  drone.Anim = anim;
  drone._rigidbody = body;
  // Hung from the model, unlike the other vehicles' wrecks, so this one appears at flyHeight,
  // where the drone is.
  drone.BlastParticles =
      BlastParticles(model.Tf(), Vector3::zero, {v.length, 0.4f, v.length}, 2.5f);
  drone.audioSource = Sound(root, v.engine, v.enginePitch, true);
  drone.BlastSounds = {v.blast};
  drone.health = v.health;
  drone.fireRate = v.fireRate;
  drone.NavmeshAgentStoppingDistance = v.stopping;
  drone.NavmeshAgentRadius = v.radius;
  drone.NavmeshAgentSpeed = v.speed;
}

// ---- the ape ----

struct ApeLook {
  // Colours and roar have no fallback here, only in ReadApe. PlaceKong builds from this bare state
  // if reading throws.
  Color fur, face, eyes;
  float height = 5, health = 100, range = 20, distance = 45, voice = 70;
  Clip roar;
};

// Each key is optional, so an empty entry gives a complete ape with its roar.
ApeLook ReadApe(const Json& entry) {
  ApeLook a;
  a.fur = Colour(entry, "fur", Color::Hex(0x3b2a20));
  a.face = Colour(entry, "face", Color::Hex(0x8a6a55));
  a.eyes = Colour(entry, "eyes", Color::Hex(0xf2d024));
  a.height = entry.value("height", a.height);
  a.health = entry.value("health", a.health);
  a.range = entry.value("range", a.range);
  a.distance = entry.value("distance", a.distance);
  a.voice = entry.value("voice", a.voice);
  a.roar = Synth::Roar("KongRoar", 2.2f, a.voice);
  return a;
}

// Driven by lasting bools, not by triggers: a state holds for as long as its flags do, and nothing
// has to be consumed.
std::shared_ptr<const AnimatorController> ApeController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Kong_Run", ParameterType::Bool},
                     {"Attack", ParameterType::Bool},
                     {"die", ParameterType::Bool}};
    // Holds the body and both arms, mirroring the left arm's y and z for the right: 0, 0, 10
    // becomes 0, 0, -10. Head and legs have no track because no ape clip bends them.
    auto pose = [](Vector3 body, Vector3 arms) {
      return std::vector<Track>{HoldTrack("Model", body), HoldTrack("Model/LeftArm", arms),
                                HoldTrack("Model/RightArm", {arms.x, -arms.y, -arms.z})};
    };
    std::vector<Track> idle = pose({10, 0, 0}, {0, 0, 10});
    Replace(idle, SwingTrack("Model", {4, 0, 0}, 2, {10, 0, 0}));
    std::vector<Track> run = pose({30, 0, 0}, {});
    Replace(run, SwingTrack("Model/LeftArm", {60, 0, 0}, 0.6f));
    Replace(run, SwingTrack("Model/RightArm", {-60, 0, 0}, 0.6f));
    std::vector<Track> attack = pose({0, 0, 0}, {});
    Replace(attack, SwingTrack("Model/LeftArm", {-80, 0, 0}, 0.8f, {-90, 0, 0}));
    Replace(attack, SwingTrack("Model/RightArm", {80, 0, 0}, 0.8f, {-90, 0, 0}));
    std::vector<Track> die = pose({}, {0, 0, 40});
    Replace(die, MoveTrack("Model", Vector3::zero, {-85, 0, 0}, 1.2f));
    // The looping clips are as long as their swings: 2, 0.6 and 0.8 seconds. Die does not loop, so
    // the ape stays down after its 1.2 seconds.
    c->states = {{"Idle", MakeClip("Idle", 2, true, std::move(idle)), 1},
                 {"Run", MakeClip("Run", 0.6f, true, std::move(run)), 1},
                 {"Attack", MakeClip("Attack", 0.8f, true, std::move(attack)), 1},
                 {"Die", MakeClip("Die", 1.2f, false, std::move(die)), 1}};
    using Cond = AnimatorCondition;
    const Cond dead{"die"}, alive{"die", ConditionMode::IfNot};
    // The conditions exclude one another, so exactly one target fits each mix of flags: die
    // outranks Attack, Attack outranks Kong_Run, and Idle is what remains. With Attack and
    // Kong_Run both set on a living ape, just Attack fits. A new state needs its flag negated in
    // the lower ones.
    c->transitions = {
        On("", "Die", {dead}, 0.2f), On("", "Attack", {alive, Cond{"Attack"}}),
        On("", "Run", {alive, Cond{"Attack", ConditionMode::IfNot}, Cond{"Kong_Run"}}),
        On("", "Idle",
           {alive, Cond{"Attack", ConditionMode::IfNot}, Cond{"Kong_Run", ConditionMode::IfNot}})};
    return c;
  }();
  return controller;
}

// The figures are for an ape 5 high and are multiplied one by one instead of scaling the Model as
// the soldier does. A height of 10 makes s 2 and lifts the chest from 3 to 6. A part added without
// the factor would be out of place at other heights.
void ApeBody(Transform& model, const ApeLook& a) {
  const float s = a.height / 5;
  ModelPart(model, "Chest", Primitive::Sphere, {0, 3.0f * s, 0}, {2.6f * s, 2.4f * s, 1.9f * s},
            a.fur);
  ModelPart(model, "Belly", Primitive::Sphere, {0, 2.2f * s, 0.35f * s},
            {1.8f * s, 1.8f * s, 1.3f * s}, a.face);
  GameObject& head = Pivot(model, "Head", {0, 4.3f * s, 0.3f * s});
  ModelPart(head.Tf(), "Skull", Primitive::Sphere, Vector3::zero, {1.2f * s, 1.1f * s, 1.1f * s},
            a.fur);
  ModelPart(head.Tf(), "Muzzle", Primitive::Sphere, {0, -0.2f * s, 0.45f * s},
            {0.8f * s, 0.55f * s, 0.5f * s}, a.face);
  for (int side = 0; side < 2; ++side) {
    const float x = side ? 0.25f * s : -0.25f * s;
    ModelPart(head.Tf(), side ? "RightEye" : "LeftEye", Primitive::Sphere, {x, 0.15f * s, 0.5f * s},
              {0.16f * s, 0.12f * s, 0.08f * s}, a.eyes);
  }
  for (int side = 0; side < 2; ++side) {
    const float x = side ? -1.4f * s : 1.4f * s;
    // The joint is at the shoulder and the arm hangs from it, so the clips swing mesh and fist
    // together.
    GameObject& arm = Pivot(model, side ? "RightArm" : "LeftArm", {x, 3.8f * s, 0});
    ModelPart(arm.Tf(), "Mesh", Primitive::Capsule, {0, -1.5f * s, 0},
              {0.7f * s, 1.5f * s, 0.7f * s}, a.fur);
    ModelPart(arm.Tf(), "Fist", Primitive::Sphere, {0, -3.1f * s, 0}, Vector3::one * (0.8f * s),
              a.face);
    // Fixed straight to the model without a joint, as the legs are never animated.
    ModelPart(model, side ? "RightLeg" : "LeftLeg", Primitive::Capsule, {x * 0.5f, 0.8f * s, 0},
              {0.8f * s, 0.8f * s, 0.8f * s}, a.fur);
  }
}

// The fists' reach in front of the ape: each time the dinosaur's body comes into it, it is hurt.
void AttackVolume(GameObject& root, float height) {
  // For an ape 5 high the box is 4.5 wide, 3.5 tall and 3 deep, centred 2.25 ahead, so it covers z
  // from 0.75 to 3.75.
  GameObject& volume = Pivot(root.Tf(), "AttackVolume", {0, height * 0.5f, height * 0.45f});
  BoxCollider& box = volume.AddComponent<BoxCollider>();
  box.SetSize({height * 0.9f, height * 0.7f, height * 0.6f});
  box.SetTrigger(true);
  // The controller must already be on the root, which is why BuildApe calls this last.
  volume.AddComponent<Kong_attack>().kong = root.GetComponent<Kong_COntroller>();
}

// The ape's body is left to physics, not kinematic as the soldier's and the vehicles' are. Its
// rotation is frozen so that a collision cannot topple it.
void BuildApe(GameObject& root, const ApeLook& a) {
  root.SetTag("Kong");
  GameObject& model = CreateObject("Model", &root.Tf());
  ApeBody(model.Tf(), a);
  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetMass(3000);
  body.SetConstraints(FreezeRotation);
  // At a height of 5 the box covers the upper body from 1.75 to 4.25, while the slimmer capsule
  // below runs from the ground to the full height.
  BoxCollider& box = root.AddComponent<BoxCollider>();
  box.center = {0, a.height * 0.6f, 0};
  box.SetSize({a.height * 0.55f, a.height * 0.5f, a.height * 0.4f});
  CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
  capsule.SetShape(a.height * 0.22f, a.height);
  capsule.center = {0, a.height / 2, 0};
  Animator& anim = root.AddComponent<Animator>();
  anim.controller = ApeController();
  // Sound leaves a one-shot silent, so this is set afterwards to have the ape roar once as it
  // appears.
  Sound(root, a.roar, 1).playOnAwake = true;
  Kong_COntroller& ape = root.AddComponent<Kong_COntroller>();
  ape.KongAnim = anim;
  ape.Health = a.health;
  ape.range = a.range;
  AttackVolume(root, a.height);
}

// The ape's bar at the top of the screen, on a canvas of the level's own.
Image& ApeHealthBar(Transform& level) {
  using namespace UiKit;
  // Parented to the level, not to the ape, so the bar does not move with the ape and goes when the
  // level goes.
  GameObject& canvas = MakeCanvas("KongCanvas", 5, &level);
  GameObject& frame = Panel(canvas.Tf(), "KongHealth", {0, 250}, {520, 34}, kPanel);
  Label(frame.Tf(), "Name", "Kong", {-300, 0}, {100, 34}, 28, kAccent);
  // Returns the fill, which the controller is given as its health bar. It is 10 smaller than the
  // frame each way, leaving a rim of 5. The dereference relies on Panel having put an Image on it.
  return *Panel(frame.Tf(), "Fill", Vector2::zero, {510, 24}, kStop).GetComponent<Image>();
}

// Splits the work: `read` runs once, now, and `build` runs at each spawn. A bad entry costs its
// own kind alone: the error is logged and a blank Template returned, so the other kinds still
// load.
template <typename Look>
Template Make(const Json& data, const char* key, Look (*read)(const Json&),
              void (*build)(GameObject&, const Look&)) {
  try {
    const Look look = read(data.at(key));
    // The closure holds the look by value, as the local one is gone by the time anything spawns.
    // Copying it shares the clips and does not make them again.
    return {data.at(key).value("name", std::string(key)),
            [look, build](GameObject& root) { build(root, look); }};
  } catch (const Json::exception& e) {
    Log::Error("hostiles.json: {}: {}; left out", key, e.what());
  }
  return {};
}
}  // namespace

// The data is parsed once for the five kinds. If the parse fails, each Make also finds its key
// missing and logs it, and the five entries stay blank.
std::vector<Template> HostileTemplates() {
  const Json data = HostileData();
  // Sized up front and filled by target type, so a kind that is left out leaves its slot blank and
  // does not shift the others. Callers index by the same enum.
  std::vector<Template> kinds(LevelManagerHandler::kTargetTypeCount);
  kinds[LevelManagerHandler::Armys] = Make(data, "army", &ReadSoldier, &BuildSoldier);
  kinds[LevelManagerHandler::Jeeps] = Make(data, "jeep", &ReadVehicle, &BuildJeep);
  kinds[LevelManagerHandler::Tanks] = Make(data, "tank", &ReadVehicle, &BuildTank);
  kinds[LevelManagerHandler::Helicopter] = Make(data, "helicopter", &ReadVehicle, &BuildHelicopter);
  kinds[LevelManagerHandler::Drone] = Make(data, "drone", &ReadVehicle, &BuildDrone);
  return kinds;
}

// Builds the ape straight into the level without a template. A missing "kong" entry is no error
// and gives ReadApe's fallbacks. When reading throws, the assignment never happens, so `look`
// keeps its struct defaults whole, not half overwritten.
GameObject& PlaceKong(Transform& level, Vector3 playerStart) {
  ApeLook look;
  try {
    look = ReadApe(HostileData().value("kong", Json::object()));
  } catch (const Json::exception& e) {
    Log::Error("hostiles.json: kong: {}", e.what());
  }
  GameObject& ape = CreateObject("Kong", &level);
  BuildApe(ape, look);
  // The root is at the feet, so the player's height is used as it is. With the default distance, a
  // start at z 0 puts the ape at z 45.
  ape.Tf().SetPosition(playerStart + Vector3{0, 0, look.distance});
  // Facing the dinosaur from the first frame.
  ape.Tf().SetEulerAngles({0, 180, 0});
  // Set here and not in BuildApe, because the bar belongs to the level, which BuildApe does not
  // know.
  ape.GetComponent<Kong_COntroller>()->KongHealthBar = ApeHealthBar(level);
  return ape;
}

}  // namespace Stompvale
