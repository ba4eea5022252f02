// The level catalogue turning entries into missions, the tracker counting kills, spawning the
// missions' enemies and writing the mission panel, on small scenes and in the real theme scenes.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "level/level_fixture.h"
#include "level/level_manager_handler.h"
#include "level/level_time_manager.h"
#include "level/mission_panal.h"
#include "level/target_manager.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "profile/global_varibales.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;
// The kinds' numbers double as indices into the panel's lists and the tracker's templates, so
// loops below this bound cover 0 up to and including Kong. SurvivalTask gets neither a panel entry
// nor a template of its own.
constexpr int kMissionKinds = LevelManagerHandler::Kong + 1;

// The components the tracker talks to, on a bare engine: a profile without a save (so the
// tutorial is over), the clock, a mission panel with a text per kind, four spawn markers and a
// tracker with an empty template for every kind, so that whatever it spawns can be counted.
class TrackerScene : public ::testing::Test {
 protected:
  // The echo goes off before the first Build and comes back in TearDown after the engine is gone,
  // so the setting covers the components' whole life, their creation and destruction included.
  void SetUp() override {
    Log::SetEcho(false);
    Build();
  }
  void TearDown() override {
    engine.reset();
    Log::SetEcho(true);
  }

  // Starts over with a new scene. Tests that loop over cases call it once per case, so one case's
  // targets, score and spawned enemies can't leak into the next. References taken from the
  // previous scene must not be used after it. With withClock false, LevelTimeManager::Instance
  // stays null.
  void Build(bool withClock = true) {
    // Needed although the next line assigns a new engine: make_unique would construct that one
    // before the assignment destroyed the old, and for a moment two engines would exist side by
    // side.
    engine.reset();
    engine = std::make_unique<Engine>();
    Instantiate({"Profile", [](GameObject& o) { o.AddComponent<GlobalVaribales>(); }});
    if (withClock)
      Instantiate({"Clock", [](GameObject& o) { o.AddComponent<LevelTimeManager>(); }});
    Instantiate({"MissionPanal", BuildPanel});
    // A new list for each engine, since the markers in the previous one belonged to the engine
    // just destroyed.
    points = std::make_shared<std::vector<Ref<GameObject>>>();
    for (int i = 0; i < 4; ++i) {
      GameObject& marker = CreateObject("SpawnPoint" + std::to_string(i));
      // The markers stand at x = 10, 20, 30 and 40 with z = -5. None is at the origin, so an enemy
      // left at zero coordinates would not pass for one placed on a marker.
      marker.Tf().SetPosition({10.0f * float(i + 1), 0, -5});
      points->push_back(marker);
    }
    Instantiate(
        {"Tracker", [this](GameObject& o) {
           // The tracker's inputs are filled in right after the component is added, inside the
           // template's own setup, so they are in place before a test adds its first target.
           TargetManager& tracker = o.AddComponent<TargetManager>();
           tracker.AIVehicles.resize(LevelManagerHandler::kTargetTypeCount);
           // The setup function of each template is empty, so a spawned enemy never acts, dies or
           // reports by itself. Deaths happen when a test calls KillSpawned.
           for (int k = 0; k < kMissionKinds; ++k)
             tracker.AIVehicles[std::size_t(k)] = {"Enemy" + std::to_string(k), [](GameObject&) {}};
           // The pointer is shared, not the markers copied: the tracker and OnASpawnPoint look at
           // the same list.
           tracker.SpawnPoints = points;
           GameObject& popup = CreateObject("ScorePopup", &o.Tf());
           tracker.ScoreTextObject = popup;
           tracker.ScoreTextIngame = popup.AddComponent<Text>();
           // Hidden from the start, so a pop-up found active later was shown by a kill.
           popup.SetActive(false);
         }});
  }

  // Gives the panel one object or text per kind in each list, appended in the order of the kinds'
  // numbers. Tests index these lists directly with a kind, so an entry added out of order would
  // shift the kinds after it.
  static void BuildPanel(GameObject& root) {
    MissionPanal& panel = root.AddComponent<MissionPanal>();
    // Each text sits on its own child object, so hiding one text's owner leaves its neighbours
    // alone.
    auto text = [&root](const std::string& name) -> Text& {
      return CreateObject(name, &root.Tf()).AddComponent<Text>();
    };
    for (int k = 0; k < kMissionKinds; ++k) {
      const std::string n = std::to_string(k);
      panel.MissionTargets.push_back(CreateObject("Hud" + n, &root.Tf()));
      panel.MissionTargetsOnPage.push_back(CreateObject("Page" + n, &root.Tf()));
      panel.MissionTexts.push_back(text("HudCount" + n));
      panel.MissionCountTextsOnPage.push_back(text("PageCount" + n));
      panel.MissionTextOnPage.push_back(text("PageText" + n));
      panel.TickMarks.push_back(CreateObject("Tick" + n, &root.Tf()));
    }
    panel.SurviveText = text("SurviveText");
    panel.MissionTargetText = CreateObject("Heading", &root.Tf());
    panel.SurviveTextOnPage = text("SurviveTextOnPage");
    panel.MissionPanalOnPage = CreateObject("PageList", &root.Tf());
  }

  static TargetManager& Tracker() { return *TargetManager::Instance; }
  static MissionPanal& Panel() { return *MissionPanal::Instance; }
  static GlobalVaribales& Profile() { return *GlobalVaribales::Instance; }
  // Hands a target straight to the tracker, past the catalogue. It starts with nothing alive and
  // nothing collected, and its limit of enemies alive at once comes from MaxActiveCount.
  static void Add(Kind kind, int target) {
    Tracker().AddTargetDetails(
        TargetDetails(0, 0, LevelManagerHandler::MaxActiveCount(kind), target, kind));
  }
  // Only reports deaths and deactivates no object, so it stands for kills of enemies the tracker
  // didn't spawn. KillSpawned is the counterpart for those it did. A count of 0 does nothing.
  static void Report(Kind kind, int count = 1) {
    for (int i = 0; i < count; ++i)
      Tracker().DeathObject(kind);
  }
  // FindTarget's result is dereferenced unchecked, so the kind must have been added before.
  static const TargetDetails& Target(Kind kind) { return *Tracker().FindTarget(kind); }

  // Spawned enemies of a kind: all of its pool, or only the live ones.
  static int Pooled(Kind kind) {
    // There may be fewer pools than kinds, so a kind past the end counts as having none instead of
    // indexing out of range.
    const auto& pools = Tracker().AllAIPrefabs;
    return std::size_t(kind) < pools.size() ? int(pools[std::size_t(kind)].size()) : 0;
  }
  static int Alive(Kind kind) {
    int alive = 0;
    if (std::size_t(kind) < Tracker().AllAIPrefabs.size()) {
      // Empty references are skipped, and an enemy under an inactive parent doesn't count as alive
      // even if it is active itself.
      for (const Ref<GameObject>& enemy : Tracker().AllAIPrefabs[std::size_t(kind)])
        alive += enemy && enemy->ActiveInHierarchy();
    }
    return alive;
  }
  static int AliveOfAllKinds() {
    int alive = 0;
    // Runs past Kong to the full number of kinds, so an enemy wrongly pooled under SurvivalTask
    // would be counted too.
    for (int k = 0; k < LevelManagerHandler::kTargetTypeCount; ++k)
      alive += Alive(Kind(k));
    return alive;
  }
  // A spawned enemy dies as its own component makes it: it goes back to its pool, then reports.
  static void KillSpawned(Kind kind) {
    for (const Ref<GameObject>& enemy : Tracker().AllAIPrefabs[std::size_t(kind)]) {
      if (enemy->ActiveSelf()) {
        // Must come before the report. A soldier's death reported while the spawned soldiers are
        // all still active counts as somebody else's and leaves activeCount as it was;
        // OfficersAndPeopleCountedLeaveTheLiveSoldiersAlone depends on that difference.
        enemy->SetActive(false);
        Tracker().DeathObject(kind);
        return;
      }
    }
    // Marks the test as failed but doesn't stop it; the caller carries on.
    ADD_FAILURE() << "no live spawned enemy of kind " << int(kind);
  }
  // Any of the markers will do, because the tests don't fix which one an enemy gets.
  bool OnASpawnPoint(const GameObject& enemy) const {
    return std::any_of(points->begin(), points->end(), [&enemy](const Ref<GameObject>& point) {
      return point->Tf().Position() == enemy.Tf().Position();
    });
  }

  // Advances the game in fixed steps of 1/60 s without waiting in real time. Adding 0.5 rounds to
  // the nearest frame, so a product that lands just below a whole number doesn't lose one: 2.9 s
  // gives 174 frames and 0.2 s gives 12.
  void Seconds(double seconds) {
    for (int i = int(seconds * 60 + 0.5); i > 0; --i)
      engine->Frame(1.0 / 60);
  }

  std::unique_ptr<Engine> engine;
  // Shared with the tracker, so the list itself outlives the engine, though the objects it refers
  // to don't.
  std::shared_ptr<std::vector<Ref<GameObject>>> points;
};

// ---- the catalogue ----

class TargetCatalogue : public TrackerScene {
 protected:
  // A one-entry catalogue beside the tracker; returns the entry to fill in before GetMissions.
  LevelManagerHandler::LevelDetails& Entry() {
    // The catalogue is created on the first call after a Build; later calls return the same entry,
    // so a test can set one field per call. This relies on instance being null again once the old
    // engine is gone.
    if (!LevelManagerHandler::instance) {
      Instantiate({"Catalogue", [](GameObject& o) {
                     o.AddComponent<LevelManagerHandler>().LevelDetail.resize(1);
                   }});
    }
    return LevelManagerHandler::instance->LevelDetail[0];
  }
  // Keeps the tracker's own order, so comparing with a list checks the order as well as the
  // contents.
  static std::vector<Kind> Kinds() {
    std::vector<Kind> kinds;
    for (const TargetDetails& t : Tracker().allTargets)
      kinds.push_back(t.targetType);
    return kinds;
  }
};

TEST_F(TargetCatalogue, TurnsEveryCountIntoATargetInKindOrder) {
  LevelManagerHandler::LevelDetails& entry = Entry();
  entry.LevelTime = 135;
  entry.KongCount = 1;  // filled from the back: the order is the kinds', not the fields'
  entry.HelicopterCount = 2;
  entry.DronesCount = 1;
  entry.JeepsCount = 2;
  entry.TanksCount = 1;
  entry.ArmysCount = 4;
  entry.VehiclesCount = 2;
  entry.HumansCount = 3;
  LevelManagerHandler::instance->GetMissions(0);

  struct Expected {
    Kind kind;
    int target, maxActive;
  };
  // Soldiers may have two alive at once, each other kind here one, whatever the target count: two
  // helicopters to destroy still means one at a time.
  const Expected expected[] = {
      {Kind::Humans, 3, 1}, {Kind::Vehicles, 2, 1}, {Kind::Armys, 4, 2},      {Kind::Tanks, 1, 1},
      {Kind::Jeeps, 2, 1},  {Kind::Drone, 1, 1},    {Kind::Helicopter, 2, 1}, {Kind::Kong, 1, 1}};
  // Must stop the test on a mismatch, because the loop below indexes allTargets by the expected
  // length.
  ASSERT_EQ(Tracker().allTargets.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const TargetDetails& t = Tracker().allTargets[i];
    EXPECT_EQ(t.targetType, expected[i].kind) << "place " << i;
    EXPECT_EQ(t.targetCount, expected[i].target) << "place " << i;
    EXPECT_EQ(t.maxActiveCount, expected[i].maxActive) << "place " << i;
    EXPECT_EQ(t.collectedCount, 0) << "place " << i;
    EXPECT_EQ(t.activeCount, 0) << "place " << i;  // spawns wait their 3 s
  }
  EXPECT_FALSE(Tracker().IsSurviveTask);
  EXPECT_EQ(LevelTimeManager::Instance->TargetTime, 135.0f);
  // The same list: markers the level adds later are where the tracker spawns too.
  EXPECT_EQ(Tracker().SpawnPoints.get(), entry.EnemySpawnPoints.get());
}

TEST_F(TargetCatalogue, CountsOfZeroOrLessMakeNoTargetAndSurvivalIgnoresThem) {
  struct Case {
    const char* label;
    int humans, armys, tanks;
    bool survival;
    std::vector<Kind> kinds;
  };
  // The survival row sets counts that would make three targets on a normal level, yet expects the
  // single survival target. The negative row shows that -3 humans is dropped while the two
  // soldiers beside it stay.
  const Case cases[] = {
      {"all counts 0", 0, 0, 0, false, {}},
      {"a negative count", -3, 2, 0, false, {Kind::Armys}},
      {"survival with counts", 5, 3, 2, true, {Kind::SurvivalTask}},
  };
  for (const Case& c : cases) {
    Build();
    LevelManagerHandler::LevelDetails& entry = Entry();
    entry.HumansCount = c.humans;
    entry.ArmysCount = c.armys;
    entry.TanksCount = c.tanks;
    entry.Survival = c.survival;
    LevelManagerHandler::instance->GetMissions(0);
    EXPECT_EQ(Kinds(), c.kinds) << c.label;
    EXPECT_EQ(Tracker().IsSurviveTask, c.survival) << c.label;
    if (c.survival) {
      // A survival target asks for no kills, so its count is 0. Its limit of 5 is the number of
      // enemies SurvivalLevelsSpawnFiveFromTheirLevelsPool expects to see.
      const TargetDetails& t = Target(Kind::SurvivalTask);
      EXPECT_EQ(t.targetCount, 0);
      EXPECT_EQ(t.maxActiveCount, 5);
      EXPECT_EQ(t.collectedCount, 0);
      EXPECT_EQ(t.activeCount, 0);
    }
  }
}

TEST_F(TargetCatalogue, WithoutTargetsNoKillFinishesTheLevel) {
  Entry().LevelTime = 60;
  LevelManagerHandler::instance->GetMissions(0);
  ASSERT_TRUE(Tracker().allTargets.empty());
  EXPECT_TRUE(Tracker().IsTargetFinished());  // nothing is open, yet nothing was fulfilled
  // Running beforehand, so the check below can tell that no kill stopped it. Fulfilling the
  // missions would set it to false.
  LevelTimeManager::Instance->StartTimer = true;
  for (int k = 0; k < LevelManagerHandler::kTargetTypeCount; ++k)
    Report(Kind(k), 3);
  EXPECT_FALSE(Tracker().isLevelFinished);
  EXPECT_TRUE(LevelTimeManager::Instance->StartTimer);
  // Three kills of each kind: 3 * 2600 = 7800. Points are paid though no target exists, and
  // SurvivalTask, also in the loop, adds 0.
  EXPECT_EQ(Profile().Score(), 3 * (100 + 50 + 150 + 250 + 200 + 350 + 500 + 1000));
}

TEST_F(TargetCatalogue, ASceneWithoutAClockStillGetsItsTargets) {
  // Replaces the scene SetUp made, which has a clock. Both places that would touch it are then run
  // without one: taking over the level time in GetMissions and stopping the timer on the last
  // kill.
  Build(false);
  ASSERT_EQ(LevelTimeManager::Instance, nullptr);
  Entry().LevelTime = 90;
  Entry().VehiclesCount = 2;
  Entry().TanksCount = 1;
  LevelManagerHandler::instance->GetMissions(0);
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Vehicles, Kind::Tanks}));
  Report(Kind::Vehicles, 2);
  Report(Kind::Tanks);
  EXPECT_TRUE(Tracker().isLevelFinished);
}

// ---- the mission panel ----

class TargetPanel : public TrackerScene {};

// BuildPanel hides nothing itself, so the hidden state found here comes from the components' own
// setup.
TEST_F(TargetPanel, StartsWithEveryEntryHidden) {
  for (int k = 0; k < kMissionKinds; ++k) {
    EXPECT_FALSE(Panel().MissionTargets[std::size_t(k)]->ActiveSelf()) << k;
    EXPECT_FALSE(Panel().MissionTargetsOnPage[std::size_t(k)]->ActiveSelf()) << k;
    EXPECT_FALSE(Panel().TickMarks[std::size_t(k)]->ActiveSelf()) << k;
  }
  EXPECT_FALSE(Panel().MissionTargetText->ActiveSelf());
  EXPECT_FALSE(Panel().SurviveText->Owner().ActiveSelf());
}

TEST_F(TargetPanel, WritesEachKindsTextsInItsOwnPlace) {
  struct Case {
    Kind kind;
    int target, kills;
    const char *page, *pageCount, *hud;
  };
  // The page text gives what is left and the counts give collected/target: 3 of 10 humans reads
  // "Kill 7 Humans" and "3/10". In the last row the kill that fulfils the target also finishes the
  // level, and its texts must still be written: "Completed", no page count, and 3/3 on the HUD.
  const Case cases[] = {
      {Kind::Humans, 5, 0, "Kill 5 Humans", "0/5", "0/5"},
      {Kind::Humans, 10, 3, "Kill 7 Humans", "3/10", "3/10"},
      {Kind::Vehicles, 2, 1, "Destroy 1 Vehicles", "1/2", "1/2"},  // the target, not what's left
      {Kind::Armys, 4, 1, "Kill 3 Soliders", "1/4", "1/4"},
      {Kind::Tanks, 1, 0, "Destroy 1 Tank", "0/1", "0/1"},
      {Kind::Jeeps, 3, 0, "Destroy 3 Jeeps", "0/3", "0/3"},
      {Kind::Drone, 1, 0, "Destroy 1 Drone", "0/1", "0/1"},
      {Kind::Helicopter, 3, 1, "Destroy 2 Helicopters", "1/3", "1/3"},
      {Kind::Kong, 1, 0, "Kill 1 Kong", "0/1", "0/1"},
      {Kind::Humans, 3, 3, "Completed", "", "3/3"},
  };
  for (const Case& c : cases) {
    Build();
    Add(c.kind, c.target);
    // Rows with 0 kills report nothing, so they check what adding the target alone writes.
    Report(c.kind, c.kills);
    const std::size_t k = std::size_t(c.kind);
    const std::string label = std::to_string(c.kills) + " of " + std::to_string(c.target) +
                              " of kind " + std::to_string(k);
    EXPECT_EQ(Panel().MissionTextOnPage[k]->text, c.page) << label;
    EXPECT_EQ(Panel().MissionCountTextsOnPage[k]->text, c.pageCount) << label;
    EXPECT_EQ(Panel().MissionTexts[k]->text, c.hud) << label;
    EXPECT_EQ(Panel().TickMarks[k]->ActiveSelf(), c.kills >= c.target) << label;
    // Adding one target must show that kind's entry and no other kind's, on the HUD and on the
    // page alike.
    for (std::size_t other = 0; other < std::size_t(kMissionKinds); ++other) {
      EXPECT_EQ(Panel().MissionTargets[other]->ActiveSelf(), other == k) << label << ", " << other;
      EXPECT_EQ(Panel().MissionTargetsOnPage[other]->ActiveSelf(), other == k)
          << label << ", " << other;
    }
  }
}

TEST_F(TargetPanel, ATargetPassedStaysCompletedWithItsLastHudCount) {
  Add(Kind::Humans, 5);
  // Keeps the missions open. With humans as the sole target the fifth kill would finish the level,
  // and the sixth would be ignored instead of counted.
  Add(Kind::Vehicles, 2);
  Report(Kind::Humans, 6);
  EXPECT_EQ(Target(Kind::Humans).collectedCount, 6);
  EXPECT_EQ(Panel().MissionTextOnPage[Kind::Humans]->text, "Completed");
  EXPECT_EQ(Panel().MissionCountTextsOnPage[Kind::Humans]->text, "");
  EXPECT_TRUE(Panel().TickMarks[Kind::Humans]->ActiveSelf());
  // The sixth kill raises collectedCount to 6, but the HUD text isn't written again once the
  // target is reached.
  EXPECT_EQ(Panel().MissionTexts[Kind::Humans]->text, "5/5");
  EXPECT_FALSE(Tracker().isLevelFinished);
  EXPECT_EQ(Panel().MissionTextOnPage[Kind::Vehicles]->text, "Destroy 2 Vehicles");
}

TEST_F(TargetPanel, ASurvivalTargetWritesTheSurvivalTexts) {
  struct Case {
    float limit;
    const char* text;
  };
  for (const Case c :
       {Case{90, "Survive for 90 Secounds"}, Case{45.5f, "Survive for 45.5 Secounds"}}) {
    Build();
    // Has to be set before the target is added: the texts are checked without running a frame, so
    // the limit is read while adding. A whole number is written without decimals, 90 and not 90.0.
    LevelTimeManager::Instance->TargetTime = c.limit;
    Add(Kind::SurvivalTask, 0);
    EXPECT_TRUE(Panel().SurviveText->Owner().ActiveSelf());
    EXPECT_EQ(Panel().SurviveText->text, c.text);
    EXPECT_TRUE(Panel().SurviveTextOnPage->Owner().ActiveSelf());
    EXPECT_EQ(Panel().SurviveTextOnPage->text, c.text);
    EXPECT_FALSE(Panel().MissionTargetText->ActiveSelf());
    EXPECT_FALSE(Panel().MissionPanalOnPage->ActiveSelf());
    EXPECT_FALSE(Panel().MissionTargets[Kind::Humans]->ActiveSelf());
  }
}

// ---- the kill report ----

class TargetKills : public TrackerScene {};

TEST_F(TargetKills, EachKindPaysItsPointsWithAPopupThatGoesAfterAMoment) {
  struct Case {
    // The kind is a plain int so that the table can hold 12, a number without points. It must go
    // through the report like the rest and pay 0, with the pop-up still reading "+0".
    int kind, points;
  };
  const Case cases[] = {{Kind::Humans, 100},     {Kind::Vehicles, 50},
                        {Kind::Armys, 150},      {Kind::Tanks, 250},
                        {Kind::Jeeps, 200},      {Kind::Drone, 350},
                        {Kind::Helicopter, 500}, {Kind::Kong, 1000},
                        {Kind::SurvivalTask, 0}, {12, 0}};
  for (const Case c : cases) {
    Build();
    Add(Kind::Humans, 5);  // the one open target: only a human kill moves it
    // A starting score other than 0 tells adding from overwriting: after a human kill the score
    // must be 140, not 100.
    Profile().SetScore(40);
    Report(Kind(c.kind));
    const std::string label = "kind " + std::to_string(c.kind);
    EXPECT_EQ(Tracker().addedScore, c.points) << label;
    EXPECT_EQ(Profile().Score(), 40 + c.points) << label;
    EXPECT_EQ(Tracker().ScoreTextIngame->text, fmt::format("+{}", c.points)) << label;
    EXPECT_TRUE(Tracker().ScoreTextObject->ActiveSelf()) << label;
    const int counted = c.kind == Kind::Humans;
    EXPECT_EQ(Target(Kind::Humans).collectedCount, counted) << label;
    EXPECT_EQ(Panel().MissionTexts[Kind::Humans]->text, counted ? "1/5" : "0/5") << label;
    EXPECT_EQ(Tracker().allTargets.size(), 1u) << label;
    // The pop-up lasts 1.75 s, or 105 frames. This checks it after 102 frames, and the next step
    // goes to 108.
    Seconds(1.7);
    EXPECT_TRUE(Tracker().ScoreTextObject->ActiveSelf()) << label;
    Seconds(0.1);
    EXPECT_FALSE(Tracker().ScoreTextObject->ActiveSelf()) << label;
    EXPECT_EQ(AliveOfAllKinds(), 0) << label;  // no kill of an untracked kind spawns anything
    EXPECT_FALSE(Tracker().isLevelFinished) << label;
  }
}

TEST_F(TargetKills, ALaterKillsPopupShowsForItsFullTime) {
  Add(Kind::Humans, 5);
  Report(Kind::Humans);
  // The first pop-up would end at 1.75 s. The second kill comes at 1.5 s, so its own ends at 3.25
  // s. The checks fall at 2.0 and 3.15 s, still shown, and at 3.3 s, gone. If the first kill's
  // hiding were left pending, the check at 2.0 s would fail.
  Seconds(1.5);
  Report(Kind::Vehicles);
  Seconds(0.5);  // past the first kill's 1.75 s
  EXPECT_TRUE(Tracker().ScoreTextObject->ActiveSelf());
  EXPECT_EQ(Tracker().ScoreTextIngame->text, "+50");
  Seconds(1.15);
  EXPECT_TRUE(Tracker().ScoreTextObject->ActiveSelf());
  Seconds(0.15);
  EXPECT_FALSE(Tracker().ScoreTextObject->ActiveSelf());
}

TEST_F(TargetKills, OnceFulfilledTheMissionsIgnoreEveryKill) {
  Add(Kind::Humans, 2);
  Add(Kind::Kong, 1);
  LevelTimeManager::Instance->TargetTime = 100;
  // Set by hand so that the stop on the last kill can be seen.
  LevelTimeManager::Instance->StartTimer = true;
  Report(Kind::Humans, 2);
  EXPECT_FALSE(Tracker().isLevelFinished);
  Report(Kind::Kong);
  EXPECT_TRUE(Tracker().isLevelFinished);
  EXPECT_FALSE(LevelTimeManager::Instance->StartTimer);
  // Longer than the pop-up's 1.75 s, so one seen after this would have to come from the kills that
  // should be ignored.
  Seconds(2);  // the pop-up has gone
  Report(Kind::Humans);
  Report(Kind::Helicopter);
  // Two humans and one Kong: 200 + 1000. Had the later human and helicopter paid, it would be
  // 1800.
  EXPECT_EQ(Profile().Score(), 1200);
  EXPECT_FALSE(Tracker().ScoreTextObject->ActiveSelf());
  EXPECT_EQ(Target(Kind::Humans).collectedCount, 2);
  EXPECT_EQ(Panel().MissionTexts[Kind::Humans]->text, "2/2");
}

// ---- spawning ----

class TargetSpawns : public TrackerScene {};

TEST_F(TargetSpawns, ArmedTargetsSpawnAtTheMarkersAfterThreeSecondsOfGameTime) {
  Add(Kind::Humans, 5);  // present in the level already: never spawned, template or not
  Add(Kind::Armys, 1);   // one soldier to kill: one spawned, though two may be alive at once
  Add(Kind::Tanks, 1);
  Add(Kind::Jeeps, 3);
  // At scale 0 the frames still run but game time stands still, so these 5 s must not count
  // towards the 3 s wait.
  Time::SetScale(0);
  Seconds(5);
  EXPECT_EQ(AliveOfAllKinds(), 0);
  Time::SetScale(1);
  // Together with the next step this brackets the 3 s mark, 180 frames, with six frames to spare
  // on either side: 174, then 186.
  Seconds(2.9);
  EXPECT_EQ(AliveOfAllKinds(), 0);
  Seconds(0.2);
  EXPECT_EQ(Alive(Kind::Humans), 0);
  EXPECT_EQ(Alive(Kind::Armys), 1);
  EXPECT_EQ(Alive(Kind::Tanks), 1);
  EXPECT_EQ(Alive(Kind::Jeeps), 1);
  EXPECT_EQ(Target(Kind::Armys).activeCount, 1);
  EXPECT_EQ(Target(Kind::Tanks).activeCount, 1);
  for (const auto& pool : Tracker().AllAIPrefabs) {
    for (const Ref<GameObject>& enemy : pool) {
      EXPECT_EQ(enemy->Parent(), &Tracker().Owner());
      EXPECT_TRUE(OnASpawnPoint(*enemy)) << enemy->Name() << " at " << enemy->Tf().Position().x;
    }
  }
}

TEST_F(TargetSpawns, TenSoldiersKeepAtMostTwoAliveFromTheSamePool) {
  Add(Kind::Armys, 10);
  Seconds(3.1);
  ASSERT_EQ(Alive(Kind::Armys), 2);
  // With 10 to kill, the soldiers alive after each replacement are the smaller of 2 and 10 - kill:
  // after the eighth kill two are left and both are alive, after the ninth just one.
  for (int kill = 1; kill <= 9; ++kill) {
    KillSpawned(Kind::Armys);
    Seconds(3.1);
    // From the ninth kill on, the one alive is the last one the target needs.
    EXPECT_EQ(Alive(Kind::Armys), kill < 9 ? 2 : 1) << "after kill " << kill;
    EXPECT_EQ(Pooled(Kind::Armys), 2) << "after kill " << kill;  // the dead come back
    EXPECT_EQ(Target(Kind::Armys).activeCount, Alive(Kind::Armys)) << "after kill " << kill;
  }
  KillSpawned(Kind::Armys);
  EXPECT_TRUE(Tracker().isLevelFinished);
  Seconds(3.1);
  EXPECT_EQ(Alive(Kind::Armys), 0);
}

TEST_F(TargetSpawns, NoMoreThanFiveSpawnedEnemiesOfAllKindsCallForMore) {
  Add(Kind::Armys, 10);
  Add(Kind::Tanks, 3);
  Add(Kind::Jeeps, 3);
  Add(Kind::Drone, 3);
  Add(Kind::Helicopter, 3);
  Seconds(3.1);
  // Two soldiers and one each of the four other kinds.
  ASSERT_EQ(AliveOfAllKinds(), 6);  // the first spawns of each target aren't capped

  KillSpawned(Kind::Armys);  // five still alive: no replacement
  Seconds(3.1);
  EXPECT_EQ(Alive(Kind::Armys), 1);
  EXPECT_EQ(AliveOfAllKinds(), 5);

  KillSpawned(Kind::Tanks);  // four alive: the tank comes back
  Seconds(3.1);
  EXPECT_EQ(Alive(Kind::Tanks), 1);
  EXPECT_EQ(AliveOfAllKinds(), 5);

  // Four are alive again, so one soldier is replaced. The soldier lost first is never made up for:
  // the total is back at five, and the count stays at 1 although two would be allowed.
  KillSpawned(Kind::Armys);
  Seconds(3.1);
  EXPECT_EQ(Alive(Kind::Armys), 1);
  EXPECT_EQ(Target(Kind::Armys).activeCount, 1);
}

// Officers report as soldiers and people as people, but none of them was spawned here: the
// soldiers' live count stays what is alive, and no more soldiers come than may be alive at once.
TEST_F(TargetSpawns, OfficersAndPeopleCountedLeaveTheLiveSoldiersAlone) {
  Add(Kind::Armys, 10);
  Add(Kind::Humans, 10);
  Seconds(3.1);
  ASSERT_EQ(Alive(Kind::Armys), 2);
  // These three are collected while both spawned soldiers stay active, so activeCount must remain
  // 2. If it were lowered per report, replacements would come on top of the two alive.
  Report(Kind::Armys, 3);
  Report(Kind::Humans, 4);
  Seconds(3.1);
  EXPECT_EQ(Target(Kind::Armys).collectedCount, 3);
  EXPECT_EQ(Alive(Kind::Armys), 2);
  EXPECT_EQ(Target(Kind::Armys).activeCount, 2);
  EXPECT_EQ(Target(Kind::Humans).activeCount, 0);
  KillSpawned(Kind::Armys);
  // Checked before any frame runs: a real death lowers the count at once, while the replacement
  // comes 3 s later.
  EXPECT_EQ(Target(Kind::Armys).activeCount, 1);
  Seconds(3.1);
  EXPECT_EQ(Alive(Kind::Armys), 2);
  EXPECT_EQ(Target(Kind::Armys).activeCount, 2);
}

TEST_F(TargetSpawns, SpawnsStillWaitingAreDroppedWhenTheMissionsAreFulfilled) {
  Add(Kind::Armys, 3);
  Seconds(3.1);
  KillSpawned(Kind::Armys);
  KillSpawned(Kind::Armys);  // two replacements now wait their 3 s
  Report(Kind::Armys);       // and a police officer fulfils the target
  // No frame has run since the first of the two kills, so the replacements are still pending when
  // the missions finish.
  ASSERT_TRUE(Tracker().isLevelFinished);
  Seconds(3.1);
  EXPECT_EQ(Alive(Kind::Armys), 0);
}

TEST_F(TargetSpawns, APoolHandsOutItsInactiveEnemiesBeforeMakingNewOnes) {
  // The enemy comes out of the pool inactive and the caller has to activate it. Until then it
  // counts as free, so asking again returns the same object and not a second one.
  GameObject* first = Tracker().InstantiateAIPrefabs(Kind::Tanks);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(Tracker().InstantiateAIPrefabs(Kind::Tanks), first);
  first->SetActive(true);
  GameObject* second = Tracker().InstantiateAIPrefabs(Kind::Tanks);
  EXPECT_NE(second, first);
  EXPECT_EQ(Pooled(Kind::Tanks), 2);
  EXPECT_EQ(Tracker().ActiveAICount(), 1);
  EXPECT_EQ(Tracker().ActiveCount, 1);
  // A kind without a template spawns nothing, and says so.
  EXPECT_EQ(Tracker().InstantiateAIPrefabs(Kind::SurvivalTask), nullptr);
  // A negative kind must be turned away before it is used as an index.
  EXPECT_EQ(Tracker().InstantiateAIPrefabs(-1), nullptr);
}

TEST_F(TargetSpawns, SurvivalLevelsSpawnFiveFromTheirLevelsPool) {
  const std::vector<int> easy{Kind::Armys, Kind::Jeeps};
  const std::vector<int> medium{Kind::Armys, Kind::Tanks, Kind::Jeeps};
  const std::vector<int> hard{Kind::Armys, Kind::Tanks, Kind::Jeeps, Kind::Drone};
  EXPECT_EQ(Tracker().Easy, easy);
  EXPECT_EQ(Tracker().Medium, medium);
  EXPECT_EQ(Tracker().Hard, hard);

  // Pools of one kind each, so that whose pool a level draws from shows in what it spawns.
  struct Case {
    int level;
    Kind spawned;  // SurvivalTask: nothing
  };
  // Levels 12, 16 and 20 draw from Easy, Medium and Hard in that order. The others, an ordinary
  // level number and 0 among them, have no pool and must spawn nothing even with a survival
  // target.
  const Case cases[] = {{12, Kind::Tanks},       {16, Kind::Jeeps},        {20, Kind::Drone},
                        {3, Kind::SurvivalTask}, {13, Kind::SurvivalTask}, {0, Kind::SurvivalTask}};
  for (const Case& c : cases) {
    Build();
    Profile().SelectedLevel = c.level;
    Tracker().Easy = {Kind::Tanks};
    Tracker().Medium = {Kind::Jeeps};
    Tracker().Hard = {Kind::Drone};
    Add(Kind::SurvivalTask, 0);
    Seconds(2.9);
    EXPECT_EQ(AliveOfAllKinds(), 0) << "level " << c.level;
    Seconds(0.2);
    // Five is the survival target's limit of enemies alive at once, all spawned together after the
    // 3 s.
    const int expected = c.spawned == Kind::SurvivalTask ? 0 : 5;
    EXPECT_EQ(AliveOfAllKinds(), expected) << "level " << c.level;
    if (expected > 0) {
      EXPECT_EQ(Alive(c.spawned), 5) << "level " << c.level;
    }
  }

  // Drawn from the real pool, the five are of its kinds only.
  Build();
  Profile().SelectedLevel = 16;
  Add(Kind::SurvivalTask, 0);
  Seconds(3.1);
  EXPECT_EQ(Alive(Kind::Armys) + Alive(Kind::Tanks) + Alive(Kind::Jeeps), 5);
}

TEST_F(TargetSpawns, OnASurvivalLevelKillsOnlyScore) {
  Profile().SelectedLevel = 20;
  Add(Kind::SurvivalTask, 0);
  Seconds(3.1);
  ASSERT_EQ(AliveOfAllKinds(), 5);
  int points = 0;
  for (int k = 0; k < LevelManagerHandler::kTargetTypeCount; ++k) {
    // Ends because each pass deactivates one enemy and no frame runs in between to bring another.
    while (Alive(Kind(k)) > 0) {
      KillSpawned(Kind(k));
      // Summed along the way, since which kinds were drawn from the Hard pool isn't known
      // beforehand.
      points += TargetManager::PointsFor(Kind(k));
    }
  }
  Report(Kind::Humans, 3);
  EXPECT_EQ(Profile().Score(), points + 300);
  Seconds(3.1);
  EXPECT_EQ(AliveOfAllKinds(), 0);  // no replacements on a survival level
  EXPECT_FALSE(Tracker().isLevelFinished);
  EXPECT_EQ(Target(Kind::SurvivalTask).collectedCount, 0);
  EXPECT_EQ(Tracker().allTargets.size(), 1u);
}

// ---- in the theme scenes ----

class TargetLevel : public LevelFixture {};

TEST_F(TargetLevel, EachThemeListsItsLevelsInTheOrderOfItsLevelList) {
  struct Case {
    int firstLevel;
    std::vector<int> levels;
  };
  // Each theme takes every third level, so the entry at index i is level firstLevel + 3 * i: index
  // 2 of the first theme is level 7.
  const Case cases[] = {{1, {1, 4, 7, 10, 13, 16, 19, 22}},
                        {2, {2, 5, 8, 11, 14, 17, 20}},
                        {3, {3, 6, 9, 12, 15, 18, 21}}};
  for (const Case& c : cases) {
    Play(c.firstLevel);
    // Refers into the scene just loaded, so it has to be fetched again after each Play.
    const auto& entries = LevelManagerHandler::instance->LevelDetail;
    ASSERT_EQ(entries.size(), c.levels.size()) << Scenes::ActiveName();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const int level = c.levels[i];
      const auto& e = entries[i];
      EXPECT_EQ(e.LevelNo, "Level " + std::to_string(level));
      EXPECT_GT(e.LevelTime, 0) << "level " << level;
      // Only these three have survival enemies; a survival level elsewhere would be empty.
      EXPECT_EQ(e.Survival, level == 12 || level == 16 || level == 20) << "level " << level;
      // The kinds that need spawn markers. Humans, vehicles and Kong are left out here and join in
      // the check below.
      const int armed =
          e.ArmysCount + e.TanksCount + e.JeepsCount + e.DronesCount + e.HelicopterCount;
      if (armed > 0 || e.Survival) {
        EXPECT_FALSE(e.EnemySpawnPoints->empty()) << "level " << level;
      }
      if (!e.Survival) {
        // A normal level needs at least one target, because without targets no kill can finish it.
        EXPECT_GT(armed + e.HumansCount + e.VehiclesCount + e.KongCount, 0) << "level " << level;
      }
    }
  }
}

TEST_F(TargetLevel, TheLastTargetSchedulesTheLevelCompleteAndIgnoresKillsUntilThen) {
  Play(4);  // five humans and two vehicles
  StartRun();
  Kill(Kind::Humans, 5);
  Kill(Kind::Vehicles);
  // Six of the seven kills are in, and one open target must be enough to hold the completion back.
  EXPECT_FALSE(Run().IsInvoking("ShowLevelComplete"));
  Kill(Kind::Vehicles);
  EXPECT_TRUE(Run().IsInvoking("ShowLevelComplete"));
  EXPECT_FALSE(Clock().StartTimer);
  // Five humans and two vehicles: 500 + 100.
  EXPECT_EQ(Profile().Score(), 600);

  Seconds(1);
  Kill(Kind::Humans, 2);
  Kill(Kind::Kong);
  // Two more humans and a Kong would have added 1200 while the completion was pending.
  EXPECT_EQ(Profile().Score(), 600);
  EXPECT_EQ(TargetManager::Instance->FindTarget(Kind::Humans)->collectedCount, 5);
  Clock().TargetTime = 0.01f;  // stopped: the clock can't fail the level in the meantime
  // Brings the wait since the last kill to 2.1 s, by which time the completion page must have
  // opened.
  Seconds(1.1);
  EXPECT_TRUE(IsOpen(Pages().LevelCompleteCanvas));
  EXPECT_FALSE(IsOpen(Pages().LevelFailCanvas));
  EXPECT_FALSE(IsOpen(Pages().ResumePageCanvas));
}

TEST_F(TargetLevel, TheTutorialCountsPointsWithoutThePopup) {
  Play(2, false);  // the desert's tutorial level: three humans
  // If the tutorial were already over, the hidden pop-up below would prove nothing.
  ASSERT_TRUE(Profile().IsHelpAvailable());
  StartRun();
  Kill(Kind::Armys);
  Kill(Kind::Humans);
  // The soldier pays 150 though this level has no target for soldiers, and the human pays 100.
  EXPECT_EQ(Profile().Score(), 250);
  EXPECT_FALSE(TargetManager::Instance->ScoreTextObject->ActiveSelf());
  EXPECT_EQ(TargetManager::Instance->FindTarget(Kind::Humans)->collectedCount, 1);
}

}  // namespace
}  // namespace Stompvale
