// The save record's two stored forms: its JSON text and the binary object file, against the
// reference files a .NET writer produced.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/nrbf.h"
#include "profile/game_data.h"

namespace Stompvale {
namespace {

// Reads byte for byte, as the file is opened in binary mode and the buffer iterator skips no white
// space. A file that can't be opened gives an empty vector, so the failure shows where the bytes
// are parsed.
std::vector<uint8_t> Fixture(const char* name) {
  std::ifstream in(std::string(STOMPVALE_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

constexpr const char* kNewRecordJson =
    R"({"isPromoCodeApplied":false,"isRated":false,"UnlockedLevel":1,"SoundPref":1,"CashPref":0,)"
    R"("BestScorePref":0,"LastSelectedDinosaur":1,"HelpValue":0,"DinoUnlockSystem":[1,0,0,0,0,0,0,0,0],)"
    R"("DailyBonusTime":"","DailyBonusDayCount":0,"WelcomeBonusPopup":0,"TimerVehicleUnlock":""})";

// These are the values stored in GameData-played.dat, so neither can change without the other.
// Members not set here keep the new record's defaults, such as SoundPref at 1.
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

// Both directions are held against fixed text, since a round trip alone would miss a mistake that
// writer and reader share.
TEST(GameDataJson, NewRecordReadsExactly) {
  EXPECT_EQ(GameDataToJson(GameData{}), kNewRecordJson);
  EXPECT_EQ(GameDataFromJson(kNewRecordJson), GameData{});
}

// An absent member does not get the new record's default: from {} the unlocked level is 0, though
// GameData{} has 1. Only text that isn't a JSON object gives no record at all.
TEST(GameDataJson, ParsingLeavesAbsentOrMistypedMembersBlankAndIgnoresUnknownOnes) {
  struct Case {
    const char* text;
    std::optional<GameData> expected;
  };
  GameData cash = GameData::Blank();
  cash.CashPref = 70;
  GameData listOnly = GameData::Blank();
  listOnly.DinoUnlockSystem = {1, 1};
  // A wrong type costs just that member and is never converted: "9" is not taken as 9, nor 1 as
  // true, and 1.5 is not cut to 1. A short list stays at its own length.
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
  EXPECT_EQ(ours.records, reference.records);
  EXPECT_EQ(ours.object->className, "GameData");

  GameData odd = Played();
  odd.CashPref = -5;
  odd.DinoUnlockSystem = {};
  odd.TimerVehicleUnlock = "Ünïcødé \"quoted\"";
  // Lengths are stored seven bits to a byte, so a string of 5000 needs two length bytes (39 * 128
  // + 8) where the short strings need one. The list of 40 shows that its length isn't tied to the
  // nine dinosaurs.
  GameData big;
  big.DailyBonusTime = std::string(5000, 'x');
  big.DinoUnlockSystem = std::vector<int32_t>(40, 1);
  for (const GameData& record : {GameData{}, Played(), odd, big, GameData::Blank()}) {
    std::string error;
    EXPECT_EQ(GameDataFromFile(GameDataToFile(record), error), record) << error;
  }
}

TEST(GameDataFile, AnotherClassOrMistypedMemberIsNotOurRecord) {
  Nrbf::ClassObject other{"PlayerData", "Lib", {{"CashPref", int32_t(5)}}};
  // A string where a number belongs refuses the whole file, unlike the JSON form, which leaves
  // just that member blank.
  Nrbf::ClassObject mistyped{"GameData", "Lib", {{"CashPref", std::optional<std::string>("5")}}};
  std::string error;
  EXPECT_FALSE(GameDataFromFile(Nrbf::Write(other), error));
  EXPECT_NE(error.find("PlayerData"), std::string::npos) << error;
  EXPECT_FALSE(GameDataFromFile(Nrbf::Write(mistyped), error));
  EXPECT_NE(error.find("CashPref"), std::string::npos) << error;
}

// A .NET reader leaves a null list null, which the game would meet as no dinosaur at all.
TEST(GameDataFile, ANullListReadsAsTheNewRecordsList) {
  // Starts from a valid file read back as plain members, so the null list is the one thing that
  // differs. Played() owns other dinosaurs than a new record, which shows where the loaded list
  // came from.
  Nrbf::ClassObject object = *Nrbf::Read(GameDataToFile(Played())).object;
  for (Nrbf::Member& member : object.members) {
    if (member.name == "DinoUnlockSystem") member.value = Nrbf::NullObject{};
  }
  std::string error;
  const auto data = GameDataFromFile(Nrbf::Write(object), error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->DinoUnlockSystem, GameData{}.DinoUnlockSystem);
  EXPECT_EQ(data->CashPref, 123456);
}

// The load succeeds in every row; what differs is told only through the optional last argument.
TEST(GameDataFile, MembersNotExactlyOursAreNamed) {
  struct Case {
    const char* what;
    std::function<void(Nrbf::ClassObject&)> change;
    std::string odd;
  };
  // Positions count from 0 in the record's member order, where 2 is UnlockedLevel and 4 is
  // CashPref. Reordering the record's members would make these rows change the wrong ones.
  const std::vector<Case> cases = {
      {"ours", [](Nrbf::ClassObject&) {}, ""},
      {"renamed", [](Nrbf::ClassObject& o) { o.members[4].name = "CashPreg"; },
       "lacks CashPref; has CashPreg"},
      {"missing", [](Nrbf::ClassObject& o) { o.members.erase(o.members.begin() + 2); },
       "lacks UnlockedLevel"},
      {"extra",
       [](Nrbf::ClassObject& o) {
         o.members.push_back({"Gems", int32_t(4)});
       },
       "has Gems"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Nrbf::ClassObject object = *Nrbf::Read(GameDataToFile(Played())).object;
    c.change(object);
    std::string error;
    // Starts as something no row expects, so the empty text of the first row proves that the load
    // has set it.
    std::string odd = "?";
    EXPECT_TRUE(GameDataFromFile(Nrbf::Write(object), error, &odd)) << error;
    EXPECT_EQ(odd, c.odd);
  }
}

}  // namespace
}  // namespace Stompvale
