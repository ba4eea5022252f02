#pragma once
// The game's named pages, reported to the four analytics services at once; it starts the three
// services that start with the app (the social one starts with its own SDK).

#include <string_view>

#include "platform/engine.h"

namespace Stompvale {

class AnalyticsHandler_Tessaly : public Component {
 public:
  enum Page : int {
    Menu_Page = 0,
    Game_Page = 1,
    Level_Completed = 2,
    Level_Failed = 3,
    Pause_To_Home = 4,
    Revive_Clicked = 5,
    Revive_Success = 6,
    TessalyAd_Clicked = 7,
    None = 8,
  };

  static inline AnalyticsHandler_Tessaly* Instance = nullptr;

  Page ReachedPage = None;

  static const char* PageName(Page page);

  // The crash-report event's one fixed parameter: this word is both its key and its value.
  static constexpr std::string_view kDummyWord = "dummy";

  // One event named by the page to each service, in turn; with a level number the events carry it.
  void SetReachedPage(Page page);
  void SetReachedPage(std::string_view page);
  void SetReachedPage(Page page, int levelNo);
  void SetReachedPage(std::string_view page, int levelNo);

  // The same four events, sent straight to the services: what the ones above send.
  static void SendPage(std::string_view page);
  static void SendPage(std::string_view page, int levelNo);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Stompvale
