#include "app/app.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "content/scenes.h"
#include "platform/desktop/window.h"
#include "platform/headless/runner.h"
#include "profile/scene_names.h"
#include "services/service_addresses.h"

namespace Stompvale {
namespace {

// What the command line asked for, as parsed; the options only count where they were given.
struct CommandLine {
  bool headless = false;
  bool windowed = false;  // the default, so the flag only has to be accepted
  WindowOptions options;
  StartOptions launch;
  std::string dataDir, script, report, screenshot;
  double seconds = 0;
  int64_t frames = 0;
  CLI::Option* secondsOption = nullptr;
  CLI::Option* framesOption = nullptr;
};

// A run's length: a finite number from 0 to `most`, whole when `whole`. The stock range check
// would print its bounds with every digit of a double, and lets nan through.
CLI::Validator RunLength(double most, bool whole) {
  return CLI::Validator(
      [most, whole](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') return "must be a number";
        if (!std::isfinite(value)) return "must be a finite number";
        if (value < 0) return "must be at least 0";
        if (value > most) return "must be at most " + std::to_string(int64_t(most));
        if (whole && std::floor(value) != value) return "must be a whole number";
        return "";
      },
      "");
}

// An empty path would quietly mean the default one.
CLI::Validator NotEmpty() {
  return CLI::Validator(
      [](std::string& text) { return text.empty() ? std::string("must not be empty") : ""; }, "");
}

CLI::Validator WebAddress() {
  return CLI::Validator(
      [](std::string& text) {
        return text.starts_with("http://") || text.starts_with("https://")
                   ? std::string()
                   : std::string("must be an http:// or https:// address");
      },
      "");
}

void AddWhereOptions(CLI::App& cli, CommandLine& line) {
  cli.add_flag("--headless", line.headless,
               "Run without window or sound at a fixed 60 frames a second, as fast as the "
               "machine allows (automation, tests, level design)");
  cli.add_option("--data-dir", line.dataDir,
                 "Keep the save file, stored settings and log in DIR instead of "
                 "$XDG_DATA_HOME/stompvale and $XDG_STATE_HOME/stompvale; one running game per "
                 "folder")
      ->type_name("DIR")
      ->check(NotEmpty());
  cli.add_option("--seed", line.options.seed, "Seed of the game's random generator (default 1)")
      ->type_name("N");
  auto* sceneOption = cli.add_option("--scene", line.options.scene,
                                     "Start in the scene called NAME, once start-up has run")
                          ->type_name("NAME");
  auto* levelOption =
      cli.add_option("--level", line.launch.level,
                     "Start level N (1 to 22) straight away, through the loading scene, as if "
                     "chosen in the menus")
          ->type_name("N")
          ->check(CLI::Range(1, 22))
          ->excludes(sceneOption);
  cli.add_option("--liveops", line.launch.liveOps,
                 "Take the online start-up against the live-ops server at URL (http or https) "
                 "for this run, instead of the stored setting LiveOpsServer")
      ->type_name("URL")
      ->check(WebAddress());
  cli.add_option("--dino", line.launch.dino,
                 "Play the level with dinosaur N (1 to 9) of the shop; with --level (default 1)")
      ->type_name("N")
      ->check(CLI::Range(1, 9))
      ->needs(levelOption);
}

void AddWindowOptions(CLI::App& cli, CommandLine& line) {
  auto* fullscreenFlag =
      cli.add_flag("--fullscreen", line.options.fullscreen,
                   "Window: start full screen (F11 or Alt+Enter switch at any time)");
  cli.add_flag("--windowed", line.windowed, "Window: start in a 1280 by 720 window (the default)")
      ->excludes(fullscreenFlag);
  cli.add_option("--screenshot", line.screenshot,
                 "Window: run --frames frames at a fixed 60 frames a second, save the last one as "
                 "a PNG picture in FILE and quit")
      ->type_name("FILE")
      ->check(NotEmpty())
      ->excludes(line.secondsOption);
}

void AddRunOptions(CLI::App& cli, CommandLine& line) {
  line.secondsOption =
      cli.add_option("--seconds", line.seconds, "Run this many seconds of real time, then quit")
          ->type_name("S")
          ->check(RunLength(kMaxRunSeconds, false));
  line.framesOption =
      cli.add_option("--frames", line.frames,
                     "Run this many frames, then quit; with --screenshot, the frames before the "
                     "picture (default 60)")
          ->type_name("N")
          ->check(RunLength(double(kMaxRunFrames), true))
          ->excludes(line.secondsOption);
  cli.add_option(
         "--script", line.script,
         "Play the JSON array of timed steps in FILE (at their real times in the window), e.g. "
         "[{\"at\": 0.5, \"press\": \"Space\"}, {\"at\": 1, \"hold\": \"W\", \"seconds\": 2}, "
         "{\"at\": 4, \"app\": \"pause\"}, {\"at\": 5, \"app\": \"resume\"}]")
      ->type_name("FILE")
      ->check(NotEmpty());
  cli.add_option("--report", line.report,
                 "Write a JSON report of the final state to FILE ('-' for standard output) at "
                 "the end of the run")
      ->type_name("FILE")
      ->check(NotEmpty());
}

void DescribeOptions(CLI::App& cli, CommandLine& line) {
  cli.set_version_flag("--version", std::string(STOMPVALE_VERSION));
  AddWhereOptions(cli, line);
  AddRunOptions(cli, line);
  AddWindowOptions(cli, line);
  cli.footer(
      "Without --headless the game opens in a window; without --level or --scene it starts at "
      "the save's furthest level. Without --seconds or --frames a headless run lasts one second "
      "and a window stays until it is closed; SIGINT and SIGTERM end a run as closing the window "
      "does, saving first. Exit codes: 0 done, 1 the run failed (no window or OpenGL 3.3), 2 a "
      "bad command line or script, or the data folder in use by a running game.");
}

// The exit code when parsing ends the program (help, version, a bad command line).
std::optional<int> Parse(CLI::App& cli, int argc, char** argv) {
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "stompvale: " << e.what() << "\nRun 'stompvale --help' for the options.\n";
    return 2;
  }
  return std::nullopt;
}

// The options as both runners take them.
WindowOptions RunOptions(const CommandLine& line) {
  WindowOptions options = line.options;
  if (!line.dataDir.empty()) options.dataDir = line.dataDir;
  if (!line.script.empty()) options.script = line.script;
  if (!line.report.empty()) options.report = line.report;
  if (*line.secondsOption) options.seconds = line.seconds;
  if (*line.framesOption) options.frames = line.frames;
  if (!line.screenshot.empty()) options.screenshot = line.screenshot;
  return options;
}

}  // namespace

int RunApp(int argc, char** argv) {
  CLI::App cli{"Stompvale: drive a giant dinosaur through a city, a desert and a seaside.",
               "stompvale"};
  CommandLine line;
  DescribeOptions(cli, line);
  if (const auto code = Parse(cli, argc, argv)) return *code;
  if (line.headless && (line.options.fullscreen || !line.screenshot.empty())) {
    std::cerr << "stompvale: --fullscreen and --screenshot need the window; leave out "
                 "--headless.\n";
    return 2;
  }
  WindowOptions options = RunOptions(line);
  StartOptions launch = line.launch;
  if (launch.level > 0 && launch.dino == 0) launch.dino = 1;
  // The window looks for the game's own server by default; a headless run only for one it is
  // given, so that scripts replay alike.
  if (!line.headless) launch.defaultServer = ServiceAddresses::kDefaultServer;
  // Without a level or a scene, start-up leads to the main menu, as for every player.
  if (launch.level == 0 && options.scene.empty()) options.scene = SceneNames::Menu;
  if (line.headless) return RunHeadless(options, StompvaleHooks(launch));
  return RunWindowed(options, StompvaleHooks(launch));
}

}  // namespace Stompvale
