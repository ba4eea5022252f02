// Pedestrians and police meeting the dinosaur in the real city level: who flees and when, the
// stages of a flee, the police stance and shots, and what a return to the crowd pool leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dinosaur/player_controller.h"
#include "hostiles/bullet.h"
#include "hostiles/object_pools.h"
#include "level/level_fixture.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "population/ai_controller.h"
#include "population/ai_waypoint.h"
#include "population/game_ai_handler.h"

namespace Stompvale {
namespace {

using AI::AIController;
using Kind = LevelManagerHandler::TargetTypes;

// Each name serves twice: PedestrianAnimations makes both a trigger parameter and a state from it,
// so a test can pass the same string to IsInState that the pedestrian's code uses to fire the
// trigger.
constexpr const char* kTriggers[] = {"Shooting", "Moving",        "FallingLeft", "FallingRight",
                                     "Dead",     "DeadAnimation", "BeforeDeath"};

// A state per trigger, entered from anywhere, each playing a clip so that a fall takes the
// usual time before the crawl.
std::shared_ptr<const AnimatorController> PedestrianAnimations() {
  // Built anew for each pedestrian, since Spawn calls this inside its template's builder. The
  // states of one controller share a single clip.
  auto controller = std::make_shared<AnimatorController>();
  auto clip = std::make_shared<AnimationClip>();
  controller->parameters.push_back({"MoveSpeed", ParameterType::Float});
  controller->states.push_back({"Walk", clip});
  for (const char* trigger : kTriggers) {
    controller->parameters.push_back({trigger, ParameterType::Trigger});
    controller->states.push_back({trigger, clip});
    controller->transitions.push_back({"", trigger, {{trigger}}, false, 1, 0});
  }
  return controller;
}

// The dinosaur is split in two here. Pedestrians measure their distance to `dino`, a bare object
// moved with MoveDino, while PlayerController::Instance is the level's real controller and
// supplies isDead and Health. Tests that loop over cases switch each pedestrian off at the end of
// a pass, so that it takes no part in the next one.
class PedestrianReactions : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Play(4);
    StartRun();
    // A stand-in for the dinosaur that the test moves at will; the real one says whether it
    // lives.
    dino = &CreateObject("DinoMark");
    dino->Tf().SetPosition(kFarAway);
    Pooling::PoolManager* pools = Pooling::PoolManager::Instance;
    ASSERT_NE(pools, nullptr);
    // Only fills the flee point's template in when the level has not set one, so a builder that is
    // already there is kept.
    if (!pools->_prefabAIHumanWayPoint.build)
      pools->_prefabAIHumanWayPoint = {
          "FleePoint", [](GameObject& root) { root.AddComponent<AI::DynamicAIWayPoint>(); }};
  }

  // A pedestrian standing `offset` from the dinosaur, heading for a waypoint ahead of it.
  AIController& Spawn(bool police, Vector3 offset) {
    // The builder runs inside Instantiate and captures `police`, so the role and the references to
    // head, muzzle, health bar and player are set before Spawn gets the controller back. Head,
    // muzzle and bar are children of the root and move with it.
    Template pedestrian{"Pedestrian", [this, police](GameObject& root) {
                          root.SetTag("CityAI");
                          root.AddComponent<Animator>().controller = PedestrianAnimations();
                          AudioSource& voice = root.AddComponent<AudioSource>();
                          GameObject& head = CreateObject("Head", &root.Tf());
                          head.Tf().SetLocalPosition({0, 1.7f, 0});
                          GameObject& gun = CreateObject("Muzzle", &root.Tf());
                          gun.Tf().SetLocalPosition({0.3f, 1.3f, 0.5f});
                          GameObject& bar = CreateObject("HealthBar", &root.Tf());
                          AIController& ai = root.AddComponent<AIController>();
                          ai.IsPolice = police;
                          ai.HeadPoint = head;
                          ai.GunTransform = gun;
                          ai.healthbar = bar;
                          ai.audioSource = voice;
                          // One clip is enough: the draw that picks a scream can only land on this
                          // one, which NextFleeDrawsAre mirrors with its Range(0, 1).
                          ai.ScreamClips = {std::make_shared<AudioClip>()};
                          ai.Player = dino;
                          ai.playerController = PlayerController::Instance;
                        }};
    const Vector3 at = dino->Tf().Position() + offset;
    AIController& ai =
        *Instantiate(pedestrian, at, Quaternion::identity).GetComponent<AIController>();
    GameObject& route = CreateObject("Waypoint");
    // Twenty units along +z from the spawn point. The test of police walking on relies on this
    // when it expects moveDirection.z to be 1.
    route.Tf().SetPosition(at + Vector3{0, 0, 20});
    ai.targetTransform = route;
    return ai;
  }
  // Moves the random stream on until the draws of a flee come out as `values`: the scream's
  // clip first (any), then each {0, 1} in turn.
  static void NextFleeDrawsAre(std::initializer_list<int> values) {
    // Each round rehearses the draws from the current state and then rewinds. On a match the
    // stream stands just before the scream's draw, so the flee itself gets the wanted values. The
    // flee has to follow at once, because any other draw in between would shift them. For {1, 0}
    // about one state in four fits, so the search is short.
    for (;;) {
      const auto state = Random::GetState();
      Random::Range(0, 1);
      bool match = true;
      for (const int value : values)
        match = match && Random::Range(0, 2) == value;
      // Rewinding comes before the test of `match`; returning without it would leave the wanted
      // values already used up.
      Random::SetState(state);
      if (match) return;
      // A miss moves the stream on by a single draw, so the next round starts from a new state.
      Random::Range(0, 2);
    }
  }
  static bool Screaming(const AIController& ai) { return ai.audioSource->IsPlaying(); }
  static int Score() { return Profile().Score(); }
  void MoveDino(Vector3 to) { dino->Tf().SetPosition(to); }

  static constexpr Vector3 kFarAway{600, 0, 600};
  GameObject* dino = nullptr;
};

// distanceToPlayer holds the squared distance, height included: 15² + 5² = 250 flees, while one
// unit of height makes it 251 and does not. The third case gives 250 from another side, and 16² =
// 256 lies outside. The radius is therefore about 15.8 units.
TEST_F(PedestrianReactions, ACivilianFleesWithinTheSquaredRadiusInclusive) {
  struct Case {
    Vector3 offset;
    float squared;
    bool flees;
  };
  for (const Case c : {Case{{15, 0, 5}, 250, true}, Case{{15, 1, 5}, 251, false},
                       Case{{-5, 0, -15}, 250, true}, Case{{0, 0, 16}, 256, false}}) {
    AIController& ai = Spawn(false, c.offset);
    Frames(3);
    SCOPED_TRACE(c.squared);
    EXPECT_FLOAT_EQ(ai.distanceToPlayer, c.squared);
    EXPECT_EQ(ai.rotateAwayfromPlayer, c.flees);
    EXPECT_EQ(Screaming(ai), c.flees);
    EXPECT_EQ(bool(ai.dynamicWaypoint), c.flees);
    ai.Owner().SetActive(false);
  }
}

// rotateAwayfromPlayer acts as a latch: it is set by the first flee, holds back another while the
// dinosaur stays near, and clears once the dinosaur is out of range, which makes a second flee
// possible.
TEST_F(PedestrianReactions, OneFleeUntilTheDinosaurHasBeenOutOfRangeAStep) {
  AIController& ai = Spawn(false, {10, 0, 0});
  Frames(3);
  ASSERT_TRUE(ai.rotateAwayfromPlayer);
  const GameObject* firstPoint = ai.dynamicWaypoint.Get();
  // Silenced by hand, so that any sound found after the wait could only come from a second flee.
  ai.audioSource->Stop();
  Seconds(0.5);
  EXPECT_FALSE(Screaming(ai)) << "still in range: no second flee";
  EXPECT_EQ(ai.dynamicWaypoint.Get(), firstPoint);

  const Vector3 near = dino->Tf().Position();
  // One step out of range is what releases the latch; coming back to `near` afterwards must start
  // a full flee again, with scream and flee point.
  MoveDino(near + Vector3{100, 0, 0});
  Frames(3);
  EXPECT_FALSE(ai.rotateAwayfromPlayer);
  MoveDino(near);
  Frames(3);
  EXPECT_TRUE(ai.rotateAwayfromPlayer);
  EXPECT_TRUE(Screaming(ai));
  ASSERT_TRUE(ai.dynamicWaypoint);
  // One point at a time: the first is either this one again or back in the pool.
  EXPECT_TRUE(ai.dynamicWaypoint.Get() == firstPoint || !firstPoint->ActiveSelf());
}

TEST_F(PedestrianReactions, ADyingPedestrianIgnoresTheDinosaur) {
  for (const bool police : {false, true}) {
    SCOPED_TRACE(police ? "officer" : "civilian");
    // At 30 units, 900 squared, the pedestrian is far outside the flee radius, so it dies before
    // any reaction has begun and the checks below start from a clean slate.
    AIController& ai = Spawn(police, {30, 0, 0});
    // A single hit on the head is enough to kill, for officers and civilians alike.
    ai.DecreaseHealth("AI_Head");
    ASSERT_TRUE(ai.isDead);
    // Five units away is 25 squared, well within the 250 that makes a living civilian flee.
    MoveDino(ai.Tf().Position() + Vector3{5, 0, 0});
    Frames(3);
    EXPECT_FALSE(ai.rotateAwayfromPlayer);
    EXPECT_FALSE(ai.shootPlayer);
    EXPECT_FALSE(Screaming(ai));
    EXPECT_FALSE(ai.dynamicWaypoint);
    EXPECT_TRUE(ai.Animator()->IsInState(police ? "Dead" : "DeadAnimation"));
    ai.Owner().SetActive(false);
    MoveDino(kFarAway);
  }
}

// The first draw decides whether the pedestrian falls, the second to which side. After a fall the
// stages are: down until 2 s, crawling until 5 s, still until 7 s, then running. The waits bracket
// each change, for instance about 1.9 s and then 2.05 s around the start of the crawl. Without a
// fall the run starts at once.
TEST_F(PedestrianReactions, AFleeWithAFallCrawlsAtTwoSecondsForThreeAndRunsAtSeven) {
  struct Case {
    int fall;  // the first draw
    int side;  // the second, on a fall
    const char* fallState;
  };
  for (const Case c : {Case{1, 1, "FallingLeft"}, Case{1, 0, "FallingRight"}, Case{0, 0, ""}}) {
    SCOPED_TRACE(c.fallState);
    // Out of flee range, so the two frames of settling cannot start a flee before the draws are
    // arranged.
    AIController& ai = Spawn(false, {30, 0, 0});
    Frames(2);
    NextFleeDrawsAre({c.fall, c.side});
    // The dinosaur stands on the -x side, so fleeing means heading for +x; the crawl's
    // moveDirection.x of 1 is checked against that.
    MoveDino(ai.Tf().Position() + Vector3{-10, 0, 0});
    // Called directly, with no frame after the draws were arranged, so nothing else can use them
    // up first.
    ai.RotateAwayFromPlayer();
    const GameObject* fleePoint = ai.dynamicWaypoint.Get();
    ASSERT_NE(fleePoint, nullptr);
    EXPECT_NEAR((fleePoint->Tf().Position() - ai.Tf().Position()).Magnitude(), 40, 1e-3);
    // With no fall there are no stages to wait for: the pedestrian is already running for the flee
    // point and has nothing scheduled, so the timeline below is skipped.
    if (c.fall == 0) {
      EXPECT_TRUE(ai.startMoving);
      EXPECT_FALSE(ai.isWalking);
      EXPECT_EQ(ai.targetTransform.Get(), fleePoint);
      EXPECT_FALSE(ai.IsInvoking());
      ai.Owner().SetActive(false);
      continue;
    }
    EXPECT_FALSE(ai.startMoving);
    Frames(1);
    EXPECT_TRUE(ai.Animator()->IsInState(c.fallState));
    Seconds(1.9);
    EXPECT_FALSE(ai.startMoving) << "still down";
    Seconds(0.15);
    EXPECT_TRUE(ai.startMoving) << "crawling";
    EXPECT_NEAR(ai.moveDirection.x, 1, 1e-3) << "toward the flee point";
    Seconds(2.9);
    EXPECT_TRUE(ai.startMoving);
    Seconds(0.15);
    EXPECT_FALSE(ai.startMoving) << "the crawl is over";
    Seconds(1.8);
    EXPECT_FALSE(ai.startMoving);
    Seconds(0.15);
    EXPECT_TRUE(ai.startMoving) << "running at 7 s";
    EXPECT_FALSE(ai.isWalking);
    EXPECT_EQ(ai.targetTransform.Get(), fleePoint);
    ai.Owner().SetActive(false);
  }
}

// Taking the stance and firing are separate steps: shootPlayer goes up while lastShot is still 0,
// and the first shot comes later. After that fireRate is the least time between two shots in
// seconds, so a smaller value means faster fire.
TEST_F(PedestrianReactions, PoliceTakeTheStanceFirstThenShootOncePerFireRate) {
  for (const float rate : {1.0f, 0.5f}) {
    SCOPED_TRACE(rate);
    AIController& ai = Spawn(true, {0, 0, 10});
    ai.fireRate = rate;
    int frames = 0;
    // Stepping one frame at a time stops on the very frame the stance is taken, before a shot can
    // follow. The limit of ten keeps a failure from hanging the test.
    while (!ai.shootPlayer && frames++ < 10)
      Frames(1);
    ASSERT_TRUE(ai.shootPlayer);
    EXPECT_FALSE(ai.startMoving);
    EXPECT_EQ(ai.lastShot, 0) << "the stance takes a step of its own";
    Frames(1);
    EXPECT_TRUE(ai.Animator()->IsInState("Shooting"));

    std::vector<float> shots;
    // Four seconds at 60 frames a second. Shots are found by watching lastShot change, with 0
    // meaning none so far, so each time is recorded once.
    for (int i = 0; i < 4 * 60; ++i) {
      Frames(1);
      if (ai.lastShot != 0 && (shots.empty() || shots.back() != ai.lastShot))
        shots.push_back(ai.lastShot);
    }
    ASSERT_GE(shots.size(), 2u);
    // Four shots are expected at a rate of 1 and eight at 0.5, give or take one for where the
    // window begins and ends.
    EXPECT_NEAR(double(shots.size()), 4 / rate, 1);
    for (std::size_t i = 1; i < shots.size(); ++i) {
      // The gap must exceed the rate strictly, and by less than 0.05 s, which is three frames of
      // lateness.
      EXPECT_GT(shots[i] - shots[i - 1], rate);
      EXPECT_LT(shots[i] - shots[i - 1], rate + 0.05f);
    }
    ai.Owner().SetActive(false);
  }
}

TEST_F(PedestrianReactions, PoliceLeaveTheStanceAndWalkOnWhenTheDinosaurIsGoneOrDead) {
  for (const bool dies : {false, true}) {
    SCOPED_TRACE(dies ? "dinosaur dead" : "dinosaur gone");
    AIController& ai = Spawn(true, {0, 0, 10});
    // Cleared first, so that finding it true at the end shows that leaving the stance sets it.
    ai.isWalking = false;
    Frames(3);
    ASSERT_TRUE(ai.shootPlayer);
    if (dies) {
      PlayerController::Instance->isDead = true;
    } else {
      MoveDino(dino->Tf().Position() + Vector3{0, 0, -100});
    }
    Frames(3);
    // The controller is shared, so it is brought back to life here. No frame passes before the
    // expectations, which therefore still see what the officer did while it was dead.
    PlayerController::Instance->isDead = false;
    EXPECT_FALSE(ai.shootPlayer);
    EXPECT_TRUE(ai.startMoving);
    EXPECT_TRUE(ai.isWalking);
    EXPECT_NEAR(ai.moveDirection.z, 1, 1e-3) << "back on its route";
    ai.Owner().SetActive(false);
    MoveDino(kFarAway);
  }
}

// A police shot flies to what the head's ray hits; one that hits nothing flies on along the aim,
// never to where that bullet went last, and hurts nothing.
TEST_F(PedestrianReactions, APoliceShotFliesToTheRayHitOrAlongTheAimOnAMiss) {
  Pooling::ObjectPooler& pool = *Pooling::ObjectPooler::Instance;
  PlayerController& dinosaur = *PlayerController::Instance;
  // Each pooled police bullet is given an old hit on the dinosaur. If Shoot left hitPoint or
  // Direction as they were, the miss case would show the stale target and the shot could fly at
  // the dinosaur.
  for (Ref<GameObject>& shot : pool.pooledObjects) {
    Bullet* bullet = shot->GetComponent<Bullet>();
    if (!bullet || shot->Tag() != "HumanBullet") continue;
    bullet->hitPoint.collider = dinosaur.GetComponent<Collider>();  // an earlier flight's hit
    bullet->Direction = dinosaur.Tf().Position();
  }
  for (const bool wall : {true, false}) {
    SCOPED_TRACE(wall ? "a wall ahead" : "nothing ahead");
    AIController& ai = Spawn(true, {0, 300, 0});  // high above the streets
    GameObject& target = CreateObject("Wall");
    target.AddComponent<BoxCollider>().SetSize({4, 4, 1});
    // The wall's centre is 10 units ahead of the head and it is 1 deep, so the ray meets its near
    // face at 9.5, the distance expected below. A miss is aimed 120 units along the ray instead.
    target.Tf().SetPosition(ai.HeadPoint->Tf().Position() + Vector3{0, 0, 10});
    target.SetActive(wall);
    Frames(2);
    // Set after the frames and right before the shot, so that the ray runs straight along +z and
    // only z should differ from the head's position.
    ai.HeadPoint->Tf().SetRotation(Quaternion::identity);  // looking along +z
    ai.Shoot(Vector3::zero);
    GameObject* shot = nullptr;
    for (Ref<GameObject>& candidate : pool.pooledObjects)
      if (candidate->ActiveSelf() && candidate->Tag() == "HumanBullet") shot = candidate.Get();
    ASSERT_NE(shot, nullptr);
    const Bullet& bullet = *shot->GetComponent<Bullet>();
    EXPECT_EQ(bullet.hitPoint.Object(), wall ? &target : nullptr);
    const Vector3 head = ai.HeadPoint->Tf().Position();
    EXPECT_NEAR(bullet.Direction.z - head.z, wall ? 9.5f : 120, 1e-3);
    EXPECT_NEAR(bullet.Direction.y, head.y, 1e-3);
    const float health = dinosaur.Health;
    // Long enough for the flight of 120 units as well as the short one; the bullet must be back in
    // the pool in both cases.
    Seconds(2);
    EXPECT_FALSE(shot->ActiveSelf()) << "arrived and back in the pool";
    EXPECT_EQ(dinosaur.Health, health);
    ai.Owner().SetActive(false);
    // The second pass looks from the same place, so a wall left standing would be hit in the case
    // that needs nothing ahead.
    target.SetActive(false);
  }
}

// Whatever it was doing, a pedestrian back in the pool comes out whole, with nothing of its last
// life pending, its flee point freed and its health bar full.
TEST_F(PedestrianReactions, AReturnToThePoolLeavesNothingOfTheLastLife) {
  struct Case {
    const char* name;
    bool police;
    bool byDestroyThis;  // or sent back by its area
  };
  for (const Case c : {Case{"civilian killed", false, true}, Case{"officer killed", true, true},
                       Case{"civilian despawned", false, false}}) {
    SCOPED_TRACE(c.name);
    AIController& ai = Spawn(c.police, {30, 0, 0});
    // Listed by hand, as Spawn does not do it, so that the later count of 0 has an entry to see
    // removed.
    if (AI::GameAIHandler* crowd = AI::GameAIHandler::Instance) crowd->allAIHumans.emplace_back(ai);
    Frames(2);
    // Only the fall is fixed; the side it goes to makes no difference here.
    NextFleeDrawsAre({1});
    MoveDino(ai.Tf().Position() + Vector3{-10, 0, 0});
    ai.RotateAwayFromPlayer();  // a fall: crawl and run-off pending
    // Kept as a copy, because the controller's own reference must be empty after the return and
    // the point still has to be checked.
    const Ref<GameObject> fleePoint = ai.dynamicWaypoint;
    ASSERT_TRUE(fleePoint);
    // Five hits give the health and its bar something to restore.
    for (int i = 0; i < 5; ++i)
      ai.DecreaseHealth("Body");
    if (c.byDestroyThis) {
      ai.DestroyThis();
    } else {
      // The test plays the area's part here: it takes the pedestrian off the crowd's list and then
      // switches it off, without going through DestroyThis.
      if (AI::GameAIHandler* crowd = AI::GameAIHandler::Instance)
        std::erase(crowd->allAIHumans, Ref<AIController>(ai));
      ai.Owner().SetActive(false);
    }
    EXPECT_FALSE(ai.Owner().ActiveSelf());
    EXPECT_EQ(ai.health, 100);
    EXPECT_FALSE(ai.isDead);
    EXPECT_FALSE(ai.DinoEating);
    EXPECT_FALSE(ai.IsInvoking());
    EXPECT_FALSE(ai.dynamicWaypoint);
    EXPECT_FALSE(fleePoint->ActiveSelf());
    EXPECT_TRUE(ai.healthbar->ActiveSelf());
    EXPECT_FLOAT_EQ(ai.healthbar->Tf().LocalScale().x, 1);
    if (AI::GameAIHandler* crowd = AI::GameAIHandler::Instance) {
      EXPECT_EQ(
          std::count(crowd->allAIHumans.begin(), crowd->allAIHumans.end(), Ref<AIController>(ai)),
          0);
    }

    // Moved away before the pedestrian is switched on again, so that a new flee cannot be mistaken
    // for a leftover of the old one.
    MoveDino(kFarAway);
    ai.Owner().SetActive(true);  // the crowd hands it out again, walking
    ai.startMoving = true;
    ai.isWalking = true;
    // Taken after the return to the pool, so a kill already counted is included and only a second
    // count could change it.
    const int score = Score();
    // Eight seconds outlast the last stage of a flee, the run at 7 s, so any call that survived
    // the return would have fired by then.
    Seconds(8);
    EXPECT_TRUE(ai.Owner().ActiveSelf());
    EXPECT_TRUE(ai.startMoving) << "no stage of the old flee stops it";
    EXPECT_TRUE(ai.isWalking) << "nor sends it running";
    EXPECT_EQ(Score(), score) << "nor counts it again";
    ai.Owner().SetActive(false);
  }
}

TEST_F(PedestrianReactions, AKillIsCountedOnceWhenShotInTheJawsOrEatenDead) {
  AIController& shotInJaws = Spawn(false, {30, 0, 0});
  const int before = Score();
  // Set by hand in place of a real catch. While it is up a hit on the head does not kill, so the
  // shot starts no death of its own beside the eating.
  shotInJaws.DinoEating = true;
  shotInJaws.DecreaseHealth("AI_Head");  // the jaws have it already
  EXPECT_FALSE(shotInJaws.isDead);
  shotInJaws.DestroyThis();  // the eat ends
  // Waits out the time a body takes to go, so a death wrongly started by the shot would show up as
  // a second count.
  Seconds(4);
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Humans));

  // A body the dinosaur walks up to isn't eaten: it is counted when it goes.
  PlayerController& dinosaur = *PlayerController::Instance;
  AIController& body = Spawn(false, {60, 0, 0});
  body.DecreaseHealth("AI_Head");
  GameObject& lying = body.Owner();
  // The body gets a collider and a rigid body so that the crash zone can meet it, and gravity is
  // off so that it stays where it is put.
  lying.AddComponent<BoxCollider>().SetSize({1, 1, 1});
  RigidBody& rigid = lying.AddComponent<RigidBody>();
  rigid.SetUseGravity(false);
  lying.Tf().SetPosition(dinosaur._ObjectCrash->Tf().Position());
  Frames(6);
  EXPECT_FALSE(dinosaur.DinoEating);
  EXPECT_FALSE(body.DinoEating);
  // The body now goes by its own death timer, which brings the total to exactly two kills, one for
  // each pedestrian.
  Seconds(3.5);
  EXPECT_EQ(Score() - before, 2 * TargetManager::PointsFor(Kind::Humans));
}

// Switching the behaviour off is undone at once and drops nothing it had planned.
TEST_F(PedestrianReactions, ABehaviourSwitchedOffComesBackWithItsPlansIntact) {
  AIController& ai = Spawn(false, {30, 0, 0});
  const int before = Score();
  // The head shot schedules DestroyThis, the plan that has to survive the switch.
  ai.DecreaseHealth("AI_Head");
  ai.SetEnabled(false);
  EXPECT_TRUE(ai.Enabled());
  EXPECT_TRUE(ai.IsInvoking("DestroyThis"));
  // Time enough for the scheduled DestroyThis to run. One kill in the score shows that it was
  // neither lost nor doubled.
  Seconds(3.3);
  EXPECT_FALSE(ai.Owner().ActiveSelf());
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Humans));
}

}  // namespace
}  // namespace Stompvale
