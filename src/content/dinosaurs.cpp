// The dinosaurs: one model of primitives for all nine, sized and coloured per dinosaur from
// dinosaurs.json, with its animator, voice and grab zone, and a gun on the armed ones; the same
// model alone for the selection's stands, and what the selection's board says of each.

#include "content/dinosaurs.h"

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "content/model_kit.h"
#include "dinosaur/gun_controller.h"
#include "dinosaur/player_controller.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {

namespace {
using Json = nlohmann::json;

// Sizes the mover in BuildDinosaur: at scale 1.5 it is 9 metres high with its centre at 4.5, so
// its foot stays at the root's origin. Keep it in step with the parts in BuildModel.
constexpr float kModelHeight = 6;  // metres, at scale 1
// The rest poses that the clips swing about: the neck leans forward, the tail trails behind.
const Vector3 kNeckRest{40, 0, 0};
const Vector3 kTailRest{-100, 0, 0};
const Vector3 kArmRest{120, 0, 0};

// The values here are the defaults that ReadTraits falls back on, field by field, when an entry in
// the roster leaves one out.
struct DinoTraits {
  float health = 100, speed = 6, rotateSpeed = 50, scale = 1;
  Color colour = Color::Hex(0x7a8f3c);
  bool gun = false, eatArmy = false, crushJeep = false, shootJeep = false, shootTank = false,
       shootDrone = false, shootHelicopter = false;
};

// A missing key takes its default, but a key with a value of the wrong type makes the JSON library
// throw.
DinoTraits ReadTraits(const Json& entry) {
  DinoTraits d;
  d.health = entry.value("health", d.health);
  d.speed = entry.value("speed", d.speed);
  d.rotateSpeed = entry.value("rotateSpeed", d.rotateSpeed);
  d.scale = entry.value("scale", d.scale);
  // Text that can't be read as a colour leaves the default in place and doesn't stop the load.
  d.colour = Color::FromHexText(entry.value("colour", std::string())).value_or(d.colour);
  d.gun = entry.value("gun", false);
  d.eatArmy = entry.value("eatArmy", false);
  d.crushJeep = entry.value("crushJeep", false);
  d.shootJeep = entry.value("shootJeep", false);
  d.shootTank = entry.value("shootTank", false);
  d.shootDrone = entry.value("shootDrone", false);
  d.shootHelicopter = entry.value("shootHelicopter", false);
  return d;
}

// A track that swings one part's local rotation about an axis, to and fro over the clip.
Track Swing(std::string path, Vector3 amplitude, float length, Vector3 rest = Vector3::zero) {
  // Keys hold whole angles and not offsets, so a part with a rest pose must pass it or it would
  // snap upright. The idle neck, with rest 40, amplitude 4 and length 2, goes 40, 44 at 0.5 s, 36
  // at 1.5 s and 40 at 2 s, ending where the loop begins.
  return {std::move(path),
          TrackProperty::LocalEulerAngles,
          {{0, rest},
           {length * 0.25f, rest + amplitude},
           {length * 0.75f, rest - amplitude},
           {length, rest}}};
}
// A track that goes to a pose and back once over the clip.
Track Reach(std::string path, TrackProperty property, Vector3 from, Vector3 to, float length) {
  // The pose is reached at 40% of the clip and the return takes the rest: the 3.5 second Eat has
  // the neck down at 1.4 s.
  return {std::move(path), property, {{0, from}, {length * 0.4f, to}, {length, from}}};
}

std::shared_ptr<const AnimationClip> Clip(AnimationClip clip) {
  return std::make_shared<const AnimationClip>(std::move(clip));
}

// The dinosaurs' shared state machine: idle, walk and run by "Vertical", and the actions by
// their triggers. The walk raises a footstep twice a cycle.
std::shared_ptr<const AnimatorController> DinoController() {
  // Made on the first call and shared from then on. It can be shared because it is constant and
  // its tracks name parts by path, which are the same in every model.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    // Conditions refer to parameters by name, and each name used in the transitions below is
    // declared here.
    c->parameters = {
        {"Vertical", ParameterType::Float},        {"CarCrash", ParameterType::Trigger},
        {"ObjectThrow", ParameterType::Trigger},   {"HumanEat", ParameterType::Trigger},
        {"BuildingCrash", ParameterType::Trigger}, {"Death", ParameterType::Trigger},
        {"Movement", ParameterType::Trigger}};
    AnimationClip idle{"Idle", 2, true, {Swing("Model/Neck", {4, 0, 0}, 2, kNeckRest)}, {}};
    // The legs swing by opposite amounts, so one goes forward as the other goes back. The two step
    // events fall at 0.25 and 0.75 s, where the legs are at the ends of their swing.
    AnimationClip walk{
        "Walk",
        1,
        true,
        {Swing("Model/LeftLeg", {25, 0, 0}, 1), Swing("Model/RightLeg", {-25, 0, 0}, 1),
         Swing("Model/Tail", {0, 10, 0}, 1, kTailRest),
         Swing("Model/Neck", {3, 0, 0}, 1, kNeckRest)},
        {{0.25f, "DinoStep", 0}, {0.75f, "DinoStep", 1}}};
    // Keeps the looping of the walk, but key and event times are in seconds, so the tracks and
    // events must be replaced along with the length. The steps move to 0.15 and 0.45 s, a quarter
    // and three quarters of 0.6. A new length has to be carried into all of them.
    AnimationClip run = walk;
    run.name = "Run";
    run.length = 0.6f;
    run.tracks = {Swing("Model/LeftLeg", {40, 0, 0}, 0.6f),
                  Swing("Model/RightLeg", {-40, 0, 0}, 0.6f),
                  Swing("Model/Tail", {0, 14, 0}, 0.6f, kTailRest)};
    run.events = {{0.15f, "DinoStep", 0}, {0.45f, "DinoStep", 1}};
    AnimationClip eat{
        "Eat",
        3.5f,
        false,
        {Reach("Model/Neck", TrackProperty::LocalEulerAngles, kNeckRest, {75, 0, 0}, 3.5f)},
        {}};
    AnimationClip crush{
        "Crush",
        0.65f,
        false,
        {Reach("Model/Neck", TrackProperty::LocalEulerAngles, kNeckRest, {90, 0, 0}, 0.65f),
         Reach("Model/RightLeg", TrackProperty::LocalEulerAngles, Vector3::zero, {-45, 0, 0},
               0.65f)},
        {}};
    AnimationClip toss{
        "Throw",
        2.25f,
        false,
        {Reach("Model/Neck", TrackProperty::LocalEulerAngles, kNeckRest, {20, -60, 0}, 2.25f)},
        {}};
    AnimationClip smash{
        "Smash",
        1,
        false,
        {Reach("Model/Tail", TrackProperty::LocalEulerAngles, kTailRest, {-100, 80, 0}, 1)},
        {}};
    // Tips the whole model over and ends there, with no key that brings it back, so the body stays
    // down until the state is left.
    AnimationClip dead{
        "Dead",
        1.5f,
        false,
        {{"Model", TrackProperty::LocalEulerAngles, {{0, Vector3::zero}, {1.5f, {0, 0, 80}}}}},
        {}};
    // The state takes the clip's name, and the transitions below find states by that name, so
    // renaming a clip means changing them too.
    for (AnimationClip* clip : {&idle, &walk, &run, &eat, &crush, &toss, &smash, &dead})
      c->states.push_back({clip->name, Clip(*clip), 1});
    using Cond = AnimatorCondition;
    // Conditions within one transition must hold together, so walking forward and walking backward
    // need a transition each. A "Vertical" of -0.6 leads from Idle to Walk; 1.4 leads to Walk and
    // from there to Run. Walking backward doesn't turn into a run, whatever the value.
    auto moving = [](const char* from, const char* to, ConditionMode mode, float threshold) {
      return AnimatorTransition{from, to, {Cond{"Vertical", mode, threshold}}, false, 1, 0.15f};
    };
    // The four actions return to Idle without a condition, when their clip has played. Dead has no
    // such return: it goes to Idle on the "Movement" trigger, so a revived dinosaur needs that
    // trigger to get up.
    c->transitions = {
        {"", "Dead", {Cond{"Death"}}, false, 1, 0.1f},
        {"Dead", "Idle", {Cond{"Movement"}}, false, 1, 0.2f},
        {"", "Eat", {Cond{"HumanEat"}}, false, 1, 0.1f},
        {"", "Crush", {Cond{"CarCrash"}}, false, 1, 0.05f},
        {"", "Throw", {Cond{"ObjectThrow"}}, false, 1, 0.1f},
        {"", "Smash", {Cond{"BuildingCrash"}}, false, 1, 0.1f},
        {"Eat", "Idle", {}, true, 1, 0.2f},
        {"Crush", "Idle", {}, true, 1, 0.1f},
        {"Throw", "Idle", {}, true, 1, 0.2f},
        {"Smash", "Idle", {}, true, 1, 0.2f},
        moving("Idle", "Walk", ConditionMode::Greater, 0.05f),
        moving("Idle", "Walk", ConditionMode::Less, -0.05f),
        moving("Walk", "Run", ConditionMode::Greater, 1.0f),
        moving("Run", "Walk", ConditionMode::Less, 1.0f),
    };
    // Walk back to idle only when the stick is near the middle, whichever way it was pushed.
    AnimatorTransition rest{"Walk",
                            "Idle",
                            {Cond{"Vertical", ConditionMode::Less, 0.05f},
                             Cond{"Vertical", ConditionMode::Greater, -0.05f}},
                            false,
                            1,
                            0.2f};
    c->transitions.push_back(rest);
    return c;
  }();
  return controller;
}

struct DinoSounds {
  std::shared_ptr<const AudioClip> step, idle, throw1, throw2, eat;
  std::vector<std::shared_ptr<const AudioClip>> roars, crushes;
};
const DinoSounds& Sounds() {
  // Synthesized once, on the first call; the dinosaurs then share the same clips by pointer.
  static const DinoSounds sounds = [] {
    DinoSounds s;
    s.step = Synth::Noise("DinoStep", 0.18f, 0.8f);
    s.idle = Synth::Tone("DinoBreath", 55, 2.0f, 0.25f);
    s.throw1 = Synth::Sweep("ThrowLift", 80, 220, 0.6f);
    s.throw2 = Synth::Sweep("ThrowRelease", 300, 90, 0.5f);
    s.eat = Synth::Noise("Chomp", 1.2f, 0.6f);
    s.roars = {Synth::Roar("Roar1", 1.6f, 70), Synth::Roar("Roar2", 2.0f, 55)};
    s.crushes = {Synth::Noise("Crunch1", 0.6f, 1), Synth::Noise("Crunch2", 0.5f, 0.9f)};
    return s;
  }();
  return sounds;
}

GameObject& Part(Transform& parent, const char* name, Primitive mesh, Vector3 position,
                 Vector3 scale, Color colour, Vector3 euler = Vector3::zero) {
  return ModelPart(parent, name, mesh, position, scale, colour, euler);
}

// The clips and the head bone path find these parts by name, so a renamed Neck, Head, Tail or leg
// would stop moving or not be found. The arms are in no clip and keep their rest pose.
void BuildModel(Transform& model, Color skin) {
  const Color belly = Color{skin.r * 1.3f, skin.g * 1.3f, skin.b * 1.2f, 1};
  const Color dark = Color{skin.r * 0.6f, skin.g * 0.6f, skin.b * 0.6f, 1};
  Part(model, "Body", Primitive::Capsule, {0, 3.2f, 0}, {2.2f, 2.4f, 2.2f}, skin, {90, 0, 0});
  Part(model, "Belly", Primitive::Sphere, {0, 2.8f, 0.3f}, {1.8f, 1.6f, 2.4f}, belly);
  GameObject& neck =
      Part(model, "Neck", Primitive::Capsule, {0, 4.2f, 1.6f}, {0.9f, 0.9f, 0.9f}, skin, kNeckRest);
  // Turned back by the neck's own lean, so the head is level at rest: 40 - 40 = 0. When Eat takes
  // the neck to 75, the head dips by 35.
  GameObject& head = Part(neck.Tf(), "Head", Primitive::Cube, {0, 1.2f, 0.4f}, {1.5f, 1.1f, 2.2f},
                          skin, -kNeckRest);
  Part(head.Tf(), "Jaw", Primitive::Cube, {0, -0.55f, 0.2f}, {0.9f, 0.3f, 0.9f}, dark);
  Part(head.Tf(), "LeftEye", Primitive::Sphere, {0.5f, 0.25f, 0.5f}, {0.15f, 0.15f, 0.15f},
       Color::Hex(0xf2d024));
  Part(head.Tf(), "RightEye", Primitive::Sphere, {-0.5f, 0.25f, 0.5f}, {0.15f, 0.15f, 0.15f},
       Color::Hex(0xf2d024));
  Part(model, "Tail", Primitive::Capsule, {0, 3.0f, -3.0f}, {0.9f, 2.2f, 0.9f}, skin, kTailRest);
  Part(model, "LeftLeg", Primitive::Capsule, {0.9f, 1.3f, -0.2f}, {0.9f, 1.4f, 0.9f}, dark);
  Part(model, "RightLeg", Primitive::Capsule, {-0.9f, 1.3f, -0.2f}, {0.9f, 1.4f, 0.9f}, dark);
  Part(model, "LeftArm", Primitive::Capsule, {0.8f, 3.3f, 1.2f}, {0.3f, 0.6f, 0.3f}, dark,
       kArmRest);
  Part(model, "RightArm", Primitive::Capsule, {-0.8f, 3.3f, 1.2f}, {0.3f, 0.6f, 0.3f}, dark,
       kArmRest);
  // What enemies' bullets and the ape's attack hit.
  GameObject& hitBox = CreateObject("pCube1", &model);
  // Hits are aimed at this tag, so it must stay on the object that has the collider. The box's
  // numbers are at scale 1, because it hangs under Model, which is scaled as a whole.
  hitBox.SetTag("Player");
  hitBox.Tf().SetLocalPosition({0, 3, 0});
  hitBox.AddComponent<BoxCollider>().SetSize({2.4f, 4, 5});
}

void BuildGun(GameObject& root, float scale) {
  GunController& gun = root.AddComponent<GunController>();
  // The barrel hangs on the root, which isn't scaled, so its position is multiplied by the scale
  // here. Its thickness and length are not, so the gun is the same size on a small and a large
  // dinosaur.
  GameObject& barrel =
      Part(root.Tf(), "Gun", Primitive::Cylinder, {1.4f * scale, 3.6f * scale, 1.2f * scale},
           {0.35f, 0.8f, 0.35f}, Color::Hex(0x2b2b2b), {90, 0, 0});
  AudioSource& shot = barrel.AddComponent<AudioSource>();
  shot.clip = Synth::Noise("GunShot", 0.15f, 1);
  gun.Gun = barrel;
  for (int i = 0; i < 2; ++i) {
    GameObject& muzzle = CreateObject("Muzzle" + std::to_string(i), &barrel.Tf());
    // The barrel is turned by 90 degrees, so its own y axis runs forward: 1.1 along y puts the
    // muzzles at the front end, 0.3 to either side.
    muzzle.Tf().SetLocalPosition({i == 0 ? 0.3f : -0.3f, 1.1f, 0});
    ParticleEffect& flash = muzzle.AddComponent<ParticleEffect>();
    flash.kind = ParticleKind::MuzzleFlash;
    flash.duration = 0.08f;
    // Starts switched off so that no flash shows before a shot; the gun controller gets the object
    // in its list.
    muzzle.SetActive(false);
    gun.MuzzelFlashs.push_back(muzzle);
  }
}

// The sized and coloured model with the animator that poses it.
void BuildPosedModel(GameObject& root, const DinoTraits& d) {
  // The scale is put on Model and not on the root, so whatever else hangs on the root has to
  // multiply its own sizes and offsets by it.
  GameObject& model = CreateObject("Model", &root.Tf());
  model.Tf().SetLocalScale({d.scale, d.scale, d.scale});
  BuildModel(model.Tf(), d.colour);
  // Sits on the root, so the paths in the clips and the head bone path begin with "Model/".
  Animator& animator = root.AddComponent<Animator>();
  animator.controller = DinoController();
  animator.headBonePath = "Model/Neck/Head";
}

void BuildDinosaur(GameObject& root, const DinoTraits& d) {
  const float s = d.scale;
  CharacterMover& mover = root.AddComponent<CharacterMover>();
  mover.radius = 1.4f * s;
  mover.height = kModelHeight * s;
  mover.center = {0, kModelHeight * s / 2, 0};
  mover.stepOffset = 0.5f * s;

  BuildPosedModel(root, d);

  const DinoSounds& sounds = Sounds();
  root.AddComponent<AudioSource>();  // footsteps
  // The voice has an object and a source of its own, apart from the footsteps' source on the root,
  // so the two can sound at once.
  GameObject& voice = CreateObject("Voice", &root.Tf());
  AudioSource& voiceSource = voice.AddComponent<AudioSource>();

  PlayerController& player = root.AddComponent<PlayerController>();
  player.Health = d.health;
  player.speed = d.speed;
  player.rotateSpeed = d.rotateSpeed;
  player.CanEatArmy = d.eatArmy;
  player.CanThrowOrCrashJeep = d.crushJeep;
  player.CanShootJeep = d.shootJeep;
  player.CanShootTank = d.shootTank;
  player.CanShootDrone = d.shootDrone;
  player.CanShootHelicopter = d.shootHelicopter;
  player.DinoAudioSource = voiceSource;
  player.FootStep = sounds.step;
  player.IntialDinosRoars = sounds.roars;
  player.DinoIdleSound = sounds.idle;
  player.VehicleThrowing1 = sounds.throw1;
  player.VehicleThrowing2 = sounds.throw2;
  player.DinoCarCrashingSounds = sounds.crushes;
  player.DinoEatingSound = sounds.eat;

  // The jaws hold what is eaten or thrown; the zone in front of them is what is in reach.
  GameObject& jaws = CreateObject("Jaws", &root.Tf());
  jaws.Tf().SetLocalPosition({0, 4.5f * s, 3.2f * s});
  GameObject& zone = CreateObject("GrabZone", &jaws.Tf());
  // Seen from the root at scale 1, the zone's centre is 3 up and 4.7 ahead. With the size below it
  // reaches from the ground to 6 metres up and from 2.2 to 7.2 metres ahead, so low things such as
  // people are within it.
  zone.Tf().SetLocalPosition({0, -1.5f * s, 1.5f * s});
  // Kinematic, so the zone goes where the jaws go and isn't moved by gravity or collisions.
  zone.AddComponent<RigidBody>().SetKinematic(true);
  BoxCollider& reach = zone.AddComponent<BoxCollider>();
  reach.SetSize({5 * s, 6 * s, 5 * s});
  // As a trigger the zone reports what is inside it without pushing it away.
  reach.SetTrigger(true);
  player._ObjectCrash = zone.AddComponent<ObjectCrashCollider>();

  if (d.gun) BuildGun(root, s);
}

const Json& Roster() {
  // Parsed once and copied out of the parsed document, so references to it stay good for the rest
  // of the run. Bad JSON, or a file without "dinosaurs", throws on the first use; so does a
  // missing file, whose text is empty.
  static const Json roster = Json::parse(ContentData("dinosaurs.json")).at("dinosaurs");
  return roster;
}
}  // namespace

std::vector<Template> DinosaurTemplates() {
  std::vector<Template> dinos;
  for (const Json& entry : Roster()) {
    const DinoTraits traits = ReadTraits(entry);
    // The builder runs later, when the template is instantiated, so it carries its own copy of the
    // traits. An entry without a name throws here, while the list is made.
    dinos.push_back({entry.at("name").get<std::string>(),
                     [traits](GameObject& root) { BuildDinosaur(root, traits); }});
  }
  return dinos;
}

// The same names in the same order as DinosaurTemplates, but with the model and animator alone: no
// mover, controller, sounds, grab zone or gun, so these can stand on show without being played.
std::vector<Template> DinosaurModels() {
  std::vector<Template> models;
  for (const Json& entry : Roster()) {
    const DinoTraits traits = ReadTraits(entry);
    models.push_back({entry.at("name").get<std::string>(),
                      [traits](GameObject& root) { BuildPosedModel(root, traits); }});
  }
  return models;
}

std::vector<DinosaurCard> DinosaurCards() {
  std::vector<DinosaurCard> cards;
  for (const Json& entry : Roster()) {
    const DinoTraits traits = ReadTraits(entry);
    HarmAbilities can;
    can.gun = traits.gun;
    can.eatArmy = traits.eatArmy;
    can.crushJeep = traits.crushJeep;
    can.shootJeep = traits.shootJeep;
    can.shootTank = traits.shootTank;
    can.shootDrone = traits.shootDrone;
    can.shootHelicopter = traits.shootHelicopter;
    // A missing price counts as 0 and a negative one is raised to 0, so a card can't cost less
    // than nothing.
    cards.push_back({entry.at("name").get<std::string>(), std::max(entry.value("price", 0), 0),
                     traits.health, traits.speed, can});
  }
  return cards;
}

}  // namespace Stompvale
