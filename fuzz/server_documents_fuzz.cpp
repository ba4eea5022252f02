// The remote documents come from a server, or from whatever answers in its place: each text is
// read as both documents. A refusal must say why; a document that is taken must hold its values
// in the game's ranges and come back the same from its own written form.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "services/server_documents.h"

namespace {

using namespace Stompvale;

bool KnownNetworks(const std::vector<ADS>& ads) {
  return std::all_of(ads.begin(), ads.end(), [](ADS ad) {
    return int(ad) >= int(ADS::TESSALY) && int(ad) <= int(ADS::NEWREQUEST);
  });
}

bool GameLevels(const std::vector<int>& levels) {
  return std::all_of(levels.begin(), levels.end(),
                     [](int level) { return level >= 1 && level <= kLastLevel; });
}

bool Within(float value, float high) {
  return std::isfinite(value) && value >= 0 && value <= high;
}

bool InRange(const BaseData& d) {
  const auto showing = [](ADSHOWINGTYPE t) {
    return int(t) >= int(ADSHOWINGTYPE::NORMAL) && int(t) <= int(ADSHOWINGTYPE::BACKUP_ROTATIONAL);
  };
  return showing(d.InterstitialAdsShowingType) && showing(d.RewardedAdsShowingType) &&
         KnownNetworks(d.MenuAds) && KnownNetworks(d.VideoAds) && KnownNetworks(d.RewardVideoAds) &&
         KnownNetworks(d.InterstitialAds) && GameLevels(d.RatePopUp.levelNumbers) &&
         GameLevels(d.SharePopUp.levelNumbers) && Within(d.AdsDelay.AdToAdDelay, kMaxAdToAdDelay) &&
         Within(d.AdsDelay.LevelCompletedDelay, kMaxLevelEndAdDelay) &&
         Within(d.AdsDelay.LevelFailedDelay, kMaxLevelEndAdDelay) && d.Promo.PromoCoins >= 0 &&
         d.Promo.PromoCoins <= kMaxPromoCoins && d.Vehicle2UnlockTime >= 0 &&
         d.Vehicle2UnlockTime <= kMaxVehicle2UnlockHours;
}

// Reading the written form of a taken document gives a document that is written the same.
template <class Record, class Decode, class Encode, class Check>
void CheckDocument(std::string_view text, Decode decode, Encode encode, Check inRange) {
  std::string error;
  const std::optional<Record> first = decode(text, &error);
  if (!first) {
    if (error.empty()) std::abort();
    return;
  }
  if (!inRange(*first)) std::abort();
  const std::string written = encode(*first);
  const std::optional<Record> again = decode(written, &error);
  if (!again || encode(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckDocument<BaseData>(
      text, [](std::string_view t, std::string* e) { return DecodeBaseData(t, e); },
      [](const BaseData& d) { return EncodeBaseData(d); }, InRange);
  CheckDocument<CommonData>(
      text, [](std::string_view t, std::string* e) { return DecodeCommonData(t, e); },
      [](const CommonData& d) { return EncodeCommonData(d); },
      [](const CommonData&) { return true; });
  return 0;
}
