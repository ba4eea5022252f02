#pragma once
// The fixed texts the services keep their stored settings and files under, and the server-time
// address. GameConstants_Tessaly takes them in beside the save file's path.

namespace Stompvale {

struct TessalyStoredNames {
  static constexpr const char* MENUAD_DOWNLOADED = "last_download_time";
  static constexpr const char* PreviousAdPkg = "previous_pkg";
  static constexpr const char* TessalyAd = "tessaly_ad";
  static constexpr const char* INSTALLCOUNT_INCREASE = "CountIncreasedOnInstall";
  static constexpr const char* NOTIFICATION_IDS = "NotificationIds";
  static constexpr const char* LANGUAGE_INDEX = "LanguageIndex";
  // The default only; the live-ops settings may point the game elsewhere.
  static constexpr const char* DATE_TIME_URL = "https://liveops.stompvale.example/time";
};

}  // namespace Stompvale
