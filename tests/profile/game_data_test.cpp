// The save record's two stored forms: its JSON text and the binary object file, against the
// reference files a .NET writer produced.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/nrbf.h"
#include "profile/game_data.h"

namespace Stompvale {
namespace {

// Reads the file byte for byte; binary mode keeps line ends from being translated. A file that
// can't be opened gives an empty vector, which shows up as a failed load in the test that uses it.
std::vector<uint8_t> Fixture(const char* name) {
  std::ifstream in(std::string(STOMPVALE_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Compared as a whole string, so member order, the lack of spaces and the nine list entries are
// all part of the check.
constexpr const char* kNewRecordJson =
    R"({"isPromoCodeApplied":false,"isRated":false,"UnlockedLevel":1,"SoundPref":1,"CashPref":0,)"
    R"("BestScorePref":0,"LastSelectedDinosaur":1,"HelpValue":0,"DinoUnlockSystem":[1,0,0,0,0,0,0,0,0],)"
    R"("DailyBonusTime":"","DailyBonusDayCount":0,"WelcomeBonusPopup":0,"TimerVehicleUnlock":""})";

// Must equal the content of GameData-played.dat member for member. The members not set here keep a
// new record's defaults, so a change to those defaults also changes what this expects.
GameData Played() {
  GameData d;
  d.isRated = true;
  d.UnlockedLevel = 9;
  d.CashPref = 123456;
  d.LastSelectedDinosaur = 4;
  d.HelpValue = 1;
  d.DinoUnlockSystem = {1, 1, 0, 1, 0, 0, 0, 0, 0};
  d.DailyBonusTime = "12/22/2026 20:00:00";
  d.DailyBonusDayCount = 3;
  d.WelcomeBonusPopup = 1;
  return d;
}

TEST(GameDataJson, NewRecordReadsExactly) {
  EXPECT_EQ(GameDataToJson(GameData{}), kNewRecordJson);
  EXPECT_EQ(GameDataFromJson(kNewRecordJson), GameData{});
}

TEST(GameDataJson, ParsingLeavesAbsentOrMistypedMembersBlankAndIgnoresUnknownOnes) {
  struct Case {
    const char* text;
    std::optional<GameData> expected;
  };
  // Blank, not GameData{}, is the base: a member the text lacks reads as zero or empty, not as a
  // new record's default such as level 1.
  GameData cash = GameData::Blank();
  cash.CashPref = 70;
  GameData listOnly = GameData::Blank();
  listOnly.DinoUnlockSystem = {1, 1};
  // A member of the wrong type costs only itself: "9" for a number, 1 for a bool and 1.5 for an
  // integer are dropped while CashPref is still read. Text that is no JSON object gives no record
  // at all.
  const std::vector<Case> cases = {
      {"{}", GameData::Blank()},
      {R"({"CashPref":70,"Unknown":{"x":1}})", cash},
      {R"({"CashPref":70,"UnlockedLevel":"9","isRated":1,"SoundPref":1.5})", cash},
      {R"({"DinoUnlockSystem":[1,1],"DailyBonusTime":7})", listOnly},
      {"[1,2]", std::nullopt},
      {"not json", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameDataFromJson(c.text), c.expected) << c.text;
  EXPECT_EQ(GameData::Blank().UnlockedLevel, 0);
  EXPECT_TRUE(GameData::Blank().DinoUnlockSystem.empty());
}

TEST(GameDataFile, ReferenceFilesLoadToExactlyTheirRecords) {
  std::string error;
  EXPECT_EQ(GameDataFromFile(Fixture("GameData-new.dat"), error), GameData{}) << error;
  EXPECT_EQ(GameDataFromFile(Fixture("GameData-played.dat"), error), Played()) << error;
}

TEST(GameDataFile, OurFileHasTheReferenceRecordSequenceAndReadsBack) {
  const auto ours = Nrbf::Read(GameDataToFile(GameData{}));
  const auto reference = Nrbf::Read(Fixture("GameData-new.dat"));
  ASSERT_TRUE(ours.object) << ours.error;
  // Compares the sequence of record kinds, which catches a layout that our own reader would accept
  // but the reference writer would not produce.
  EXPECT_EQ(ours.records, reference.records);
  EXPECT_EQ(ours.object->className, "GameData");

  GameData odd = Played();
  odd.CashPref = -5;
  odd.DinoUnlockSystem = {};
  odd.TimerVehicleUnlock = "Ünïcødé \"quoted\"";
  GameData big;
  // String lengths are stored seven bits to a byte, so 5000 needs a length prefix of two bytes
  // where the short strings need one.
  big.DailyBonusTime = std::string(5000, 'x');
  big.DinoUnlockSystem = std::vector<int32_t>(40, 1);
  for (const GameData& record : {GameData{}, Played(), odd, big, GameData::Blank()}) {
    std::string error;
    EXPECT_EQ(GameDataFromFile(GameDataToFile(record), error), record) << error;
  }
}

TEST(GameDataFile, AnotherClassOrMistypedMemberIsNotOurRecord) {
  Nrbf::ClassObject other{"PlayerData", "Lib", {{"CashPref", int32_t(5)}}};
  // The class name is right here, so the refusal must come from CashPref holding a string. Unlike
  // the JSON reader, the file reader rejects the whole record and names the member.
  Nrbf::ClassObject mistyped{"GameData", "Lib", {{"CashPref", std::optional<std::string>("5")}}};
  std::string error;
  EXPECT_FALSE(GameDataFromFile(Nrbf::Write(other), error));
  EXPECT_NE(error.find("PlayerData"), std::string::npos) << error;
  EXPECT_FALSE(GameDataFromFile(Nrbf::Write(mistyped), error));
  EXPECT_NE(error.find("CashPref"), std::string::npos) << error;
}

}  // namespace
}  // namespace Stompvale
