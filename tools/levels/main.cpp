// The level designers' check of the curve: the bot plays the whole game from a new save, headless,
// as a player who takes the bonuses and no videos: level after level through the menus, buying
// the next dinosaur whenever the cash allows. Each level it wins is then tried again with the
// dinosaur two steps cheaper, from a new save, to see that the cheaper one can lose it. It
// prints one table row a level:
//   levels [--out docs/levels.md] [--seed N] [--tries N] [--seeds N] [--last N]
// or plays one level with one dinosaur, --seeds times from a new save each:
//   levels --level N --dino N [--seeds N]

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include "app/app.h"
#include "bot/autoplay.h"
#include "bot/level_watch.h"
#include "content/scenes.h"
#include "platform/files.h"
#include "platform/headless/runner.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "profile/scene_names.h"

namespace Stompvale {
namespace {

using Bot::LevelOutcome;

struct Options {
  std::string out;
  uint64_t seed = 1;
  int tries = 3;
  int seeds = 3;
  int last = 22;
  int level = 0, dino = 1;
};

// A new data folder for one run, removed after it.
class Folder {
 public:
  explicit Folder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              fmt::format("stompvale-levels-{}-{}", ::getpid(), name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Plays with the bot from `launch` on a new save until `enough` says so (or the game time runs
// out), and gives the levels' outcomes. `enough` is asked every frame once a level has ended,
// told whether one ended in that frame.
using Enough = std::function<bool(const std::vector<LevelOutcome>&, bool ended)>;
std::vector<LevelOutcome> Play(StartOptions launch, const std::string& folder, uint64_t seed,
                               double seconds, const Enough& enough) {
  const Folder data(folder);
  Bot::LevelWatch watch;
  GameHooks hooks = StompvaleHooks(launch);
  hooks.autoplay = [&watch, &enough](uint64_t botSeed) -> StepSource {
    std::shared_ptr<Autoplay> bot = MakeAutoplay(botSeed);
    return [bot, &watch, &enough](Engine& engine) {
      const bool ended = watch.Frame(engine);
      if (!watch.Outcomes().empty() && enough(watch.Outcomes(), ended)) engine.RequestQuit();
      return bot->Steps(engine);
    };
  };
  HeadlessOptions options;
  options.dataDir = data.Path();
  options.seed = seed;
  options.seconds = seconds;
  options.autoplay = true;
  if (launch.level == 0) options.scene = SceneNames::Menu;
  options.start = {{"level", launch.level}, {"dino", launch.dino}, {"liveops", ""}};
  if (RunHeadless(options, hooks) != 0) std::cerr << "levels: the run ended with an error\n";
  return watch.Outcomes();
}

std::string Theme(const std::string& scene) {
  if (scene == SceneNames::CityLevels) return "city";
  if (scene == SceneNames::EgyptLevels) return "desert";
  if (scene == SceneNames::SeaLevels) return "seaside";
  return scene;
}

std::string Row(const LevelOutcome& l, const std::string& cheaper) {
  const double used = l.timeLimit > 0 ? 100 * l.secondsPlayed / l.timeLimit : 0;
  return fmt::format(
      "| {} | {} | {} {} | {}{} | {:.0f} of {:.0f} s ({:.0f} %) | {:.0f} of {:.0f} | "
      "{} | {} |",
      l.level, Theme(l.scene), l.dino, l.dinosaur, l.won ? "won" : "lost",
      l.revives ? fmt::format(" (revived {}×)", l.revives) : "", l.secondsPlayed, l.timeLimit, used,
      std::max(0.0, l.health), l.fullHealth, l.cashAfter ? std::to_string(*l.cashAfter) : "",
      cheaper);
}

// The whole game in order: stops at the last level won, or at a level lost `tries` times running.
std::vector<LevelOutcome> Tour(const Options& o) {
  return Play({}, "tour", o.seed, 1e6, [&o](const std::vector<LevelOutcome>& levels, bool ended) {
    const LevelOutcome& now = levels.back();
    if (ended) {
      std::cerr << fmt::format("level {:2} {:4} with {} after {:.0f} s of {:.0f}\n", now.level,
                               now.won ? "won" : "lost", now.dinosaur, now.secondsPlayed,
                               now.timeLimit);
    }
    // The last level's row waits for its reward, paid as the player leaves it.
    if (now.won) return now.level >= o.last && now.cashAfter.has_value();
    if (!ended) return false;
    const auto lost =
        std::count_if(levels.end() - std::min<long>(long(levels.size()), o.tries), levels.end(),
                      [&now](const LevelOutcome& l) { return !l.won && l.level == now.level; });
    return lost >= o.tries;
  });
}

// The level played with the dinosaur from a new save, once for each of the seeds after the run's.
std::vector<LevelOutcome> Plays(const Options& o, int level, int dino) {
  std::vector<LevelOutcome> plays;
  for (int i = 1; i <= o.seeds; ++i) {
    const auto outcome = Play({level, dino}, "level", o.seed + uint64_t(i), 1000,
                              [](const auto&, bool) { return true; });
    if (!outcome.empty()) plays.push_back(outcome.front());
  }
  return plays;
}

// How often the dinosaur two steps cheaper loses the level, from a new save.
std::string Cheaper(const Options& o, const LevelOutcome& won) {
  if (won.dino < 3 || o.seeds <= 0) return "";
  const auto plays = Plays(o, won.level, won.dino - 2);
  const auto lost = o.seeds - std::count_if(plays.begin(), plays.end(),
                                            [](const LevelOutcome& l) { return l.won; });
  std::cerr << fmt::format("level {:2}: dinosaur {} lost {} of {}\n", won.level, won.dino - 2, lost,
                           o.seeds);
  return fmt::format("{} lost {} of {}", won.dino - 2, lost, o.seeds);
}

constexpr const char* kHeader =
    "| Level | Theme | Dinosaur | Result | Time used | Health left | Cash after | Two steps "
    "cheaper |\n|---|---|---|---|---|---|---|---|\n";

int Run(const Options& o) {
  if (o.level > 0) {
    const auto plays = Plays(o, o.level, o.dino);
    std::cout << kHeader;
    for (const LevelOutcome& play : plays)
      std::cout << Row(play, "") << "\n";
    return plays.size() == std::size_t(o.seeds) ? 0 : 1;
  }
  const std::vector<LevelOutcome> tour = Tour(o);
  std::string table = kHeader;
  bool allWon = !tour.empty() && tour.back().won && tour.back().level >= o.last;
  for (const LevelOutcome& level : tour)
    table += Row(level, level.won ? Cheaper(o, level) : "") + "\n";
  if (o.out.empty()) {
    std::cout << table;
  } else if (const WriteResult written = WriteTextFileAtomic(o.out, table); !written.ok) {
    std::cerr << "levels: can't write " << o.out << ": " << written.error << "\n";
    return 2;
  }
  if (!allWon) std::cerr << "levels: the tour did not win every level up to " << o.last << "\n";
  return allWon ? 0 : 1;
}

}  // namespace
}  // namespace Stompvale

int main(int argc, char** argv) {
  Stompvale::Log::SetEcho(false);
  Stompvale::Options options;
  CLI::App cli{"Plays every level in order with the bot from a new save and prints the curve.",
               "levels"};
  cli.add_option("--out", options.out, "write the table to this file (default: standard output)");
  cli.add_option("--seed", options.seed, "the run's seed");
  cli.add_option("--tries", options.tries, "stop at a level lost this many times running")
      ->check(CLI::Range(1, 20));
  cli.add_option("--seeds", options.seeds,
                 "plays of each level with the dinosaur two steps cheaper (0 for none), or of the "
                 "one --level")
      ->check(CLI::Range(0, 20));
  cli.add_option("--level", options.level, "play only this level, from a new save")
      ->check(CLI::Range(1, 22));
  cli.add_option("--dino", options.dino, "the dinosaur for --level")->check(CLI::Range(1, 9));
  cli.add_option("--last", options.last, "the last level to play")->check(CLI::Range(1, 22));
  CLI11_PARSE(cli, argc, argv);
  return Stompvale::Run(options);
}
