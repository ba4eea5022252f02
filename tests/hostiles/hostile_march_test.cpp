// Enemies on a real level's navigation mesh: a soldier marching from a spawn point until it is
// within its stopping distance and firing there, standing still once dead, and a jeep that holds
// its fire once the run has its outcome.

#include <gtest/gtest.h>

#include "dinosaur/player_controller.h"
#include "hostiles/armed_vehicles.h"
#include "hostiles/army.h"
#include "level/level_fixture.h"
#include "platform/navigation.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

// Set-up starts a run for each test, and the helpers build on each other: Soldier() places its
// soldier at FarSpawn(), which measures from DinoAt().
class HostileMarch : public LevelFixture {
 protected:
  // The base set-up comes first because Play and StartRun use the level it prepares. The assertion
  // is fatal, so gtest skips the test body when the mesh is not loaded.
  void SetUp() override {
    LevelFixture::SetUp();
    Play(4);
    StartRun();
    ASSERT_TRUE(NavMesh::Loaded()) << "the city's baked mesh";
  }
  static Vector3 DinoAt() { return PlayerController::Instance->Tf().Position(); }
  // The spawn point farthest from the dinosaur, where target tracking would send an enemy.
  static Vector3 FarSpawn() {
    // The search starts from the dinosaur's own position, at distance zero, so a point anywhere
    // else beats it. Empty entries are skipped, a tie keeps the earlier point, and with no usable
    // point the dinosaur's position comes back.
    Vector3 best = DinoAt();
    for (const Ref<GameObject>& point : *TargetManager::Instance->SpawnPoints) {
      if (point &&
          Vector3::Distance(point->Tf().Position(), DinoAt()) > Vector3::Distance(best, DinoAt()))
        best = point->Tf().Position();
    }
    return best;
  }
  // Height is dropped so that uneven ground does not count as distance: (3, 5, 4) is 5 from the
  // origin here.
  static float Flat(Vector3 a, Vector3 b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
  }
  Army& Soldier() {
    Template soldier{"Soldier", [](GameObject& root) {
                       Army& army = root.AddComponent<Army>();
                       // The muzzle is a child of the soldier, so it moves and turns with it, 1.5
                       // up and 1 ahead.
                       GameObject& muzzle = CreateObject("Muzzle", &root.Tf());
                       muzzle.Tf().SetLocalPosition({0, 1.5f, 1});
                       army.GunTransform = muzzle;
                     }};
    return *Instantiate(soldier, FarSpawn(), Quaternion::identity).GetComponent<Army>();
  }
};

TEST_F(HostileMarch, ASoldierWalksUntilInsideItsStoppingDistanceThenShoots) {
  Army& army = Soldier();
  ASSERT_TRUE(army.navMeshAgent) << "placed on the mesh";
  EXPECT_EQ(army.navMeshAgent->stoppingDistance, 20);
  EXPECT_EQ(army.navMeshAgent->avoidancePriority, 10);
  const float start = Flat(army.Tf().Position(), DinoAt());
  // Starting beyond 25 leaves at least five units to walk before the stopping distance of 20.
  ASSERT_GT(start, 25) << "far enough to have to walk";
  bool walkedFirst = false;
  // The cap of 3,600 frames makes a soldier that never arrives fail the assertion below instead of
  // looping forever.
  for (int frame = 0; frame < 60 * 60 && !army.shootPlayer; ++frame) {
    Frames(1);
    // This latches once a frame shows the soldier with its target known but not yet shooting.
    walkedFirst = walkedFirst || (army.Player && !army.shootPlayer);
  }
  ASSERT_TRUE(army.shootPlayer) << "never came within range";
  EXPECT_TRUE(walkedFirst) << "40 units off, it walks before it shoots";
  EXPECT_LT(Flat(army.Tf().Position(), DinoAt()), 21.0f);
  EXPECT_LT(Flat(army.Tf().Position(), DinoAt()), start);
  Seconds(1.1);
  EXPECT_GT(army.lastShot, 0) << "it fires once in its stance";
}

// Told where the dinosaur is every frame, it still holds its ground while it fires; a wall put up
// between them stops its fire, and it walks on round it rather than shoot into the wall.
TEST_F(HostileMarch, ASoldierHoldsWhereItFiresAndWalksOnWhenAWallComesBetween) {
  Army& army = Soldier();
  for (int frame = 0; frame < 60 * 60 && !army.shootPlayer; ++frame)
    Frames(1);
  ASSERT_TRUE(army.shootPlayer);
  // A second to settle, so that the last of its walk is not measured as drift.
  Seconds(1);
  const Vector3 held = army.Tf().Position();
  Seconds(2);
  EXPECT_LT(Flat(army.Tf().Position(), held), 0.1f) << "it holds where it fires";
  ASSERT_GT(Flat(held, DinoAt()), 15);

  GameObject& wall = CreateObject("Wall");
  wall.AddComponent<BoxCollider>().SetSize({30, 12, 1});
  // The wall stands halfway along the line of fire, raised by half its height of 12. Facing it
  // along that line, with the height difference zeroed to keep it upright, puts its width of 30
  // across the path.
  wall.Tf().SetPosition((held + DinoAt()) * 0.5f + Vector3{0, 6, 0});
  wall.Tf().SetForward(Vector3{DinoAt().x - held.x, 0, DinoAt().z - held.z});
  // One frame passes before lastShot is read, so a shot from the frame in which the wall appears
  // is not held against the soldier.
  Frames(1);
  const float lastShot = army.lastShot;
  Seconds(1.5);
  EXPECT_EQ(army.lastShot, lastShot) << "no shot into the wall";
  EXPECT_LT(Flat(army.Tf().Position(), DinoAt()), Flat(held, DinoAt()) - 3) << "it walks on";
}

TEST_F(HostileMarch, ASpawnedSoldierSetsOutFromItsSpawnPoint) {
  TargetManager& missions = *TargetManager::Instance;
  // The list must have a slot for the kind before it is indexed below.
  missions.AIVehicles.resize(LevelManagerHandler::kTargetTypeCount);
  missions.AIVehicles[Kind::Armys] = {"Soldier",
                                      [](GameObject& root) { root.AddComponent<Army>(); }};
  GameObject& pooled = *missions.InstantiateAIPrefabs(Kind::Armys);  // made where the tracker is
  ASSERT_FALSE(pooled.ActiveSelf());
  missions.AddTargetDetails({0, 0, 1, 1, Kind::Armys});
  Seconds(3.1);
  ASSERT_TRUE(pooled.ActiveSelf());
  // The index is read after the activation, when it tells which point was used.
  const Vector3 point = (*missions.SpawnPoints)[std::size_t(missions.spwanIndex)]->Tf().Position();
  EXPECT_LT(Flat(pooled.Tf().Position(), point), 3) << "not held where it was made";
}

TEST_F(HostileMarch, ADeadSoldierStandsStillAndFiresNothing) {
  Army& army = Soldier();
  Seconds(3);
  army.DecreaseHealth(100);
  // Position and last shot are read straight after the killing damage, with no frame between, so a
  // later step or shot would show.
  const Vector3 fell = army.Tf().Position();
  const float shot = army.lastShot;
  Seconds(4);
  EXPECT_LT(Vector3::Distance(army.Tf().Position(), fell), 0.01f);
  EXPECT_EQ(army.lastShot, shot);
  EXPECT_FALSE(army.shootPlayer);
}

TEST_F(HostileMarch, AJeepInRangeFiresUntilTheMissionsAreMet) {
  Template tmpl{"Jeep", [](GameObject& root) {
                  JeepVehicle& jeep = root.AddComponent<JeepVehicle>();
                  GameObject& turret = CreateObject("Turret", &root.Tf());
                  jeep.Turret = turret;
                }};
  // Ten units along both axes puts the jeep about 14.1 from the dinosaur.
  Vector3 near = DinoAt() + Vector3{10, 0, 10};
  JeepVehicle& jeep = *Instantiate(tmpl, near, Quaternion::identity).GetComponent<JeepVehicle>();
  ASSERT_TRUE(jeep.navMeshAgent);
  Seconds(3);
  EXPECT_TRUE(jeep.IsFiring());
  EXPECT_GT(jeep.lastShot, 0);
  // Five humans and two vehicles complete this run's missions, which the assertion below confirms.
  // The jeep was seen firing beforehand, so its silence afterwards comes from the outcome and not
  // from being out of range.
  for (int i = 0; i < 5; ++i)
    TargetManager::Instance->DeathObject(Kind::Humans);
  for (int i = 0; i < 2; ++i)
    TargetManager::Instance->DeathObject(Kind::Vehicles);
  ASSERT_TRUE(TargetManager::Instance->isLevelFinished);
  const float last = jeep.lastShot;
  Seconds(3);
  EXPECT_EQ(jeep.lastShot, last);
}

}  // namespace
}  // namespace Stompvale
