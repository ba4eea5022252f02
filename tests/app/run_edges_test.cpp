// A run's edges: where it starts (a named scene), how it ends (the run's length, a signal) and
// what it is handed from outside (an output path that isn't a plain file, a data folder in use,
// log bytes that aren't text).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/app.h"
#include "content/scenes.h"
#include "platform/data_dir_lock.h"
#include "platform/files.h"
#include "platform/headless/runner.h"
#include "platform/log.h"
#include "profile/game_data.h"
#include "profile/game_data_handler.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

namespace fs = std::filesystem;

bool LogHas(const nlohmann::json& report, const std::string& text) {
  for (const auto& line : report["log"]) {
    if (line.get<std::string>().find(text) != std::string::npos) return true;
  }
  return false;
}

void WriteSave(const TempDir& dir, int cash) {
  GameData data = GameData::Blank();
  data.HelpValue = 1;
  data.UnlockedLevel = 3;
  data.CashPref = cash;
  const std::vector<uint8_t> file = GameDataToFile(data);
  std::ofstream(dir / "GameData.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// A string naming the test's folder and files for the executable's command line.
std::string In(const TempDir& dir, const std::string& name) {
  return (dir / name).string();
}

TEST(RunEdges, ANamedSceneOpensOnceStartUpHasRunAndLeadsOnAsInPlay) {
  struct Case {
    const char* scene;
    const char* script;
    int seconds;
    const char* endsIn;
    const char* button;  // a button the report's pages list at the end
  };
  // Play opens the strip, the third level's button the dinosaur selection, whose Play the level.
  const Case cases[] = {
      {"MenuScene", "[]", 2, "MenuScene", "MenuCanvas/MainMenu/Play"},
      {"MenuScene", R"([{"at": 2, "click": "MenuCanvas/MainMenu/Play"},
                        {"at": 3.5, "click": "LevelSelectionPage/BG/StripView/Levels/Level1"},
                        {"at": 6, "click": "SelectionCanvas/Board/Select"}])",
       9, "Sea_Theme", "MissionPage/Start"},
      // On its own the loading scene has nothing named to load, and goes where start-up goes.
      {"LoadingScene", "[]", 4, "MenuScene", "MenuCanvas/MainMenu/Play"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteSave(dir, 1234);
    Write(dir / "steps.json", c.script);
    const Outcome run = RunGame("--headless --data-dir " + dir.Path().string() + " --scene " +
                                c.scene + " --seconds " + std::to_string(c.seconds) + " --script " +
                                In(dir, "steps.json") + " --report " + In(dir, "r.json"));
    ASSERT_EQ(run.exitCode, 0) << c.scene << ": " << run.output;
    const nlohmann::json r = ReadJson(dir / "r.json");
    EXPECT_EQ(r["scene"], c.endsIn) << c.scene << " " << c.script;
    EXPECT_EQ(r["profile"]["GetCoins"], 1234) << c.scene << ": the profile is the save's";
    std::vector<std::string> buttons;
    for (const auto& page : r["pages"])
      buttons.insert(buttons.end(), page["buttons"].begin(), page["buttons"].end());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), c.button), buttons.end())
        << c.scene << ": " << r["pages"];
  }
}

TEST(RunEdges, StepsAfterTheEndAreNamedWithTheRunsLengthAndTheLastFramesPauseIsReported) {
  TempDir dir;
  // The press at 0.98 s lands in the last frame; only its own release comes after the end.
  Write(dir / "steps.json", R"([{"at": 0.5, "app": "pause"}, {"at": 0.98, "press": "W"},
      {"at": 3, "hold": "W"}, {"at": 4, "click": "Nowhere"}])");
  const Outcome run =
      RunGame("--headless --seconds 1 --data-dir " + dir.Path().string() + " --script " +
              In(dir, "steps.json") + " --report " + In(dir, "r.json"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json r = ReadJson(dir / "r.json");
  EXPECT_EQ(r["frames"], 30);
  EXPECT_EQ(r["appPaused"], true) << "the run ended with the app in the background";
  EXPECT_TRUE(LogHas(r,
                     "step 3 (\"hold\" at 3 s) and any after it come after the end of the "
                     "run (1 s)"))
      << r["log"];
  EXPECT_FALSE(LogHas(r, "step 2")) << r["log"];
}

// Steps a test adds: "record" sets the save record's cash in memory only, a change that the next
// save point writes; "signal" sends this process a signal; "say" logs the bytes it lists.
GameHooks HooksWithTestSteps() {
  GameHooks hooks = StompvaleHooks({});
  const auto whole = [](const char* field) {
    return [field](const nlohmann::json& s) {
      return s[field].is_number_integer() ? std::string() : std::string(field) + " is whole";
    };
  };
  hooks.actions["record"] = {whole("record"),
                             [](Engine&, const nlohmann::json& s) {
                               if (GameDataHandler::Instance && GameDataHandler::Instance->GameData)
                                 GameDataHandler::Instance->GameData->CashPref = s["record"];
                             },
                             {}};
  hooks.actions["signal"] = {
      whole("signal"),
      [](Engine&, const nlohmann::json& s) { std::raise(s["signal"].get<int>()); },
      {}};
  hooks.actions["say"] = {[](const nlohmann::json& s) {
                            return s["say"].is_array() ? "" : std::string("say lists bytes");
                          },
                          [](Engine&, const nlohmann::json& s) {
                            std::string bytes;
                            for (const auto& byte : s["say"])
                              bytes += char(byte.get<uint8_t>());
                            Log::Warn("Said: {}", bytes);
                          },
                          {}};
  return hooks;
}

nlohmann::json RunWithTestSteps(const TempDir& dir, double seconds, const std::string& steps) {
  Write(dir / "steps.json", steps);
  HeadlessOptions options;
  options.dataDir = dir.Path();
  options.seconds = seconds;
  options.script = dir / "steps.json";
  options.report = dir / "r.json";
  EXPECT_EQ(RunHeadless(options, HooksWithTestSteps()), 0);
  Log::SetEcho(true);
  return ReadJson(dir / "r.json");
}

TEST(RunEdges, SigtermAndSigintEndTheRunAfterItsFrameWithTheGameSavedAndReported) {
  for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
    TempDir dir;
    const nlohmann::json r = RunWithTestSteps(
        dir, 100,
        R"([{"at": 0.5, "record": 777}, {"at": 0.5, "signal": )" + std::to_string(signal) + "}]");
    ASSERT_TRUE(r.is_object()) << name;
    EXPECT_EQ(r["frames"], 31) << name << ": the frame the signal came in still runs";
    EXPECT_TRUE(LogHas(r, std::string("Stopped by ") + name)) << r["log"];
    EXPECT_EQ(RunWithTestSteps(dir, 0.1, "[]")["save"]["CashPref"], 777)
        << name << ": the change was saved as the run ended";
  }
}

TEST(RunEdges, BytesThatAreNotUtf8AreEscapedInTheReport) {
  TempDir dir;
  // A stray byte, a lead byte without its follower, then well-formed two-byte text: in the log,
  // and in a section of the game's (a name read from a file would be one).
  const std::string bytes =
      "A\xFF"
      "B\xC3(\xC3\xA9";
  GameHooks hooks = HooksWithTestSteps();
  hooks.reportSections.emplace_back("said", [bytes] { return nlohmann::ordered_json(bytes); });
  Write(dir / "steps.json", R"([{"at": 0, "say": [65, 255, 66, 195, 40, 195, 169]}])");
  HeadlessOptions options;
  options.dataDir = dir.Path();
  options.seconds = 0.1;
  options.script = dir / "steps.json";
  options.report = dir / "r.json";
  ASSERT_EQ(RunHeadless(options, hooks), 0);
  Log::SetEcho(true);
  const nlohmann::json r = ReadJson(dir / "r.json");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["said"], "A\\xffB\\xc3(\xC3\xA9");
  EXPECT_TRUE(LogHas(r, "Said: A\\xffB\\xc3(\xC3\xA9")) << r["log"];
}

TEST(RunEdges, ASecondRunOnADataFolderInUseSaysSoAndTouchesNothing) {
  TempDir dir;
  {
    DataDirLock running;
    std::string error;
    ASSERT_TRUE(running.Take(dir.Path(), error)) << error;
    const Outcome second = RunGame("--headless --data-dir " + dir.Path().string());
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_NE(second.output.find("the game is already running with the data folder " +
                                 dir.Path().string()),
              std::string::npos)
        << second.output;
    EXPECT_FALSE(fs::exists(dir / "GameData.dat"));
    EXPECT_FALSE(fs::exists(dir / "stompvale.log"));
  }
  // The lock goes with the run that held it.
  EXPECT_EQ(RunGame("--headless --data-dir " + dir.Path().string()).exitCode, 0);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RunEdges, AReportPathThatIsNotARegularFileIsWrittenIntoNotReplaced) {
  TempDir dir;
  fs::create_directory(dir / "elsewhere");
  const std::string run = "--headless --seconds 0.1 --data-dir " + dir.Path().string();

  // A link to a file: the file takes the report, the link stays a link.
  Write(dir / "elsewhere" / "old.json", "old");
  fs::create_symlink(dir / "elsewhere" / "old.json", dir / "link.json");
  EXPECT_EQ(RunGame(run + " --report " + In(dir, "link.json")).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  EXPECT_TRUE(ReadJson(dir / "elsewhere" / "old.json").is_object());

  // A link to nothing yet: the file is made where it points.
  fs::create_symlink(dir / "elsewhere" / "new.json", dir / "dangling.json");
  EXPECT_EQ(RunGame(run + " --report " + In(dir, "dangling.json")).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
  EXPECT_TRUE(ReadJson(dir / "elsewhere" / "new.json").is_object());

  // A device.
  EXPECT_EQ(RunGame(run + " --report /dev/null").exitCode, 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A pipe, read as the report is written.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] { piped = ReadAll(dir / "pipe"); });
  EXPECT_EQ(RunGame(run + " --report " + In(dir, "pipe")).exitCode, 0);
  // Should the run never have opened the pipe, this lets the reader go with nothing read.
  if (const int fd = ::open((dir / "pipe").c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
  reader.join();
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(nlohmann::json::parse(piped, nullptr, false).is_object()) << piped;

  // A folder can't take a report.
  const Outcome folder = RunGame(run + " --report " + In(dir, "elsewhere"));
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_NE(folder.output.find("is a folder"), std::string::npos) << folder.output;
}

}  // namespace
}  // namespace Stompvale
