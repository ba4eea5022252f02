// The pages the game reports, as the four analytics services receive them in a started app: a
// level completed online, each shape of event with and without a level number, the services in
// their order, the social network's events dropped offline, and the rating popups' events.

#include "services/analytics_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "menus/bonus_fixture.h"
#include "platform/analytics.h"
#include "services/ads_fixture.h"
#include "support/liveops_fixture.h"

namespace Stompvale {
namespace {

using Service = AnalyticsService;
using Kind = LevelManagerHandler::TargetTypes;
using Page = AnalyticsHandler_Tessaly::Page;

// The position in this list is an index shared with PlainShapes, Counts and SentSince: entry 1 of
// each belongs to SocialAppEvents. Moving a service here means moving its entry in the expected
// lists of the tests too.
constexpr Service kServices[] = {Service::CrashReport, Service::SocialAppEvents,
                                 Service::EngineAnalytics, Service::GameAnalytics};

// Each line of the service's file, without its frame: what the service was sent.
std::vector<nlohmann::json> Sent(const TempDir& dir, Service service) {
  // Picked by the service's enum value, not by its place in kServices, so the names must follow
  // the order of the AnalyticsService enumerators.
  static const char* const kFiles[] = {"crash_report.jsonl", "social_app_events.jsonl",
                                       "engine_analytics.jsonl", "game_analytics.jsonl"};
  std::vector<nlohmann::json> events;
  // A file that does not exist leaves the stream failed and the loop unentered, so a service that
  // has sent nothing gives an empty list.
  std::ifstream in(dir / "analytics" / kFiles[int(service)]);
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a broken line parses to a discarded value instead of throwing, so the
    // failure can print the line and reading goes on.
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(event.is_object()) << "not a JSON object: " << line;
    // Erasing a key from a value that is not an object throws, hence the check. A broken line is
    // still added below, so the list keeps one entry per line and Counts stays right.
    if (event.is_object()) event.erase("frame");
    events.push_back(std::move(event));
  }
  return events;
}

std::vector<nlohmann::json> SentNamed(const TempDir& dir, Service service, std::string_view name) {
  std::vector<nlohmann::json> named;
  for (const nlohmann::json& event : Sent(dir, service))
    if (event.value("name", "") == name) named.push_back(event);
  return named;
}

// The plain page's four events, one per service in its order.
std::vector<nlohmann::json> PlainShapes(const std::string& page) {
  // The last two shapes are equal, so a swap of those two services would not show in a comparison
  // with this list.
  return {{{"name", page}, {"parameters", {{"dummy", "dummy"}}}},
          {{"name", page}, {"value", 1.0}},
          {{"name", page}},
          {{"name", page}}};
}

// Gives the index of the first recent log line that holds the part. When there is none, it gives
// the number of lines, which sorts a missing line behind the found ones.
std::size_t LineOf(std::string_view part) {
  const std::vector<std::string> lines = Log::Recent();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(part) != std::string::npos) return i;
  return lines.size();
}

// The files may already hold events when a test begins to look, so a test takes Counts just before
// it sends and hands them to SentSince afterwards; what lies beyond the old count is what was sent
// in between.
class AnalyticsFanOut : public AdsFixture {
 protected:
  // How many events each service has sent so far.
  std::vector<std::size_t> Counts() const {
    std::vector<std::size_t> counts;
    for (Service service : kServices)
      counts.push_back(Sent(dir, service).size());
    return counts;
  }
  // Each service's one event since `counts`, null when it sent none; a second one fails.
  std::vector<nlohmann::json> SentSince(const std::vector<std::size_t>& counts) const {
    std::vector<nlohmann::json> sent;
    for (std::size_t i = 0; i < std::size(kServices); ++i) {
      const std::vector<nlohmann::json> events = Sent(dir, kServices[i]);
      // With 2 events before, 3 now give the third, 2 now give null, and 4 now fail here but still
      // give the last one.
      EXPECT_LE(events.size(), counts[i] + 1) << Analytics::Name(kServices[i]);
      sent.push_back(events.size() > counts[i] ? events.back() : nlohmann::json());
    }
    return sent;
  }
};

// The app started against the live-ops server, entered, then level 4 won.
TEST_F(AnalyticsFanOut, ALevelCompletedOnlineReachesAllFourServicesWithoutItsNumber) {
  LiveOpsFixture liveOps;
  Networks();
  PlayOnline(liveOps, R"({"InterstitialAds": [6], "RewardVideoAds": [6], "MenuAds": []})");
  // Social events sent before this service is initialized are dropped, so the win has to wait for
  // it. Otherwise the comparison below would fail for a reason unrelated to the level.
  ASSERT_TRUE(WaitFor([] { return Analytics::IsInitialized(Service::SocialAppEvents); }))
      << "the social network starts with its SDK, online";
  StartRun();
  Kill(Kind::Humans, 5);
  Kill(Kind::Vehicles, 2);
  Seconds(3.1);
  Click("FreeCashPage/Continue");  // the first win offers free cash before the reward
  Frames(1);
  ASSERT_TRUE(IsOpen(Pages().LevelCompleteCanvas));

  const std::vector<nlohmann::json> expected = PlainShapes("Level_Completed");
  for (std::size_t i = 0; i < std::size(kServices); ++i) {
    SCOPED_TRACE(Analytics::Name(kServices[i]));
    // The expected list has one element, so a second Level_Completed fails just as a missing one
    // does. Filtering by name leaves out other events sent on the way here.
    EXPECT_EQ(SentNamed(dir, kServices[i], "Level_Completed"),
              std::vector<nlohmann::json>{expected[i]})
        << "once, with no level number";
    EXPECT_EQ(Analytics::Report()[Analytics::Name(kServices[i])]["last"].back()["name"],
              "Level_Completed");
  }
}

TEST_F(AnalyticsFanOut, EachPageGoesToTheFourServicesInTurnInItsShape) {
  struct Case {
    const char* what;
    std::function<void()> send;
    std::vector<nlohmann::json> expected;  // per service; null: it sends nothing
  };
  // The page's name is the key of its number. Three services take this object as parameters and
  // the last takes the number as a plain value. The JSON library compares numbers across kinds, so
  // 7 and 7.0 count as equal here.
  const nlohmann::json level7 = {{"Level_Completed", 7}};
  const nlohmann::json rated3 = {{"Star_Rating", 3}};
  const Case cases[] = {
      {"a page", [] { PluginManager::SetReachedPage(Page::Level_Failed); },
       PlainShapes("Level_Failed")},
      {"a page with its level",
       [] { PluginManager::SetReachedPage(Page::Level_Completed, 7); },
       {{{"name", "Level_Completed"}, {"parameters", level7}},
        {{"name", "Level_Completed"}, {"parameters", level7}},
        {{"name", "Level_Completed"}, {"parameters", level7}},
        {{"name", "Level_Completed"}, {"value", 7.0}}}},
      {"a page by its name", [] { PluginManager::SetReachedPage("Star_Rating"); },
       PlainShapes("Star_Rating")},
      {"a page by its name with a level",
       [] { PluginManager::SetReachedPage("Star_Rating", 3); },
       {{{"name", "Star_Rating"}, {"parameters", rated3}},
        {{"name", "Star_Rating"}, {"parameters", rated3}},
        {{"name", "Star_Rating"}, {"parameters", rated3}},
        {{"name", "Star_Rating"}, {"value", 3.0}}}},
      {"a design event's id",
       [] { PluginManager::SetReachedPage("LC:RateGame"); },
       {nullptr, nullptr, nullptr, {{"name", "LC:RateGame"}}}},
  };
  Start();
  // Without this the service would drop its events and entry 1 of each result would be null.
  Analytics::Initialize(Service::SocialAppEvents);  // as the social SDK's start does online
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::size_t> counts = Counts();
    c.send();
    EXPECT_EQ(SentSince(counts), c.expected);
  }
  // The cases run in order on one app: the last page given as an enumerator was Level_Completed,
  // and the three sent by name after it did not change the field. A new enumerator case at the end
  // of the table would change what is expected here.
  EXPECT_EQ(AnalyticsHandler_Tessaly::Instance->ReachedPage, Page::Level_Completed)
      << "pages by name leave it";

  // The pages sent above logged the same texts, and LineOf finds the first match, so the old lines
  // have to go.
  Log::ClearRecent();
  PluginManager::SetReachedPage(Page::Pause_To_Home);
  const std::size_t lines[] = {LineOf("CrashReport sent"), LineOf("SocialAppEvents sent"),
                               LineOf("EngineAnalytics sent"), LineOf("GameAnalytics sent")};
  EXPECT_TRUE(std::is_sorted(std::begin(lines), std::end(lines)));
  // Sorting accepts equal values, so a missing last line would pass the check above: with 6 lines
  // it gets index 6. Being below the size proves the last was sent, and the order then proves it
  // for the other three.
  EXPECT_LT(lines[3], Log::Recent().size()) << "all four sent";
}

TEST_F(AnalyticsFanOut, OfflineTheSocialNetworkNeverStartsAndDropsItsEvents) {
  Start();
  const std::vector<std::size_t> counts = Counts();
  PluginManager::SetReachedPage(Page::Level_Completed);
  EXPECT_FALSE(Analytics::IsInitialized(Service::SocialAppEvents));
  // The service was not initialized by hand here, so the one page sent above is counted as dropped
  // instead of written.
  EXPECT_EQ(Analytics::Report()["SocialAppEvents"]["dropped"], 1);
  const std::vector<nlohmann::json> expected = PlainShapes("Level_Completed");
  EXPECT_EQ(SentSince(counts),
            (std::vector<nlohmann::json>{expected[0], nullptr, expected[2], expected[3]}));
}

// Both rating popups on a started app, the social network started as it is online.
class RatingAnalytics : public BonusFixture {
 protected:
  // The old engine goes first, so nothing of the earlier app is still running when its settings,
  // save and backup are deleted.
  void Fresh() {
    engine.reset();
    Settings::DeleteAll();
    std::filesystem::remove(SavePath());
    std::filesystem::remove(BackupPath());
    // The cases compare whole files through Names, so events of an earlier case must not be left
    // in them.
    std::filesystem::remove_all(dir / "analytics");
    Boot();
    Record().WelcomeBonusPopup = 1;  // no bonus page in the way
    Enter();
    Analytics::Initialize(Service::SocialAppEvents);
    // Cleared last, so that a later search of the log sees the lines of the popup's clicks and
    // none from the start.
    Log::ClearRecent();
  }
  std::vector<std::string> Names(Service service) const {
    std::vector<std::string> names;
    for (const nlohmann::json& event : Sent(dir, service))
      names.push_back(event.value("name", ""));
    return names;
  }
};

TEST_F(RatingAnalytics, EachButtonSendsItsEventsWhereTheyBelong) {
  struct Case {
    const char* popup;
    std::vector<std::string> clicks;
    std::vector<std::string> sentByEach;    // crash report, social and engine events
    std::vector<std::string> designEvents;  // the game-analytics service's
    bool throughPage;                       // sent as a page reached, through the handler
  };
  // In RatePopUp1 both the star and the button decide: Star4 with Rate gives LC:RateGame, while
  // Star2 with Rate and Star5 with Close give LC:RateNoThanks. RateUsPopup sends Star_Rating
  // either way, but with one star it does so without the handler's log line.
  const Case cases[] = {
      {"RateUsPopup", {"Stars/3", "Rate"}, {"Star_Rating"}, {"Star_Rating"}, true},
      {"RateUsPopup", {"Stars/1", "ThankYou"}, {"Star_Rating"}, {"Star_Rating"}, false},
      {"RatePopUp1", {"Stars/Star4", "Rate"}, {}, {"LC:RateGame"}, false},
      {"RatePopUp1", {"Stars/Star2", "Rate"}, {}, {"LC:RateNoThanks"}, false},
      {"RatePopUp1", {"Stars/Star5", "Close"}, {}, {"LC:RateNoThanks"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.popup) + "/" + c.clicks.back());
    Fresh();
    OpenPage(c.popup);
    for (const std::string& click : c.clicks)
      Click(std::string(c.popup) + "/" + click);
    for (Service service :
         {Service::CrashReport, Service::SocialAppEvents, Service::EngineAnalytics})
      EXPECT_EQ(Names(service), c.sentByEach) << Analytics::Name(service);
    EXPECT_EQ(Names(Service::GameAnalytics), c.designEvents);
    // Compared with the flag instead of just expected, so the rows marked false also prove that
    // the line is absent.
    EXPECT_EQ(Logged("Analytics: reached page Star_Rating"), c.throughPage);
  }
  Fresh();
  OpenPage("RateUsPopup");
  Click("RateUsPopup/Stars/0");
  Click("RateUsPopup/ThankYou");
  std::vector<nlohmann::json> last;
  // Collected in the order of kServices, as PlainShapes lists them, and compared whole, where the
  // table above compares names alone.
  for (Service service : kServices)
    last.push_back(Sent(dir, service).back());
  EXPECT_EQ(last, PlainShapes("Star_Rating")) << "sent as a plain page is";
}

}  // namespace
}  // namespace Stompvale
