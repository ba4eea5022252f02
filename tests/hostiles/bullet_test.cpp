// Bullets flying to their shooter's hit point and hurting what the ray hit on arrival, the impact
// they leave from the pool, the reset every pooled bullet gets, and how long an impact lives.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dinosaur/player_controller.h"
#include "dinosaur/vehicle_blast.h"
#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "hostiles/bullet.h"
#include "hostiles/object_pools.h"
#include "level/level_fixture.h"
#include "platform/physics.h"
#include "platform/recorder.h"
#include "population/ai_controller.h"

namespace Stompvale {
namespace {

using Pooling::ObjectPooler;

constexpr int kImpacts = 1;
constexpr float kImpactSeconds = 0.5f;

// The scene's effects pool: a few bullets and a single impact, so that running out shows.
void MakePooler() {
  Instantiate({"Pooler", [](GameObject& root) {
                 Template bullet{"Bullet", [](GameObject& o) { o.AddComponent<Bullet>(); }};
                 Template impact{"Impact", [](GameObject& o) {
                                   o.AddComponent<BulletImpact>().timeSpan = kImpactSeconds;
                                 }};
                 root.AddComponent<ObjectPooler>().itemsToPool = {
                     {4, bullet, false, "Bullet"}, {kImpacts, impact, false, "BulletImpact"}};
               }});
}

// A shot as the shooters make it: a pooled bullet, detached, at the muzzle, aimed at `to`, with
// the ray's hit record naming `hit` (or nothing).
Bullet& Launch(Vector3 from, Vector3 to, Collider* hit = nullptr) {
  GameObject& object = *ObjectPooler::Instance->GetPooledObject("Bullet");
  object.SetActive(true);
  object.Tf().SetParent(nullptr);
  object.Tf().SetPosition(from);
  Bullet& bullet = *object.GetComponent<Bullet>();
  bullet.hitPoint = RaycastHit{};
  bullet.hitPoint.point = to;
  bullet.hitPoint.collider = hit;
  bullet.Direction = to;
  return bullet;
}

bool Flying(const Bullet& bullet) {
  return bullet.Owner().ActiveSelf();
}

class BulletFlight : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MakePooler();
    engine.Frame(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(kFrame);
  }
};

TEST_F(BulletFlight, ItFliesAtItsSpeedAndArrivesOnceLessThanAUnitAway) {
  Bullet& bullet = Launch({0, 0, 0}, {0, 0, 5.25f});
  Frames(6);
  EXPECT_NEAR(bullet.Tf().Position().z, 1, 1e-3) << "10 units a second, a sixth per frame";
  Frames(19);
  EXPECT_TRUE(Flying(bullet)) << "1.08 units to go";
  Frames(1);
  EXPECT_FALSE(Flying(bullet)) << "0.92 units to go";
  ASSERT_TRUE(bullet.impact);
  EXPECT_TRUE(bullet.impact->ActiveSelf());
  EXPECT_NEAR(bullet.impact->Tf().Position().z, 5.25f - 0.9167f, 1e-3) << "where it arrived";
}

TEST_F(BulletFlight, ABulletShotFromCloserThanAUnitArrivesInItsFirstFrame) {
  Bullet& bullet = Launch({0, 0, 0}, {0, 0.9f, 0});
  Frames(1);
  EXPECT_FALSE(Flying(bullet));
}

TEST_F(BulletFlight, WithTheImpactsAllInUseABulletStillArrivesWithoutOne) {
  Bullet& first = Launch({0, 0, 0}, {0, 0, 0.5f});
  Bullet& second = Launch({5, 0, 0}, {5, 0, 0.5f});
  Frames(1);
  EXPECT_FALSE(Flying(first));
  EXPECT_FALSE(Flying(second));
  EXPECT_TRUE(first.impact);
  EXPECT_FALSE(second.impact);
}

TEST_F(BulletFlight, WithoutAPoolABulletStillArrives) {
  Destroy(ObjectPooler::Instance->Owner());
  Frames(1);
  ASSERT_EQ(ObjectPooler::Instance, nullptr);
  GameObject& object = Instantiate({"Stray", [](GameObject& o) { o.AddComponent<Bullet>(); }});
  Bullet& bullet = *object.GetComponent<Bullet>();
  bullet.Direction = {0, 0, 0.5f};
  Frames(1);
  EXPECT_FALSE(Flying(bullet));
  EXPECT_FALSE(bullet.impact);
}

TEST_F(BulletFlight, APooledBulletAlwaysComesBackAsAnEnemyBulletOfDamageTen) {
  Bullet& bullet = Launch({0, 0, 0}, {0, 0, 0.5f});
  bullet.PlayerBullet = true;
  bullet.PlayerHealthDamagevalue = 4;
  Frames(1);
  ASSERT_FALSE(Flying(bullet));
  EXPECT_FALSE(bullet.PlayerBullet);
  EXPECT_EQ(bullet.PlayerHealthDamagevalue, 10);
  EXPECT_EQ(ObjectPooler::Instance->GetPooledObject("Bullet"), &bullet.Owner());
}

TEST_F(BulletFlight, AnImpactLivesItsTimeSpan) {
  GameObject& impact = *ObjectPooler::Instance->GetPooledObject("BulletImpact");
  impact.SetActive(true);
  Frames(27);  // 0.45 s
  EXPECT_TRUE(impact.ActiveSelf());
  Frames(6);
  EXPECT_FALSE(impact.ActiveSelf());
}

// The pool makes each impact live and puts it away at once; that first life's timer must not
// cut short the first real one.
TEST_F(BulletFlight, AnImpactTakenSoonAfterThePoolFilledLivesItsWholeTimeSpan) {
  Frames(12);  // 0.2 s after the pool was filled
  GameObject& impact = *ObjectPooler::Instance->GetPooledObject("BulletImpact");
  impact.SetActive(true);
  Frames(24);  // past the pool's filling by more than the time span
  EXPECT_TRUE(impact.ActiveSelf());
  Frames(9);
  EXPECT_FALSE(impact.ActiveSelf());
}

// A part with a collider, tagged, under `owner` or on its own, up in the air out of the way.
GameObject& Part(const std::string& tag, GameObject* owner = nullptr) {
  GameObject& part = CreateObject(tag + "Part", owner ? &owner->Tf() : nullptr);
  if (!owner) part.Tf().SetPosition({0, 60, 0});
  part.AddComponent<BoxCollider>();
  part.SetTag(tag);
  return part;
}

GameObject& ModelRoot() {
  GameObject& owner = CreateObject("Owner");
  owner.Tf().SetPosition({0, 60, 0});
  return owner;
}

// What a bullet is aimed at, and the health it should lower.
struct Aim {
  GameObject* part;
  std::function<float()> health;
};

template <class Hurt>
Aim On(const std::string& tag) {
  GameObject& part = Part(tag);
  const Hurt& hurt = part.AddComponent<Hurt>();
  return {&part, [&hurt] { return float(hurt.health); }};
}

// The models whose colliders sit on their parts: a drone's body, a soldier's, a pedestrian's head.
template <class Hurt>
Aim OnAPartOf(const std::string& tag) {
  GameObject& owner = ModelRoot();
  const Hurt& hurt = owner.AddComponent<Hurt>();
  return {&Part(tag, &owner), [&hurt] { return float(hurt.health); }};
}

// Bullets from the pool of a running level, where the dinosaur (one that may harm every vehicle),
// the run and the kill tracking are real.
class BulletHits : public LevelFixture {
 protected:
  static constexpr int kEveryUpgrade = 7;

  void SetUp() override {
    LevelFixture::SetUp();
    Play(4, true, false, kEveryUpgrade);
    StartRun();
    ASSERT_NE(PlayerController::Instance, nullptr);
    ASSERT_NE(ObjectPooler::Instance, nullptr) << "the level brings its own effects pool";
  }
  // One bullet launched half a unit short of the part, so that it arrives in the next frame.
  static Bullet& ShootAt(GameObject& part, bool player) {
    const Vector3 at = part.Tf().Position();
    Bullet& bullet = Launch(at + Vector3{0, 0, -0.5f}, at, part.GetComponent<Collider>());
    bullet.PlayerBullet = player;
    return bullet;
  }
};

struct Target {
  const char* name;
  std::function<Aim()> build;
  float healthAfter;  // one player bullet of damage 5 later
};

class PlayerBulletHits : public BulletHits, public ::testing::WithParamInterface<Target> {};

TEST_P(PlayerBulletHits, APlayerBulletHurtsWhatItsRayHitByThatObjectsTag) {
  const Aim aim = GetParam().build();
  const float before = PlayerController::Instance->Health;
  ShootAt(*aim.part, true);
  Frames(1);
  EXPECT_FLOAT_EQ(aim.health(), GetParam().healthAfter);
  EXPECT_EQ(PlayerController::Instance->Health, before)
      << "a player bullet never hurts the dinosaur";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PlayerBulletHits,
    ::testing::Values(Target{"Tank", [] { return On<TankVehicle>("Tank"); }, 95},
                      Target{"Jeep", [] { return On<JeepVehicle>("Jeep"); }, 95},
                      Target{"Choper", [] { return On<Choper>("Choper"); }, 95},
                      Target{"Hover", [] { return OnAPartOf<HoverHelicopter>("Hover"); }, 95},
                      Target{"AIArmy", [] { return OnAPartOf<Army>("AIArmy"); }, 95},
                      // Traffic cars and pedestrians are hurt whatever their tag.
                      Target{"CarObject",
                             [] {
                               Aim aim = On<VehicleBlast>("CarObject");
                               aim.part->GetComponent<VehicleBlast>()->health = 10;
                               return aim;
                             },
                             5},
                      Target{"CityAI", [] { return On<AI::AIController>("CityAI"); }, 80},
                      Target{"AI_Head", [] { return OnAPartOf<AI::AIController>("AI_Head"); }, 0}),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

TEST_F(BulletHits, ASoldierUntaggedWhileTheBulletFlewTakesNothing) {
  const Aim soldier = OnAPartOf<Army>("AIArmy");
  ShootAt(*soldier.part, true);
  soldier.part->SetTag("Untagged");  // killed by an earlier bullet meanwhile
  Frames(1);
  EXPECT_EQ(soldier.health(), 100);
}

struct EnemyShot {
  const char* tag;  // of the object the ray hit
  float damage;     // the bullet's PlayerHealthDamagevalue, as its shooter set it
  const char* tagAtArrival;
  float healthLost;
};

class EnemyBulletHits : public BulletHits, public ::testing::WithParamInterface<EnemyShot> {};

TEST_P(EnemyBulletHits, AnEnemyBulletHurtsTheDinosaurOnlyWhenItArrivesAtSomethingTaggedPlayer) {
  GameObject& part = Part(GetParam().tag);
  const float before = PlayerController::Instance->Health;
  Bullet& bullet = ShootAt(part, false);
  bullet.PlayerHealthDamagevalue = GetParam().damage;
  part.SetTag(GetParam().tagAtArrival);
  Frames(1);
  EXPECT_FALSE(Flying(bullet));
  EXPECT_FLOAT_EQ(before - PlayerController::Instance->Health, GetParam().healthLost);
}

INSTANTIATE_TEST_SUITE_P(Shots, EnemyBulletHits,
                         ::testing::Values(EnemyShot{"Player", 10, "Player", 10},  // police
                                           EnemyShot{"Player", 4, "Player", 4},    // soldier
                                           EnemyShot{"AIArmy", 10, "AIArmy", 0},
                                           EnemyShot{"Player", 10, "Untagged", 0},
                                           EnemyShot{"Untagged", 10, "Player", 10}));

}  // namespace
}  // namespace Stompvale
