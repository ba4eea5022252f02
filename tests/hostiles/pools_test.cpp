// The population pool handing out instances by template and the effects pool by tag: what each
// starts with, when a request reuses an instance and when it makes one, and how far each grows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostiles/object_pools.h"
#include "platform/log.h"
#include "platform/recorder.h"

namespace Stompvale {
namespace {

using Pooling::ObjectPooler;
using Pooling::PoolManager;

// A template whose instances journal their lifecycle under `label`.
Template Recorded(const std::string& label) {
  // The label is captured by value because the template runs its builder after this function's
  // argument may be gone. The entries then read as label, colon, event, such as "Civ0:Create".
  return {label, [label](GameObject& root) { root.AddComponent<Recorder>().label = label; }};
}
Template Plain(const std::string& name) {
  return {name, [](GameObject&) {}};
}

// Tests read the pool straight after MakePool() without running a frame, because this pool is
// already filled when Instantiate returns.
class PoolManagerTest : public EngineTest {
 protected:
  // Three civilian templates, two police templates, two car templates and both waypoints.
  PoolManager& MakePool() {
    Instantiate({"Pools", [](GameObject& root) {
                   // The templates are assigned inside the builder so that they are in place when
                   // the pool fills itself from them.
                   PoolManager& pool = root.AddComponent<PoolManager>();
                   pool._prefabsAIHuman = {Recorded("Civ0"), Recorded("Civ1"), Recorded("Civ2")};
                   pool._prefabsAIPolice = {Plain("Cop0"), Plain("Cop1")};
                   pool._prefabsAICar = {Recorded("Car0"), Plain("Car1")};
                   pool._prefabAIHumanWayPoint = Plain("WalkPoint");
                   pool._prefabCarAIWayPoint = Plain("CurvePoint");
                 }});
    return *PoolManager::Instance;
  }
};

TEST_F(PoolManagerTest, EachPersonTemplateStartsWithOneInactiveInstanceAndCarsWithNone) {
  PoolManager& pool = MakePool();
  ASSERT_EQ(pool.humanAIPrefabs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(pool.humanAIPrefabs[i].size(), 1u);
    GameObject& civilian = *pool.humanAIPrefabs[i][0];
    EXPECT_EQ(civilian.Name(), "Civ" + std::to_string(i));
    EXPECT_FALSE(civilian.ActiveSelf());
    EXPECT_EQ(civilian.Parent(), nullptr) << "pooled people move at the top of the scene";
  }
  ASSERT_EQ(pool.PoliceAIPrefabs.size(), 2u);
  for (const auto& police : pool.PoliceAIPrefabs)
    EXPECT_EQ(police.size(), 1u);
  // Each was made live and then put away, so its own set-up has run before anyone takes it.
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"Civ0:Create", "Civ0:Enable", "Civ0:Disable", "Civ1:Create",
                                      "Civ1:Enable", "Civ1:Disable", "Civ2:Create", "Civ2:Enable",
                                      "Civ2:Disable"}));
  // There is one list per car template from the start, even though both are empty, so a template's
  // index is also the index of its list.
  ASSERT_EQ(pool.carAIPrefabs.size(), 2u);
  EXPECT_TRUE(pool.carAIPrefabs[0].empty());
  EXPECT_TRUE(pool.carAIPrefabs[1].empty());
  EXPECT_EQ(pool.PrefabsAIHuman().size(), 3u);
  EXPECT_EQ(pool.PrefabsAIPolice().size(), 2u);
  EXPECT_EQ(pool.PrefabsAICar().size(), 2u);
}

// Being in use means being active. The pool keeps no other mark, so the caller has to activate
// what it receives before asking again.
TEST_F(PoolManagerTest, ARequestReusesTheEarliestFreeInstanceAndMakesOneOnlyWhenAllAreInUse) {
  PoolManager& pool = MakePool();
  GameObject* first = pool.humanAIPrefabs[1][0].Get();
  EXPECT_EQ(pool.InstantiateHumanAI(1), first);
  EXPECT_EQ(pool.InstantiateHumanAI(1), first) << "not activated in between: the same one";
  EXPECT_EQ(pool.humanAIPrefabs[1].size(), 1u);

  first->SetActive(true);
  // The only instance of template 1 is active now, so a new one is made and appended. It comes
  // back inactive like a reused one, and the list of template 0 stays at one.
  GameObject* second = pool.InstantiateHumanAI(1);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(second->Name(), "Civ1");
  EXPECT_EQ(pool.humanAIPrefabs[1].size(), 2u);
  EXPECT_EQ(pool.humanAIPrefabs[0].size(), 1u);

  // First with only the earlier instance free, then with both free, the earlier one is returned:
  // the search runs from the front of the list and not from the latest one released.
  second->SetActive(true);
  first->SetActive(false);
  EXPECT_EQ(pool.InstantiateHumanAI(1), first);
  second->SetActive(false);
  EXPECT_EQ(pool.InstantiateHumanAI(1), first) << "the earliest made comes first";
  EXPECT_EQ(pool.humanAIPrefabs[1].size(), 2u);
}

TEST_F(PoolManagerTest, ACarTemplateIsMadeOnlyWhenFirstAskedFor) {
  PoolManager& pool = MakePool();
  // Filling the pool has already journalled the civilians, and taking those entries here leaves
  // just the car's for the comparison below.
  journal.Take();
  GameObject* car = pool.InstantiateCarAI(0);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->Name(), "Car0");
  EXPECT_FALSE(car->ActiveSelf());
  EXPECT_EQ(car->Parent(), nullptr) << "pooled cars move at the top of the scene";
  EXPECT_EQ(pool.carAIPrefabs[0].size(), 1u);
  EXPECT_TRUE(pool.carAIPrefabs[1].empty());
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"Car0:Create", "Car0:Enable", "Car0:Disable"}));
}

TEST_F(PoolManagerTest, ACurveOfWaypointsNeedsEachActivatedBeforeTheNextAndIsReusedWhole) {
  PoolManager& pool = MakePool();
  std::vector<GameObject*> curve;
  for (int i = 0; i < 3; ++i) {
    GameObject* point = pool.InstantiateCarAIWayPoint();
    ASSERT_NE(point, nullptr);
    // Without this activation the next request would return the same point, and the curve would
    // hold one object three times.
    point->SetActive(true);
    curve.push_back(point);
  }
  EXPECT_EQ(pool.carAIWayPoints.size(), 3u);
  EXPECT_NE(curve[0], curve[1]);
  EXPECT_NE(curve[1], curve[2]);

  // The whole curve is released before it is requested again, so the points come back in the order
  // they were made. Fifteen requests over five rounds leave the pool at three.
  for (int round = 0; round < 5; ++round) {
    for (GameObject* point : curve)
      point->SetActive(false);
    for (GameObject* expected : curve) {
      GameObject* point = pool.InstantiateCarAIWayPoint();
      EXPECT_EQ(point, expected);
      point->SetActive(true);
    }
  }
  EXPECT_EQ(pool.carAIWayPoints.size(), 3u);
  EXPECT_TRUE(pool.humanAIWayPoints.empty()) << "the two waypoint pools are apart";
  EXPECT_EQ(pool.InstantiateHumanAIWayPoint()->Name(), "WalkPoint");
}

// The indexes tried lie just outside the ranges: 3 with three civilian templates, -1 for police,
// and 2 with two car templates. The result is null and the lists do not grow.
TEST_F(PoolManagerTest, AMissingTemplateGivesNothingInsteadOfACrash) {
  PoolManager& pool = MakePool();
  EXPECT_EQ(pool.InstantiateHumanAI(3), nullptr);
  EXPECT_EQ(pool.InstantiatePoliceAI(-1), nullptr);
  EXPECT_EQ(pool.InstantiateCarAI(2), nullptr);
  // Clearing the template after the fill covers a waypoint that was never assigned. The request
  // must not leave a null entry in the list either.
  pool._prefabAIHumanWayPoint = {};
  EXPECT_EQ(pool.InstantiateHumanAIWayPoint(), nullptr);
  EXPECT_EQ(pool.humanAIPrefabs.size(), 3u);
  EXPECT_TRUE(pool.humanAIWayPoints.empty());
}

// Unlike the population pool, this one holds all its objects in a single list and finds them by
// tag, so tests look at the order and size of pooledObjects.
class ObjectPoolerTest : public EngineTest {
 protected:
  using Item = ObjectPooler::ObjectPoolItem;

  // The pooler fills itself at its start, which comes with the next frame.
  ObjectPooler& MakePool(std::vector<Item> items) {
    // Capturing the items by reference works because the builder runs before MakePool() returns.
    // They are moved out, so the builder can serve only one instance.
    Instantiate({"Pooler", [&items](GameObject& root) {
                   root.AddComponent<ObjectPooler>().itemsToPool = std::move(items);
                 }});
    engine.Frame(kFrame);
    return *ObjectPooler::Instance;
  }
  // Takes an object of `tag` and puts it to use, as a shooter does.
  static GameObject* Use(const std::string& tag) {
    GameObject* object = ObjectPooler::Instance->GetPooledObject(tag);
    if (object) object->SetActive(true);
    return object;
  }
};

TEST_F(ObjectPoolerTest, StartMakesEachItemsAmountInOrderAllInactiveAndTaggedByTheItem) {
  // An item gives the amount, the template, whether it may grow, and the tag. Here 2 + 1 + 1 makes
  // four objects, in item order.
  ObjectPooler& pool = MakePool({{2, Plain("Shell"), false, "Bullet"},
                                 {1, Plain("Puff"), false, "BulletImpact"},
                                 {1, Plain("Pellet"), false, "HumanBullet"}});
  ASSERT_EQ(pool.pooledObjects.size(), 4u);
  const char* names[] = {"Shell", "Shell", "Puff", "Pellet"};
  const char* tags[] = {"Bullet", "Bullet", "BulletImpact", "HumanBullet"};
  for (std::size_t i = 0; i < 4; ++i) {
    const GameObject& object = *pool.pooledObjects[i];
    EXPECT_EQ(object.Name(), names[i]);
    // The tag comes from the item and not from the template: the object named "Shell" answers to
    // "Bullet".
    EXPECT_EQ(object.Tag(), tags[i]);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(object.Parent(), &pool.Owner());
  }
  EXPECT_EQ(pool.GetPooledObject("HumanBullet"), pool.pooledObjects[3].Get());
  EXPECT_EQ(pool.GetPooledObject("Rocket"), nullptr);
}

// One row of the parameterised test: whether the bullet item may grow, and whether a third request
// is then expected to succeed.
struct Exhaustion {
  bool shouldExpand;
  bool thirdGiven;
};

class ObjectPoolerExhaustion : public ObjectPoolerTest,
                               public ::testing::WithParamInterface<Exhaustion> {};

TEST_P(ObjectPoolerExhaustion, AThirdBulletOfTwoComesOnlyFromAnItemThatMayGrow) {
  // The impact item may grow in both rows, so a null third bullet also shows that growth is not
  // borrowed from an item with another tag.
  ObjectPooler& pool = MakePool({{2, Plain("Shell"), GetParam().shouldExpand, "Bullet"},
                                 {1, Plain("Puff"), true, "BulletImpact"}});
  GameObject* first = Use("Bullet");
  GameObject* second = Use("Bullet");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);

  GameObject* third = Use("Bullet");
  EXPECT_EQ(third != nullptr, GetParam().thirdGiven);
  // The pool starts with two bullets and one impact, three in all, and growing adds exactly one.
  EXPECT_EQ(pool.pooledObjects.size(), GetParam().thirdGiven ? 4u : 3u);
  if (third) {
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(third->Tag(), "Bullet");
    EXPECT_EQ(pool.pooledObjects.back().Get(), third);
  }
  // The second bullet is freed while the others stay in use, so it has to come back even where the
  // item could grow.
  second->SetActive(false);
  EXPECT_EQ(pool.GetPooledObject("Bullet"), second) << "a free one is reused before growing";
}

INSTANTIATE_TEST_SUITE_P(Items, ObjectPoolerExhaustion,
                         ::testing::Values(Exhaustion{false, false}, Exhaustion{true, true}));

TEST_F(ObjectPoolerTest, AnExhaustedTagGrowsFromTheFirstItemOfThatTagThatMayGrow) {
  // The first two requests use up TankShell and GunShell. For the third, TankShell may not grow,
  // Pellet has another tag, and GunShell comes before SpareShell, so a second GunShell is made as
  // the fourth object.
  ObjectPooler& pool = MakePool({{1, Plain("TankShell"), false, "Bullet"},
                                 {1, Plain("Pellet"), true, "HumanBullet"},
                                 {1, Plain("GunShell"), true, "Bullet"},
                                 {0, Plain("SpareShell"), true, "Bullet"}});
  Use("Bullet");
  Use("Bullet");
  GameObject* grown = Use("Bullet");
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->Name(), "GunShell");
  EXPECT_EQ(grown->Tag(), "Bullet");
  EXPECT_EQ(pool.pooledObjects.size(), 4u);
}

TEST_F(ObjectPoolerTest, AGrowingItemStopsAtItsCapAndTheNextItemOfTheTagTakesOver) {
  Item capped{1, Plain("Shell"), true, "Bullet"};
  // The cap counts the starting objects too: one Shell at the start and two grown reach three. The
  // spare item starts with none and may make one, so the fifth request finds both at their caps
  // and the total stays at four.
  capped.maxToPool = 3;
  Item spare{0, Plain("Spare"), true, "Bullet"};
  spare.maxToPool = 1;
  ObjectPooler& pool = MakePool({capped, spare});
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Use("Bullet")->Name(), "Shell");
  EXPECT_EQ(Use("Bullet")->Name(), "Spare");
  EXPECT_EQ(Use("Bullet"), nullptr) << "every item at its cap: the shot is skipped";
  EXPECT_EQ(pool.pooledObjects.size(), 4u);
}

TEST_F(ObjectPoolerTest, ABulletDetachedByItsShooterIsStillPooledAndFreeOnceInactive) {
  ObjectPooler& pool = MakePool({{1, Plain("Shell"), false, "Bullet"}});
  GameObject* bullet = Use("Bullet");
  ASSERT_NE(bullet, nullptr);
  // The pool tracks its objects by its own list and not by parent, so a detached bullet still
  // counts as in use while active and becomes free once inactive.
  bullet->Tf().SetParent(nullptr);
  EXPECT_EQ(Use("Bullet"), nullptr);
  bullet->SetActive(false);
  EXPECT_EQ(pool.GetPooledObject("Bullet"), bullet);
  EXPECT_EQ(pool.pooledObjects.size(), 1u);
}

TEST_F(ObjectPoolerTest, AnObjectAboutToBeDestroyedIsNeverHandedOut) {
  MakePool({{2, Plain("Shell"), false, "Bullet"}});
  GameObject* doomed = ObjectPooler::Instance->GetPooledObject("Bullet");
  // Destruction is not complete until a frame has run. Until then the doomed object is still
  // inactive and would look free, so being inactive is not enough for the pool to hand it out.
  Destroy(*doomed);
  GameObject* other = ObjectPooler::Instance->GetPooledObject("Bullet");
  EXPECT_NE(other, doomed);
  // After this frame the doomed object is gone, and its pointer is not used again. The request
  // must get past its place in the list and still find the other one, which was never activated.
  engine.Frame(kFrame);
  EXPECT_EQ(ObjectPooler::Instance->GetPooledObject("Bullet"), other);
}

}  // namespace
}  // namespace Stompvale
