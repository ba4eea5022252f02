/*
 * Sends each reached page to four analytics services as an event named after it. The Page
 * overloads record the page in ReachedPage and pass its name to the text overloads, which log it
 * and call the static SendPage. OnCreate has to run before events are sent, since it starts three
 * of the services.
 */
#include "services/analytics_handler.h"

#include "platform/analytics.h"
#include "platform/log.h"

namespace Stompvale {

// Started as the app starts, so that nothing the start-up reports is lost.
void AnalyticsHandler_Tessaly::OnCreate() {
  Instance = this;
  Analytics::Initialize(AnalyticsService::CrashReport);
  Analytics::Initialize(AnalyticsService::EngineAnalytics);
  Analytics::Initialize(AnalyticsService::GameAnalytics);
}

void AnalyticsHandler_Tessaly::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// None and any number outside the enum both end at the final return, so the result is never null.
const char* AnalyticsHandler_Tessaly::PageName(Page page) {
  switch (page) {
    case Menu_Page:
      return "Menu_Page";
    case Game_Page:
      return "Game_Page";
    case Level_Completed:
      return "Level_Completed";
    case Level_Failed:
      return "Level_Failed";
    case Pause_To_Home:
      return "Pause_To_Home";
    case Revive_Clicked:
      return "Revive_Clicked";
    case Revive_Success:
      return "Revive_Success";
    case TessalyAd_Clicked:
      return "TessalyAd_Clicked";
    case None:
      break;
  }
  return "None";
}

void AnalyticsHandler_Tessaly::SetReachedPage(Page page) {
  ReachedPage = page;
  SetReachedPage(std::string_view(PageName(page)));
}

// Leaves ReachedPage as it was: a page given as text has no enum value to store.
void AnalyticsHandler_Tessaly::SetReachedPage(std::string_view page) {
  Log::Info("Analytics: reached page {}", page);
  SendPage(page);
}

void AnalyticsHandler_Tessaly::SetReachedPage(Page page, int levelNo) {
  ReachedPage = page;
  SetReachedPage(std::string_view(PageName(page)), levelNo);
}

void AnalyticsHandler_Tessaly::SetReachedPage(std::string_view page, int levelNo) {
  Log::Info("Analytics: reached page {} of level {}", page, levelNo);
  SendPage(page, levelNo);
}

// The services get different shapes: crash reports the fixed parameter, the social service no
// parameters but a value of 1, the other two the bare name.
void AnalyticsHandler_Tessaly::SendPage(std::string_view page) {
  const AnalyticsParameter dummy{std::string(kDummyWord), std::string(kDummyWord)};
  Analytics::LogEvent(AnalyticsService::CrashReport, page, {&dummy, 1});
  Analytics::LogEvent(AnalyticsService::SocialAppEvents, page, {}, 1.0);
  Analytics::LogEvent(AnalyticsService::EngineAnalytics, page);
  Analytics::LogEvent(AnalyticsService::GameAnalytics, page);
}

// Three services get the level as a parameter whose key is the page name, and GameAnalytics gets
// it as the event's value. For Level_Completed at level 7 that is a parameter Level_Completed = 7
// for the three, and 7.0 for GameAnalytics.
void AnalyticsHandler_Tessaly::SendPage(std::string_view page, int levelNo) {
  const AnalyticsParameter level{std::string(page), int64_t{levelNo}};
  Analytics::LogEvent(AnalyticsService::CrashReport, page, {&level, 1});
  Analytics::LogEvent(AnalyticsService::SocialAppEvents, page, {&level, 1});
  Analytics::LogEvent(AnalyticsService::EngineAnalytics, page, {&level, 1});
  Analytics::LogEvent(AnalyticsService::GameAnalytics, page, {}, double(levelNo));
}

}  // namespace Stompvale
