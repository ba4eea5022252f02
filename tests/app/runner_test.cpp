// The headless runner as tests, benchmarks and designers use it: the real executable for its
// command line, and the runner in this process for a game with an extra script step.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/app.h"
#include "content/scenes.h"
#include "platform/files.h"
#include "platform/headless/runner.h"
#include "platform/log.h"
#include "profile/game_data.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

// Matches whole strings only, so a button has to be given by its full path; "Next" would not find
// "LevelCompletePage/Next". An empty list gives false.
bool Lists(const nlohmann::json& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(Runner, AHeadlessRunWritesItsReport) {
  TempDir dir;
  const auto report = dir / "r.json";
  // The hold begins at 0.2 s and lasts 0.3 s, so its release falls at 0.5 s, the same moment the
  // app is paused. The later resume lets the run reach its end in the foreground.
  Write(dir / "steps.json",
        R"([{"at": 0.1, "press": "Space"}, {"at": 0.2, "hold": "W", "seconds": 0.3},
            {"at": 0.5, "app": "pause"}, {"at": 0.7, "app": "resume"}])");
  const Outcome run =
      RunGame("--headless --seconds 1 --seed 7 --data-dir " + dir.Path().string() + " --script " +
              (dir / "steps.json").string() + " --report " + report.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << run.output;
  EXPECT_EQ(r["scene"], "MenuScene") << "without a level or a scene, start-up leads to the menu";
  // A run of 1 s is 60 frames. The pause from 0.5 s to 0.7 s takes 0.2 s, or 12 frames, out of it,
  // which leaves 48. The real time below agrees: 48 / 60 = 0.8 s.
  EXPECT_EQ(r["frames"], 48) << "no frames run while the app is in the background";
  EXPECT_NEAR(r["realTime"].get<double>(), 0.8, 1e-6);
  EXPECT_EQ(r["profile"]["GetCoins"], 0);
  EXPECT_EQ(r["profile"]["SelectedDino"], 6);
  EXPECT_EQ(r["appPaused"], false) << "the last frame ran with the app in the foreground";
  // The whole save is compared as one object, so a field added to the save, dropped from it or
  // given another default fails here until this text is updated. Key order doesn't matter to the
  // comparison.
  EXPECT_EQ(
      r["save"],
      nlohmann::json::parse(
          R"({"isPromoCodeApplied":false,"isRated":false,"UnlockedLevel":1,"SoundPref":1,"CashPref":0,"BestScorePref":0,"LastSelectedDinosaur":1,"HelpValue":0,"DinoUnlockSystem":[1,0,0,0,0,0,0,0,0],"DailyBonusTime":"","DailyBonusDayCount":0,"WelcomeBonusPopup":0,"TimerVehicleUnlock":""})"));
  EXPECT_TRUE(r["toasts"].is_array());
  EXPECT_TRUE(r["log"].is_array());
  EXPECT_TRUE(std::filesystem::exists(dir / "GameData.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir / "stompvale.log"));
}

TEST(Runner, BadInputExitsWithCodeTwoAndSaysWhy) {
  TempDir dir;
  // Each case supplies either a script or extra arguments, not both: a script case gets its own
  // --script argument in the loop below. The message is a fragment looked for anywhere in the
  // output, so it should be distinctive enough to show which check refused the input.
  struct Case {
    const char* name;
    std::string script;  // empty: no script file is written
    std::string arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"malformed JSON", "[{\"at\": 1, ", "", "not valid JSON"},
      {"not an array", "{}", "", "JSON array"},
      {"unknown action", R"([{"at": 1, "jump": true}])", "", "step 1: no known action"},
      {"unknown key", R"([{"at": 0, "press": "Space"}, {"at": 1, "press": "Spce"}])", "",
       "step 2: unknown key \"Spce\""},
      {"missing time", R"([{"press": "Space"}])", "", "\"at\""},
      {"bad app step", R"([{"at": 1, "app": "sleep"}])", "", "\"pause\" or \"resume\""},
      {"two actions", R"([{"at": 1, "press": "A", "release": "B"}])", "",
       "one step does one thing"},
      {"missing script", "", "--script /nonexistent/steps.json", "/nonexistent/steps.json"},
      {"unknown flag", "", "--fly", "--fly"},
      {"unknown scene", "", "--scene Nowhere",
       "\"Nowhere\"; the scenes are SampleScene, LoadingScene, MenuScene"},
      {"seconds and frames", "", "--seconds 1 --frames 2", "excludes"},
      {"bad click", R"([{"at": 1, "click": 3}])", "", "object path"},
      {"unknown kill", R"([{"at": 1, "kill": "Dragons"}])", "", "must name a kind"},
      {"bad kill count", R"([{"at": 1, "kill": "Humans", "count": 0}])", "", "\"count\""},
      {"level out of range", "", "--level 23", "--level"},
      {"dino without level", "", "--dino 2", "--dino"},
      {"dino out of range", "", "--dino 10 --level 3", "--dino"},
      {"misspelt field", R"([{"at": 1, "hold": "W", "sekonds": 2}])", "",
       "step 1: unknown field \"sekonds\" (a \"hold\" step takes at, hold, seconds)"},
      {"misspelt field of a game step", R"([{"at": 1, "kill": "Humans", "cuont": 2}])", "",
       "unknown field \"cuont\""},
      // Deep enough to overflow the stack of a recursive parser.
      {"deep nesting",
       R"([{"at": 1, "press": "W", "x": )" + std::string(100000, '[') + std::string(100000, ']') +
           "}]",
       "", "nested deeper than 32 levels"},
      {"negative seconds", "", "--seconds -1", "--seconds: must be at least 0"},
      {"seconds not a number", "", "--seconds nan", "--seconds: must be a finite number"},
      {"seconds too many", "", "--seconds 1e18", "--seconds: must be at most 1000000"},
      {"frames not whole", "", "--frames 2.5", "--frames: must be a whole number"},
      {"empty data dir", "", "--data-dir ''", "--data-dir: must not be empty"},
  };
  for (const Case& c : cases) {
    std::string arguments = "--headless " + c.arguments;
    // A case that passes its own --data-dir must be the only one to name a folder, or the empty
    // value it tests would compete with a good one. The other cases get the temporary folder, so
    // they don't touch a real save.
    if (c.arguments.find("--data-dir") == std::string::npos)
      arguments += " --data-dir " + dir.Path().string();
    if (!c.script.empty()) {
      // The folder is shared by the whole table, and each script replaces the one before it under
      // the same name. Cases without a script leave the old file lying there, which does no harm
      // because they don't name it.
      Write(dir / "bad.json", c.script);
      arguments += " --script " + (dir / "bad.json").string();
    }
    const Outcome run = RunGame(arguments);
    EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
  }
}

TEST(Runner, HelpListsEveryFlagAndWithoutADisplayTheWindowSaysSo) {
  const Outcome help = RunGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* flag :
       {"--headless", "--data-dir", "--seed", "--scene", "--seconds", "--frames", "--script",
        "--report", "--level", "--dino", "--fullscreen", "--windowed", "--screenshot"}) {
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
  }
  // The game started with no display anywhere: over a remote shell, on a build machine.
  std::vector<std::pair<const char*, std::string>> kept;
  // The variables are removed from this process because the game it starts inherits its
  // environment. Only those that were set are kept, so one that was absent is still absent after
  // the restore.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    // The value is copied into a string before the variable goes, since the pointer from getenv
    // need not stay valid once the environment changes.
    if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
    ::unsetenv(name);
  }
  TempDir dir;
  const Outcome window = RunGame("--data-dir " + dir.Path().string());
  // Restored before any check of the result, and with no fatal assertion since the removal, so
  // later tests in this process find the display settings they started with.
  for (const auto& [name, value] : kept)
    ::setenv(name, value.c_str(), 1);
  // Failing to open a window gives 1, where input the game refuses gives 2; scripts that call the
  // game can tell the two apart.
  EXPECT_EQ(window.exitCode, 1);
  EXPECT_NE(window.output.find("can't open a window"), std::string::npos) << window.output;
  EXPECT_NE(window.output.find("--headless"), std::string::npos) << window.output;
}

// A designer's script step that adds cash, to see progress survive the end of a run.
GameHooks HooksWithCashStep() {
  GameHooks hooks = StompvaleHooks({});
  // The first function checks the step and returns an empty string when it is good, otherwise the
  // reason; the second carries it out. A value such as 2.5 or "500" is turned down by the check,
  // so the conversion to int below starts from a whole number.
  hooks.actions["cash"] = {
      [](const nlohmann::json& s) {
        return s["cash"].is_number_integer() ? std::string() : std::string("cash must be whole");
      },
      [](Engine&, const nlohmann::json& s) {
        // Without a profile instance the step does nothing, and the missing cash would show only
        // in the test's final check.
        if (GlobalVaribales::Instance)
          GlobalVaribales::Instance->AddCash(s["cash"].get<int>(), true);
      },
      {}};
  return hooks;
}

// Two runs in this process share one data folder. The first adds 500 on a new save and writes no
// report; the second only reads what the first left behind.
TEST(Runner, ProgressMadeInARunIsThereInTheNext) {
  TempDir dir;
  Write(dir / "cash.json", R"([{"at": 0.5, "cash": 500}])");
  HeadlessOptions options;
  options.dataDir = dir.Path();
  options.seconds = 1;
  options.script = dir / "cash.json";
  ASSERT_EQ(RunHeadless(options, HooksWithCashStep()), 0);

  // The script must go before the second run. Left in place it would add cash again, and the coins
  // would no longer prove that the first 500 came from the save.
  options.script.reset();
  options.report = dir / "second.json";
  ASSERT_EQ(RunHeadless(options, HooksWithCashStep()), 0);
  EXPECT_EQ(ReadJson(dir / "second.json")["profile"]["GetCoins"], 500);
  // The log's echo setting belongs to the process, not to one run, so it is set on again for
  // whatever test comes next.
  Log::SetEcho(true);
}

// A level played from the command line the way a designer tries one: the tutorial is over in
// the save, --level opens the level through the loading scene, the script plays it.
// A save of a player who has finished the tutorial and come as far as `level`.
GameData PlayedUpTo(int level) {
  GameData played = GameData::Blank();
  played.HelpValue = 1;
  played.UnlockedLevel = level;
  return played;
}

void WriteSave(const TempDir& dir, const GameData& data) {
  const std::vector<uint8_t> file = GameDataToFile(data);
  // Binary mode keeps the bytes exactly as encoded. The stream is a temporary, closed at the end
  // of this statement, so the file is complete before a caller starts the game on it.
  std::ofstream(dir / "GameData.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// Replaces any save in the folder with one that has just reached this level, then runs the game in
// this process and returns its report. Step times count from the start of the run, loading
// included, which is why the callers wait until 2.5 s to press Start.
nlohmann::json PlayLevel(const TempDir& dir, int level, double seconds, const std::string& steps) {
  WriteSave(dir, PlayedUpTo(level));
  Write(dir / "level.json", steps);
  HeadlessOptions options;
  options.dataDir = dir.Path();
  options.seconds = seconds;
  options.script = dir / "level.json";
  options.report = dir / "report.json";
  // A fatal assertion can't be used in a function that returns a value, so a failed run is
  // recorded here and execution goes on. Callers therefore check that the report is an object
  // before reading from it.
  EXPECT_EQ(RunHeadless(options, StompvaleHooks({level, 1})), 0);
  Log::SetEcho(true);
  return ReadJson(dir / "report.json");
}

TEST(Runner, AScriptedCityLevelEndsOnTheLevelCompletePageWithTheCashPaid) {
  TempDir dir;
  // Level 4: five humans and two vehicles; 500 + 100 points and a bonus of 2000.
  const nlohmann::json r = PlayLevel(dir, 4, 8, R"([
      {"at": 2.5, "click": "MissionPage/Start"},
      {"at": 3, "kill": "Humans", "count": 5},
      {"at": 3.5, "kill": "Vehicles", "count": 2}])");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["scene"], "City_Theme");
  // Fatal, because the lines after it index the first page.
  ASSERT_EQ(r["pages"].size(), 1u) << r["pages"];
  EXPECT_EQ(r["pages"][0]["page"], "LevelCompletePage");
  EXPECT_TRUE(Lists(r["pages"][0]["buttons"], "LevelCompletePage/Next")) << r["pages"];
  EXPECT_EQ(r["hud"]["shown"], false);
  EXPECT_EQ(r["level"]["isLevelFinished"], true);
  EXPECT_EQ(r["level"]["targets"][0]["collectedCount"], 5);
  // The save starts with no cash, so the total is the level's own: 5 humans at 100, 2 vehicles at
  // 50 and the bonus of 2000 make 2600.
  EXPECT_EQ(r["save"]["CashPref"], 2600);
  EXPECT_EQ(r["save"]["UnlockedLevel"], 5);
}

TEST(Runner, ACityLevelWhoseClockRunsOutOfflineEndsOnTheLevelFailedPage) {
  TempDir dir;
  // Two kills fall short of the level's targets, and 190 s outlasts its clock, so the level can
  // only end by time.
  const nlohmann::json r = PlayLevel(dir, 7, 190, R"([
      {"at": 2.5, "click": "MissionPage/Start"},
      {"at": 4, "kill": "Humans", "count": 2}])");
  ASSERT_TRUE(r.is_object());
  ASSERT_EQ(r["pages"].size(), 1u) << r["pages"];
  EXPECT_EQ(r["pages"][0]["page"], "LevelFailPage");
  EXPECT_EQ(r["level"]["StartTimer"], false);
  EXPECT_EQ(r["level"]["isLevelFinished"], false);
  // Two humans at 100 points each. The score stands in the profile, but the save's cash stays at
  // 0: a failed level doesn't pay out its points.
  EXPECT_EQ(r["profile"]["Score"], 200);
  EXPECT_EQ(r["save"]["CashPref"], 0);
}

TEST(Runner, TheMidRunReportShowsTheHudAndTheMissionsAsThePlayerSeesThem) {
  TempDir dir;
  const nlohmann::json r = PlayLevel(dir, 4, 4, R"([
      {"at": 2.5, "click": "MissionPage/Start"},
      {"at": 3.5, "kill": "Humans", "count": 2}])");
  ASSERT_TRUE(r.is_object());
  // No page is open; what can be tapped is the HUD's.
  ASSERT_EQ(r["pages"].size(), 1u) << r["pages"];
  EXPECT_EQ(r["pages"][0]["page"], "Canvas");
  EXPECT_TRUE(Lists(r["pages"][0]["buttons"], "Canvas/PauseButton")) << r["pages"];
  EXPECT_EQ(r["hud"]["shown"], true);
  EXPECT_EQ(r["hud"]["missions"]["Humans"], "2/5");
  EXPECT_EQ(r["hud"]["missions"]["Vehicles"], "0/2");
  // Both humans die at 3.5 s and the run ends at 4 s, while the popup is still up. It shows the
  // points of a single kill, not the 200 of the pair. The clock below depends on these times too:
  // play began at 2.5 s, 1.5 s before the end.
  EXPECT_EQ(r["hud"]["scorePopup"], "+100");
  EXPECT_EQ(r["hud"]["clock"], "0:58");
  EXPECT_EQ(r["level"]["isGameStarted"], true);
}

TEST(Runner, TheDinosaurWalksToAParkedCarCrushesItAndThrowsTheNext) {
  // An axis keeps its value until another step changes it, so the dinosaur walks for 1.5 s, from 3
  // s to 4.5 s, and must be stopped by the step that sets 0. The gaps before the crush and the
  // throw give each move time to finish; changing the walking speed or a move's length may mean
  // retiming them.
  TempDir dir;
  // Level 4 starts facing two cars parked across the street, side by side, 14 m ahead.
  const nlohmann::json r = PlayLevel(dir, 4, 9, R"([
      {"at": 2.5, "click": "MissionPage/Start"},
      {"at": 3, "axis": "Vertical", "value": 1},
      {"at": 4.5, "axis": "Vertical", "value": 0},
      {"at": 5, "click": "Canvas/CrashButton"},
      {"at": 6.5, "click": "Canvas/ThrowButton"}])");
  ASSERT_TRUE(r.is_object());
  ASSERT_EQ(r["level"]["targets"][1]["kind"], "Vehicles");
  // Both cars count, one crushed and one thrown, and at 50 points each they make the score of 100.
  EXPECT_EQ(r["level"]["targets"][1]["collectedCount"], 2);
  EXPECT_EQ(r["profile"]["Score"], 100);
  EXPECT_GT(r["dinosaur"]["position"][2].get<double>(), 8);  // it walked up the street
  EXPECT_EQ(r["dinosaur"]["DinoCrashing"], false);
  EXPECT_EQ(r["dinosaur"]["DinoThrowing"], false);
  // With both cars gone, nothing is left for the dinosaur to act on.
  EXPECT_EQ(r["dinosaur"]["inReach"], nullptr);
  EXPECT_EQ(r["pools"]["Bullet"]["instances"], 24);
  EXPECT_EQ(r["pools"]["Bullet"]["active"], 0);
}

// On a new save, a level past the tutorial's two opens as a player who got there plays it: no
// lessons, kills scored on the HUD. The tutorial's own levels still teach.
TEST(Runner, ALaterLevelOpenedOnANewSaveHasNoLessons) {
  for (const auto& [level, lessons] : {std::pair{4, false}, std::pair{2, true}}) {
    TempDir dir;
    // PlayLevel isn't used here because it writes a save with the tutorial already done, and this
    // test needs a folder with no save at all.
    Write(dir / "level.json", R"([{"at": 2.5, "click": "MissionPage/Start"}])");
    HeadlessOptions options;
    options.dataDir = dir.Path();
    options.seconds = 4;
    options.script = dir / "level.json";
    options.report = dir / "report.json";
    ASSERT_EQ(RunHeadless(options, StompvaleHooks({level, 1})), 0);
    Log::SetEcho(true);
    const nlohmann::json r = ReadJson(dir / "report.json");
    EXPECT_EQ(r["profile"]["SelectedLevel"], level);
    EXPECT_EQ(r["profile"]["IsHelpAvailable"], lessons) << level;
  }
}

// Clicked through as a player does: the report names the menu's open page and the strip's first
// level, which is the furthest opened one.
TEST(Runner, TheMenuReportShowsTheOpenPageAndTheStripsFirstLevel) {
  TempDir dir;
  WriteSave(dir, PlayedUpTo(7));
  Write(dir / "steps.json", R"([{"at": 2.5, "click": "MenuCanvas/MainMenu/Play"}])");
  HeadlessOptions options;
  options.dataDir = dir.Path();
  // No level is given to the hooks, and the scene is named outright, so the run stays in the menu.
  // The click at 2.5 s leaves 1.5 s for the level page to open before the report is made.
  options.scene = SceneNames::Menu;
  options.seconds = 4;
  options.script = dir / "steps.json";
  options.report = dir / "report.json";
  ASSERT_EQ(RunHeadless(options, StompvaleHooks({})), 0);
  Log::SetEcho(true);
  const nlohmann::json r = ReadJson(dir / "report.json");
  ASSERT_TRUE(r["menu"].is_object()) << r["scene"];
  EXPECT_EQ(r["menu"]["page"], "LevelSelectionPage") << r["menu"];
  EXPECT_EQ(r["menu"]["firstShownLevel"], 7);
}

TEST(Runner, WithoutALevelTheGameOpensWhereTheSaveLeftOff) {
  TempDir dir;
  GameData played = PlayedUpTo(7);
  // Differs from the 1 a new save holds, so finding 4 in the report shows that the choice was read
  // from the save.
  played.LastSelectedDinosaur = 4;
  WriteSave(dir, played);
  HeadlessOptions options;
  options.dataDir = dir.Path();
  options.seconds = 2;
  options.report = dir / "report.json";
  // With -1 for both values, the level and the dinosaur come from the save: level 7, the furthest
  // one opened, and dinosaur 4. An empty set of options, as in the menu test, doesn't open a
  // level.
  ASSERT_EQ(RunHeadless(options, StompvaleHooks({-1, -1})), 0);
  Log::SetEcho(true);
  const nlohmann::json r = ReadJson(dir / "report.json");
  EXPECT_EQ(r["scene"], "City_Theme");
  EXPECT_EQ(r["profile"]["SelectedLevel"], 7);
  EXPECT_EQ(r["profile"]["SelectedDino"], 4);
  EXPECT_EQ(r["dinosaur"]["name"], "Tricera");
}

}  // namespace
}  // namespace Stompvale
