// The dinosaur selection as a player meets it after a real start-up: stepping along the nine
// stands with the camera following, buying at and below the price, the board's locked, owned,
// bought and selected looks, saves that name dinosaurs out of range, and the ways out of the
// scene through the loading scene, offline as well.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/dino_selection_scene.h"
#include "level/level_fixture.h"
#include "menus/bonus_clock.h"
#include "menus/dino_selection_handler.h"
#include "platform/settings.h"
#include "profile/server_data_handler.h"

namespace Stompvale {
namespace {

using Standing = DinoSelectionHandler::Standing;

class DinoSelection : public LevelFixture {
 protected:
  // The app started on a new save that `shape` has changed, then the selection entered.
  void Enter(const std::function<void(GameData&)>& shape = {}) {
    // Dropped before the start, so that a test calling Enter once per case begins each one on a
    // new save.
    ForgetSave();
    Start();
    // Scenes are registered with the running engine, so this is needed again after every start, as
    // the test that restarts the app does for itself.
    engine->RegisterScene(SceneNames::DinoSelection, BuildDinoSelectionScene);
    Record().HelpValue = 1;
    // Runs before the scene is loaded, since the selection reads the save as it is entered, and
    // after the line above, so a test can override that too.
    if (shape) shape(Record());
    ASSERT_TRUE(engine->LoadScene(SceneNames::DinoSelection));
    Frames(2);
  }
  void EnterOn(int dino, int cash = 0) {
    Enter([=](GameData& save) {
      save.LastSelectedDinosaur = dino;
      save.CashPref = cash;
    });
  }
  // Through the loading scene, which takes its time.
  void Reach(const std::string& scene) {
    // The limit of 900 frames makes a scene that never arrives fail the check below instead of
    // hanging the run.
    for (int frame = 0; frame < 900 && Scenes::ActiveName() != scene; ++frame)
      Frames(1);
    ASSERT_EQ(Scenes::ActiveName(), scene);
  }
  // The app killed without its exit save and started again: only what was written at once stays.
  void CrashAndRestart() {
    // Taken before the engine goes, because closing it may write the exit save over the file;
    // putting these bytes back undoes that.
    const std::vector<uint8_t> written = Bytes(SavePath());
    engine.reset();
    Put(SavePath(), written);
    Start();
  }

  // Looked up afresh on each call, because every load of the scene brings a new handler. Don't
  // keep the reference across Enter.
  static DinoSelectionHandler& Selection() { return *DinoSelectionHandler::Instance; }
  // A button also counts as hidden when something above it in the hierarchy is inactive.
  static bool Shows(const Ref<GameObject>& button) { return button->ActiveInHierarchy(); }
  static std::string Board(const Ref<Text>& label) { return label->text; }
  static bool ShopOpen() { return Selection().ShopPage->IsActive; }
  static int Cash() { return Profile().GetCoins(); }
  static bool Logged(std::string_view part) {
    for (const std::string& line : Log::Recent())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(DinoSelection, BuyingAtThePriceLeavesNothingAndOneShortOpensTheShop) {
  struct Case {
    int cash;
    bool bought;
    int cashAfter;
  };
  // Exactly the price, one short of it, and more than it: 4000 less 3000 leaves 1000, while a
  // refused purchase takes nothing.
  for (const Case c : {Case{3000, true, 0}, Case{2999, false, 2999}, Case{4000, true, 1000}}) {
    SCOPED_TRACE(c.cash);
    EnterOn(2, c.cash);
    ASSERT_EQ(Board(Selection().DinoCostText), "3000");
    Click("SelectionCanvas/Board/Buy");
    EXPECT_EQ(Profile().IsDinoOwned(2), c.bought);
    EXPECT_EQ(Cash(), c.cashAfter);
    EXPECT_EQ(Board(Selection().CashText), std::to_string(c.cashAfter));
    EXPECT_EQ(ShopOpen(), !c.bought);
    // The board changes over at once: select for what is owned, buy for what is not.
    EXPECT_EQ(Shows(Selection().SelectButton), c.bought);
    EXPECT_EQ(Shows(Selection().BuyButton), !c.bought);
    // A dinosaur bought on this visit stands as Bought, which is kept apart from Owned.
    EXPECT_EQ(Selection().ShownStanding(), c.bought ? Standing::Bought : Standing::Locked);
  }
}

TEST_F(DinoSelection, APurchaseIsInTheSaveFileAtOnce) {
  // The third dinosaur costs 10000, so 15000 must be left. Ownership and cash are both checked,
  // since saving one without the other would give the dinosaur away or take cash for nothing.
  EnterOn(3, 25000);
  Click("SelectionCanvas/Board/Buy");
  CrashAndRestart();
  EXPECT_TRUE(Profile().IsDinoOwned(3));
  EXPECT_EQ(Cash(), 15000);
  // And the new run's selection shows it as owned.
  engine->RegisterScene(SceneNames::DinoSelection, BuildDinoSelectionScene);
  ASSERT_TRUE(engine->LoadScene(SceneNames::DinoSelection));
  Frames(2);
  // The number is set directly instead of being stepped to, so the board has to be refreshed by
  // the call that follows.
  Selection().SelectedDinoNumber = 3;
  Selection().CheckDinosAvailability();
  EXPECT_TRUE(Shows(Selection().SelectButton));
}

TEST_F(DinoSelection, SteppingStopsAtBothEndsWithoutASound) {
  struct Case {
    int from;
    const char* button;
    int to;
  };
  // The first two cases push against an end and must stay put, the next two step onto an end, and
  // the last steps in the middle.
  for (const Case c : {Case{9, "Next", 9}, Case{1, "Prev", 1}, Case{8, "Next", 9},
                       Case{2, "Prev", 1}, Case{5, "Next", 6}}) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.button);
    EnterOn(c.from);
    Click(std::string("SelectionCanvas/") + c.button);
    EXPECT_EQ(Selection().SelectedDinoNumber, c.to);
    // Sound is expected only when the number changed. Each case enters the scene anew, so no
    // swoosh from an earlier case can still be playing.
    EXPECT_EQ(Selection().audioSource->IsPlaying(), c.from != c.to);
    // Dinosaurs are numbered from 1 and the camera positions from 0.
    EXPECT_EQ(Selection().CurrentDino, Selection().DinoCamPositions[std::size_t(c.to - 1)]);
  }
}

TEST_F(DinoSelection, TheSwooshPlaysAtAPitchOfItsOwnEachStep) {
  EnterOn(1);
  std::vector<float> pitches;
  // Eight clicks take the selection from stand 1 to stand 9, so each one is a real step; a ninth
  // would meet the end and play nothing.
  for (int i = 0; i < 8; ++i) {
    Click("SelectionCanvas/Next");
    pitches.push_back(Selection().audioSource->pitch);
  }
  for (const float pitch : pitches) {
    EXPECT_GE(pitch, 0.75f);
    EXPECT_LE(pitch, 1.25f);
  }
  // The range alone would also pass with one fixed pitch, which this rules out.
  EXPECT_NE(pitches.front(), pitches.back());
}

TEST_F(DinoSelection, TheCameraOpensOnTheStandAndGlidesToTheNext) {
  EnterOn(4);
  Transform& camera = Selection().CameraTransform->Tf();
  const Vector3 fourth = Selection().DinoCamPositions[3]->Tf().Position();
  const Vector3 fifth = Selection().DinoCamPositions[4]->Tf().Position();
  // Only the two frames of Enter have run, so the camera must have been placed on the stand and
  // not sent gliding to it.
  EXPECT_LT(Vector3::Distance(camera.Position(), fourth), 0.01f);
  Click("SelectionCanvas/Next");
  Frames(1);
  const Vector3 early = camera.Position();
  EXPECT_GT(Vector3::Distance(early, fourth), 0.1f) << "it moves off at once";
  EXPECT_GT(Vector3::Distance(early, fifth), 1.0f) << "it glides rather than jumps";
  Seconds(5);
  // The tolerance is wider than on entry, as a glide may still be a little short of its goal after
  // five seconds.
  EXPECT_LT(Vector3::Distance(camera.Position(), fifth), 0.1f);
  // The camera has to take over the stand's rotation as well as its position.
  const Quaternion facing = Selection().DinoCamPositions[4]->Tf().Rotation();
  EXPECT_LT(Quaternion::Angle(camera.Rotation(), facing), 0.5f);
}

TEST_F(DinoSelection, TheBoardTellsLockedOwnedAndSelectedApart) {
  Enter([](GameData& save) {
    // One entry per dinosaur, starting with number 1, so 1 and 4 are owned and the others locked.
    save.DinoUnlockSystem = {1, 0, 0, 1, 0, 0, 0, 0, 0};
    save.LastSelectedDinosaur = 4;
  });
  struct Case {
    int dino;
    Standing standing;
    const char* text;
    const char* name;
    const char* price;
  };
  for (const Case c : {Case{4, Standing::Selected, "SELECTED", "Tricera", "25000"},
                       Case{1, Standing::Owned, "OWNED", "Raptor", "0"},
                       Case{2, Standing::Locked, "LOCKED", "Dilopho", "3000"},
                       Case{9, Standing::Locked, "LOCKED", "MechaRex", "200000"}}) {
    SCOPED_TRACE(c.dino);
    Selection().SelectedDinoNumber = c.dino;
    Selection().CheckDinosAvailability();
    // The selected dinosaur counts as owned, so it keeps the select button and can be played again
    // without another choice.
    const bool owned = c.standing != Standing::Locked;
    EXPECT_EQ(Selection().ShownStanding(), c.standing);
    EXPECT_EQ(Board(Selection().StandingText), c.text);
    EXPECT_EQ(Shows(Selection().SelectButton), owned);
    EXPECT_EQ(Shows(Selection().BuyButton), !owned);
    EXPECT_EQ(Board(Selection().DinoNameText), c.name);
    EXPECT_EQ(Board(Selection().DinoCostText), c.price);
    EXPECT_FALSE(Board(Selection().LifeText).empty());
    EXPECT_FALSE(Board(Selection().DinoDetails).empty());
  }
  EXPECT_EQ(Selection().BuyButton->Tf().LocalPosition(), DinoSelectionHandler::kBuyButtonPosition);
}

TEST_F(DinoSelection, TheBoardRatesTheStrongerDinosaursHigher) {
  EnterOn(1);
  const auto& details = Selection().dinosaurDetailsHolder.dinosaurDetails;
  ASSERT_EQ(details.size(), 9u);
  // Indexes 0 and 8 are the first and the ninth dinosaur, the two ends of the roster.
  EXPECT_LT(details[0].LifeSpanValue, details[8].LifeSpanValue);
  EXPECT_LT(details[0].AttackValue, details[8].AttackValue);
  EXPECT_EQ(details[0].DinoDetails.find("gun"), std::string::npos);
  EXPECT_NE(details[8].DinoDetails.find("gun"), std::string::npos);
}

TEST_F(DinoSelection, TheBoardSpeaksTheChosenLanguage) {
  ForgetSave();
  Start();
  // EnterOn drops the save and starts the app again, so the chosen language has to outlast both.
  Settings::SetInt("LanguageIndex", 2);
  EnterOn(9);
  const std::string& line = Selection().dinosaurDetailsHolder.dinosaurDetails[8].DinoDetails;
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // line begins with the words.
  EXPECT_EQ(line.rfind("Frisst Menschen, zerquetscht Autos", 0), 0u) << line;
  EXPECT_NE(line.find("trägt eine Waffe"), std::string::npos) << line;
}

TEST_F(DinoSelection, TheBoardWarnsOfTheLevelsTargetsTheDinosaurCannotHarm) {
  // Level 18, by the sea: people, soldiers, tanks and a helicopter.
  EnterOn(7);
  // The level is set after the board was first drawn, and on a dinosaur none of the cases uses, so
  // each expected line has to come from a refresh.
  Profile().SelectedLevel = 18;
  const auto shown = [] {
    const Text& line = *Selection().CannotHarmText;
    // With nothing to warn of, the line's object is switched off, and any text left in it doesn't
    // matter.
    return line.Owner().ActiveSelf() ? line.text : std::string("(hidden)");
  };
  struct Case {
    int dino;
    const char* line;
  };
  // The dinosaur without a warning stands between two that have one, so the line must go away and
  // then come back with other targets.
  for (const Case c : {Case{3, "This dinosaur can't harm: Tanks, Helicopters"}, Case{8, "(hidden)"},
                       Case{1, "This dinosaur can't harm: Soldiers, Tanks, Helicopters"}}) {
    SCOPED_TRACE(c.dino);
    Selection().SelectedDinoNumber = c.dino;
    Selection().CheckDinosAvailability();
    EXPECT_EQ(shown(), c.line);
  }
}

TEST_F(DinoSelection, SaveValuesOutOfRangeAreBroughtIntoIt) {
  struct Case {
    const char* what;
    int lastSelected;
    // May be shorter than the roster. A missing entry counts as not owned, except for the first
    // dinosaur, which is owned even when the list is empty or says 0.
    std::vector<int32_t> owned;
    int shown;
    bool shownOwned;
  };
  // Numbers below the roster come up to 1 and numbers past it come down to 9, so 0 and -3 show the
  // first dinosaur and 42 shows the ninth.
  const Case cases[] = {{"no dinosaur", 0, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 1, true},
                        {"below the roster", -3, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 1, true},
                        {"past the roster", 42, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 9, false},
                        {"empty ownership", 1, {}, 1, true},
                        {"the first not owned", 1, {0}, 1, true},
                        {"short ownership", 5, {1, 1, 1}, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enter([&c](GameData& save) {
      save.LastSelectedDinosaur = c.lastSelected;
      save.DinoUnlockSystem = c.owned;
      // Enough for the ninth dinosaur at 200000, so the purchase below can fail only through the
      // ownership list.
      save.CashPref = 1000000;
    });
    EXPECT_EQ(Selection().SelectedDinoNumber, c.shown);
    EXPECT_EQ(Shows(Selection().SelectButton), c.shownOwned);
    // Every step along the roster stays inside it, and buying with a short list grows it.
    for (int i = 0; i < 10; ++i)
      Click("SelectionCanvas/Next");
    // Ten clicks are more than the eight steps from the first stand to the last, so every case
    // also pushes against the end.
    EXPECT_EQ(Selection().SelectedDinoNumber, 9);
    Click("SelectionCanvas/Board/Buy");
    EXPECT_TRUE(Profile().IsDinoOwned(9));
    // Growing the list for the ninth must not lose the first, which some of these saves don't list
    // as owned.
    EXPECT_TRUE(Profile().IsDinoOwned(1));
  }
}

TEST_F(DinoSelection, SelectingPlaysTheLevelsThemeWithThatDinosaurOffline) {
  Enter([](GameData& save) {
    save.DinoUnlockSystem = {1, 0, 0, 1, 0, 0, 0, 0, 0};
    save.LastSelectedDinosaur = 4;
    save.UnlockedLevel = 5;
  });
  // Makes sure the test really runs offline: with server data present, the wait checked at the end
  // could have been started.
  ASSERT_FALSE(ServerDataHandler::Instance && ServerDataHandler::Instance->BaseData);
  // Level 5 belongs to the Egypt scene, which the loading scene must reach by way of
  // NextSceneToLoad.
  Profile().SelectedLevel = 5;
  Click("SelectionCanvas/Board/Select");
  EXPECT_EQ(Profile().SelectedDino, 4);
  EXPECT_EQ(Profile().LastSelectedDino(), 4);
  EXPECT_EQ(GlobalVaribales::NextSceneToLoad, SceneNames::EgyptLevels);
  EXPECT_EQ(Profile().LevelPrefabIndex, 1);
  // The click only asks for the loading scene; the change shows after a frame.
  Frames(1);
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::Loading);
  Reach(SceneNames::EgyptLevels);
  Frames(2);
  EXPECT_EQ(Record().TimerVehicleUnlock, "") << "offline there is no wait to start";
}

TEST_F(DinoSelection, OnlineTheFirstVisitStartsTheTimedUnlockAndLaterOnesKeepIt) {
  Enter([this](GameData&) {
    // The start may already have made the handler, so one is added only if it is missing. This
    // runs before the scene loads, so the selection finds the 24 hour wait on entry.
    if (!ServerDataHandler::Instance)
      engine->Find("PluginManager")->AddComponent<ServerDataHandler>();
    ServerDataHandler::Instance->BaseData.emplace().Vehicle2UnlockTime = 24;
  });
  const auto end = BonusClock::ParseUtc(Record().TimerVehicleUnlock);
  ASSERT_TRUE(end) << Record().TimerVehicleUnlock;
  using Hours = std::chrono::duration<double, std::ratio<3600>>;
  // The tolerance of 0.01 hours is 36 seconds, which leaves room for the time between entering the
  // scene and this check.
  EXPECT_NEAR(Hours(*end - BonusClock::Now()).count(), 24, 0.01);
  const std::string first = Record().TimerVehicleUnlock;
  ASSERT_TRUE(engine->LoadScene(SceneNames::DinoSelection));
  Frames(2);
  // The same text means the same end. If each visit began the wait again, a returning player would
  // never see it run out.
  EXPECT_EQ(Record().TimerVehicleUnlock, first);
}

TEST_F(DinoSelection, ALockedDinosaurIsNeverPlayed) {
  EnterOn(2);
  // The select button is hidden for a locked dinosaur, so the method is called directly to show
  // that it refuses by itself.
  Selection().SelectDino();
  Frames(1);
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::DinoSelection);
  // The save still names dinosaur 2, as it did on entry; what must not change is the dinosaur to
  // be played.
  EXPECT_EQ(Profile().LastSelectedDino(), 2);
  EXPECT_NE(Profile().SelectedDino, 2);
}

TEST_F(DinoSelection, HomeGoesBackToTheLevelSelectionAndTheCashTextLetsGo) {
  EnterOn(1, 300);
  Click("SelectionCanvas/Home");
  EXPECT_TRUE(Profile().OpenLevelSelection);
  EXPECT_EQ(GlobalVaribales::NextSceneToLoad, SceneNames::Menu);
  Frames(1);
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::Loading);
  // The pointer must be cleared with the scene, or later code would reach a handler that no longer
  // exists.
  EXPECT_EQ(DinoSelectionHandler::Instance, nullptr);
  // A cash change after the scene has gone reaches nothing of it.
  Profile().AddCash(200, true);
  // The 300 from the start and the 200 added: the profile outlives the scene and still counts.
  EXPECT_EQ(Cash(), 500);
}

TEST_F(DinoSelection, TheVideoOfferIsAskedForOnEntryAndShownOnTheButton) {
  EnterOn(1);
  // Checked before any click, so the request must come from entering the scene.
  EXPECT_TRUE(Logged("rewarded video requested"));
  Click("SelectionCanvas/FreeCash");
  EXPECT_TRUE(Logged("rewarded video for FreeCash"));
  EXPECT_FALSE(ShopOpen());
}

TEST_F(DinoSelection, TheCashTextFollowsEveryChange) {
  EnterOn(1, 1200);
  EXPECT_EQ(Board(Selection().CashText), "1200");
  // The cash is changed through the profile and not through a button, so the text has to follow
  // the profile itself.
  Profile().AddCash(500, true);
  EXPECT_EQ(Board(Selection().CashText), "1700");
}

}  // namespace
}  // namespace Stompvale
