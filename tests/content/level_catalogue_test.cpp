// A level catalogue that isn't whole is read as far as it is, with the fault logged: the level
// scene and the menus' warnings get whole entries or none, never a crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/data.h"
#include "content/level_catalogue.h"
#include "platform/log.h"

namespace Stompvale {
namespace {

// Feeds ReadLevelCatalogue shipped and deliberately damaged JSON, then checks the entries it
// returns and the errors it logs. The fixture turns off the log's echo and clears its recent lines
// before each test, so Logged finds just what that test caused. The damaged cases share one
// fixture, so they clear the lines again between rows.
class LevelCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearRecent();
  }
  void TearDown() override { Log::SetEcho(true); }

  static bool Logged(const std::string& what) {
    const std::vector<std::string> lines = Log::Recent();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find("[error]") != std::string::npos && line.find(what) != std::string::npos;
    });
  }
};

TEST_F(LevelCatalogue, TheShippedCataloguesReadWhole) {
  for (const char* file : {"city_levels.json", "egypt_levels.json", "sea_levels.json"}) {
    SCOPED_TRACE(file);
    const std::vector<LevelEntry> levels = ReadLevelCatalogue(ContentData(file), file);
    EXPECT_EQ(levels.size(), std::string(file) == "city_levels.json" ? 8u : 7u);
    EXPECT_FALSE(Logged(file));
  }
}

TEST_F(LevelCatalogue, WhatIsNotWholeIsLeftOutAndSaid) {
  struct Case {
    const char* text;
    std::size_t levels;
    const char* logged;
  };
  // Messages number levels from 1: in the fourth row the 3 is level 1 and is dropped, leaving one
  // entry. In the fifth a bad start is logged, yet the level stays in the list.
  for (const Case c : {
           Case{"", 0, "not a level catalogue"},
           Case{"{}", 0, "not a level catalogue"},
           Case{R"({"levels": 5})", 0, "not a level catalogue"},
           Case{R"({"levels": [3, {"humans": 2}]})", 1, "level 1 is not an object"},
           Case{R"({"levels": [{"player": [1], "spawnPoints": [[1, 2], "x"]}]})", 1,
                "level 1 has a start that isn't [x, z]"},
       }) {
    SCOPED_TRACE(c.text);
    // The first three rows expect the same message, so without this the second and third could
    // pass on the first one's line.
    Log::ClearRecent();
    EXPECT_EQ(ReadLevelCatalogue(c.text, "test_levels.json").size(), c.levels);
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_TRUE(Logged("test_levels.json"));
  }
}

TEST_F(LevelCatalogue, AFieldOfTheWrongTypeKeepsItsDefaultAndCountsAreNeverNegative) {
  const std::vector<LevelEntry> levels = ReadLevelCatalogue(
      R"({"levels": [{"time": "long", "humans": "x", "armys": -3, "tanks": 2, "survival": 1,
                      "spawnPoints": [[1, 2], [3, "z"]]}]})",
      "test_levels.json");
  ASSERT_EQ(levels.size(), 1u);
  const LevelEntry& level = levels[0];
  // "long" is no number, so the default of 120 stands; the -3 for armys comes out as 0.
  EXPECT_EQ(level.time, 120);
  EXPECT_EQ(level.counts[LevelManagerHandler::Humans], 0);
  EXPECT_EQ(level.counts[LevelManagerHandler::Armys], 0);
  EXPECT_EQ(level.counts[LevelManagerHandler::Tanks], 2);
  EXPECT_FALSE(level.survival);
  // [3, "z"] is dropped and [1, 2] kept, its second number becoming z.
  ASSERT_EQ(level.spawnPoints.size(), 1u);
  EXPECT_EQ(level.spawnPoints[0].z, 2);
  EXPECT_TRUE(Logged("spawn point that isn't [x, z]"));
}

}  // namespace
}  // namespace Stompvale
