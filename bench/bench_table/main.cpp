// Reads the benchmarks' JSON results and prints the speed and memory targets as one table: each
// figure beside the bare baseline it is held to, the ratio, the goal and whether it is met.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Every benchmark run read, by its full name.
class Results {
 public:
  // Parsing is told not to throw, so a missing or malformed file comes back as a discarded
  // document and gives false. A file whose runs are all left out below still counts as read.
  bool Read(const std::string& file) {
    std::ifstream in(file);
    const json document = json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.contains("benchmarks")) return false;
    for (const json& run : document["benchmarks"]) {
      // Aggregates such as means and medians are left out, as are failed runs, whose figures would
      // otherwise fill a row.
      if (run.value("run_type", "iteration") == "iteration" && !run.value("error_occurred", false))
        runs_.push_back(run);
    }
    return true;
  }
  // The run named `key`, or one whose name goes on from it with '/' (arguments, iterations).
  const json* Find(const std::string& key) const {
    // The first match wins, so when two files hold the same benchmark, the one named earlier on
    // the command line is used. The pointer returned is good only until the next Read, which may
    // move the runs.
    for (const json& run : runs_) {
      const std::string name = run.value("name", "");
      // The added slash keeps "BM_CrowdFrame/200" from matching "BM_CrowdFrame/2000", while
      // "BM_CrowdFrame/200/iterations:5" still matches.
      if (name == key || name.rfind(key + "/", 0) == 0) return &run;
    }
    return nullptr;
  }
  // Its real time per iteration in milliseconds.
  std::optional<double> Millis(const std::string& key) const {
    const json* run = Find(key);
    if (!run) return std::nullopt;
    const std::string unit = run->value("time_unit", "ns");
    // Any other unit is taken as nanoseconds. For example, 2500 us times 1e-3 is 2.5 ms.
    const double scale = unit == "s" ? 1e3 : unit == "ms" ? 1 : unit == "us" ? 1e-3 : 1e-6;
    return run->value("real_time", 0.0) * scale;
  }
  // The library writes a benchmark's own counters as plain fields of the run, beside its name and
  // times, so they are looked up directly.
  std::optional<double> Counter(const std::string& key, const std::string& counter) const {
    const json* run = Find(key);
    if (!run || !run->contains(counter)) return std::nullopt;
    return (*run)[counter].get<double>();
  }

 private:
  std::vector<json> runs_;
};

// The cells as finished text, in the order Print writes them.
struct Row {
  std::string target, baseline, ours, ratio, goal, met;
};

// Whole numbers from 100 up, three figures below; the unit after it when there is one.
std::string Number(double value, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : "%.3g", value);
  return *unit ? std::string(text) + " " + unit : text;
}

std::string Format(std::optional<double> value, const char* unit) {
  return value ? Number(*value, unit) : "not run";
}

std::string Ratio(std::optional<double> ours, std::optional<double> baseline) {
  // Without a positive baseline the cell stays blank, which also avoids a division by zero.
  if (!ours || !baseline || *baseline <= 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.3fx", *ours / *baseline);
  return text;
}

// An unset verdict means a figure was missing, which is kept apart from a missed goal.
std::string Met(std::optional<bool> met) {
  return !met ? "?" : *met ? "yes" : "NO";
}

// ours / baseline at most `times`, and ours at most `most` when that is given.
Row RatioRow(std::string target, std::optional<double> baseline, std::optional<double> ours,
             const char* unit, double times, std::optional<double> most = std::nullopt) {
  std::optional<bool> met;
  // Both limits have to hold. With a baseline of 1 ms, times 2 and most 1.67, a figure of 1.8 ms
  // is within the ratio and still fails.
  if (ours && baseline) met = *ours <= *baseline * times && (!most || *ours <= *most);
  std::string goal = "<= " + Number(times, "") + "x";
  if (most) goal += ", <= " + Number(*most, unit);
  return {
      std::move(target), Format(baseline, unit), Format(ours, unit), Ratio(ours, baseline), goal,
      Met(met)};
}

// ours against a bound of its own; a baseline, where there is one, is shown for scale.
Row BoundRow(std::string target, std::optional<double> baseline, std::optional<double> ours,
             const char* unit, double bound, bool atLeast = false) {
  std::optional<bool> met;
  // Only our own figure decides, so the row gets a verdict even when the baseline wasn't run.
  if (ours) met = atLeast ? *ours >= bound : *ours <= bound;
  return {std::move(target),
          Format(baseline, unit),
          Format(ours, unit),
          Ratio(ours, baseline),
          (atLeast ? ">= " : "<= ") + Number(bound, unit),
          Met(met)};
}

// ours at most `margin` above the baseline.
Row MarginRow(std::string target, std::optional<double> baseline, std::optional<double> ours,
              const char* unit, double margin) {
  std::optional<bool> met;
  // With a baseline of 60 and a margin of 40, 95 passes and 101 doesn't.
  if (ours && baseline) met = *ours <= *baseline + margin;
  return {std::move(target),
          Format(baseline, unit),
          Format(ours, unit),
          Ratio(ours, baseline),
          "<= baseline + " + Number(margin, unit),
          Met(met)};
}

// A bound with no bare program to set beside it.
Row GoalRow(std::string target, std::optional<double> ours, const char* unit, double bound,
            bool atLeast = false) {
  Row row = BoundRow(std::move(target), std::nullopt, ours, unit, bound, atLeast);
  // BoundRow has written "not run" for the absent baseline; the dash says that there is none to
  // run.
  row.baseline = "-";
  return row;
}

// A missing figure stays missing, so the added amount never shows up as a result by itself.
std::optional<double> Plus(std::optional<double> value, double more) {
  if (!value) return std::nullopt;
  return *value + more;
}

// The largest over the window's three themes, shadows on, of a counter of the view's pass plus
// the same counter of the shadow pass.
std::optional<double> WorstTheme(const Results& results, const std::string& counter) {
  std::optional<double> worst;
  for (const char* level : {"4", "5", "6"}) {
    const std::string name = std::string("BM_WindowFrame/level:") + level + "/shadows:1";
    const auto view = results.Counter(name, counter);
    const auto shadow = results.Counter(name, "shadow_" + counter);
    // A theme lacking either counter is passed over, so the result is unset only when no theme has
    // both. The passes are added before comparing: 120 + 90 beats 150 + 40.
    if (!view || !shadow) continue;
    worst = std::max(worst.value_or(0.0), *view + *shadow);
  }
  return worst;
}

std::optional<double> Megabytes(const std::vector<std::string>& paths) {
  // With nothing to measure, the row reads "not run" rather than meeting its goal with 0 MB.
  if (paths.empty()) return std::nullopt;
  std::error_code error;
  uintmax_t bytes = 0;
  for (const std::string& path : paths) {
    if (std::filesystem::is_directory(path, error)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error)) {
        if (entry.is_regular_file(error)) bytes += entry.file_size(error);
      }
    } else {
      bytes += std::filesystem::file_size(path, error);
    }
    // For a path that can't be read, file_size returns the largest possible value, so the sum is
    // worthless and is dropped.
    if (error) return std::nullopt;
  }
  // A megabyte here is 1024 * 1024 bytes, so a goal of 10 allows 10,485,760.
  return double(bytes) / (1024.0 * 1024.0);
}

constexpr double kLoadingWaitMs = 1000;  // the loading scene's own wait before a level

std::vector<Row> Rows(const Results& r, const std::vector<std::string>& shipped) {
  std::vector<Row> rows;
  // The name stops at the level; Find carries on past the slash to the run's reference argument.
  const std::string city = "BM_CityFrameWithTheDinosaurWalking/level:10";
  // Twice the baseline, and no more than a tenth of a 60 Hz frame, 1.67 ms.
  rows.push_back(RatioRow("city frame, reference scene", r.Millis("BM_ReferenceFrameBare"),
                          r.Millis(city), "ms", 2, 16.7 / 10));
  rows.push_back(RatioRow("crowd frame, 200 pedestrians", r.Millis("BM_CrowdFrameBare/200"),
                          r.Millis("BM_CrowdFrame/200"), "ms", 3));
  rows.push_back(RatioRow("crowd frame, 10,000 pedestrians", r.Millis("BM_CrowdFrameBare/10000"),
                          r.Millis("BM_CrowdFrame/10000"), "ms", 3));
  rows.push_back(RatioRow("navigation, 15 chasers", r.Millis("BM_NavigationChaseBare/0"),
                          r.Millis("BM_NavigationChaseOurs"), "ms", 1.5));
  rows.push_back(GoalRow("navigation, worst frame of path searches",
                         r.Counter("BM_NavigationRepathWorstFrame", "worst_frame_ms"), "ms", 0.25));
  rows.push_back(RatioRow("physics step", r.Millis("BM_PhysicsStepBare"),
                          r.Millis("BM_PhysicsStepOurs"), "ms", 1.15));
  rows.push_back(
      RatioRow("1,000 ray casts", r.Millis("BM_RaysBare"), r.Millis("BM_RaysOurs"), "ms", 1.05));
  rows.push_back(BoundRow("save write, main thread", r.Millis("BM_BareSyncedRename"),
                          r.Millis("BM_SaveWrite"), "ms", 1));
  // The same bare start serves both cold-start rows below.
  const auto bare = r.Millis("BM_ColdStart/start:0");
  // The tighter limit wins: a bare start of 200 ms allows 240, while one of 280 would allow 336
  // but is capped at 300.
  rows.push_back(RatioRow("cold start to the first menu frame", bare,
                          r.Millis("BM_ColdStart/start:1"), "ms", 1.2, 300));
  // The wait is added to the measured time, so the bound of 1200 leaves 200 ms for the work
  // itself, and the ratio includes the wait too.
  rows.push_back(BoundRow("cold start to the first level frame, +1 s loading wait", bare,
                          Plus(r.Millis("BM_ColdStart/start:2"), kLoadingWaitMs), "ms", 1200));
  for (const auto& [level, theme] : {std::pair{"4", "city"}, {"5", "desert"}, {"6", "seaside"}}) {
    const std::string name = std::string("BM_WindowFrame/level:") + level + "/shadows:1";
    rows.push_back(GoalRow(std::string("window fps, ") + theme + ", shadows",
                           r.Counter(name, "fps"), "fps", 60, true));
  }
  rows.push_back(
      GoalRow("draw calls with the shadows', busiest theme", WorstTheme(r, "draw_calls"), "", 300));
  rows.push_back(GoalRow("triangles with the shadows', busiest theme", WorstTheme(r, "triangles"),
                         "", 300000));
  rows.push_back(GoalRow("stripped game with its assets", Megabytes(shipped), "MB", 10));
  // Both peaks come from the cold-start benchmark: start:0 is the baseline and start:3 is ours.
  rows.push_back(MarginRow("window peak memory, a level played",
                           r.Counter("BM_ColdStart/start:0", "peak_rss_mb"),
                           r.Counter("BM_ColdStart/start:3", "peak_rss_mb"), "MB", 40));
  return rows;
}

// Cells go out unescaped, so a target's text must not contain a vertical bar.
void Print(const std::vector<Row>& rows) {
  std::cout << "| target | baseline | ours | ratio | goal | met |\n|---|---|---|---|---|---|\n";
  for (const Row& row : rows) {
    std::cout << "| " << row.target << " | " << row.baseline << " | " << row.ours << " | "
              << row.ratio << " | " << row.goal << " | " << row.met << " |\n";
  }
}

}  // namespace

// bench_table [--ship FILE_OR_DIR]... RESULTS.json...
int main(int argc, char** argv) {
  Results results;
  std::vector<std::string> shipped;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // A "--ship" with nothing after it fails this test, is read as a results file and normally
    // ends the program with 2.
    if (argument == "--ship" && i + 1 < argc) {
      shipped.push_back(argv[++i]);
    } else if (!results.Read(argument)) {
      std::cerr << "bench_table: " << argument << " is not a benchmark's JSON output\n";
      return 2;
    }
  }
  // Missed goals show only in the table; the exit code is 0 whenever every results file could be
  // read.
  Print(Rows(results, shipped));
  return 0;
}
