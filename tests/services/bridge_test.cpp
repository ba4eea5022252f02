// Rewarded videos turned into rewards: what each placement pays, one payment per shown video
// however often its end is reported, the clock given back as the video found it, and whole level
// runs online, with the live-ops server's configuration, whose videos and interstitials play
// on the network stand-ins.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "content/scenes.h"
#include "dinosaur/player_controller.h"
#include "level/level_complete.h"
#include "platform/log.h"
#include "platform/time.h"
#include "services/ads_fixture.h"
#include "services/ads_report.h"
#include "support/liveops_fixture.h"

namespace Stompvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = LevelManagerHandler::TargetTypes;

// With a single network in both lists, a walk can end only in that network or in none, so the
// tests can name the one they expect.
BaseData OneNetwork() {
  BaseData config;
  config.InterstitialAdsShowingType = config.RewardedAdsShowingType = ADSHOWINGTYPE::NORMAL;
  config.InterstitialAds = config.RewardVideoAds = {ADS::APPLOVIN};
  return config;
}

// Searches whatever the recent log still holds, so a match may come from an earlier step of the
// same test.
bool Logged(std::string_view part) {
  for (const std::string& line : Log::Recent())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

class RewardBridge : public AdsFixture {
 protected:
  // Counts the requests for a rewarded video made so far. The tests compare it before and after,
  // and a rise of 1 means the next video was asked for once.
  static int Walks() { return Plugins().RewardedHistory().requests; }
};

TEST_F(RewardBridge, EachPlacementPaysWhatItIsForAndTheNextVideoIsAskedFor) {
  struct Case {
    RewardType_Tessaly placement;
    int cash;
    std::vector<std::string> toasts;
  };
  const Case cases[] = {{RewardType_Tessaly::FreeCash, 500, {"500 Cash Added Successfully...!"}},
                        {RewardType_Tessaly::ShopPack, 1000, {"1000 Cash Added Successfully...!"}},
                        // The level-complete page and the level run are gone: nothing to pay.
                        {RewardType_Tessaly::DoubleReward, 0, {}},
                        {RewardType_Tessaly::Resume, 0, {}},
                        {RewardType_Tessaly::Revive, 0, {}},
                        {RewardType_Tessaly::Hammer, 0, {}}};
  // The network answers late and the loop below runs no frames, so the walks it starts do not
  // bring in a video between two cases.
  Networks(R"({"AppLovin": {"latencySeconds": 5}})");
  Begin(OneNetwork());
  for (const Case& c : cases) {
    SCOPED_TRACE(RewardTypeName(c.placement));
    NativeLibrary::ClearToasts();
    Plugins().LoadedRewardedAd = ADS::NONE;
    // The profile and the counters carry over from case to case, so each case checks the
    // difference: ShopPack starts from the 500 that FreeCash has already added.
    const int cash = Profile().GetCoins();
    const int walks = Walks();
    const int paid = Bridge().RewardsPaid();
    Bridge().ArmReward(c.placement);
    Bridge().MainThreadOnRewardedFinished();
    // The first report used up the armed reward, so this one neither pays nor starts another walk:
    // the cash rises once and Walks by 1, not 2.
    Bridge().MainThreadOnRewardedFinished();  // reported twice
    EXPECT_EQ(Profile().GetCoins(), cash + c.cash);
    EXPECT_EQ(NativeLibrary::Toasts(), c.toasts);
    EXPECT_EQ(Bridge().RewardsPaid(), paid + (c.cash > 0 ? 1 : 0));
    EXPECT_EQ(Walks(), walks + 1) << "the next video is asked for";
  }
}

// A whole show on the stand-in, over a paused game: each way it ends gives the clock back as it
// was, pays at most once, and starts the next walk.
TEST_F(RewardBridge, EveryShowEndsOnceGivesTheClockBackAndAsksForTheNextVideo) {
  struct Case {
    const char* name;
    double adSeconds;
    bool loaded;        // false: the network reported a video it cannot play
    double closeAfter;  // s of real time the player watches
    int cash;
    std::vector<std::string> toasts;
  };
  // The outcome follows from the two times: 0.5 s watched of a 0.2 s video pays, 0.2 s of a 30 s
  // video does not.
  const Case cases[] = {
      {"watched to its end", 0.2, true, 0.5, 500, {"500 Cash Added Successfully...!"}},
      {"closed early", 30, true, 0.2, 0, {}},
      {"not playable", 0.2, false, 0, 0, {"No Ads"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Networks(R"({"AppLovin": {"adSeconds": )" + std::to_string(c.adSeconds) + "}}");
    Begin(OneNetwork());
    // In the unplayable case nothing is requested, so the network holds no video although the line
    // after this block claims one. The show then fails with the No Ads toast.
    if (c.loaded) {
      Plugins().RequestRewardedVideoAd();
      Settle(true);
    }
    Plugins().LoadedRewardedAd = ADS::APPLOVIN;
    const int cash = Profile().GetCoins();
    // Taken after the loading above, so that its own request is not counted as the next walk.
    const int walks = Walks();
    NativeLibrary::ClearToasts();
    // A show that simply set the clock to 1 at its end would pass over a running game. Starting
    // from 0 proves that the earlier scale comes back.
    Time::SetScale(0);
    Plugins().ShowRewardedVideoAd(RewardType_Tessaly::FreeCash);
    Frames(2);
    if (c.loaded) {
      ASSERT_TRUE(AdNetworks::IsShowing());
      CloseTestAdAfter(c.closeAfter);
    }
    Frames(5);
    EXPECT_FALSE(AdNetworks::IsShowing());
    EXPECT_EQ(Time::Scale(), 0) << "the paused page stays paused";
    EXPECT_EQ(Profile().GetCoins(), cash + c.cash);
    EXPECT_EQ(NativeLibrary::Toasts(), c.toasts);
    EXPECT_EQ(Walks(), walks + 1);
    EXPECT_FALSE(Bridge().RewardArmed());

    // The reward is no longer armed, so the report finds nothing to pay.
    Plugins().OnRewardedVideoFinished();  // a late report of the same video
    Frames(2);
    EXPECT_EQ(Profile().GetCoins(), cash + c.cash);
    // The scale is global and would leave the next case with a stopped clock.
    Time::SetScale(1);
  }
}

// Whole runs online with the ad components the start scene carries.
class OnlineRun : public AdsFixture {
 protected:
  void PlayOnline(const std::string& baseData) { AdsFixture::PlayOnline(liveOps, baseData); }
  void Win() {
    StartRun();
    Kill(Kind::Humans, 5);
    Kill(Kind::Vehicles, 2);
    // The page that follows the win is open by the end of this wait, as the clicks after Win rely
    // on.
    Seconds(2.1);
    Seconds(1);  // the page's buttons are revealed
  }

  LiveOpsFixture liveOps;
};

// The 1 s LevelCompletedDelay is what the interstitial test measures. Another test replaces that
// member by searching for its exact text, so its spelling and spacing must stay as they are.
constexpr const char* kOneNetwork = R"({"InterstitialAdsShowingType": 0,
  "RewardedAdsShowingType": 0, "InterstitialAds": [6], "RewardVideoAds": [6], "MenuAds": [],
  "isBannerAdAvailable": true, "AdsDelay": {"AdToAdDelay": 0, "LevelCompletedDelay": 1, "LevelFailedDelay": 1}})";

TEST_F(OnlineRun, ALevelCompletedShowsTheInterstitialAfterTheConfiguredDelay) {
  Networks();
  PlayOnline(kOneNetwork);
  ASSERT_TRUE(WaitFor([] { return Plugins().LoadedAd == ADS::APPLOVIN; }))
      << "the level's start asked for one";
  Win();
  Click("FreeCashPage/Continue");  // the first win offers free cash before the reward
  Frames(1);
  ASSERT_TRUE(IsOpen(Pages().LevelCompleteCanvas));
  EXPECT_TRUE(Logged("Analytics: reached page Level_Completed")) << "at once";
  // The two waits enclose the configured 1 s: nothing shows after 0.9 s, and the ad is up after
  // 1.1 s.
  Seconds(0.9);
  EXPECT_FALSE(AdNetworks::IsShowing());
  Seconds(0.2);
  EXPECT_TRUE(AdNetworks::IsShowing());
  EXPECT_EQ(Plugins().LoadedAd, ADS::NONE);
  EXPECT_EQ(AdsMediationReport()["interstitial"]["lastShow"], "APPLOVIN shown");
}

TEST_F(OnlineRun, ALevelEndInterstitialIsDroppedWhenItsSceneIsLeftOrAVideoStarts) {
  Networks(R"({"AppLovin": {"adSeconds": 30}})");
  std::string config = kOneNetwork;
  // The 24 characters are the length of the member with its quotes, colon, space and digit. The
  // longer delay leaves time to start a video before the interstitial is due.
  config.replace(config.find("\"LevelCompletedDelay\": 1"), 24, "\"LevelCompletedDelay\": 3");
  PlayOnline(config);
  ASSERT_TRUE(WaitFor([] {
    return Plugins().LoadedAd == ADS::APPLOVIN && Plugins().LoadedRewardedAd == ADS::APPLOVIN;
  }));
  Win();
  Click("FreeCashPage/Continue");
  Frames(1);
  ASSERT_TRUE(Plugins().LevelEndInterstitialPending());
  Seconds(1);
  Click("LevelCompletePage/DoubleReward");
  Frames(2);
  ASSERT_TRUE(AdNetworks::IsShowing()) << "the double-reward video";
  EXPECT_FALSE(Plugins().LevelEndInterstitialPending());
  Click("TestAd/Close");
  // With the 1 s waited before the video this passes the 3 s delay, so an interstitial that was
  // still pending would have shown by now.
  Seconds(3);
  EXPECT_FALSE(AdNetworks::IsShowing()) << "no interstitial after the video";
  // The dropped interstitial was not spent, so the second half of the test still has an ad to
  // show.
  EXPECT_EQ(Plugins().LoadedAd, ADS::APPLOVIN);

  Plugins().ShowLevelCompletedInterstitialAd();  // then Home at once
  ASSERT_TRUE(engine->LoadScene(SceneNames::Menu));
  // Longer than the 3 s delay, so the absence of an ad comes from leaving the scene and not from
  // looking too early.
  Seconds(4);
  EXPECT_FALSE(AdNetworks::IsShowing()) << "not over the menu";
}

TEST_F(OnlineRun, TheFreeCashVideoPaysOnce) {
  Networks(R"({"AppLovin": {"adSeconds": 0.2}})");
  PlayOnline(kOneNetwork);
  ASSERT_TRUE(WaitFor([] { return Plugins().LoadedRewardedAd == ADS::APPLOVIN; }));
  Win();
  // Read after the win, so that the difference below holds the video's 500 and nothing the level
  // itself paid.
  const int cash = Profile().GetCoins();
  NativeLibrary::ClearToasts();
  Click("FreeCashPage/Video");
  Frames(2);
  ASSERT_TRUE(AdNetworks::IsShowing());
  CloseTestAdAfter(0.5);
  Plugins().OnRewardedVideoFinished();  // the network reports the same video again
  Frames(5);
  EXPECT_EQ(Profile().GetCoins(), cash + 500);
  EXPECT_THAT(NativeLibrary::Toasts(), ElementsAre("500 Cash Added Successfully...!"));
  EXPECT_EQ(AdsMediationReport()["rewardsPaid"], 1);
}

TEST_F(OnlineRun, TheReviveVideoRevivesAndALateReportRevivesNothing) {
  Networks(R"({"AppLovin": {"adSeconds": 0.2}})");
  PlayOnline(kOneNetwork);
  ASSERT_TRUE(WaitFor([] { return Plugins().LoadedRewardedAd == ADS::APPLOVIN; }));
  StartRun();
  Run().CurrentPlayer->DecreasePlayerHealth(100);
  Seconds(2.1);
  ASSERT_TRUE(IsOpen(Pages().ResumePageCanvas));
  EXPECT_TRUE(AdmobHandler_Tessaly::Instance->BannerShown()) << "beside the revive offer";
  Seconds(1);
  Click("RevivePage/ReviveVideo");
  Frames(2);
  ASSERT_TRUE(AdNetworks::IsShowing());
  CloseTestAdAfter(0.5);
  EXPECT_FALSE(Pages().ResumePageCanvas->IsActive);
  EXPECT_GT(Run().CurrentPlayer->Health, 0) << "revived";
  EXPECT_FALSE(AdmobHandler_Tessaly::Instance->BannerShown());

  // The same damage again, but the revive is used up, so the fail page opens in place of the
  // offer.
  Run().CurrentPlayer->DecreasePlayerHealth(100);
  Seconds(2.1);
  ASSERT_TRUE(IsOpen(Pages().LevelFailCanvas)) << "one revive per run";
  // The late report comes in by both ways, through the plugin manager and straight at the bridge.
  // The revive was used up by the first video, so the health stays 0.
  Plugins().OnRewardedVideoFinished();
  BridgeManager_Tessaly::Instance->MainThreadOnRewardedFinished();
  Frames(3);
  EXPECT_EQ(Run().CurrentPlayer->Health, 0);
  EXPECT_TRUE(IsOpen(Pages().LevelFailCanvas));
}

}  // namespace
}  // namespace Stompvale
