#pragma once
// The ad mediation in a started app: the six network adapters and the reward bridge beside the
// ad manager, a remote configuration given in the test, and each network's test-mode behaviour
// scripted through "ads.json" in the data dir.

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "content/scenes.h"
#include "level/level_fixture.h"
#include "platform/ad_networks.h"
#include "platform/native.h"
#include "profile/server_data_handler.h"
#include "services/admob_handler.h"
#include "services/app_lovin_ads_handler.h"
#include "services/bridge_manager.h"
#include "services/facebook_ads_handler.h"
#include "services/iron_source_handler.h"
#include "services/plugin_manager.h"
#include "services/quenby_ads_handler.h"
#include "services/vungle_ad_handler.h"
#include "support/liveops_fixture.h"

namespace Stompvale {

class AdsFixture : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The rotation carries on for the life of the process; each test starts a new one.
    PluginManager::RotationInterstitialAdsPreference = -1;
    PluginManager::RotationRewardedAdsPreference = -1;
    NativeLibrary::ClearToasts();
  }

  // The networks' behaviour for the next engine: every network answers in the next frame unless
  // `json` (entries by network name) says otherwise.
  void Networks(const std::string& json = "{}") const {
    nlohmann::json networks = nlohmann::json::parse(json);
    for (const char* name : {"Quenby", "AdMob", "Vungle", "IronSource", "Facebook", "AppLovin"}) {
      if (!networks[name].contains("latencySeconds")) networks[name]["latencySeconds"] = 0;
    }
    std::ofstream(dir / "ads.json") << networks.dump();
  }

  // The app started offline, then online with `config` and the ad components, as start-up leaves
  // it once the remote documents are in.
  void Begin(const BaseData& config) {
    Start();
    ServerDataHandler::Instance->BaseData = config;
    Plugins().isInternetAvailable = true;
    Frames(1);
  }

  // The app started against `liveOps` serving `baseData`, entered, then level 4 open.
  void PlayOnline(LiveOpsFixture& liveOps, const std::string& baseData) {
    liveOps.Write("CommonData.txt", "{}");
    liveOps.Write("BaseData.txt", baseData);
    ForgetSave();
    NewEngine();
    StartOptions start;
    start.liveOps = liveOps.Url("");
    RegisterScenes(*engine, start);
    engine->StartWith(kStartScene);
    ASSERT_TRUE(WaitFor([] { return Plugins().Stage() == PluginManager::StartUpStage::Entered; }));
    ASSERT_TRUE(Plugins().isInternetAvailable);
    Record().HelpValue = 1;
    Record().UnlockedLevel = 4;
    Profile().SelectedLevel = 4;
    Profile().SelectedDino = 1;
    ASSERT_TRUE(engine->LoadScene(Profile().ReturnGamePlayScene()));
    Frames(2);
  }

  static PluginManager& Plugins() { return *PluginManager::Instance; }
  static BridgeManager_Tessaly& Bridge() { return *BridgeManager_Tessaly::Instance; }

  // Runs frames until `done` holds, for at most 3 s of the wall clock, on which the networks
  // answer from a thread of their own; false when it never did.
  bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Runs frames while a walk is under way.
  void Settle(bool rewarded) {
    WaitFor([rewarded] { return !Busy(rewarded); });
  }
  static bool Busy(bool rewarded) {
    const ADS state = rewarded ? Plugins().LoadedRewardedAd : Plugins().LoadedAd;
    return state == ADS::LOADING || state == ADS::NEWREQUEST;
  }

  // Closes the full-screen test ad once its countdown has run `seconds` of real time.
  void CloseTestAdAfter(double seconds) {
    Seconds(seconds);
    Click("TestAd/Close");
    Frames(3);
  }
};

}  // namespace Stompvale
