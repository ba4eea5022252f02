#include "services/analytics_handler.h"

#include "platform/log.h"

namespace Stompvale {

void AnalyticsHandler_Tessaly::OnCreate() {
  Instance = this;
}

void AnalyticsHandler_Tessaly::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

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

void AnalyticsHandler_Tessaly::SetReachedPage(std::string_view page) {
  Log::Info("Analytics: reached page {}", page);
}

void AnalyticsHandler_Tessaly::SetReachedPage(Page page, int levelNo) {
  ReachedPage = page;
  SetReachedPage(std::string_view(PageName(page)), levelNo);
}

void AnalyticsHandler_Tessaly::SetReachedPage(std::string_view page, int levelNo) {
  Log::Info("Analytics: reached page {} of level {}", page, levelNo);
}

}  // namespace Stompvale
