// The city's people: one humanoid of primitives for everyone, sized and dressed per template
// from people.json, with its animator, screams, body and sensors; police add a cap, a gun and a
// health bar.

#include "content/people.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/clip_kit.h"
#include "content/data.h"
#include "content/model_kit.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "population/ai_controller.h"
#include "population/ai_waypoint.h"
#include "population/change_path.h"

namespace Stompvale {

namespace {
using Json = nlohmann::json;

// The numbers in BuildBody describe a person this tall. Dividing someone's height by it gives the
// scale for both the rig and the head's hit box.
constexpr float kRigHeight = 1.8f;  // metres: the rig's height at scale 1
constexpr int kHumanLayer = 8, kHumanWayPointLayer = 9, kCarWayPointLayer = 10;

// One template's data, read once and copied into the builder that makes its people. The initial
// values double as defaults for numbers absent from the JSON. Height is in metres, and build
// widens and deepens the figure without making it taller.
struct PersonLook {
  std::string name;
  Color skin, hair, shirt, trousers, cap;
  float height = kRigHeight, build = 1, moveSpeed = 5, voice = 800, fireRate = 1,
        playerDistance = 250;
  bool walking = true, police = false;
  std::vector<std::shared_ptr<const AudioClip>> screams;
};

// Text that does not parse as a colour gives the fallback. A value of another JSON type throws
// instead, and Templates catches that.
Color Colour(const Json& entry, const char* key, Color fallback) {
  return Color::FromHexText(entry.value(key, std::string())).value_or(fallback);
}

// Two screams a person, one rising and one falling, both made once per template.
std::vector<std::shared_ptr<const AudioClip>> Screams(const std::string& name, float voice) {
  // A voice of 800 gives one sweep from 800 to 1200 and another from 1120 down to 640.
  return {Synth::Sweep(name + "Scream0", voice, voice * 1.5f, 0.9f),
          Synth::Sweep(name + "Scream1", voice * 1.4f, voice * 0.8f, 0.7f)};
}

// The name is the one required key: at() throws when it is missing, while the other keys fall back
// to a default.
PersonLook ReadLook(const Json& entry, bool police, float playerDistance) {
  PersonLook p;
  p.name = entry.at("name").get<std::string>();
  p.skin = Colour(entry, "skin", Color::Hex(0xe0ac69));
  p.hair = Colour(entry, "hair", Color::Hex(0x3b2a1a));
  p.shirt = Colour(entry, "shirt", Color::Hex(0x888888));
  p.trousers = Colour(entry, "trousers", Color::Hex(0x333333));
  p.cap = Colour(entry, "cap", Color::Hex(0x101a3a));
  p.height = entry.value("height", p.height);
  p.build = entry.value("build", p.build);
  p.moveSpeed = entry.value("moveSpeed", p.moveSpeed);
  p.voice = entry.value("voice", p.voice);
  p.fireRate = entry.value("fireRate", p.fireRate);
  p.walking = entry.value("walking", true);
  p.police = police;
  p.playerDistance = playerDistance;
  p.screams = Screams(p.name, p.voice);
  return p;
}

// ---- clips ----

// Every clip poses the whole body, so nothing a fall or a crawl bent is left bent after it.
AnimationClip Pose(std::string name, float length, bool loop, Vector3 body, Vector3 arms,
                   Vector3 legs) {
  // The paths start at the person's root and must match the object names made in BuildPerson and
  // BuildBody. A part renamed there has to be renamed here too.
  return {std::move(name),
          length,
          loop,
          {HoldTrack("Model", body), HoldTrack("Model/LeftArm", arms),
           HoldTrack("Model/RightArm", arms), HoldTrack("Model/LeftLeg", legs),
           HoldTrack("Model/RightLeg", legs), HoldTrack("Model/Head", {})},
          {}};
}

// Swaps in the track for its path, so a clip built on Pose keeps a single track per part and the
// held pose does not compete with the movement. A path the clip lacks is appended.
void Replace(AnimationClip& clip, Track track) {
  for (Track& t : clip.tracks) {
    if (t.path == track.path) {
      t = std::move(track);
      return;
    }
  }
  clip.tracks.push_back(std::move(track));
}

// The legs swing against each other, and each arm swings against the leg on its own side at 0.8 of
// the stride. Run, with a stride of 45, gets arms of 36 and a forward lean of 12 degrees.
AnimationClip Gait(const char* name, float length, float stride, float lean) {
  AnimationClip c = Pose(name, length, true, {lean, 0, 0}, {}, {});
  Replace(c, SwingTrack("Model/LeftLeg", {stride, 0, 0}, length));
  Replace(c, SwingTrack("Model/RightLeg", {-stride, 0, 0}, length));
  Replace(c, SwingTrack("Model/LeftArm", {-stride * 0.8f, 0, 0}, length));
  Replace(c, SwingTrack("Model/RightArm", {stride * 0.8f, 0, 0}, length));
  return c;
}

// Falls about the feet onto one side and lies there until the crawl.
AnimationClip Fall(const char* name, float side) {
  AnimationClip c = Pose(name, 2, false, {}, {0, 0, side * 40}, {});
  // The sign of side picks the direction: 1 rolls the model to 85 degrees and -1 to -85. The roll
  // takes 0.5 of the clip's 2 seconds, and the rest is spent lying down.
  Replace(c, MoveTrack("Model", Vector3::zero, {0, 0, side * 85}, 0.5f));
  return c;
}

AnimationClip Crawl() {
  // With the body pitched 80 degrees forward, arms turned by -170 point past the head, along the
  // ground. They swing about this pose, each in step with the leg of the opposite side.
  const Vector3 reach{-170, 0, 0};
  AnimationClip c = Pose("Crawl", 3, false, {80, 0, 0}, reach, {});
  Replace(c, SwingTrack("Model/LeftArm", {25, 0, 0}, 3, reach, 3));
  Replace(c, SwingTrack("Model/RightArm", {-25, 0, 0}, 3, reach, 3));
  Replace(c, SwingTrack("Model/LeftLeg", {-15, 0, 0}, 3, Vector3::zero, 3));
  Replace(c, SwingTrack("Model/RightLeg", {15, 0, 0}, 3, Vector3::zero, 3));
  return c;
}

// Starts from the 80 degree pitch that Crawl holds, so the body does not jump when one clip
// follows the other.
AnimationClip GetUp() {
  AnimationClip c = Pose("GetUp", 1, false, {}, {}, {});
  Replace(c, MoveTrack("Model", {80, 0, 0}, Vector3::zero, 1));
  return c;
}

// Long enough for the body to lie until it goes back to the pool; a reused one stands up.
AnimationClip Death() {
  AnimationClip c = Pose("Death", 3.2f, false, {}, {0, 0, 0}, {});
  Replace(c, MoveTrack("Model", Vector3::zero, {-88, 0, 0}, 0.7f));
  Replace(c, MoveTrack("Model/LeftArm", Vector3::zero, {0, 0, 60}, 0.7f));
  Replace(c, MoveTrack("Model/RightArm", Vector3::zero, {0, 0, -60}, 0.7f));
  return c;
}

// Kicking and waving in the jaws for as long as an eat lasts.
AnimationClip Eaten() {
  AnimationClip c = Pose("Eaten", 4, false, {}, {}, {});
  Replace(c, SwingTrack("Model/LeftArm", {0, 0, 70}, 4, {0, 0, 60}, 12));
  Replace(c, SwingTrack("Model/RightArm", {0, 0, -70}, 4, {0, 0, -60}, 12));
  Replace(c, SwingTrack("Model/LeftLeg", {50, 0, 0}, 4, Vector3::zero, 10));
  Replace(c, SwingTrack("Model/RightLeg", {-50, 0, 0}, 4, Vector3::zero, 10));
  return c;
}

// Both arms up along the gun toward the dinosaur.
AnimationClip Shoot() {
  // This clip loops and no timed transition leaves Shoot, so an officer goes on aiming until the
  // Moving trigger or one of the triggers without a source state arrives. MoveSpeed alone does not
  // end it.
  AnimationClip c = Pose("Shoot", 1, true, {}, {}, {});
  Replace(c, HoldTrack("Model/RightArm", {-90, 0, 0}));
  Replace(c, HoldTrack("Model/LeftArm", {-85, 0, -25}));
  return c;
}

// Builds the state graph on the first call and hands the same one to each person's Animator. It is
// shared and const, so a change made here affects civilians and police alike.
std::shared_ptr<const AnimatorController> PersonController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {
        {"MoveSpeed", ParameterType::Float},       {"Shooting", ParameterType::Trigger},
        {"Moving", ParameterType::Trigger},        {"FallingLeft", ParameterType::Trigger},
        {"FallingRight", ParameterType::Trigger},  {"Dead", ParameterType::Trigger},
        {"DeadAnimation", ParameterType::Trigger}, {"BeforeDeath", ParameterType::Trigger}};
    AnimationClip idle = Pose("Idle", 2, true, {}, {}, {});
    Replace(idle, SwingTrack("Model/Head", {0, 12, 0}, 2));
    const AnimationClip clips[] = {idle,
                                   Gait("Walk", 1, 25, 0),
                                   Gait("Run", 0.6f, 45, 12),
                                   Fall("FallLeft", 1),
                                   Fall("FallRight", -1),
                                   Crawl(),
                                   GetUp(),
                                   Death(),
                                   Eaten(),
                                   Shoot()};
    // A state takes its name from its clip, so the names in the transitions below must be spelled
    // as they are in the clips above.
    for (const AnimationClip& clip : clips)
      c->states.push_back({clip.name, std::make_shared<const AnimationClip>(clip), 1});
    using Cond = AnimatorCondition;
    // Taken as soon as the trigger is set, without waiting for the current clip to end.
    auto on = [](const char* from, const char* to, const char* trigger) {
      return AnimatorTransition{from, to, {Cond{trigger}}, false, 1, 0.1f};
    };
    // Has no condition: the state plays its clip to the end and then moves on by itself.
    auto after = [](const char* from, const char* to) {
      return AnimatorTransition{from, to, {}, true, 1, 0.2f};
    };
    auto pace = [](const char* from, const char* to, ConditionMode mode, float threshold) {
      return AnimatorTransition{from, to, {Cond{"MoveSpeed", mode, threshold}}, false, 1, 0.15f};
    };
    // The rows with no source state are the sole way into Death, Eaten, both falls and Shoot. A
    // fall then runs on by itself through Crawl and GetUp to Idle, about 2 + 3 + 1 seconds. Among
    // the pace rows, the larger change of speed stands first: at MoveSpeed 2 both rows from Idle
    // are met, and Run is listed before Walk.
    c->transitions = {
        on("", "Death", "DeadAnimation"),
        on("", "Death", "Dead"),
        on("", "Eaten", "BeforeDeath"),
        on("", "FallLeft", "FallingLeft"),
        on("", "FallRight", "FallingRight"),
        on("", "Shoot", "Shooting"),
        on("Shoot", "Walk", "Moving"),
        after("FallLeft", "Crawl"),
        after("FallRight", "Crawl"),
        after("Crawl", "GetUp"),
        after("GetUp", "Idle"),
        after("Death", "Idle"),
        after("Eaten", "Idle"),
        pace("Idle", "Run", ConditionMode::Greater, 1.5f),
        pace("Idle", "Walk", ConditionMode::Greater, 0.5f),
        pace("Walk", "Run", ConditionMode::Greater, 1.5f),
        pace("Walk", "Idle", ConditionMode::Less, 0.5f),
        pace("Run", "Idle", ConditionMode::Less, 0.5f),
        pace("Run", "Walk", ConditionMode::Less, 1.5f),
    };
    return c;
  }();
  return controller;
}

// ---- the model ----

// A limb hangs from a pivot at its joint, so the clips swing it about the shoulder or hip.
void BuildBody(Transform& model, const PersonLook& p) {
  // Sizes are in metres with the feet at y 0. The torso spans 0.9 to 1.5, and a leg 0.86 long hung
  // at 0.88 ends just above the ground.
  ModelPart(model, "Torso", Primitive::Cube, {0, 1.2f, 0}, {0.44f, 0.6f, 0.26f}, p.shirt);
  ModelPart(model, "Hips", Primitive::Cube, {0, 0.88f, 0}, {0.4f, 0.14f, 0.24f}, p.trousers);
  Limb(model, "LeftLeg", {0.11f, 0.88f, 0}, 0.86f, 0.16f, p.trousers);
  Limb(model, "RightLeg", {-0.11f, 0.88f, 0}, 0.86f, 0.16f, p.trousers);
  for (const auto& [name, x] : {std::pair{"LeftArm", 0.29f}, std::pair{"RightArm", -0.29f}}) {
    GameObject& arm = Limb(model, name, {x, 1.46f, 0}, 0.58f, 0.12f, p.shirt);
    // The loop's name is a plain character pointer, so one side is made a std::string to compare
    // the text and not the addresses.
    const std::string hand = name == std::string("LeftArm") ? "LeftHand" : "RightHand";
    // The hand hangs from the pivot, not from the capsule, so the arm's stretch does not distort
    // it. At 0.64 down it sits just past the end of the 0.58 arm.
    ModelPart(arm.Tf(), hand, Primitive::Sphere, {0, -0.64f, 0}, {0.11f, 0.11f, 0.11f}, p.skin);
  }
  // An unscaled pivot at the neck: the head track turns it, and the face, hair and an officer's
  // cap follow with their own proportions.
  GameObject& head = CreateObject("Head", &model);
  head.Tf().SetLocalPosition({0, 1.54f, 0});
  ModelPart(head.Tf(), "Face", Primitive::Sphere, {0, 0.13f, 0}, {0.25f, 0.27f, 0.25f}, p.skin);
  ModelPart(head.Tf(), "Hair", Primitive::Sphere, {0, 0.19f, -0.02f}, {0.26f, 0.17f, 0.26f},
            p.police ? p.cap : p.hair);
}

// A head shot is what hits this. It sits on the body rather than in the rig: a collider the clips
// moved would make the physics world rebuild the pedestrian's body every frame.
void BuildHeadHitBox(GameObject& root, const PersonLook& p) {
  GameObject& hitBox = CreateObject("HeadHitBox", &root.Tf());
  hitBox.SetTag("AI_Head");
  hitBox.SetLayer(kHumanLayer);
  const float s = p.height / kRigHeight;
  hitBox.AddComponent<SphereCollider>().SetRadius(0.15f * s);
  // The root is not scaled, so the rig's scale is applied by hand, using the same neck and face
  // offsets as BuildBody. A person 1.5 tall has s of about 0.833, which puts the centre near 1.39
  // and makes the radius 0.125.
  hitBox.Tf().SetLocalPosition({0, (1.54f + 0.13f) * s, 0});
}

// Needs the finished rig and the AIController on the root, since the results of both Find calls
// and of GetComponent are dereferenced at once. BuildPerson therefore calls it last.
void BuildPoliceKit(GameObject& root, Transform& model, const PersonLook& p) {
  Transform& head = *model.Find("Head");
  ModelPart(head, "Cap", Primitive::Cylinder, {0, 0.27f, 0}, {0.29f, 0.045f, 0.29f}, p.cap);
  ModelPart(head, "Peak", Primitive::Cube, {0, 0.24f, 0.15f}, {0.2f, 0.02f, 0.1f}, p.cap);
  ModelPart(head, "Badge", Primitive::Cube, {0, 0.28f, 0.145f}, {0.06f, 0.05f, 0.01f},
            Color::Hex(0xf2d024));
  Transform& hand = *model.Find("RightArm/RightHand");
  // Sizes here are in the hand's frame, which is already scaled by 0.11: a length of 2.6 comes to
  // about 0.29 metres on a rig at scale 1.
  GameObject& gun = ModelPart(hand, "Gun", Primitive::Cube, {0, -0.1f, 0.1f}, {0.5f, 0.9f, 2.6f},
                              Color::Hex(0x1c1c1c));
  GameObject& muzzle = CreateObject("Muzzle", &gun.Tf());
  // In the gun's own frame the cube ends at 0.5, so this point lies slightly in front of it.
  muzzle.Tf().SetLocalPosition({0, 0, 0.55f});
  // The left hand holds the gun's far end while aiming; the right its grip.
  GameObject& grip = CreateObject("LeftHandTarget", &gun.Tf());
  grip.Tf().SetLocalPosition({0, 0, 0.35f});
  // Over the head, out of the model so it keeps its length whatever the officer's size.
  GameObject& bar = CreateObject("HealthBar", &root.Tf());
  // An officer 1.8 tall has the bar at 2.25.
  bar.Tf().SetLocalPosition({0, p.height + 0.45f, 0});
  ModelPart(bar.Tf(), "Fill", Primitive::Cube, Vector3::zero, {0.8f, 0.1f, 0.04f},
            Color::Hex(0x2ecc40));
  AI::AIController& ai = *root.GetComponent<AI::AIController>();
  // GunTransform receives the muzzle point, not the gun's body.
  ai.GunTransform = muzzle;
  ai.healthbar = bar;
  ai.fireRate = p.fireRate;
  ai.LeftHandTarget = grip;
  ai.RightHandTarget = hand.Owner();
  ai.offset = {0, 2, 0};
}

// The root keeps scale 1 and carries the physics, sound and AI, with sizes worked out in metres.
// The visible figure is a child with its own scale, so clips and body size never alter the
// colliders.
void BuildPerson(GameObject& root, const PersonLook& p) {
  NamePopulationLayers();
  root.SetTag("CityAI");
  root.SetLayer(kHumanLayer);
  GameObject& model = CreateObject("Model", &root.Tf());
  const float s = p.height / kRigHeight;
  // A height of 1.62 with a build of 1.2 gives s = 0.9 and a scale of 1.08, 0.9, 1.08.
  model.Tf().SetLocalScale({s * p.build, s, s * p.build});
  BuildBody(model.Tf(), p);

  BuildHeadHitBox(root, p);
  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetMass(70);
  // Keeps the capsule from being tipped over by a push. Falling and dying are shown by turning the
  // model, while the body stays upright.
  body.SetConstraints(FreezeRotation);
  CapsuleCollider& shape = root.AddComponent<CapsuleCollider>();
  shape.SetShape(0.28f * p.build, p.height);
  // Half the height up, so the capsule's lower end is at the root's origin, where the feet are.
  shape.center = {0, p.height / 2, 0};
  AudioSource& voice = root.AddComponent<AudioSource>();

  Animator& animator = root.AddComponent<Animator>();
  animator.controller = PersonController();
  // Animator paths begin at the root and so include "Model", unlike the Find calls in
  // BuildPoliceKit, which start from the model itself.
  animator.headBonePath = "Model/Head";
  animator.leftHandPath = "Model/LeftArm/LeftHand";
  animator.rightHandPath = "Model/RightArm/RightHand";

  // What the person is about to walk into: the crowd steers round it.
  GameObject& sensor = CreateObject("ObstacleSensor", &root.Tf());
  sensor.SetLayer(kHumanLayer);
  sensor.Tf().SetLocalPosition({0, 0.9f, 0.75f});
  BoxCollider& ahead = sensor.AddComponent<BoxCollider>();
  // Reaches from 0.4 to 1.1 metres ahead and from 0.4 to 1.4 up. That begins beyond the person's
  // own capsule, whose radius is 0.28 at a build of 1. As a trigger it detects without pushing.
  ahead.SetSize({0.6f, 1.0f, 0.7f});
  ahead.SetTrigger(true);

  sensor.AddComponent<AI::ChangePath>();

  AI::AIController& ai = root.AddComponent<AI::AIController>();
  ai.IsPolice = p.police;
  ai.moveSpeed = p.moveSpeed;
  ai.playerDistance = p.playerDistance;
  ai.isWalking = p.walking;
  ai.audioSource = voice;
  ai.ScreamClips = p.screams;
  ai.ChangePathObject = sensor;
  if (p.police) BuildPoliceKit(root, model.Tf(), p);
}

// The catch is outside the loop, so a bad entry ends the reading but keeps the people before it:
// if the third has no name, two templates are returned. A parse error or a missing list is logged
// and gives an empty result.
std::vector<Template> Templates(const char* list, bool police) {
  std::vector<Template> people;
  try {
    const Json data = Json::parse(ContentData("people.json"));
    const float reach = data.value("playerDistance", 250.0f);
    for (const Json& entry : data.at(list)) {
      const PersonLook look = ReadLook(entry, police, reach);
      // The look is captured by value because the builder runs after this loop's variable is gone.
      people.push_back({look.name, [look](GameObject& root) { BuildPerson(root, look); }});
    }
  } catch (const Json::exception& e) {
    Log::Error("people.json: {}: {}", list, e.what());
  }
  return people;
}
}  // namespace

// Called by both BuildPerson and PopulationLayer before they use a layer, so the names exist
// whichever of them runs first.
void NamePopulationLayers() {
  Layers::SetName(kHumanLayer, "AIHuman");
  Layers::SetName(kHumanWayPointLayer, "AIHumanWaypoint");
  Layers::SetName(kCarWayPointLayer, "AICarWayPoint");
}

int PopulationLayer(const char* name) {
  NamePopulationLayers();
  return Layers::FromName(name);
}

std::vector<Template> CivilianTemplates() {
  return Templates("civilians", false);
}

// Read the same way as civilians. The flag gives the hair the cap's colour and adds the police
// kit.
std::vector<Template> PoliceTemplates() {
  return Templates("police", true);
}

Template HumanWayPointTemplate() {
  return {"HumanAIWayPoint", [](GameObject& root) {
            root.SetLayer(PopulationLayer("AIHumanWaypoint"));
            BoxCollider& volume = root.AddComponent<BoxCollider>();
            volume.SetSize({1.6f, 2, 1.6f});
            // Raised by half its height, so the volume stands on the ground instead of being half
            // sunk in it.
            volume.center = {0, 1, 0};
            volume.SetTrigger(true);
            root.AddComponent<AI::DynamicAIWayPoint>();
          }};
}

}  // namespace Stompvale
