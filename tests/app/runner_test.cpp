// The headless runner as tests, benchmarks and designers use it: the real executable for its
// command line, and the runner in this process for a game with an extra script step.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "app/app.h"
#include "platform/files.h"
#include "platform/headless/runner.h"
#include "platform/log.h"
#include "profile/global_varibales.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

struct Outcome {
  int exitCode;
  std::string output;  // stdout and stderr together
};

Outcome RunGame(const std::string& arguments) {
  const std::string command = std::string(STOMPVALE_EXE) + " " + arguments + " 2>&1";
  Outcome outcome{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    outcome.output.append(buffer, n);
  const int status = ::pclose(pipe);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::string text;
  ReadTextFile(path, text, nullptr);
  return nlohmann::json::parse(text, nullptr, false);
}

TEST(Runner, AHeadlessRunWritesItsReport) {
  TempDir dir;
  const auto report = dir / "r.json";
  Write(dir / "steps.json",
        R"([{"at": 0.1, "press": "Space"}, {"at": 0.2, "hold": "W", "seconds": 0.3},
            {"at": 0.5, "app": "pause"}, {"at": 0.7, "app": "resume"}])");
  const Outcome run =
      RunGame("--headless --seconds 1 --seed 7 --data-dir " + dir.Path().string() + " --script " +
              (dir / "steps.json").string() + " --report " + report.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << run.output;
  EXPECT_EQ(r["scene"], "SampleScene");
  EXPECT_EQ(r["frames"], 48) << "no frames run while the app is in the background";
  EXPECT_NEAR(r["realTime"].get<double>(), 0.8, 1e-6);
  EXPECT_EQ(r["profile"]["GetCoins"], 0);
  EXPECT_EQ(r["profile"]["SelectedDino"], 6);
  EXPECT_EQ(
      r["save"],
      R"({"isPromoCodeApplied":false,"isRated":false,"UnlockedLevel":1,"SoundPref":1,"CashPref":0,"BestScorePref":0,"LastSelectedDinosaur":1,"HelpValue":0,"DinoUnlockSystem":[1,0,0,0,0,0,0,0,0],"DailyBonusTime":"","DailyBonusDayCount":0,"WelcomeBonusPopup":0,"TimerVehicleUnlock":""})");
  EXPECT_TRUE(r["toasts"].is_array());
  EXPECT_TRUE(r["log"].is_array());
  EXPECT_TRUE(std::filesystem::exists(dir / "GameData.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir / "stompvale.log"));
}

TEST(Runner, BadInputExitsWithCodeTwoAndSaysWhy) {
  TempDir dir;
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
      {"unknown scene", "", "--scene Nowhere", "Nowhere"},
      {"seconds and frames", "", "--seconds 1 --frames 2", "excludes"},
  };
  for (const Case& c : cases) {
    std::string arguments = "--headless --data-dir " + dir.Path().string() + " " + c.arguments;
    if (!c.script.empty()) {
      Write(dir / "bad.json", c.script);
      arguments += " --script " + (dir / "bad.json").string();
    }
    const Outcome run = RunGame(arguments);
    EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
  }
}

TEST(Runner, HelpListsEveryFlagAndTheWindowSaysItIsNotThereYet) {
  const Outcome help = RunGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* flag : {"--headless", "--data-dir", "--seed", "--scene", "--seconds", "--frames",
                           "--script", "--report"}) {
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
  }
  const Outcome window = RunGame("");
  EXPECT_EQ(window.exitCode, 1);
  EXPECT_NE(window.output.find("--headless"), std::string::npos) << window.output;
}

// A designer's script step that adds cash, to see progress survive the end of a run.
GameHooks HooksWithCashStep() {
  GameHooks hooks = StompvaleHooks();
  hooks.actions["cash"] = {
      [](const nlohmann::json& s) {
        return s["cash"].is_number_integer() ? std::string() : std::string("cash must be whole");
      },
      [](Engine&, const nlohmann::json& s) {
        if (GlobalVaribales::Instance)
          GlobalVaribales::Instance->AddCash(s["cash"].get<int>(), true);
      }};
  return hooks;
}

TEST(Runner, ProgressMadeInARunIsThereInTheNext) {
  TempDir dir;
  Write(dir / "cash.json", R"([{"at": 0.5, "cash": 500}])");
  HeadlessOptions options;
  options.dataDir = dir.Path();
  options.seconds = 1;
  options.script = dir / "cash.json";
  ASSERT_EQ(RunHeadless(options, HooksWithCashStep()), 0);

  options.script.reset();
  options.report = dir / "second.json";
  ASSERT_EQ(RunHeadless(options, HooksWithCashStep()), 0);
  EXPECT_EQ(ReadJson(dir / "second.json")["profile"]["GetCoins"], 500);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace Stompvale
