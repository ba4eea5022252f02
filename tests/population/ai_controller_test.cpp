// Pedestrians and police hit by the dinosaur's gun, dying, eaten and going back to the crowd pool,
// in the real city level, where their deaths are counted.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "level/level_fixture.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "population/ai_controller.h"

namespace Stompvale {
namespace {

using AI::AIController;
using Kind = LevelManagerHandler::TargetTypes;

// Just the death states, entered from anywhere by their triggers.
std::shared_ptr<const AnimatorController> DyingController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Dead", ParameterType::Trigger},
                            {"DeadAnimation", ParameterType::Trigger}};
  controller->states = {{"Walk", nullptr}, {"Dead", nullptr}, {"DeadAnimation", nullptr}};
  for (const char* death : {"Dead", "DeadAnimation"})
    controller->transitions.push_back({"", death, {{death}}, false, 1, 0});
  return controller;
}

class Pedestrians : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Play(4);
    StartRun();  // kills count only in a started run
  }

  // A pedestrian of the crowd with a health bar, an animator and a scream.
  AIController& Spawn(bool police) {
    Template pedestrian{"Pedestrian", [police](GameObject& root) {
                          root.SetTag("CityAI");
                          root.AddComponent<Animator>().controller = DyingController();
                          AudioSource& voice = root.AddComponent<AudioSource>();
                          GameObject& bar = CreateObject("HealthBar", &root.Tf());
                          AIController& ai = root.AddComponent<AIController>();
                          ai.IsPolice = police;
                          ai.healthbar = bar;
                          ai.audioSource = voice;
                          ai.ScreamClips = {std::make_shared<AudioClip>()};  // a second long
                        }};
    return *Instantiate(pedestrian, Vector3{30, 0, 30}, Quaternion::identity)
                .GetComponent<AIController>();
  }
  static int Score() { return Profile().Score(); }
  static float BarLength(const AIController& ai) { return ai.healthbar->Tf().LocalScale().x; }
};

struct DeathCase {
  const char* name;
  bool police;
  const char* deathState;
  Kind countedAs;
};

void PrintTo(const DeathCase& c, std::ostream* os) {
  *os << c.name;
}

class PedestrianDeath : public Pedestrians, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(PedestrianDeath, FallsThenGoesBackToThePoolCountedOnce) {
  const DeathCase& c = GetParam();
  AIController& ai = Spawn(c.police);
  const int before = Score();
  for (int i = 0; i < 5; ++i)
    ai.DecreaseHealth("Body");
  ASSERT_TRUE(ai.isDead);
  Frames(1);
  EXPECT_TRUE(ai.Animator()->IsInState(c.deathState));
  EXPECT_EQ(ai.healthbar->ActiveSelf(), !c.police);  // an officer's bar goes with him

  ai.DecreaseHealth("AI_Head");  // a second hit on the body changes nothing
  Seconds(3.1);
  EXPECT_EQ(Score(), before);  // not counted until the body goes
  EXPECT_TRUE(ai.Owner().ActiveSelf());
  Seconds(0.1);
  EXPECT_FALSE(ai.Owner().ActiveSelf());
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(c.countedAs));
  EXPECT_EQ(ai.health, 100);
  EXPECT_FALSE(ai.isDead);

  Seconds(4);
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(c.countedAs));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PedestrianDeath,
                         ::testing::Values(DeathCase{"Civilian", false, "DeadAnimation",
                                                     Kind::Humans},
                                           DeathCase{"Police", true, "Dead", Kind::Armys}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pedestrians, AHeadShotKillsAndABodyHitTakesTwentyAndMakesItRun) {
  struct Case {
    float health;
    const char* tag;
    float healthAfter;
    float barAfter;  // drawn before health stops at 0
    bool dead;
    bool walking;
  };
  const Case cases[] = {
      {100, "AI_Head", 0, 0, true, true},    {100, "CityAI", 80, 0.8f, false, false},
      {20, "CityAI", 0, 0, true, true},      {10, "CityAI", 0, -0.1f, true, true},
      {50, "AI_Head", 0, -0.5f, true, true},
  };
  for (const Case& c : cases) {
    AIController& ai = Spawn(false);
    ai.health = c.health;
    ai.DecreaseHealth(c.tag);
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.health));
    EXPECT_EQ(ai.health, c.healthAfter);
    EXPECT_FLOAT_EQ(BarLength(ai), c.barAfter);
    EXPECT_EQ(ai.isDead, c.dead);
    EXPECT_EQ(ai.isWalking, c.walking);
  }
}

TEST_F(Pedestrians, EatenWhileDyingIsCountedOnceAndItsNextLifeIsLeftAlone) {
  AIController& ai = Spawn(false);
  const int before = Score();
  ai.DecreaseHealth("AI_Head");
  Seconds(1);
  ai.DinoEating = true;  // the dinosaur picks the body up and its eat ends
  ai.DestroyThis();
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Humans));
  EXPECT_FALSE(ai.DinoEating);
  EXPECT_FALSE(ai.Owner().ActiveSelf());

  ai.DecreaseHealth("AI_Head");  // a bullet that was already flying at it
  ai.Owner().SetActive(true);    // the crowd hands it out again
  EXPECT_EQ(ai.health, 100);
  Seconds(4);
  EXPECT_TRUE(ai.Owner().ActiveSelf());
  EXPECT_FALSE(ai.isDead);
  EXPECT_EQ(Score() - before, TargetManager::PointsFor(Kind::Humans));
}

TEST_F(Pedestrians, ScreamsOnlyWhenNotScreamingAlready) {
  AIController& ai = Spawn(false);
  ai.PlayScreamingSound();
  ASSERT_TRUE(ai.audioSource->IsPlaying());
  Seconds(0.5);
  ai.PlayScreamingSound();
  EXPECT_GT(ai.audioSource->PlayedSeconds(), 0.4f);  // not restarted
  Seconds(0.6);
  ASSERT_FALSE(ai.audioSource->IsPlaying());
  ai.PlayScreamingSound();
  EXPECT_TRUE(ai.audioSource->IsPlaying());

  ai.ScreamClips.clear();  // a template without screams stays quiet
  ai.audioSource->Stop();
  ai.PlayScreamingSound();
  EXPECT_FALSE(ai.audioSource->IsPlaying());
}

}  // namespace
}  // namespace Stompvale
