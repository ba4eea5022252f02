/*
 * Writes the rated mark to the settings first, then to the save if a record is loaded, and accepts
 * either one when reading it back.
 */
#include "menus/rating.h"

#include "platform/analytics.h"
#include "platform/settings.h"
#include "profile/game_data_handler.h"

namespace Stompvale {

void Rating::MarkRated() {
  Settings::SetInt(kRateGiven, 1);
  GameDataHandler* handler = GameDataHandler::Instance;
  // Without a record the setting alone carries the mark.
  if (!handler || !handler->GameData) return;
  handler->GameData->isRated = true;
  handler->SaveGameData();
}

bool Rating::IsRated() {
  const GameDataHandler* handler = GameDataHandler::Instance;
  return Settings::GetInt(kRateGiven) == 1 ||
         (handler && handler->GameData && handler->GameData->isRated);
}

void Rating::SendDesignEvent(std::string_view name) {
  Analytics::LogEvent(AnalyticsService::GameAnalytics, name);
}

}  // namespace Stompvale
