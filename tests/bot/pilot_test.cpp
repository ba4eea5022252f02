// The bot's choices in one frame, from a scene seen as a player sees it: what it walks at and
// what it keeps away from.

#include "bot/pilot.h"

#include <gtest/gtest.h>

#include <string>

#include "bot/hands.h"

namespace Stompvale::Bot {
namespace {

// The dinosaur at the origin facing +z with people and soldiers wanted, a person straight ahead,
// and an enemy that fires at it from `enemyAt`.
Sight Street(double health, const std::string& enemy, Spot enemyAt) {
  Sight sight;
  sight.inLevel = sight.stickShown = true;
  sight.wanted = {"Humans", "Armys"};
  sight.harmable = {"Humans", "Vehicles", "Armys", "Kong"};
  DinosaurView dino;
  dino.health = health;
  dino.fullHealth = 100;
  sight.dino = dino;
  sight.people = {{{0, 16}, false}};
  sight.enemies = {{enemy, enemyAt, true}};
  return sight;
}

// The stick's last push in the frame's steps, 0 when none was given.
double Push(const std::vector<nlohmann::json>& steps) {
  double push = 0;
  for (const auto& step : steps) {
    if (step.contains("axis")) push = step["value"].get<double>();
  }
  return push;
}

bool Turned(const std::vector<nlohmann::json>& steps) {
  for (const auto& step : steps) {
    if (step.contains("touch")) return true;
  }
  return false;
}

// Strong, it walks on at the person past a tank it can't harm, but turns to a soldier firing
// from the side, which it can; low on health, it turns its back on what fires at it.
TEST(Pilot, GoesForWhatFiresWhenItCanBeatItAndTurnsAwayWhenLow) {
  struct Case {
    double health;
    std::string enemy;
    Spot at;
    bool walksOn;
  };
  for (const Case& c : {Case{100, "Tanks", {10, 0}, true}, Case{100, "Armys", {10, 0}, false},
                        Case{20, "Tanks", {0, 10}, false}}) {
    SCOPED_TRACE(c.enemy + " at health " + std::to_string(c.health));
    RandomStream random(1);
    Pilot pilot(random);
    Hands hands;
    pilot.Play(Street(c.health, c.enemy, c.at), 1, hands);
    const auto steps = hands.Take();
    EXPECT_EQ(Push(steps) > 0, c.walksOn);
    EXPECT_EQ(Turned(steps), !c.walksOn);
  }
}

}  // namespace
}  // namespace Stompvale::Bot
