// Cold starts in a window, each a fresh process on a fresh data folder: the bare SDL2 + GL
// program's first frame beside the game's first menu frame and its first level frame (the level
// opened straight, without the loading scene's wait), and a level played for two seconds. Each is
// timed from its start to the line it logs as the frame is shown (the game logs each scene's
// first frame), and to its exit in a counter. Each also reads the process's peak resident memory,
// the window's memory beside the bare one's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench_data_dir.h"

extern char** environ;

namespace Stompvale {
namespace {

using Clock = std::chrono::steady_clock;

struct Start {
  const char* program;
  bool game;  // the game takes a data folder of its own
  std::vector<std::string> arguments;
  const char* shown;  // the line on its error output that says the frame is on the screen
};

// By the benchmark's argument. The game's first frame is its start scene's; the scene asked for
// opens in the second.
Start StartOf(int64_t which) {
  switch (which) {
    case 0:
      return {STOMPVALE_BARE_WINDOW, false, {}, "bare_window: first frame shown"};
    case 1:
      return {STOMPVALE_GAME,
              true,
              {"--scene", "MenuScene", "--frames", "2"},
              "MenuScene: first frame shown"};
    case 2:
      return {STOMPVALE_GAME,
              true,
              {"--scene", "City_Theme", "--frames", "2"},
              "City_Theme: first frame shown"};
    default:
      return {STOMPVALE_GAME,
              true,
              {"--scene", "City_Theme", "--seconds", "2"},
              "City_Theme: first frame shown"};
  }
}

struct Finished {
  bool ok = false;
  std::optional<double> shown;  // seconds from the start to the frame shown
  double seconds = 0;           // to the exit
  double peakMegabytes = 0;
};

// Reads the child's error output to its end, noting when the line `shown` arrives.
std::optional<double> WatchFor(int from, const char* shown, Clock::time_point began) {
  std::optional<double> at;
  std::string pending;
  char chunk[4096];
  for (ssize_t got; (got = ::read(from, chunk, sizeof chunk)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    pending.append(chunk, std::size_t(got));
    if (!at && pending.find(shown) != std::string::npos)
      at = std::chrono::duration<double>(Clock::now() - began).count();
    // Only the tail can still hold the start of the line looked for.
    if (pending.size() > 8192) pending.erase(0, pending.size() - 256);
  }
  return at;
}

// Runs the program to its end with its output thrown away.
Finished Run(const Start& start, const std::string& dataDir) {
  std::vector<std::string> words{start.program};
  if (start.game) {
    words.push_back("--data-dir");
    words.push_back(dataDir);
  }
  words.insert(words.end(), start.arguments.begin(), start.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  int errors[2];
  if (::pipe(errors) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, errors[0]);
  Finished finished;
  const Clock::time_point began = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(errors[1]);
  if (spawned != 0) {
    ::close(errors[0]);
    return finished;
  }
  finished.shown = WatchFor(errors[0], start.shown, began);
  ::close(errors[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return finished;
  finished.seconds = std::chrono::duration<double>(Clock::now() - began).count();
  finished.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  finished.peakMegabytes = double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
  return finished;
}

void BM_ColdStart(benchmark::State& state) {
  const Start start = StartOf(state.range(0));
  double peak = 0, toExit = 0;
  for (auto _ : state) {
    const BenchDataDir dir;  // a first start: no save, no settings
    const Finished finished = Run(start, dir.path.string());
    if (!finished.ok || !finished.shown) {
      state.SkipWithError("the program failed: run it by hand (a display? xvfb-run gives one)");
      return;
    }
    state.SetIterationTime(*finished.shown);
    peak = std::max(peak, finished.peakMegabytes);
    toExit += finished.seconds;
  }
  state.counters["peak_rss_mb"] = peak;
  state.counters["to_exit_ms"] = 1000 * toExit / double(state.iterations());
}
// 0: the bare program; 1: the game to its menu; 2: to a level; 3: a level played.
BENCHMARK(BM_ColdStart)
    ->ArgName("start")
    ->DenseRange(0, 2)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStart)
    ->ArgName("start")
    ->Arg(3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Stompvale
