// The player profile: cash with its toast and change event, the theme scene of a level, and the
// properties over the save record.

#include <limits>

#include "profile/save_fixture.h"
#include "services/plugin_manager.h"

namespace Stompvale {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class ProfileTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Start();
    // Subscribes only after the start, so cash events raised while the game starts are not
    // counted.
    token = GlobalVaribales::cashUpdate.Subscribe([this] { ++notified; });
  }
  void TearDown() override {
    // The event is static and outlives the fixture, while its handler holds this. It must be gone
    // before the base ends the engine and the fixture dies, or a later event would call into a
    // dead object.
    GlobalVaribales::cashUpdate.Unsubscribe(token);
    SaveFixture::TearDown();
  }
  // Looked up at each call, so it follows the object of the present run after a Restart().
  GlobalVaribales& Profile() { return *GlobalVaribales::Instance; }

  EventToken token;
  int notified = 0;
};

TEST_F(ProfileTest, AddCashPaysToastsAndNotifiesOnce) {
  struct Case {
    int start, add;
    bool noToast;
    int expected;
    std::vector<std::string> toasts;
  };
  // The toast depends on the flag alone, but the event is expected once in every row. At the
  // limits the sum stops: kMax - 10 + 500 would pass kMax by 490 and stays at kMax. A negative
  // amount is allowed and works as a deduction.
  const std::vector<Case> cases = {
      {1000, 500, false, 1500, {"500 Cash Added Successfully...!"}},
      {1000, 500, true, 1500, {}},
      {0, 2650, true, 2650, {}},
      {kMax - 10, 500, true, kMax, {}},  // saturates instead of wrapping to a debt
      {-100, 50, true, -50, {}},
      {kMin + 10, -500, true, kMin, {}},
  };
  for (const Case& c : cases) {
    // Sets the cash behind the profile's back, which raises no event. One game serves all rows, so
    // the counter and the toasts must be cleared for each.
    Record().CashPref = c.start;
    notified = 0;
    NativeLibrary::ClearToasts();
    Profile().AddCash(c.add, c.noToast);
    EXPECT_EQ(Profile().GetCoins(), c.expected) << c.start << " + " << c.add;
    EXPECT_EQ(NativeLibrary::Toasts(), c.toasts) << c.start << " + " << c.add;
    EXPECT_EQ(notified, 1) << c.start << " + " << c.add;
  }
}

TEST_F(ProfileTest, DeductCashDoesNotCheckTheBalanceButNeverWraps) {
  struct Case {
    int start, deduct, expected;
  };
  // The row {0, kMin} can't be worked out by negating the amount: 0 - kMin is 2147483648, one more
  // than an int holds, so the balance stops at kMax.
  for (const Case& c : std::vector<Case>{{1000, 500, 500},
                                         {100, 500, -400},  // callers must check first
                                         {kMin + 1, 10, kMin},
                                         {0, kMin, kMax},
                                         {5, 0, 5}}) {
    Record().CashPref = c.start;
    notified = 0;
    Profile().DeductCash(c.deduct);
    EXPECT_EQ(Profile().GetCoins(), c.expected) << c.start << " - " << c.deduct;
    EXPECT_EQ(notified, 1);
  }
  EXPECT_TRUE(NativeLibrary::Toasts().empty());
  notified = 0;
  // Raises the event although no cash has changed.
  Profile().UpdateCash();
  EXPECT_EQ(notified, 1);
}

TEST_F(ProfileTest, ReturnGamePlaySceneFindsTheThemeAndPlace) {
  struct Case {
    int level;
    const char* scene;
    int index;
  };
  // Starts at an index the first row does not expect, so its 0 must have been written by the call.
  Profile().LevelPrefabIndex = 5;
  // The index is the level's place in its theme's list. The levels here go round the three themes,
  // so it equals (level - 1) / 3 cut down: 12 gives 11 / 3 = 3. The rows must keep their order, as
  // the last two expect the 7 that level 22 leaves behind.
  for (const Case& c : std::vector<Case>{{1, "City_Theme", 0},
                                         {2, "Egypt_Theme", 0},
                                         {3, "Sea_Theme", 0},
                                         {12, "Sea_Theme", 3},
                                         {16, "City_Theme", 5},
                                         {20, "Egypt_Theme", 6},
                                         {22, "City_Theme", 7},
                                         {23, "MenuScene", 7},  // in no list: index kept
                                         {0, "MenuScene", 7}}) {
    Profile().SelectedLevel = c.level;
    EXPECT_EQ(Profile().ReturnGamePlayScene(), c.scene) << c.level;
    EXPECT_EQ(Profile().LevelPrefabIndex, c.index) << c.level;
  }
  // The desert's list is searched first when a level sits in two lists.
  Profile().CitySceneLevels.push_back(5);
  Profile().SelectedLevel = 5;
  EXPECT_EQ(Profile().ReturnGamePlayScene(), "Egypt_Theme");
}

TEST_F(ProfileTest, PropertiesReadAndWriteTheRecord) {
  // Only exactly 1 means on; other values that a file may hold, such as 2 or -1, read as off.
  for (int pref : {1, 0, 2, -1}) {
    Record().SoundPref = pref;
    EXPECT_EQ(Profile().SoundState(), pref == 1) << pref;
  }
  Profile().SetSoundState(true);
  EXPECT_EQ(Record().SoundPref, 1);
  Profile().SetSoundState(false);
  EXPECT_EQ(Record().SoundPref, 0);

  Profile().SetLastSelectedDino(4);
  EXPECT_EQ(Record().LastSelectedDinosaur, 4);
  Profile().SetBestScore(99);
  EXPECT_EQ(Record().BestScorePref, 99);
  // Help is offered while the record holds a new record's 0, and no longer once it holds 1.
  EXPECT_TRUE(Profile().IsHelpAvailable());
  Record().HelpValue = 1;
  EXPECT_FALSE(Profile().IsHelpAvailable());
  Profile().SetScore(40);
  EXPECT_EQ(Profile().Score(), 40);
  EXPECT_EQ(Record().BestScorePref, 99) << "the score is not in the record";
}

TEST_F(ProfileTest, DefaultsOfANewRun) {
  const GlobalVaribales& p = Profile();
  EXPECT_EQ(p.SelectedDino, 6);
  EXPECT_EQ(p.SelectedLevel, 3);
  EXPECT_EQ(p.DinoPrices[0], 0);
  EXPECT_EQ(p.DinoPrices[9], 250000);
  // These two are static, so values left by an earlier test in the same process would show up
  // here.
  EXPECT_EQ(GlobalVaribales::NextSceneToLoad, "");
  EXPECT_EQ(GlobalVaribales::HelpCount, 0);
  EXPECT_EQ(p.Score(), 0);
}

// Waits for queued saves first, or it could read the file as it was before the change. Bytes that
// don't parse give a blank record.
GameData InTheFile(const std::string& path) {
  if (GameDataHandler::Instance) GameDataHandler::Instance->WaitForSaves();
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(ReadFile(path, bytes, &error)) << error;
  return GameDataFromFile(bytes, error).value_or(GameData::Blank());
}

// Cash and dinosaurs are what a crash must never take back: each change is in the file at once.
TEST_F(ProfileTest, CashAndOwnershipChangesAreSavedAtOnce) {
  Profile().AddCash(700, true);
  EXPECT_EQ(InTheFile(SavePath()).CashPref, 700);
  Profile().DeductCash(200);
  EXPECT_EQ(InTheFile(SavePath()).CashPref, 500);
  // Dinosaurs count from 1 and the list from 0, so dinosaur 4 sets entry 3.
  Profile().SetDinoOwned(4);
  EXPECT_EQ(InTheFile(SavePath()).DinoUnlockSystem,
            (std::vector<int32_t>{1, 0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(Profile().IsDinoOwned(4));
  Profile().LevelWon(1);
  EXPECT_EQ(InTheFile(SavePath()).UnlockedLevel, 2);
  // Level 1 is no longer the furthest, so winning it again opens nothing.
  Profile().LevelWon(1);
  EXPECT_EQ(Record().UnlockedLevel, 2) << "only the furthest level opens the next";
}

// What the file holds is kept as it is; only what the game does with it is brought into range.
TEST_F(ProfileTest, ValuesThatMakeNoSenseInPlayAreReadInRange) {
  struct Case {
    int unlockedLevel;
    std::vector<int32_t> owned;
    int expectedLevel;
  };
  const std::vector<Case> cases = {
      {0, {}, 1},
      {-7, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {std::numeric_limits<int>::min(), {0, 1}, 1},
      {5, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlockedLevel);
    Record().UnlockedLevel = c.unlockedLevel;
    Record().DinoUnlockSystem = c.owned;
    // Saves and restarts so that the odd values pass through the file and a real load, not just
    // through memory.
    GameDataHandler::Instance->SaveGameData();
    Restart();
    EXPECT_EQ(Profile().UnlockedLevel(), c.expectedLevel);
    EXPECT_TRUE(Profile().IsDinoOwned(1)) << "the first dinosaur is everyone's";
    // The size is tested first because the first row's list is empty. Entries missing from a short
    // list count as not owned.
    EXPECT_EQ(Profile().IsDinoOwned(2), c.owned.size() > 1 && c.owned[1] == 1);
    EXPECT_FALSE(Profile().IsDinoOwned(0));
    EXPECT_FALSE(Profile().IsDinoOwned(10));
    EXPECT_EQ(Record().UnlockedLevel, c.unlockedLevel) << "the record keeps what the file holds";
    EXPECT_EQ(InTheFile(SavePath()).UnlockedLevel, c.unlockedLevel);
  }
  // A win from a level the file never held opens the next one.
  Record().UnlockedLevel = 0;
  // The stored 0 counts as level 1, so this is a win at the furthest level and opens 1 + 1 = 2.
  Profile().LevelWon(1);
  EXPECT_EQ(Profile().UnlockedLevel(), 2);
  Record().DinoUnlockSystem = {0, 1};
  // The short {0, 1} is filled up to nine entries: entry 0 becomes 1 as the first dinosaur is
  // always owned, entry 1 keeps its 1, and dinosaur 3 sets entry 2.
  Profile().SetDinoOwned(3);
  EXPECT_EQ(Record().DinoUnlockSystem, (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0}))
      << "the next save writes the whole herd, the first owned";
}

TEST_F(ProfileTest, WithoutARecordNothingHappens) {
  // Takes the record away while the profile lives on. Setters must then do nothing, without even
  // the toast that AddCash is asked for here, and getters fall back to no cash, sound off and
  // level 1.
  GameDataHandler::Instance->GameData.reset();
  Profile().AddCash(500, false);
  Profile().DeductCash(500);
  Profile().SetSoundState(true);
  EXPECT_EQ(Profile().GetCoins(), 0);
  EXPECT_FALSE(Profile().SoundState());
  EXPECT_TRUE(NativeLibrary::Toasts().empty());
  Profile().SetDinoOwned(2);
  Profile().LevelWon(1);
  EXPECT_FALSE(Profile().IsDinoOwned(2));
  EXPECT_EQ(Profile().UnlockedLevel(), 1);
}

}  // namespace
}  // namespace Stompvale
