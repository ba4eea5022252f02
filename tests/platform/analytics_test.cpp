// The four analytics stand-ins on a headless engine with a fresh data dir: what each service's
// limits let through, that nothing is sent before a service starts, the files of sent events as
// JSON lines kept across runs, a file that can't be written, and the report.

#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

using Service = AnalyticsService;
using Parameters = std::vector<AnalyticsParameter>;

// The tests loop over this array to reach each service. Its length also sizes the arrays indexed
// by int(service) below, so the enum's values must run from 0 and stay under it.
constexpr Service kServices[] = {Service::CrashReport, Service::SocialAppEvents,
                                 Service::EngineAnalytics, Service::GameAnalytics};

// Gives count parameters the distinct keys p0, p1 and so on, so that nothing but their number can
// be a reason to refuse them. Many(26) ends at p25.
Parameters Many(int count) {
  Parameters parameters;
  for (int i = 0; i < count; ++i)
    parameters.push_back({fmt::format("p{}", i), int64_t{i}});
  return parameters;
}

// Counts lines, not matches: a line holding the text twice still adds one. The log is cleared in
// SetUp, so the count covers the running test alone.
int LoggedCount(std::string_view part) {
  int count = 0;
  for (const std::string& line : Log::Recent())
    count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  // No engine is made here. Each test picks the moment, so it can prepare the data dir first or do
  // without an engine altogether.
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearRecent();
  }
  void TearDown() override {
    // The engine goes while the echo is still off, so anything logged as it closes stays out of
    // the test output.
    engine.reset();
    Log::SetEcho(true);
  }

  // Stands for an app start, and a second call in one test for a restart on the same data dir.
  void NewEngine() {
    // Without this reset, make_unique would build the new engine while the old one still lived, as
    // the assignment frees the old one last. The path is set in between, so the new engine finds
    // it from the start.
    engine.reset();
    SetPersistentDataPath(dir.Path());
    engine = std::make_unique<Engine>();
  }
  void StartAll() {
    for (Service service : kServices)
      Analytics::Initialize(service);
  }

  // The names are picked by enum value, so they must stay in the enum's order; a new service needs
  // its entry at the same position.
  std::filesystem::path FileOf(Service service) const {
    static const char* const kFiles[] = {"crash_report.jsonl", "social_app_events.jsonl",
                                         "engine_analytics.jsonl", "game_analytics.jsonl"};
    return dir / "analytics" / kFiles[int(service)];
  }
  // Every line of the service's file, each of which must be a JSON object.
  std::vector<nlohmann::json> Lines(Service service) const {
    std::vector<nlohmann::json> lines;
    // A file that doesn't exist just fails to open, the loop never runs and the result is empty.
    std::ifstream in(FileOf(service));
    for (std::string line; std::getline(in, line);) {
      // With exceptions off, bad text gives a discarded value instead of a throw. That value is no
      // object, so the next check reports the line with its text.
      nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
      EXPECT_TRUE(parsed.is_object()) << "not a JSON object: " << line;
      lines.push_back(std::move(parsed));
    }
    return lines;
  }
  // A line without a name becomes an empty string rather than being skipped, so it shows up when
  // the names are compared.
  std::vector<std::string> NamesIn(Service service) const {
    std::vector<std::string> names;
    for (const nlohmann::json& line : Lines(service))
      names.push_back(line.value("name", ""));
    return names;
  }
  // Returns a copy taken at the time of the call. It doesn't follow later events, so tests ask
  // again after logging more.
  static nlohmann::ordered_json ReportOf(Service service) {
    return Analytics::Report()[Analytics::Name(service)];
  }

  // Declared before the engine because members are destroyed in reverse order: the folder has to
  // outlast whatever still writes to it.
  TempDir dir;
  std::unique_ptr<Engine> engine;
};

// Runs one table through LogEvent, then checks the outcome three more ways: the names in each
// file, the counts in the report and the warnings in the log.
TEST_F(AnalyticsTest, EachServiceSendsWhatItsLimitsAllowAndDropsTheRest) {
  struct Case {
    Service service;
    std::string name;
    Parameters parameters;
    // Empty means the event has no value at all, which is not the same as a value of 0.
    std::optional<double> value;
    bool sent;
  };
  // JSON has no way to write NaN or infinity as a number, so events with either are expected to be
  // refused.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // 40 characters is the most that a name or a parameter key may have here; the cases add one "a"
  // to make 41.
  const std::string longest(40, 'a');
  // For GameAnalytics the limit of 64 holds for each part between colons, not for the whole name:
  // two such parts and a colon make 129 characters and pass, while 65 in one part fail.
  const std::string part64(64, 'x');
  // The order counts, since each service's sent names are compared with its file in sequence. Most
  // rows come in pairs around a limit, such as 25 and 26 parameters or five and six parts. The row
  // with broken UTF-8 is sent, so its text must still end up as a line that parses as JSON.
  const Case cases[] = {
      {Service::CrashReport, "Level_Completed", {{"dummy", "dummy"}}, {}, true},
      {Service::CrashReport, longest, {}, {}, true},
      {Service::CrashReport, longest + "a", {}, {}, false},
      {Service::CrashReport, "", {}, {}, false},
      {Service::CrashReport, "Level-Completed", {}, {}, false},
      {Service::CrashReport, "Level Completed", {}, {}, false},
      {Service::CrashReport, "LC:RateGame", {}, {}, false},
      {Service::CrashReport, "Niveau_\xc3\xa9", {}, {}, false},
      {Service::CrashReport, "Star_Rating", {}, 1.0, false},  // custom events have no value
      {Service::CrashReport, "Full", Many(25), {}, true},
      {Service::CrashReport, "Overfull", Many(26), {}, false},
      {Service::EngineAnalytics, "Level_Completed", {{"Level_Completed", int64_t{4}}}, {}, true},
      {Service::EngineAnalytics, "Key", {{longest, 1.5}}, {}, true},
      {Service::EngineAnalytics, "Key", {{longest + "a", 1.5}}, {}, false},
      {Service::EngineAnalytics, "Key", {{"bad key", 1.5}}, {}, false},
      {Service::EngineAnalytics, "Key", {{"", 1.5}}, {}, false},
      {Service::EngineAnalytics, "Key", {{"twice", int64_t{1}}, {"twice", int64_t{2}}}, {}, false},
      {Service::EngineAnalytics, "Key", {{"level", nan}}, {}, false},
      {Service::EngineAnalytics, "Text", {{"who", "\xff\xfe not UTF-8"}}, {}, true},
      {Service::SocialAppEvents, "Level_Completed", {}, 1.0, true},
      {Service::SocialAppEvents, "Level_Completed", {{"Level_Completed", int64_t{7}}}, {}, true},
      {Service::SocialAppEvents, "Level_Completed", {}, infinity, false},
      {Service::SocialAppEvents, "LC:RateGame", {}, 1.0, false},
      {Service::GameAnalytics, "Star_Rating", {}, {}, true},
      {Service::GameAnalytics, "LC:RateGame", {}, {}, true},
      {Service::GameAnalytics, "Level_Completed", {}, 4.0, true},
      {Service::GameAnalytics, "a:b:c:d:e", {}, {}, true},
      {Service::GameAnalytics, "a:b:c:d:e:f", {}, {}, false},
      {Service::GameAnalytics, "Level (1) done!? - yes.", {}, {}, true},
      {Service::GameAnalytics, part64 + ":" + part64, {}, {}, true},
      {Service::GameAnalytics, part64 + "x", {}, {}, false},
      {Service::GameAnalytics, "LC::RateGame", {}, {}, false},
      {Service::GameAnalytics, ":RateGame", {}, {}, false},
      {Service::GameAnalytics, "LC:", {}, {}, false},
      {Service::GameAnalytics, "", {}, {}, false},
      {Service::GameAnalytics, "LC:Rate,Game", {}, {}, false},
      {Service::GameAnalytics, "Level_Completed", {{"level", int64_t{4}}}, {}, false},
      {Service::GameAnalytics, "Level_Completed", {}, nan, false},
  };
  NewEngine();
  // All services run before the first case, so a refusal can come only from a limit and not from a
  // missing start.
  StartAll();
  std::vector<std::string> sentNames[std::size(kServices)];
  int dropped[std::size(kServices)] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Analytics::Name(c.service)) + " " + c.name);
    EXPECT_EQ(Analytics::LogEvent(c.service, c.name, c.parameters, c.value), c.sent);
    // Sorted by what the table expects, not by what LogEvent returned, so a wrong answer also
    // shows in the file and count checks below.
    if (c.sent)
      sentNames[int(c.service)].push_back(c.name);
    else
      ++dropped[int(c.service)];
  }
  for (Service service : kServices) {
    SCOPED_TRACE(Analytics::Name(service));
    // The engine is still running when the file is read, so sent events must be readable without a
    // shutdown to flush them.
    EXPECT_EQ(NamesIn(service), sentNames[int(service)]) << "only what was sent, in order";
    const nlohmann::ordered_json report = ReportOf(service);
    EXPECT_EQ(report["sent"], sentNames[int(service)].size());
    // GameAnalytics, for one, has 15 rows: 6 sent and 9 dropped.
    EXPECT_EQ(report["dropped"], dropped[int(service)]);
  }
  // The five are the 41-character key, the key with a space, the empty key, the repeated key and
  // the NaN. The sixth "Key" row is sent and must log no such warning.
  EXPECT_EQ(LoggedCount("[warn] Analytics: EngineAnalytics dropped custom event Key"), 5)
      << "each refusal says why";
}

TEST_F(AnalyticsTest, TheLinesCarryTheEventsParametersAndValueAsSent) {
  NewEngine();
  StartAll();
  const Parameters parameters = {{"level", int64_t{12}}, {"share", 0.25}, {"who", "Rex"}};
  // Asserted, because the checks below index the lines and would read past the end if an event
  // were missing.
  ASSERT_TRUE(Analytics::LogEvent(Service::EngineAnalytics, "Mixed", parameters));
  ASSERT_TRUE(Analytics::LogEvent(Service::SocialAppEvents, "Valued", {}, 1.0));
  ASSERT_TRUE(Analytics::LogEvent(Service::EngineAnalytics, "Bare"));

  const std::vector<nlohmann::json> engineLines = Lines(Service::EngineAnalytics);
  ASSERT_EQ(engineLines.size(), 2u);
  EXPECT_EQ(engineLines[0]["parameters"],
            nlohmann::json::parse(R"({"level": 12, "share": 0.25, "who": "Rex"})"));
  // Checked apart from the comparison above, which would also accept 12.0: the JSON library
  // compares integers and floats by value.
  EXPECT_TRUE(engineLines[0]["parameters"]["level"].is_number_integer());
  EXPECT_FALSE(engineLines[0].contains("value"));
  EXPECT_FALSE(engineLines[1].contains("parameters")) << "no parameters, no member";
  const std::vector<nlohmann::json> socialLines = Lines(Service::SocialAppEvents);
  ASSERT_EQ(socialLines.size(), 1u);
  EXPECT_EQ(socialLines[0]["value"], 1.0);
  // The parser uses the unsigned type for whole numbers without a minus sign, so this rules out a
  // negative or fractional frame as well as text.
  EXPECT_TRUE(socialLines[0]["frame"].is_number_unsigned());
}

TEST_F(AnalyticsTest, AServiceDropsEverythingUntilItStarts) {
  NewEngine();
  for (Service service : kServices) {
    SCOPED_TRACE(Analytics::Name(service));
    EXPECT_FALSE(Analytics::IsInitialized(service));
    // "Early" fits the limits of all four services, so not having started is the only possible
    // reason for the refusal.
    EXPECT_FALSE(Analytics::LogEvent(service, "Early"));
    EXPECT_FALSE(ReportOf(service)["started"]);
    EXPECT_EQ(ReportOf(service)["dropped"], 1);
    // A dropped event must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(FileOf(service)));
  }
  EXPECT_EQ(LoggedCount("[warn] Analytics: GameAnalytics dropped design event Early"), 1)
      << "the game-analytics SDK warns";
  EXPECT_EQ(LoggedCount("[info] Analytics: SocialAppEvents dropped app event Early"), 1);

  Analytics::Initialize(Service::SocialAppEvents);
  EXPECT_TRUE(Analytics::IsInitialized(Service::SocialAppEvents));
  EXPECT_TRUE(Analytics::LogEvent(Service::SocialAppEvents, "Later"));
  EXPECT_FALSE(Analytics::LogEvent(Service::GameAnalytics, "Later")) << "each starts on its own";
  // "Early" is absent: events dropped before the start are lost, not queued and sent afterwards.
  EXPECT_EQ(NamesIn(Service::SocialAppEvents), std::vector<std::string>{"Later"});
}

TEST_F(AnalyticsTest, ARestartedAppAddsToTheFilesOfTheLastRun) {
  NewEngine();
  StartAll();
  Analytics::LogEvent(Service::CrashReport, "First");
  NewEngine();
  EXPECT_FALSE(Analytics::IsInitialized(Service::CrashReport)) << "a new app starts it anew";
  StartAll();
  Analytics::LogEvent(Service::CrashReport, "Second");
  // The file spans both runs, so new lines must be appended and not replace the old ones.
  EXPECT_EQ(NamesIn(Service::CrashReport), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(ReportOf(Service::CrashReport)["sent"], 1) << "the report counts this run";
}

TEST_F(AnalyticsTest, AFileThatCantBeWrittenIsLoggedOnceAndTheEventsStillCount) {
  // The temporary stream closes at the end of this statement, leaving a plain file named
  // "analytics". No folder of that name can then be made, so every event file below it fails to
  // open.
  std::ofstream(dir / "analytics") << "a file where the folder should be";
  NewEngine();
  StartAll();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Analytics::LogEvent(Service::GameAnalytics, "Level_Completed"));
  EXPECT_EQ(LoggedCount("can't be written"), 1);
  const nlohmann::ordered_json report = ReportOf(Service::GameAnalytics);
  EXPECT_EQ(report["sent"], 3);
  // The default covers a missing member too, so this fails whether the error is absent or blank.
  EXPECT_FALSE(report.value("fileError", "").empty());
  // The last events come from memory, so they are reported though none reached the disk.
  EXPECT_EQ(report["last"].size(), 3u);
}

TEST_F(AnalyticsTest, TheReportKeepsTheLastFiveEventsOldestFirst) {
  NewEngine();
  StartAll();
  // Seven events for five places: Event1 and Event2 are pushed out.
  for (int i = 1; i <= 7; ++i)
    Analytics::LogEvent(Service::EngineAnalytics, "Event" + std::to_string(i));
  const nlohmann::ordered_json report = ReportOf(Service::EngineAnalytics);
  std::vector<std::string> last;
  for (const auto& event : report["last"])
    last.push_back(event["name"]);
  EXPECT_EQ(last, (std::vector<std::string>{"Event3", "Event4", "Event5", "Event6", "Event7"}));
  EXPECT_EQ(report["file"], "analytics/engine_analytics.jsonl");
  // A service without events reports an empty list. A missing member would read as null and fail
  // here.
  EXPECT_EQ(ReportOf(Service::CrashReport)["last"], nlohmann::ordered_json::array());
}

TEST_F(AnalyticsTest, WithoutAnEngineNothingIsSentAndTheReportSaysSo) {
  // NewEngine is never called in this test, so LogEvent must answer false with no engine to turn
  // to.
  EXPECT_FALSE(Analytics::LogEvent(Service::CrashReport, "Orphan"));
  const nlohmann::ordered_json report = Analytics::Report();
  ASSERT_EQ(report.size(), 4u);
  for (Service service : kServices) {
    EXPECT_FALSE(report[Analytics::Name(service)]["started"]);
    EXPECT_EQ(report[Analytics::Name(service)]["sent"], 0);
  }
}

}  // namespace
}  // namespace Stompvale
