#include "services/house_ad_report.h"

#include <string>

#include "platform/settings.h"
#include "profile/server_data_handler.h"
#include "services/menu_ad_handler.h"
#include "services/tessaly_ad_handler.h"

namespace Stompvale {
namespace {

using PictureState = TessalyAdHandler_Tessaly::PictureState;

const char* PictureText(PictureState state) {
  switch (state) {
    case PictureState::Downloaded:
      return "downloaded today";
    case PictureState::Kept:
      return "kept";
    case PictureState::Refused:
      return "refused";
    case PictureState::Failed:
      return "download failed";
    case PictureState::None:
      break;
  }
  return "none";
}

const char* MenuAdText(ADS shown) {
  if (shown == ADS::ADMOB) return "admob";
  if (shown == ADS::TESSALY) return "house ad";
  return "none";
}

// The app the configuration advertises, else the one the stored picture shows.
std::string AdvertisedPackage() {
  const ServerDataHandler* loader = ServerDataHandler::Instance;
  if (loader && loader->CommonData) return loader->CommonData->MenuAd.TessalyAd.PackageName;
  return Settings::GetString(TessalyAdHandler_Tessaly::kPreviousPkg);
}

}  // namespace

nlohmann::ordered_json HouseAdReport() {
  nlohmann::ordered_json report;
  const TessalyAdHandler_Tessaly* house = TessalyAdHandler_Tessaly::Instance;
  report["picture"] = PictureText(house ? house->State() : PictureState::None);
  if (house && !house->Refusal().empty()) report["refusal"] = house->Refusal();
  report["package"] = AdvertisedPackage();
  report["menuAdShown"] = MenuAdHandler_Tessaly::shownAd != ADS::NONE;
  report["menuAd"] = MenuAdText(MenuAdHandler_Tessaly::shownAd);
  return report;
}

}  // namespace Stompvale
