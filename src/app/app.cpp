#include "app/app.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "content/scenes.h"
#include "platform/headless/runner.h"

namespace Stompvale {

int RunApp(int argc, char** argv) {
  CLI::App cli{"Stompvale: drive a giant dinosaur through a city, a desert and a seaside.",
               "stompvale"};
  cli.set_version_flag("--version", std::string(STOMPVALE_VERSION));
  bool headless = false;
  HeadlessOptions options;
  std::string dataDir, script, report;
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
  auto* secondsOption =
      cli.add_option("--seconds", seconds, "Headless: run this many seconds of real time")
          ->type_name("S")
          ->check(CLI::NonNegativeNumber);
  auto* framesOption = cli.add_option("--frames", frames, "Headless: run this many frames")
                           ->type_name("N")
                           ->check(CLI::NonNegativeNumber);
  secondsOption->excludes(framesOption);
  cli.add_option(
         "--script", script,
         "Headless: play the JSON array of timed steps in FILE, e.g. "
         "[{\"at\": 0.5, \"press\": \"Space\"}, {\"at\": 1, \"hold\": \"W\", \"seconds\": 2}, "
         "{\"at\": 4, \"app\": \"pause\"}, {\"at\": 5, \"app\": \"resume\"}]")
      ->type_name("FILE");
  cli.add_option("--report", report,
                 "Headless: write a JSON report of the final state to FILE ('-' for standard "
                 "output)")
      ->type_name("FILE");
  cli.footer(
      "Without --seconds or --frames a headless run lasts one second. Exit codes: 0 done, 1 the "
      "run failed, 2 a bad command line or script.");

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

  if (!headless) {
    std::cerr << "stompvale: this build has no game window yet; run it with --headless "
                 "(see --help).\n";
    return 1;
  }
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (!script.empty()) options.script = script;
  if (!report.empty()) options.report = report;
  if (*secondsOption) options.seconds = seconds;
  if (*framesOption) options.frames = frames;
  if (launch.level > 0 && launch.dino == 0) launch.dino = 1;
  return RunHeadless(options, StompvaleHooks(launch));
}

}  // namespace Stompvale
