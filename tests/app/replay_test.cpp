// Recorded runs and their replays: a run's inputs, written with their frames, play back to the
// same state hash, headless or from a window; one input changed reaches another state; a file that
// can't be played is refused before anything runs.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "content/scenes.h"
#include "platform/files.h"
#include "platform/headless/recording.h"
#include "platform/headless/run_setup.h"
#include "platform/headless/runner.h"
#include "platform/log.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

namespace fs = std::filesystem;

// Walks up the street, crushes and throws what is in reach, runs and leaps into the people ahead,
// turns with a drag and walks on: every kind of input a level takes, and no designer's `kill`.
constexpr const char* kLevelScript = R"([
    {"at": 2.5, "click": "MissionPage/Start"},
    {"at": 3, "axis": "Vertical", "value": 1},
    {"at": 4.5, "axis": "Vertical", "value": 0},
    {"at": 5, "click": "Canvas/CrashButton"},
    {"at": 6.5, "click": "Canvas/ThrowButton"},
    {"at": 7.5, "hold": "W", "seconds": 6},
    {"at": 8, "hold": "LeftShift", "seconds": 3},
    {"at": 9.5, "press": "Space"},
    {"at": 13.6, "drag": 1, "from": [640, 360], "to": [1040, 360], "seconds": 0.5},
    {"at": 14.2, "axis": "Vertical", "value": 1},
    {"at": 20, "axis": "Vertical", "value": 0}])";

// Each run gets a new save of its own, so that every run starts from the same state.
class ReplayTest : public ::testing::Test {
 protected:
  // Runs the executable with `arguments` and returns its report, or null when it failed.
  nlohmann::json Play(const std::string& arguments, const std::string& where = "--headless") {
    const fs::path data = dir / ("data" + std::to_string(++runs_));
    const fs::path report = dir / ("report" + std::to_string(runs_) + ".json");
    fs::create_directories(data);
    last = RunGame(where + " --data-dir " + data.string() + " " + arguments + " --report " +
                   report.string());
    return last.exitCode == 0 ? ReadJson(report) : nlohmann::json();
  }

  std::string Script(const std::string& name, const std::string& text) {
    Write(dir / name, text);
    return (dir / name).string();
  }

  std::string File(const std::string& name) const { return (dir / name).string(); }

  TempDir dir;
  Outcome last{-1, {}};

 private:
  int runs_ = 0;
};

TEST_F(ReplayTest, ScriptedRunsOfACityADesertAndASeasideLevelReplayToTheSameState) {
  std::string changed = kLevelScript;
  changed.replace(changed.find("[1040, 360]"), 11, "[1000, 360]");
  const std::string script = Script("level.json", kLevelScript);
  const std::string other = Script("changed.json", changed);
  for (const int level : {4, 5, 6}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string run = "--level " + std::to_string(level) + " --seed 7 --seconds 21 ";
    const nlohmann::json first = Play(run + "--script " + script);
    ASSERT_TRUE(first.is_object()) << last.output;
    ASSERT_TRUE(first["stateHash"].is_string());
    EXPECT_EQ(first["stateHash"].get<std::string>().size(), 16u);
    EXPECT_GT(first["dinosaur"]["position"][2].get<double>(), 40) << "it walked up the street";
    // In the city it crushed and threw both cars and caught someone: the state is a played one.
    if (level == 4) {
      EXPECT_EQ(first["level"]["targets"][1]["collectedCount"], 2);
    }

    const nlohmann::json recorded = Play(run + "--script " + script + " --record " + File("run"));
    ASSERT_TRUE(recorded.is_object()) << last.output;
    EXPECT_EQ(recorded["stateHash"], first["stateHash"]) << "two runs of one seed and script";

    // The replay takes its seed, level and length from the recording alone.
    const nlohmann::json replayed = Play("--replay " + File("run"));
    ASSERT_TRUE(replayed.is_object()) << last.output;
    EXPECT_EQ(replayed["frames"], recorded["frames"]);
    EXPECT_EQ(replayed["dinosaur"], recorded["dinosaur"]);
    EXPECT_EQ(replayed["stateHash"], recorded["stateHash"]);

    const nlohmann::json turnedLess = Play(run + "--script " + other);
    ASSERT_TRUE(turnedLess.is_object()) << last.output;
    EXPECT_NE(turnedLess["stateHash"], first["stateHash"]) << "one drag ended 40 pixels short";
  }
}

TEST_F(ReplayTest, TheRecordingKeepsTheStartAndEveryStepAppliedWithItsFrame) {
  const std::string script = Script("level.json", R"([{"at": 2.5, "click": "MissionPage/Start"},
      {"at": 3, "press": "Space"}, {"at": 3.01, "drag": 1, "from": [600, 360],
       "to": [610, 360], "seconds": 0.05}])");
  ASSERT_TRUE(Play("--level 4 --dino 2 --seed 12 --seconds 4 --script " + script + " --record " +
                   File("run"))
                  .is_object())
      << last.output;
  std::string text;
  ASSERT_TRUE(ReadTextFile(File("run"), text, nullptr));
  const nlohmann::json run = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(run.is_object()) << text;
  EXPECT_EQ(run["stompvaleRecording"], kRecordingVersion);
  EXPECT_EQ(run["seed"], 12);
  EXPECT_EQ(run["start"], nlohmann::json::parse(R"({"level": 4, "dino": 2, "liveops": ""})"));
  EXPECT_EQ(run["frames"], 240);
  EXPECT_FALSE(run.contains("frameMicros")) << "a headless run's frames are on the grid";
  // The press's release and the drag's moves and lift are steps of their own, each at its frame.
  std::vector<std::pair<int, std::string>> steps;
  for (const auto& input : run["inputs"]) {
    EXPECT_EQ(input["from"], "script");
    steps.push_back({input["frame"].get<int>(), input["step"].dump()});
  }
  ASSERT_EQ(steps.size(), 8u) << text;
  EXPECT_EQ(steps[0].first, 151);
  EXPECT_EQ(steps[1], std::pair(181, std::string(R"({"at":3,"press":"Space"})")));
  EXPECT_EQ(steps[2].first, 182) << "the drag lands at its time: " << steps[2].second;
  EXPECT_EQ(steps[3], std::pair(182, std::string(R"({"at":0,"release":"Space"})")));
  EXPECT_EQ(steps.back().second, R"({"at":0,"lift":1})");
  // One input a line, for a person to read.
  EXPECT_NE(text.find("\n    {\"frame\": 181, \"from\": \"script\", \"step\": "), std::string::npos)
      << text;
}

// A stand-in for the game's bot: fixed steps at fixed frames, and one it gets wrong.
StepSource FixedBot(uint64_t seed, uint64_t& seenSeed) {
  seenSeed = seed;
  return [frame = 0](Engine&) mutable {
    ++frame;
    std::vector<nlohmann::json> steps;
    if (frame == 151) steps.push_back({{"click", "MissionPage/Start"}});
    if (frame == 181) steps.push_back({{"axis", "Vertical"}, {"value", 1}});
    if (frame == 271) steps.push_back({{"axis", "Vertical"}, {"value", 0}});
    if (frame == 301) steps.push_back({{"click", "Canvas/CrashButton"}});
    if (frame == 391) steps.push_back({{"click", "Canvas/ThrowButton"}});
    if (frame == 421) steps.push_back({{"press", "Space"}});
    if (frame == 431) steps.push_back({{"axis", "Vertical"}, {"value", 3}});
    return steps;
  };
}

nlohmann::json RunInProcess(HeadlessOptions options, GameHooks hooks, const TempDir& dir,
                            const std::string& name) {
  options.dataDir = dir / name;
  options.report = dir / (name + ".json");
  EXPECT_EQ(RunHeadless(options, hooks), 0);
  Log::SetEcho(true);
  return ReadJson(*options.report);
}

// The bot's steps go the script's way: checked (a wrong one is refused and written to the log),
// spelled out (a press's release), applied before their frame and recorded, so that the replay,
// which has no bot, reaches the same state.
TEST(Replay, TheBotsStepsPlayAsAScriptsAndTheirRecordingReplaysWithoutTheBot) {
  TempDir dir;
  uint64_t seenSeed = 0;
  GameHooks hooks = StompvaleHooks({4, 1});
  hooks.autoplay = [&seenSeed](uint64_t seed) { return FixedBot(seed, seenSeed); };
  HeadlessOptions options;
  options.seed = 9;
  options.seconds = 8;
  options.autoplay = true;
  options.record = dir / "bot.json";
  const nlohmann::json played = RunInProcess(options, hooks, dir, "played");
  ASSERT_TRUE(played.is_object());
  EXPECT_EQ(seenSeed, 9u);
  EXPECT_GE(played["level"]["targets"][1]["collectedCount"], 1) << "the bot's taps landed";
  const auto& log = played["log"];
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const nlohmann::json& line) {
    return line.get<std::string>().find("Autoplay: step") != std::string::npos;
  })) << log.dump();

  std::string error;
  auto recording = LoadRecording(dir / "bot.json", RunActions(hooks), error);
  ASSERT_TRUE(recording) << error;
  ASSERT_EQ(recording->inputs.size(), 7u) << "six steps and the press's release";
  EXPECT_EQ(recording->inputs[0].frame, 151);
  EXPECT_EQ(recording->inputs[0].from, "bot");
  EXPECT_EQ(recording->inputs[6].step, nlohmann::json::parse(R"({"at": 0, "release": "Space"})"));
  EXPECT_EQ(recording->inputs[6].frame, 422);

  HeadlessOptions replay;
  replay.seed = recording->seed;
  replay.autoplay = true;
  replay.replay = std::move(*recording);
  int asked = 0;
  hooks.autoplay = [&asked](uint64_t) -> StepSource {
    ++asked;
    return {};
  };
  const nlohmann::json replayed = RunInProcess(replay, hooks, dir, "replayed");
  EXPECT_EQ(asked, 0) << "a replay already holds the bot's steps";
  EXPECT_EQ(replayed["stateHash"], played["stateHash"]);
}

// A run stopped by SIGTERM ends as closing the app does: its recording is written too, up to the
// frame the signal came in, and replays to where the run stopped.
TEST(Replay, ARunStoppedBySigtermStillWritesItsRecording) {
  TempDir dir;
  GameHooks hooks = StompvaleHooks({4, 1});
  hooks.actions["signal"] = {[](const nlohmann::json&) { return std::string(); },
                             [](Engine&, const nlohmann::json&) { std::raise(SIGTERM); },
                             {}};
  Write(dir / "steps.json", R"([{"at": 2.5, "click": "MissionPage/Start"},
      {"at": 3, "axis": "Vertical", "value": 1}, {"at": 4, "signal": true}])");
  HeadlessOptions options;
  options.seconds = 100;
  options.script = dir / "steps.json";
  options.record = dir / "run.json";
  const nlohmann::json played = RunInProcess(options, hooks, dir, "played");
  ASSERT_TRUE(played.is_object());
  EXPECT_EQ(played["frames"], 241);

  std::string error;
  auto recording = LoadRecording(dir / "run.json", RunActions(hooks), error);
  ASSERT_TRUE(recording) << error;
  EXPECT_EQ(recording->frames, 241);
  HeadlessOptions replay;
  replay.replay = std::move(*recording);
  EXPECT_EQ(RunInProcess(replay, hooks, dir, "replayed")["stateHash"], played["stateHash"]);
}

// The game's own bot, whatever it plays, records and replays like any other player.
TEST_F(ReplayTest, AnAutoplayedRunReplaysToTheSameState) {
  for (const int level : {4, 5, 6}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const nlohmann::json played = Play("--level " + std::to_string(level) +
                                       " --seconds 20 --autoplay --record " + File("bot"));
    ASSERT_TRUE(played.is_object()) << last.output;
    const nlohmann::json replayed = Play("--replay " + File("bot"));
    ASSERT_TRUE(replayed.is_object()) << last.output;
    EXPECT_EQ(replayed["stateHash"], played["stateHash"]);
  }
}

TEST_F(ReplayTest, AReplayThatCantBePlayedIsRefusedWithCodeTwoAndSaysWhy) {
  const std::string good = R"({"stompvaleRecording": 1, "seed": 1, "scene": "",
      "start": {"level": 4, "dino": 1, "liveops": ""}, "framesPerSecond": 60, "frames": 60,
      "inputs": [{"frame": 2, "from": "script", "step": {"at": 0, "press": "Space"}}]})";
  const auto with = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  ASSERT_TRUE(Play("--replay " + Script("good.json", good)).is_object()) << last.output;
  const struct {
    std::string text, says;
  } cases[] = {
      {"{\"stompvaleRecording\": ", "not valid JSON"},
      {"[]", "not a recording"},
      {std::string(40, '[') + std::string(40, ']'), "nested deeper"},
      {with("\"stompvaleRecording\": 1", "\"stompvaleRecording\": 2"), "of version 2"},
      {with("\"stompvaleRecording\": 1,", ""), "not a recording"},
      {with("\"seed\": 1", "\"seed\": -1"), "\"seed\" must be a whole number"},
      {with("\"frames\": 60", "\"frames\": 1.5"), "\"frames\" must be a whole number"},
      {with("\"framesPerSecond\": 60", "\"framesPerSecond\": 0"), "\"framesPerSecond\""},
      {with("\"level\": 4", "\"level\": 23"), "asks for level 23, and there are levels 1 to 22"},
      {with("\"dino\": 1", "\"dino\": 10"), "asks for dino 10"},
      {with(", \"liveops\": \"\"", ""), "\"liveops\""},
      {with("\"frame\": 2", "\"frame\": 61"), "input 1: \"frame\""},
      {with("\"from\": \"script\"", "\"from\": \"cheat\""), "input 1: \"from\""},
      {with("\"press\": \"Space\"", "\"press\": \"Spice\""), "input 1: unknown key \"Spice\""},
      {with("\"press\"", "\"teleport\""), "input 1: no known action"},
      {with("\"inputs\": [", "\"frameMicros\": [1], \"inputs\": ["), "\"frameMicros\""},
  };
  for (const auto& c : cases) {
    Write(dir / "bad.json", c.text);
    Play("--replay " + File("bad.json"));
    EXPECT_EQ(last.exitCode, 2) << c.text << "\n" << last.output;
    EXPECT_NE(last.output.find(c.says), std::string::npos) << c.text << "\n" << last.output;
  }
  // Nothing of the start can be asked for beside a replay, nor another player.
  for (const std::string& also : {"--script " + File("good.json"), std::string("--autoplay"),
                                  std::string("--level 3"), std::string("--seed 2")}) {
    Play("--replay " + File("good.json") + " " + also);
    EXPECT_EQ(last.exitCode, 2) << also << "\n" << last.output;
    EXPECT_NE(last.output.find("excludes"), std::string::npos) << last.output;
  }
  Play("--replay " + File("missing.json"));
  EXPECT_EQ(last.exitCode, 2) << last.output;
}

// A window's run, its frames as long as they took and its script at its real times, replays
// headless and in the window to the state it reached.
TEST_F(ReplayTest, AWindowsRunReplaysHeadlessAndInTheWindowToTheSameState) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "no display to open a window on";
  const std::string script = Script("level.json", kLevelScript);
  const nlohmann::json window =
      Play("--level 4 --frames 420 --script " + script + " --record " + File("window"), "");
  if (last.exitCode == 1 && last.output.find("can't open a window") != std::string::npos)
    GTEST_SKIP() << last.output;
  ASSERT_TRUE(window.is_object()) << last.output;
  const nlohmann::json recording = ReadJson(File("window"));
  ASSERT_EQ(recording["frameMicros"].size(), 420u);
  EXPECT_EQ(recording["inputs"][0]["step"], nlohmann::json::parse(R"({"screen": [1280, 720]})"));

  const nlohmann::json headless = Play("--replay " + File("window"));
  ASSERT_TRUE(headless.is_object()) << last.output;
  EXPECT_EQ(headless["gameTime"], window["gameTime"]);
  EXPECT_EQ(headless["stateHash"], window["stateHash"]);
  const nlohmann::json again = Play("--replay " + File("window"), "");
  ASSERT_TRUE(again.is_object()) << last.output;
  EXPECT_EQ(again["stateHash"], window["stateHash"]);
}

}  // namespace
}  // namespace Stompvale
