// The hostile forces as content: every template is a whole enemy its logic can drive (the parts
// it turns, fires from, spins and hides all set and inside the template; its tags; flashes for
// its barrels; its sounds), the soldier's stance follows the triggers it fires every frame, every
// catalogue's enemies have a template, and the ape waits in the level that asks for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "content/hostiles.h"
#include "content/themes.h"
#include "dinosaur/player_controller.h"
#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "hostiles/kong_controller.h"
#include "level/level_fixture.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

// GoogleTest builds a new fixture object for each test, so each one starts with an Engine of its
// own and doesn't find enemies an earlier test instantiated.
class HostileContent : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // The echo setting is static and outlasts the fixture, so it is put back here. TearDown runs
  // even when an ASSERT has ended the test body early, so a failure doesn't leave later tests
  // silent.
  void TearDown() override { Log::SetEcho(true); }
  Engine engine;
};

// A reference the logic follows: set, and to a part of this enemy rather than of another.
::testing::AssertionResult Inside(const Ref<GameObject>& part, const GameObject& root) {
  // The empty reference has to be ruled out first, since the next check goes through it.
  if (!part) return ::testing::AssertionFailure() << "not set";
  if (!part->Tf().IsChildOf(root.Tf()))
    return ::testing::AssertionFailure() << part->Path() << " is not part of " << root.Path();
  return ::testing::AssertionSuccess();
}
// The same check for a reference to a component, made on the object that owns it. The call inside
// passes a Ref<GameObject>, for which the compiler prefers the plain overload above, so the
// template doesn't call itself.
template <typename C>
::testing::AssertionResult Inside(const Ref<C>& component, const GameObject& root) {
  if (!component) return ::testing::AssertionFailure() << "not set";
  return Inside(Ref<GameObject>(component->Owner()), root);
}

::testing::AssertionResult Sounds(const Ref<AudioSource>& source, const GameObject& root) {
  // A failed Inside is handed back as it is, so the test's output still says whether the source
  // was unset or belonged to another object.
  if (auto inside = Inside(source, root); !inside) return inside;
  // A source without a clip and one whose clip holds no samples both count as silent; the clip is
  // tested first because its samples are read through it.
  if (!source->clip || source->clip->samples.empty())
    return ::testing::AssertionFailure() << "silent";
  return ::testing::AssertionSuccess();
}

// An empty list fails at once, as the loop alone would pass it without looking at anything. The
// ASSERT leaves only this helper: the calling check carries on with its next line.
void ExpectClips(const std::vector<std::shared_ptr<const AudioClip>>& clips) {
  ASSERT_FALSE(clips.empty());
  for (const auto& clip : clips)
    EXPECT_TRUE(clip && !clip->samples.empty());
}

// A muzzle flash: dark until a shot lights it, and a flash when it does.
void ExpectFlash(const Ref<GameObject>& flash, const GameObject& root) {
  ASSERT_TRUE(Inside(flash, root));
  EXPECT_FALSE(flash->ActiveSelf());
  std::vector<ParticleEffect*> effects;
  // The flash is expected to be inactive at this point, so the search is passed true to take in
  // inactive objects as well.
  flash->GetComponentsInChildren(effects, true);
  ASSERT_FALSE(effects.empty());
  for (const ParticleEffect* effect : effects)
    EXPECT_EQ(effect->kind, ParticleKind::MuzzleFlash);
}

// There must be at least one barrel and no more barrels than flashes: two flashes on one barrel
// pass, three barrels with two flashes don't. Both lists have the same type, so swapped arguments
// would compile; flashes go first.
void ExpectAlternatingGuns(const std::vector<Ref<GameObject>>& flashes,
                           const std::vector<Ref<GameObject>>& barrels, const GameObject& root) {
  EXPECT_GE(flashes.size(), 2u) << "the shots alternate between two flashes";
  EXPECT_LE(barrels.size(), flashes.size());
  EXPECT_FALSE(barrels.empty());
  for (const Ref<GameObject>& flash : flashes)
    ExpectFlash(flash, root);
  for (const Ref<GameObject>& barrel : barrels)
    EXPECT_TRUE(Inside(barrel, root));
}

// The hit box the bullets' rays meet carries the tag they read, on an object that finds the
// vehicle's logic.
template <typename V>
void ExpectHitBox(const GameObject& root, const char* tag) {
  std::vector<Collider*> colliders;
  root.GetComponentsInChildren(colliders);
  bool tagged = false;
  for (const Collider* c : colliders) {
    // Triggers and solid colliders with another tag are passed over, so a vehicle may have both.
    // Each one left must lead up through its parents to the very component on the root, not merely
    // to one of the same class.
    if (c->IsTrigger() || !c->Owner().CompareTag(tag)) continue;
    tagged = true;
    EXPECT_EQ(c->Owner().template GetComponentInParent<V>(), root.GetComponent<V>());
  }
  // Without this a vehicle with no matching collider would pass, since the loop would have
  // compared nothing.
  EXPECT_TRUE(tagged) << "no solid collider tagged " << tag;
}

// What the four vehicle kinds have in common, read through their base class. Each vehicle row
// below calls this first and then checks the parts of its own class.
void ExpectVehicle(const ArmedVehicle& v, const GameObject& root) {
  EXPECT_TRUE(Inside(v._rigidbody, root));
  EXPECT_TRUE(v._rigidbody->IsKinematic()) << "its agent drives it until the blast";
  EXPECT_FALSE(v._rigidbody->UseGravity());
  EXPECT_TRUE(Inside(v.Turret, root));
  // An ASSERT because the next two lines go through the reference; when it fails, the sounds,
  // health and fire rate of this vehicle go unchecked too.
  ASSERT_TRUE(Inside(v.BlastParticles, root));
  EXPECT_FALSE(v.BlastParticles->ActiveSelf()) << "flames before the blast";
  EXPECT_NE(v.BlastParticles->GetComponentInChildren<ParticleEffect>(true), nullptr);
  ExpectClips(v.BlastSounds);
  EXPECT_GT(v.health, 0);
  EXPECT_GT(v.fireRate, 0);
}

struct Case {
  Kind kind;
  const char* tag;
  float stopping, radius, speed;  // the agent's settings the template gives its logic
  // Returns void because the ASSERT macros used in the rows leave by a bare return. Such a return
  // ends only that row's check, and the test goes on to compare the agent's settings.
  std::function<void(GameObject&)> check;
};

const Case kCases[] = {
    {LevelManagerHandler::Armys, "AIArmy", 20, 0.5f, 10,
     [](GameObject& root) {
       const Army& a = *root.GetComponent<Army>();
       EXPECT_TRUE(Inside(a.GunTransform, root));
       EXPECT_TRUE(Sounds(a.audioSource, root));
       // Only the place of this source is checked, so it may start without a clip; the soldier's
       // clips are checked in the list below.
       EXPECT_TRUE(Inside(a.ArmyaudioSource, root));
       ExpectClips(a.ArmySounds);
       EXPECT_TRUE(Inside(a.healthbar, root));
       EXPECT_TRUE(Inside(a.LeftHandTarget, root));
       EXPECT_TRUE(Inside(a.RightHandTarget, root));
       EXPECT_NE(a.LeftHandTarget.Get(), a.RightHandTarget.Get());
       EXPECT_GT(a.offset.y, 0) << "it aims at the dinosaur's body, not its feet";
       ASSERT_TRUE(Inside(a.animator, root));
       EXPECT_NE(a.animator->GetBoneTransform(HumanBone::LeftHand), nullptr);
       // Name and type must both match: a bool parameter called "Moving" would fail, because the
       // logic fires these as triggers.
       for (const char* trigger : {"Shooting", "Moving", "Dead", "BeforeDeath"}) {
         const auto& ps = a.animator->controller->parameters;
         EXPECT_TRUE(std::any_of(ps.begin(), ps.end(), [&](const AnimatorParameter& p) {
           return p.name == trigger && p.type == ParameterType::Trigger;
         })) << trigger;
       }
       // The capsule must sit on the root itself, whereas a vehicle's hit box may be on any part
       // and is looked for by ExpectHitBox.
       EXPECT_NE(root.GetComponent<CapsuleCollider>(), nullptr);
     }},
    {LevelManagerHandler::Jeeps, "Jeep", 40, 15, 15,
     [](GameObject& root) {
       const JeepVehicle& v = *root.GetComponent<JeepVehicle>();
       ExpectVehicle(v, root);
       EXPECT_TRUE(Inside(v.TurretBase, root));
       ExpectAlternatingGuns(v.MuzzelFlashs, v.GunTransforms, root);
       EXPECT_EQ(v.WheelTransforms.size(), 4u);
       for (const Ref<GameObject>& wheel : v.WheelTransforms)
         EXPECT_TRUE(Inside(wheel, root));
       EXPECT_TRUE(Inside(v.Anim, root));
       EXPECT_TRUE(Sounds(v.gunAudioSource, root));
       EXPECT_TRUE(Inside(v.JeepAudioSource, root));
       ExpectHitBox<JeepVehicle>(root, "Jeep");
     }},
    {LevelManagerHandler::Tanks, "Tank", 40, 8, 15,
     [](GameObject& root) {
       const TankVehicle& v = *root.GetComponent<TankVehicle>();
       ExpectVehicle(v, root);
       EXPECT_TRUE(Inside(v.TurretBase, root));
       EXPECT_TRUE(Inside(v.TankMesh, root));
       // The gunfire's source is fetched through this pivot on the next line, so a missing pivot
       // has to stop the row here.
       ASSERT_TRUE(Inside(v.ShootPivot, root));
       EXPECT_TRUE(Sounds(v.ShootPivot->GetComponent<AudioSource>(), root)) << "the gunfire";
       EXPECT_TRUE(Inside(v.TankAudioSource, root));
       ExpectHitBox<TankVehicle>(root, "Tank");
     }},
    {LevelManagerHandler::Helicopter, "Choper", 300, 25, 20,
     [](GameObject& root) {
       const Choper& v = *root.GetComponent<Choper>();
       ExpectVehicle(v, root);
       EXPECT_TRUE(Inside(v.TurretBase, root));
       ExpectAlternatingGuns(v.MuzzelFlashs, v.GunTransforms, root);
       EXPECT_TRUE(Inside(v.Anim, root));
       EXPECT_TRUE(Sounds(v.GunAudioSource, root));
       EXPECT_TRUE(Sounds(v._AuidoSource, root)) << "the rotors";
       ExpectHitBox<Choper>(root, "Choper");
     }},
    {LevelManagerHandler::Drone, "Hover", 150, 25, 15,
     [](GameObject& root) {
       const HoverHelicopter& v = *root.GetComponent<HoverHelicopter>();
       ExpectVehicle(v, root);
       EXPECT_TRUE(Inside(v.GunTransform, root));
       ExpectFlash(v.MuzzelFlash, root);
       // The drone has a single flash object for both barrels, so the effects beneath it are
       // counted instead of a list of flash objects.
       std::vector<ParticleEffect*> flashes;
       v.MuzzelFlash->GetComponentsInChildren(flashes, true);
       EXPECT_GE(flashes.size(), 2u) << "one at each of its two barrels";
       EXPECT_TRUE(Inside(v.Anim, root));
       EXPECT_TRUE(Sounds(v.audioSource, root)) << "the rotors";
       ExpectHitBox<HoverHelicopter>(root, "Hover");
     }},
};

TEST_F(HostileContent, EveryTemplateIsAWholeEnemy) {
  const std::vector<Template> templates = HostileTemplates();
  // The list is indexed by the enum's value without a bounds check, here and in the other tests,
  // so it needs a place for every kind, even those with nothing to build.
  ASSERT_EQ(templates.size(), std::size_t(LevelManagerHandler::kTargetTypeCount));
  for (const Case& c : kCases) {
    SCOPED_TRACE(LevelManagerHandler::TargetTypeName(c.kind));
    const Template& t = templates[std::size_t(c.kind)];
    ASSERT_TRUE(t.build);
    GameObject& root = Instantiate(t);
    EXPECT_TRUE(root.CompareTag(c.tag));
    c.check(root);
    // These stay zero if the root carries neither class. No row expects a zero, so the comparisons
    // below then fail.
    float stopping = 0, radius = 0, speed = 0;
    if (const Army* a = root.GetComponent<Army>()) {
      stopping = a->NavmeshAgentStoppingDistance, radius = a->NavmeshAgentRadius;
      speed = a->NavmeshAgentSpeed;
    } else if (const ArmedVehicle* v = root.GetComponent<ArmedVehicle>()) {
      stopping = v->NavmeshAgentStoppingDistance, radius = v->NavmeshAgentRadius;
      speed = v->NavmeshAgentSpeed;
    }
    EXPECT_FLOAT_EQ(stopping, c.stopping);
    EXPECT_FLOAT_EQ(radius, c.radius);
    EXPECT_FLOAT_EQ(speed, c.speed);
  }
  // These kinds keep their places in the list, so the indices of the others hold, but their build
  // is left empty.
  for (const Kind none :
       {LevelManagerHandler::Humans, LevelManagerHandler::Vehicles, LevelManagerHandler::Kong})
    EXPECT_FALSE(templates[std::size_t(none)].build) << "not the tracker's to spawn";
}

// The soldier fires its stance's trigger in every frame, so the other one is always left set
// from before: a change of stance must hold, not bounce back on the stale trigger.
TEST_F(HostileContent, TheSoldiersStanceFollowsTheTriggerItFiresEveryFrame) {
  GameObject& soldier = Instantiate(HostileTemplates()[LevelManagerHandler::Armys]);
  Animator& animator = *soldier.GetComponent<Army>()->animator;
  // Sets the trigger before each frame, as the soldier's logic does, so the animator meets it anew
  // every time; 30 frames are half a second.
  auto hold = [&](const char* trigger, int frames) {
    for (int i = 0; i < frames; ++i) {
      animator.SetTrigger(trigger);
      engine.Frame(1.0 / 60);
    }
  };
  // Each stance comes twice. At the first "Moving" nothing has fired "Shooting" yet; from the
  // second step on, the previous stance's trigger may still be set, which is the case under test.
  const struct {
    const char* trigger;
    const char* state;
  } steps[] = {
      {"Moving", "Walk"}, {"Shooting", "Shoot"}, {"Moving", "Walk"}, {"Shooting", "Shoot"}};
  for (const auto& step : steps) {
    // Half a second for the change of stance to finish, during which the state isn't checked. The
    // next 30 frames are checked one by one, so even a bounce lasting a single frame is caught.
    hold(step.trigger, 30);
    for (int i = 0; i < 30; ++i) {
      hold(step.trigger, 1);
      ASSERT_TRUE(animator.IsInState(step.state))
          << step.trigger << ": in " << animator.CurrentStateName() << " after " << i;
    }
  }
  // "Dead" is fired once, while "Shooting" is fired on all 30 frames after it: the first of them
  // has both set, and death must win and then hold.
  animator.SetTrigger("Dead");
  hold("Shooting", 30);
  EXPECT_TRUE(animator.IsInState("Death")) << "a dead soldier lies still";
}

// ---- in the catalogues ----

class ThemeHostiles : public HostileContent, public ::testing::WithParamInterface<Theme> {};

TEST_P(ThemeHostiles, EveryEnemyALevelAsksForHasATemplate) {
  const std::vector<Template> templates = HostileTemplates();
  // The keys must be spelled as in the catalogues: a key that a level lacks reads as 0 below, so a
  // misspelt one would check nothing and still pass.
  const std::pair<const char*, Kind> kAsks[] = {{"armys", LevelManagerHandler::Armys},
                                                {"tanks", LevelManagerHandler::Tanks},
                                                {"jeeps", LevelManagerHandler::Jeeps},
                                                {"drones", LevelManagerHandler::Drone},
                                                {"helicopters", LevelManagerHandler::Helicopter}};
  const nlohmann::json catalogue = nlohmann::json::parse(ContentData(GetParam().levels));
  for (const auto& level : catalogue.at("levels")) {
    for (const auto& [key, kind] : kAsks) {
      if (level.value(key, 0) > 0) {
        EXPECT_TRUE(templates[std::size_t(kind)].build) << level.at("label") << " asks for " << key;
      }
    }
    // A survival level sends any of soldiers, tanks, jeeps and drones.
    if (level.value("survival", false)) {
      for (const Kind kind : {LevelManagerHandler::Armys, LevelManagerHandler::Tanks,
                              LevelManagerHandler::Jeeps, LevelManagerHandler::Drone})
        EXPECT_TRUE(templates[std::size_t(kind)].build) << level.at("label");
    }
  }
}

// GoogleTest wants names that are unique and made of letters, digits and underscores, so ThemeName
// has to give one such name for each theme.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeHostiles, ::testing::ValuesIn(kThemes),
                         [](const auto& info) { return ThemeName(info.param); });

// ---- in a level ----

class LevelHostiles : public LevelFixture {};

TEST_F(LevelHostiles, TheApeWaitsOnOpenGroundInItsLevelWithItsBarAndOnlyThere) {
  Play(22);
  ASSERT_NE(Kong_COntroller::insto, nullptr);
  const Kong_COntroller& ape = *Kong_COntroller::insto;
  GameObject& root = ape.Owner();
  EXPECT_TRUE(root.CompareTag("Kong"));
  EXPECT_NE(root.GetComponent<BoxCollider>(), nullptr);
  EXPECT_NE(root.GetComponent<CapsuleCollider>(), nullptr);
  EXPECT_NE(root.GetComponent<RigidBody>(), nullptr) << "the dinosaur throws it";
  EXPECT_GT(ape.Health, 0);
  EXPECT_TRUE(ape.KongAnim);
  ASSERT_TRUE(ape.KongHealthBar);
  EXPECT_TRUE(ape.KongHealthBar->Owner().ActiveInHierarchy());
  EXPECT_FLOAT_EQ(ape.KongHealthBar->fillAmount, 1);
  const Kong_attack* attack = root.GetComponentInChildren<Kong_attack>();
  ASSERT_NE(attack, nullptr);
  EXPECT_TRUE(attack->Owner().GetComponent<Collider>()->IsTrigger());

  // Clear of buildings and parked cars: only its own parts round its chest.
  std::vector<Collider*> found;
  // The sphere's centre is 3 above the root and its radius 2.5, so it spans heights 0.5 to 5.5
  // over the ape's feet and doesn't touch the street it stands on.
  Physics::OverlapSphere(root.Tf().Position() + Vector3{0, 3, 0}, 2.5f, found);
  for (const Collider* c : found)
    EXPECT_TRUE(c->IsTrigger() || c->Owner().Tf().IsChildOf(root.Tf())) << c->Owner().Path();
  // Measured before StartRun, so it is the gap the level lays out, not one left after either of
  // them has moved.
  const Vector3 gap = root.Tf().Position() - Run().CurrentPlayer->Tf().Position();
  EXPECT_GT(gap.Magnitude(), 30) << "out of its attack's reach at the start";
  StartRun();
  Seconds(2);
  EXPECT_NEAR(root.Tf().Position().y, 0, 0.3f) << "it stands on the street, neither sunk nor flung";

  // Loading a second level in the same test shows that the static pointer doesn't keep the last
  // level's ape. The references taken above belong to that level and mustn't be used from here on.
  Play(19);
  EXPECT_EQ(Kong_COntroller::insto, nullptr) << "no ape in a level that doesn't ask for one";
}

TEST_F(LevelHostiles, ALevelsMissionsSpawnEachOfItsEnemyKinds) {
  Play(19);
  StartRun();
  // The pools are read only after four seconds of play, which gives the missions time to spawn; an
  // enemy must be active by then, not just present.
  Seconds(4);
  for (const Kind kind : {LevelManagerHandler::Armys, LevelManagerHandler::Jeeps,
                          LevelManagerHandler::Tanks, LevelManagerHandler::Helicopter}) {
    SCOPED_TRACE(LevelManagerHandler::TargetTypeName(kind));
    const auto& pool = TargetManager::Instance->AllAIPrefabs.at(std::size_t(kind));
    // One active enemy of the kind is enough. The rest of the pool may be inactive or empty
    // references, so each is tested before it is followed.
    EXPECT_TRUE(std::any_of(pool.begin(), pool.end(), [](const Ref<GameObject>& enemy) {
      return enemy && enemy->ActiveInHierarchy();
    }));
  }
}

}  // namespace
}  // namespace Stompvale
