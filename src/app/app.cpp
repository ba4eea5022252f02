/*
 * Turns the command line into one run of the game, in the window or headless. RunApp lets CLI11
 * fill a CommandLine, then folds it into two structs: WindowOptions for the runner and
 * StartOptions for the game's hooks. A replay next overwrites the seed, scene, frame rate and
 * start with the recorded ones, and the remaining defaults are settled after that, so they apply
 * to a recorded start too. Helpers that can end the program early return an optional exit code,
 * where an empty one means carry on. A refused command line or recording ends with code 2.
 */
#include "app/app.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "content/scenes.h"
#include "platform/desktop/window.h"
#include "platform/headless/run_setup.h"
#include "platform/headless/runner.h"
#include "profile/scene_names.h"
#include "services/service_addresses.h"

namespace Stompvale {
namespace {

// Both the option checks and the check of a recorded start use these bounds. The help texts of
// --level and --dino spell the numbers out again, so a change here needs the same change there.
constexpr int kLevelCount = 22, kDinoCount = 9;

// What the command line asked for, as parsed; the options only count where they were given.
struct CommandLine {
  bool headless = false;
  bool windowed = false;  // the default, so the flag only has to be accepted
  WindowOptions options;
  StartOptions launch;
  // Empty means the option was not given; NotEmpty refuses an empty value on the command line, so
  // the two can't be confused.
  std::string dataDir, script, report, screenshot, record, replay;
  bool autoplay = false;
  double seconds = 0;
  int64_t frames = 0;
  // Set by AddRunOptions and owned by the CLI::App, so both pointers are good only while that
  // object lives. They tell a given 0 from no option at all, which the numbers above can't.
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
        // For an empty text strtod stops at once on the terminating zero, which looks like a full
        // parse, hence the separate test. "12x" stops at the x and is refused here.
        if (text.empty() || *end != '\0') return "must be a number";
        // Has to come before the comparisons: nan is neither below 0 nor above `most`, so it would
        // pass both.
        if (!std::isfinite(value)) return "must be a finite number";
        if (value < 0) return "must be at least 0";
        if (value > most) return "must be at most " + std::to_string(int64_t(most));
        // With `whole`, 2.5 is refused because its floor is 2, while 60 and 60.0 both pass.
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

// Looks at the scheme alone, in lower case; a bare host name is refused.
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
  // Kept so that --level can exclude it. CLI11 applies an exclusion in both directions, so naming
  // it on one of the two options is enough.
  auto* sceneOption = cli.add_option("--scene", line.options.scene,
                                     "Start in the scene called NAME, once start-up has run")
                          ->type_name("NAME");
  auto* levelOption =
      cli.add_option("--level", line.launch.level,
                     "Start level N (1 to 22) straight away, through the loading scene, as if "
                     "chosen in the menus")
          ->type_name("N")
          ->check(CLI::Range(1, kLevelCount))
          ->excludes(sceneOption);
  cli.add_option("--liveops", line.launch.liveOps,
                 "Take the online start-up against the live-ops server at URL (http or https) "
                 "for this run, instead of the stored setting LiveOpsServer")
      ->type_name("URL")
      ->check(WebAddress());
  // CLI11 refuses --dino without --level. The default of 1 is not set here but in RunApp, once the
  // level is known.
  cli.add_option("--dino", line.launch.dino,
                 "Play the level with dinosaur N (1 to 9) of the shop; with --level (default 1)")
      ->type_name("N")
      ->check(CLI::Range(1, kDinoCount))
      ->needs(levelOption);
}

// Call after AddRunOptions: --screenshot excludes line.secondsOption, which is still null before
// that.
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
  // The pointer is stored for three uses: --frames below and --screenshot exclude it, and
  // RunOptions asks it whether the option was given.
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

// A replay starts as its recording did and lasts as long, so nothing of the start can be asked
// for beside it; the bot's steps and a script's are in the recording already.
void AddReplayOptions(CLI::App& cli, CommandLine& line) {
  auto* autoplay = cli.add_flag("--autoplay", line.autoplay,
                                "Let the game's bot play, through the same inputs a player gives; "
                                "with --script both play");
  cli.add_option("--record", line.record,
                 "Write the seed, the start and every input of the run with its frame to FILE "
                 "(JSON) at the end of the run")
      ->type_name("FILE")
      ->check(NotEmpty());
  auto* replay = cli.add_option("--replay", line.replay,
                                "Play back the run recorded in FILE: its seed, start, inputs and "
                                "length, to the same state")
                     ->type_name("FILE")
                     ->check(NotEmpty())
                     ->excludes(autoplay);
  // Options are looked up by name, and get_option throws for one that isn't there, so each of
  // these must have been added before. An option that sets part of a run's start or length belongs
  // in this list, or it would be accepted beside --replay and then be overwritten or cut across
  // the recording.
  for (const char* name : {"--script", "--seed", "--scene", "--level", "--dino", "--liveops",
                           "--seconds", "--frames", "--screenshot"})
    replay->excludes(cli.get_option(name));
}

// The order of the calls matters: the window options need the pointer the run options store, and
// the replay options look up names from all three groups before them.
void DescribeOptions(CLI::App& cli, CommandLine& line) {
  cli.set_version_flag("--version", std::string(STOMPVALE_VERSION));
  AddWhereOptions(cli, line);
  AddRunOptions(cli, line);
  AddWindowOptions(cli, line);
  AddReplayOptions(cli, line);
  cli.footer(
      "Without --headless the game opens in a window; without --level or --scene it starts at "
      "the save's furthest level. Without --seconds or --frames a headless run lasts one second "
      "and a window stays until it is closed; SIGINT and SIGTERM end a run as closing the window "
      "does, saving first. Exit codes: 0 done, 1 the run failed (no window or OpenGL 3.3), 2 a "
      "bad command line, script or recording, or the data folder in use by a running game.");
}

// The exit code when parsing ends the program (help, version, a bad command line).
std::optional<int> Parse(CLI::App& cli, int argc, char** argv) {
  // Help and version arrive as exceptions derived from ParseError, so they must be caught first;
  // cli.exit prints their text and gives 0. For a real error cli.exit would return CLI11's own
  // number, so the message is printed here and the code is 2.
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
  // Seed, scene and full screen were parsed straight into line.options and come along with this
  // copy. The rest are copied one by one, so that an option left out keeps the runner's default.
  WindowOptions options = line.options;
  if (!line.dataDir.empty()) options.dataDir = line.dataDir;
  if (!line.script.empty()) options.script = line.script;
  if (!line.report.empty()) options.report = line.report;
  // Tests whether the option was given, not its value: --seconds 0 asks for a run of length 0,
  // while no --seconds leaves the field as it was.
  if (*line.secondsOption) options.seconds = line.seconds;
  if (*line.framesOption) options.frames = line.frames;
  if (!line.screenshot.empty()) options.screenshot = line.screenshot;
  if (!line.record.empty()) options.record = line.record;
  options.autoplay = line.autoplay;
  return options;
}

// A recorded start the game can't make (a level or a dinosaur there isn't) is refused.
bool ReadRecordedStart(const nlohmann::json& start, StartOptions& launch, std::string& error) {
  const auto whole = [&](const char* name, int most, int& out) {
    const auto value = start.find(name);
    // The type is tested first, so a text or 2.5 is refused, and the range is compared before the
    // conversion to int, so a huge number can't wrap into it. 0 passes because it stands for no
    // level or dinosaur chosen. Level 25 gives "the recording asks for level 25, and there are
    // levels 1 to 22".
    if (value != start.end() && value->is_number_integer() && *value >= 0 && *value <= most) {
      out = value->get<int>();
      return true;
    }
    error = fmt::format("the recording asks for {} {}, and there are {} 1 to {}", name,
                        value == start.end() ? "none" : value->dump(),
                        name == std::string("level") ? "levels" : "dinosaurs", most);
    return false;
  };
  // Stops at the first failure, so the error names the level when both are wrong. `launch` may be
  // partly filled by then; the caller gives up on the run.
  if (!whole("level", kLevelCount, launch.level) || !whole("dino", kDinoCount, launch.dino))
    return false;
  const auto liveOps = start.find("liveops");
  if (liveOps == start.end() || !liveOps->is_string()) {
    error = "the recording's \"liveops\" must be a text";
    return false;
  }
  launch.liveOps = liveOps->get<std::string>();
  return true;
}

// Takes the run's start from the recording; the exit code when it can't be played.
std::optional<int> StartFromRecording(const std::string& file, WindowOptions& options,
                                      StartOptions& launch) {
  std::string error;
  // The hooks are built only for their script actions, which don't depend on the start, so an
  // empty one will do.
  auto recording = LoadRecording(file, RunActions(StompvaleHooks({})), error);
  // The file name is put in front of errors about the start only; LoadRecording's own text is
  // printed as it comes. From here the error text decides, not the optional.
  if (recording && !ReadRecordedStart(recording->start, launch, error)) error = file + ": " + error;
  if (!error.empty()) {
    std::cerr << "stompvale: can't replay " << error << "\n";
    return 2;
  }
  options.seed = recording->seed;
  options.scene = recording->scene;
  options.framesPerSecond = recording->framesPerSecond;
  // Moves the recording away, so it has to stay after the lines that read its fields.
  options.replay = std::move(*recording);
  return std::nullopt;
}

}  // namespace

int RunApp(int argc, char** argv) {
  CLI::App cli{"Stompvale: drive a giant dinosaur through a city, a desert and a seaside.",
               "stompvale"};
  CommandLine line;
  DescribeOptions(cli, line);
  // The test is whether there is a code, not whether it is nonzero: --help gives 0 and still ends
  // here.
  if (const auto code = Parse(cli, argc, argv)) return *code;
  if (line.headless && (line.options.fullscreen || !line.screenshot.empty())) {
    std::cerr << "stompvale: --fullscreen and --screenshot need the window; leave out "
                 "--headless.\n";
    return 2;
  }
  WindowOptions options = RunOptions(line);
  StartOptions launch = line.launch;
  if (!line.replay.empty()) {
    if (const auto code = StartFromRecording(line.replay, options, launch)) return *code;
  }
  // Runs after the recording is read, so a recorded level with dinosaur 0 is also played with the
  // first one.
  if (launch.level > 0 && launch.dino == 0) launch.dino = 1;
  // The window looks for the game's own server by default; a headless run, a recorded one and a
  // replay only for one they are given, so that they replay alike.
  if (!line.headless && !options.record && !options.replay)
    launch.defaultServer = ServiceAddresses::kDefaultServer;
  // Without a level or a scene, start-up leads to the main menu, as for every player.
  if (launch.level == 0 && options.scene.empty()) options.scene = SceneNames::Menu;
  // ReadRecordedStart looks up these same three keys, so rename them together. Filled after the
  // defaults: --level 5 alone is noted with dinosaur 1, not 0.
  options.start = {{"level", launch.level}, {"dino", launch.dino}, {"liveops", launch.liveOps}};
  if (line.headless) return RunHeadless(options, StompvaleHooks(launch));
  return RunWindowed(options, StompvaleHooks(launch));
}

}  // namespace Stompvale
