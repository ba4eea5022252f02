/*
 * Turns the command line into a WindowOptions and a LaunchLevel and runs the game with them,
 * headless or in a window. Options are declared with their ranges and exclusions, so the parser
 * refuses those mistakes itself; what clashes with --headless is checked by hand afterwards. Then
 * the remaining locals are copied into the options, the level and dinosaur are settled, and a
 * runner is called with the hooks built from them. Its result is passed back as the exit code.
 */
#include "app/app.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "content/scenes.h"
#include "platform/desktop/window.h"
#include "platform/headless/runner.h"

namespace Stompvale {

// Returns 2 for a bad command line before any of the game is started.
int RunApp(int argc, char** argv) {
  CLI::App cli{"Stompvale: drive a giant dinosaur through a city, a desert and a seaside.",
               "stompvale"};
  cli.set_version_flag("--version", std::string(STOMPVALE_VERSION));
  bool headless = false;
  WindowOptions options;
  std::string dataDir, script, report, screenshot;
  double seconds = 0;
  int64_t frames = 0;

  cli.add_flag("--headless", headless,
               "Run without window or sound at a fixed 60 frames a second, as fast as the "
               "machine allows (automation, tests, level design)");
  cli.add_option("--data-dir", dataDir,
                 "Keep the save file, stored settings and log in DIR instead of "
                 "$XDG_DATA_HOME/stompvale and $XDG_STATE_HOME/stompvale")
      ->type_name("DIR");
  cli.add_option("--seed", options.seed, "Seed of the game's random generator (default 1)")
      ->type_name("N");
  auto* sceneOption =
      cli.add_option("--scene", options.scene, "Start in the scene called NAME")->type_name("NAME");
  // A 0 in either field is read further down as the option not given.
  LaunchLevel launch;
  auto* levelOption =
      cli.add_option("--level", launch.level,
                     "Start level N (1 to 22) straight away, through the loading scene, as if "
                     "chosen in the menus")
          ->type_name("N")
          ->check(CLI::Range(1, 22))
          ->excludes(sceneOption);
  cli.add_option("--dino", launch.dino,
                 "Play the level with dinosaur N (1 to 9) of the shop; with --level (default 1)")
      ->type_name("N")
      ->check(CLI::Range(1, 9))
      ->needs(levelOption);
  auto* fullscreenFlag =
      cli.add_flag("--fullscreen", options.fullscreen,
                   "Window: start full screen (F11 or Alt+Enter switch at any time)");
  bool windowed = false;  // the default, so the flag only has to be accepted
  cli.add_flag("--windowed", windowed, "Window: start in a 1280 by 720 window (the default)")
      ->excludes(fullscreenFlag);
  auto* secondsOption =
      cli.add_option("--seconds", seconds, "Run this many seconds of real time, then quit")
          ->type_name("S")
          ->check(CLI::NonNegativeNumber);
  auto* framesOption =
      cli.add_option("--frames", frames,
                     "Run this many frames, then quit; with --screenshot, the frames before the "
                     "picture (default 60)")
          ->type_name("N")
          ->check(CLI::NonNegativeNumber);
  // Each of the two sets the end of the run, so they exclude each other. --screenshot takes its
  // count from --frames and so excludes only --seconds.
  secondsOption->excludes(framesOption);
  auto* screenshotOption =
      cli.add_option("--screenshot", screenshot,
                     "Window: run --frames frames at a fixed 60 frames a second, save the last "
                     "one as a PNG picture in FILE and quit")
          ->type_name("FILE");
  screenshotOption->excludes(secondsOption);
  cli.add_option(
         "--script", script,
         "Play the JSON array of timed steps in FILE (at their real times in the window), e.g. "
         "[{\"at\": 0.5, \"press\": \"Space\"}, {\"at\": 1, \"hold\": \"W\", \"seconds\": 2}, "
         "{\"at\": 4, \"app\": \"pause\"}, {\"at\": 5, \"app\": \"resume\"}]")
      ->type_name("FILE");
  cli.add_option("--report", report,
                 "Write a JSON report of the final state to FILE ('-' for standard output) at "
                 "the end of the run")
      ->type_name("FILE");
  cli.footer(
      "Without --headless the game opens in a window; without --level or --scene it starts at "
      "the save's furthest level. Without --seconds or --frames a headless run lasts one second "
      "and a window stays until it is closed. Exit codes: 0 done, 1 the run failed (no window or "
      "OpenGL 3.3), 2 a bad command line or script.");

  // Help and version derive from ParseError in CLI11, so they are caught first; otherwise --help
  // would be reported as an error and return 2. For them exit prints the text and gives 0.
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

  if (headless && (options.fullscreen || !screenshot.empty())) {
    std::cerr << "stompvale: --fullscreen and --screenshot need the window; leave out "
                 "--headless.\n";
    return 2;
  }
  // An empty string means not given, and what options already holds stands.
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (!script.empty()) options.script = script;
  if (!report.empty()) options.report = report;
  // Asks the option, not the number, so that --seconds 0 differs from leaving it out.
  if (*secondsOption) options.seconds = seconds;
  if (*framesOption) options.frames = frames;
  // --level 7 alone plays level 7 with dinosaur 1.
  if (launch.level > 0 && launch.dino == 0) launch.dino = 1;
  // Here launch goes on as parsed; the -1 that stands for the save's level is set on the window's
  // path only.
  if (headless) return RunHeadless(options, StompvaleHooks(launch));

  // Set this late because only the window takes it; with --headless it was refused above.
  if (!screenshot.empty()) options.screenshot = screenshot;
  // A player who starts the game goes back to where the save left off.
  if (launch.level == 0 && options.scene.empty()) launch = {.level = -1, .dino = -1};
  return RunWindowed(options, StompvaleHooks(launch));
}

}  // namespace Stompvale
