/*
 * Decides whether an ad stands between start-up and the game. OnStart enters the game at once when
 * offline; online, LoadMenuAd checks the conditions and LoadAd walks the document's list for a
 * source to show. A shown picture leads on through Close, an interstitial through its own adapter,
 * and both reach PluginManager::EnterGame. The static isAdLoaded outlives the component, so a
 * second visit in the same process skips the ad.
 */
#include "services/menu_ad_handler.h"

#include <algorithm>
#include <system_error>

#include "platform/log.h"
#include "platform/main_thread.h"
#include "profile/server_data_handler.h"
#include "services/admob_handler.h"
#include "services/plugin_manager.h"
#include "services/store_links.h"
#include "services/tessaly_ad_handler.h"
#include "services/tessaly_lib_handler.h"

namespace Stompvale {
namespace {

const ServerDataHandler* Loader() {
  return ServerDataHandler::Instance;
}

// The interstitial the ad network prepared during start-up, when it has one ready.
bool ShowAdmobMenuAd() {
  AdmobHandler_Tessaly* admob = AdmobHandler_Tessaly::Instance;
  return admob && admob->IsMenuInterstitialLoaded() && admob->ShowMenuInterstitial();
}

bool Excluded(const CommonData& common) {
  const auto& excluded = common.MenuAd.excludeMenuAds;
  return std::find(excluded.begin(), excluded.end(), kAppPackageId) != excluded.end();
}

bool AdvertisedAppInstalled(const std::string& package) {
  const TessalyLibHandler_Tessaly* bridge = TessalyLibHandler_Tessaly::Instance;
  return bridge && bridge->IsGameAlreadyInstalled(package);
}

}  // namespace

Vector2 MenuAdHandler_Tessaly::PictureSize(bool portrait) {
  return portrait ? Vector2{338, 600} : Vector2{600, 372};
}

void MenuAdHandler_Tessaly::OnStart() {
  if (PluginManager::Online()) {
    LoadMenuAd();
  } else {
    LoadGameScene();
  }
}

void MenuAdHandler_Tessaly::LoadMenuAd() {
  const ServerDataHandler* loader = Loader();
  if (!loader || !loader->CommonData || Excluded(*loader->CommonData) || isAdLoaded) {
    LoadGameScene();
    return;
  }
  // LoadAd counts up to this, so it is set first; without a per-app document it is 0 and LoadAd
  // enters the game.
  TotalAdsCount = loader->BaseData ? int(loader->BaseData->MenuAds.size()) : 0;
  LoadAd();
}

void MenuAdHandler_Tessaly::LoadAd() {
  const ServerDataHandler* loader = Loader();
  const int listed = loader && loader->BaseData ? int(loader->BaseData->MenuAds.size()) : 0;
  // A network ad that cannot show is passed over: for {ADMOB, TESSALY} with no interstitial ready,
  // index 0 fails and index 1 starts the picture. The smaller bound keeps the index inside a list
  // that has become shorter since it was counted.
  for (; PresentAdIndex < std::min(TotalAdsCount, listed); ++PresentAdIndex) {
    const ADS source = loader->BaseData->MenuAds[std::size_t(PresentAdIndex)];
    if (source == ADS::ADMOB) {
      // Its adapter enters the game when the player closes it.
      if (!ShowAdmobMenuAd()) continue;
      isAdLoaded = true;
      shownAd = ADS::ADMOB;
      return;
    }
    if (source == ADS::TESSALY) {
      // The list ends here: if the picture fails, LoadTessalyAd enters the game and tries no later
      // source.
      StartRoutine(LoadTessalyAd());
      isAdLoaded = true;
      return;
    }
    break;
  }
  LoadGameScene();
}

Routine MenuAdHandler_Tessaly::LoadTessalyAd() {
  if (!ShowPicture()) {
    // The call may run after the component is gone, so it holds a Ref and tests it.
    const Ref<MenuAdHandler_Tessaly> self(*this);
    MainThread::Call([self] {
      if (self) self->LoadGameScene();
    });
  }
  co_await NextFrame();
}

// The stored picture, checked again as it is read: the file is outside the app's hands.
bool MenuAdHandler_Tessaly::ShowPicture() {
  const ServerDataHandler* loader = Loader();
  if (!loader || !loader->CommonData) return false;
  const TessalyAdHandler_Tessaly* house = TessalyAdHandler_Tessaly::Instance;
  const std::string& package = loader->CommonData->MenuAd.TessalyAd.PackageName;
  // Given an error_code, exists reports a failed look-up as false instead of throwing.
  std::error_code error;
  if ((house && !house->PictureUsable()) ||
      !std::filesystem::exists(TessalyAdHandler_Tessaly::PictureFile(), error) ||
      AdvertisedAppInstalled(package) || !MenuAd || !menuAd)
    return false;
  PictureResult read = ReadJpegFile(TessalyAdHandler_Tessaly::PictureFile());
  if (!read) {
    Log::Warn("House ad: the stored picture is not shown, {}", read.refusal);
    return false;
  }
  menuAdTexture = std::move(read.picture);
  menuAd->picture = menuAdTexture;
  // Activated only once the picture is set, so the view never comes up empty.
  MenuAd->SetActive(true);
  shownAd = ADS::TESSALY;
  return true;
}

void MenuAdHandler_Tessaly::LoadGameScene() {
  if (PluginManager::Instance) PluginManager::Instance->EnterGame();
}

void MenuAdHandler_Tessaly::Close() {
  DisableMenuAd();
  LoadGameScene();
}

void MenuAdHandler_Tessaly::OnAdClick() {
  const ServerDataHandler* loader = Loader();
  if (loader && loader->CommonData) OpenStorePage(loader->CommonData->MenuAd.TessalyAd.PackageName);
}

void MenuAdHandler_Tessaly::DisableMenuAd() {
  if (MenuAd) MenuAd->SetActive(false);
}

void MenuAdHandler_Tessaly::OnAppPause(bool paused) {
  // Close hides the view, so a later resume finds it inactive and does nothing.
  if (!paused && MenuAd && MenuAd->ActiveSelf()) Close();
}

}  // namespace Stompvale
