// The ad mediation over the network stand-ins: the order in which each walk asks its networks in
// every mode, walks that must end after one round however their networks answer, the states a
// request or a show may not disturb, and which network a rewarded show plays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "content/scenes.h"
#include "services/ads_fixture.h"
#include "services/ads_report.h"
#include "services/tessaly_ad_handler.h"
#include "support/liveops_fixture.h"

namespace Stompvale {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One kind of ad, so that every walk case runs for interstitials and rewarded videos alike.
struct AdKind {
  const char* name;
  // Picks which half of each pair of fields and calls the helpers below use.
  bool rewarded;
};
constexpr AdKind kKinds[] = {{"interstitial", false}, {"rewarded", true}};

// The helpers take the kind as a flag, so one test body drives both walks. They read and write the
// live ad manager, which has to exist first: call Begin before any of them except Config.
class Mediation : public AdsFixture {
 protected:
  // Gives both kinds the same mode, list and rotating count, so one expected order serves
  // interstitials and rewarded videos alike.
  static BaseData Config(ADSHOWINGTYPE mode, std::vector<ADS> list, int rotating = 0) {
    BaseData config;
    config.InterstitialAdsShowingType = config.RewardedAdsShowingType = mode;
    config.BackupRotationalInterstitialAdsCount = config.BackupRotationalRewardedAdsCount =
        rotating;
    // The chain runs from right to left: the list is moved into the rewarded field, and the
    // interstitial field then copies it from there.
    config.InterstitialAds = config.RewardVideoAds = std::move(list);
    return config;
  }
  // Returns a reference, so a test can also set the state, for example to NONE to stand for an ad
  // that was shown.
  static ADS& State(bool rewarded) {
    return rewarded ? Plugins().LoadedRewardedAd : Plugins().LoadedAd;
  }
  static int Index(bool rewarded) {
    return rewarded ? Plugins().RewardedVideoAdIndex : Plugins().RequestInterstitialIndex;
  }
  static const PluginManager::AdHistory& History(bool rewarded) {
    return rewarded ? Plugins().RewardedHistory() : Plugins().InterstitialHistory();
  }
  // Tests compare this with absolute numbers, so they count on it being zero after Begin.
  static int Requests(bool rewarded) { return History(rewarded).requests; }
  // Gives no index, so the mode and the stored rotation choose the first entry; WalkFrom names
  // that entry itself.
  static void Walk(bool rewarded) {
    if (rewarded) {
      Plugins().RequestRewardedVideoAd();
    } else {
      Plugins().RequestInterstitial();
    }
  }
  static void WalkFrom(bool rewarded, int index) {
    if (rewarded) {
      Plugins().RequestRewardedVideoAd(index);
    } else {
      Plugins().RequestInterstitial(index);
    }
  }
  // The entries asked, in order, by `start` and the walk it begins, until it ends.
  std::vector<int> Asked(bool rewarded, const std::function<void()>& start) {
    std::vector<int> asked;
    // Starting at the present count leaves out earlier walks: after a first round of three
    // entries, a second one is noted from request 4 on.
    int seen = Requests(rewarded);
    const auto note = [&] {
      // The history keeps just the last entry asked, so the order is right only if at most one
      // request falls between two looks. The walk's pace of one entry per frame provides that; two
      // requests in one frame would note the later entry twice.
      for (; seen < Requests(rewarded); ++seen)
        asked.push_back(History(rewarded).lastEntry);
    };
    start();
    note();
    // Notes before it tests for the end, so an entry asked in the walk's final frame is still
    // counted.
    WaitFor([&] {
      note();
      return !Busy(rewarded);
    });
    return asked;
  }
};

// Entries whose adapter the start scene lacks fail like a network without fill, at once.
constexpr ADS kAbsent = ADS::TESSALY;

TEST_F(Mediation, EveryWalkAsksEachEntryOnceInTheOrderOfItsMode) {
  struct Case {
    const char* name;
    ADSHOWINGTYPE mode;
    int entries;
    int rotating;
    int preference;  // where the last rotation started
    std::vector<int> first, second;
  };
  // Worked orders: rotational over three entries with preference 0 starts at 1 and asks 1, 2, 0;
  // having ended on 0, the next round starts at 1 again. Backup-rotational with five entries and
  // three rotating turns only 0 to 2, giving 1, 2, 0, and then takes 3 and 4 in list order. A
  // count of 9 over three entries must act like 3, and a count of 0 leaves plain list order.
  const Case cases[] = {
      {"normal", ADSHOWINGTYPE::NORMAL, 3, 0, -1, {0, 1, 2}, {0, 1, 2}},
      {"rotational", ADSHOWINGTYPE::ROTATIONAL, 3, 0, 0, {1, 2, 0}, {1, 2, 0}},
      {"backup-rotational",
       ADSHOWINGTYPE::BACKUP_ROTATIONAL,
       5,
       3,
       0,
       {1, 2, 0, 3, 4},
       {0, 1, 2, 3, 4}},
      {"backup count past the list",
       ADSHOWINGTYPE::BACKUP_ROTATIONAL,
       3,
       9,
       -1,
       {0, 1, 2},
       {0, 1, 2}},
      {"no backups counted", ADSHOWINGTYPE::BACKUP_ROTATIONAL, 2, 0, -1, {0, 1}, {0, 1}}};
  Networks();
  for (const AdKind& kind : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
      Begin(Config(c.mode, std::vector<ADS>(std::size_t(c.entries), kAbsent), c.rotating));
      // SetUp resets the rotation once per test, not once per case, so each case sets its own
      // start here, before its first walk.
      PluginManager::RotationInterstitialAdsPreference = c.preference;
      PluginManager::RotationRewardedAdsPreference = c.preference;
      EXPECT_THAT(Asked(kind.rewarded, [&] { Walk(kind.rewarded); }), ElementsAreArray(c.first));
      // The second walk depends on this too, since a request made in any busy or loaded state is
      // ignored.
      EXPECT_EQ(State(kind.rewarded), ADS::NONE) << "the round is over";
      // The preference is deliberately not set again: this order shows where the first round left
      // the rotation.
      EXPECT_THAT(Asked(kind.rewarded, [&] { Walk(kind.rewarded); }), ElementsAreArray(c.second));
    }
  }
}

TEST_F(Mediation, RotatedWalksThatSucceedStartOneEntryFurtherEachTime) {
  Networks();
  for (const AdKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // One network in all three places makes each walk succeed at its first entry, so the index
    // alone tells where it started.
    Begin(Config(ADSHOWINGTYPE::ROTATIONAL, {ADS::APPLOVIN, ADS::APPLOVIN, ADS::APPLOVIN}));
    PluginManager::RotationInterstitialAdsPreference = -1;
    PluginManager::RotationRewardedAdsPreference = -1;
    std::vector<int> starts;
    // Four walks over three entries, so the last one has to wrap from entry 2 back to 0.
    for (int walk = 0; walk < 4; ++walk) {
      Walk(kind.rewarded);
      Settle(kind.rewarded);
      ASSERT_EQ(State(kind.rewarded), ADS::APPLOVIN) << "walk " << walk;
      starts.push_back(Index(kind.rewarded));
      // With the ad still marked as loaded, the next walk would be ignored and the same index
      // recorded again.
      State(kind.rewarded) = ADS::NONE;  // shown
    }
    EXPECT_THAT(starts, ElementsAre(0, 1, 2, 0));
  }
}

// Lists that used to spin, stay LOADING for ever or recurse until the stack ran out: each walk
// asks every entry once, one entry per frame, and ends with nothing loaded.
TEST_F(Mediation, AWalkOfEntriesThatFailAtOnceEndsAfterOneRoundOneEntryAFrame) {
  struct Case {
    const char* name;
    std::vector<ADS> list;
  };
  // NONE, LOADING and NEWREQUEST are also values of the walk's own state. Standing in the list
  // they must count as entries that fail, and not leave the walk looking busy.
  const Case cases[] = {
      {"entries naming no network", {ADS::TESSALY, ADS::NONE, ADS::LOADING, ADS::NEWREQUEST}},
      {"a network with nothing ready", {ADS::QUENBY, ADS::QUENBY, ADS::QUENBY}},
      {"both mixed", {ADS::QUENBY, ADS::TESSALY, ADS::QUENBY, ADS::NONE, ADS::QUENBY}}};
  Networks(R"({"Quenby": {"enabled": false, "latencySeconds": 0}})");
  for (const AdKind& kind : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
      Begin(Config(ADSHOWINGTYPE::NORMAL, c.list));
      WalkFrom(kind.rewarded, 0);
      // The first entry is asked inside the call itself, before any frame has run.
      EXPECT_EQ(Requests(kind.rewarded), 1) << "the next entry waits for a later frame";
      Settle(kind.rewarded);
      // One request per entry, repeated networks included: 4, 3 and 5 for the three cases.
      EXPECT_EQ(Requests(kind.rewarded), int(c.list.size()));
      EXPECT_EQ(State(kind.rewarded), ADS::NONE);
      // Thirty more frames give a late failure the chance to move the finished walk on, which
      // would raise the count.
      Frames(30);
      EXPECT_EQ(Requests(kind.rewarded), int(c.list.size())) << "late answers start nothing";
    }
  }
}

TEST_F(Mediation, AdMobInsideTheAdToAdDelayPassesTheWalkOnWithoutAsking) {
  Networks();
  BaseData config = Config(ADSHOWINGTYPE::NORMAL, {ADS::ADMOB, ADS::APPLOVIN});
  config.AdsDelay.AdToAdDelay = 30;
  Begin(config);
  // 0 lies inside the delay of 30, so the walk must go past AdMob to AppLovin; the 31 set further
  // down lies outside it.
  Plugins().lastShown = 0;
  Plugins().RequestInterstitial(0);
  Settle(false);
  EXPECT_EQ(Plugins().LoadedAd, ADS::APPLOVIN);
  // AdMob would have answered by the next frame, so having nothing ready shows that it was skipped
  // and not just slow.
  EXPECT_FALSE(AdNetworks::IsReady(AdNetwork::AdMob, AdFormat::Interstitial, "game"));

  // Frees the slot, as the second request would otherwise be ignored because of the AppLovin ad.
  Plugins().LoadedAd = ADS::NONE;
  Plugins().lastShown = 31;
  Plugins().RequestInterstitial(0);
  Settle(false);
  EXPECT_EQ(Plugins().LoadedAd, ADS::ADMOB);
  // Below 1 and not exactly 0, which leaves room for the time that passes in the frames after the
  // load.
  EXPECT_LT(Plugins().lastShown, 1) << "a loaded AdMob interstitial starts the clock again";
}

TEST_F(Mediation, ARequestWhileANetworkIsAskedOrHasAnAdIsIgnored) {
  // The slow answer keeps the state at LOADING while the two extra requests are made.
  Networks(R"({"AppLovin": {"latencySeconds": 0.2}})");
  for (const AdKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Begin(Config(ADSHOWINGTYPE::NORMAL, {ADS::APPLOVIN, ADS::QUENBY}));
    WalkFrom(kind.rewarded, 0);
    ASSERT_EQ(State(kind.rewarded), ADS::LOADING);
    // Entry 1 is Quenby, so a request let through here would show up as a second one in the count.
    WalkFrom(kind.rewarded, 1);
    Walk(kind.rewarded);
    EXPECT_EQ(Requests(kind.rewarded), 1);
    Settle(kind.rewarded);
    ASSERT_EQ(State(kind.rewarded), ADS::APPLOVIN);
    // The same check for the other state: a loaded ad has to block a new walk as well.
    WalkFrom(kind.rewarded, 1);
    EXPECT_EQ(Requests(kind.rewarded), 1);
    EXPECT_EQ(State(kind.rewarded), ADS::APPLOVIN);
  }
}

TEST_F(Mediation, AnEmptyListLoadsNothingAndShowsNothing) {
  Networks();
  Begin(Config(ADSHOWINGTYPE::ROTATIONAL, {}));
  // Index 0 is already past the end of an empty list, and the calls without an index have no
  // entries to rotate over. Each must return without leaving the state at LOADING.
  Plugins().RequestInterstitial(0);
  Plugins().RequestInterstitial();
  Plugins().RequestRewardedVideoAd();
  EXPECT_EQ(Plugins().LoadedAd, ADS::NONE);
  EXPECT_EQ(Plugins().LoadedRewardedAd, ADS::NONE);
  Plugins().ShowInterstialAd();
  Frames(2);
  EXPECT_FALSE(AdNetworks::IsShowing());
}

// The start-up menu ad leaves AdMob as the loaded interstitial, though the menu showed it: the
// first level's request is ignored, its end shows nothing, and the next level asks again.
TEST_F(Mediation, TheMenuAdsAdMobStateSpendsTheFirstLevelsInterstitial) {
  Networks();
  BaseData config = Config(ADSHOWINGTYPE::NORMAL, {ADS::APPLOVIN});
  config.MenuAds = {ADS::ADMOB};
  Begin(config);
  // Goes straight to the AdMob handler and not through a walk, which is why the request count is
  // still 0 below.
  AdmobHandler_Tessaly::Instance->RequestInterstitial(AdmobHandler_Tessaly::RequestPage::Menu_Page);
  WaitFor([] { return Plugins().LoadedAd != ADS::NONE; });
  ASSERT_EQ(Plugins().LoadedAd, ADS::ADMOB);
  ASSERT_TRUE(AdmobHandler_Tessaly::Instance->IsMenuInterstitialLoaded());

  Plugins().RequestInterstitial(0);
  EXPECT_EQ(Plugins().InterstitialHistory().requests, 0);
  // Nothing appears, yet the call sets the state back to NONE, and that is what lets the next
  // request through.
  Plugins().ShowInterstialAd();
  Frames(2);
  EXPECT_FALSE(AdNetworks::IsShowing()) << "the gameplay interstitial was never loaded";
  EXPECT_EQ(Plugins().LoadedAd, ADS::NONE);
  Plugins().RequestInterstitial(0);
  Settle(false);
  EXPECT_EQ(Plugins().LoadedAd, ADS::APPLOVIN);
}

TEST_F(Mediation, ARewardedShowPlaysTheNetworkThatHasTheVideo) {
  // Quenby has nothing; AppLovin has the video and the walk stops there.
  Networks(R"({"Quenby": {"enabled": false}})");
  Begin(Config(ADSHOWINGTYPE::NORMAL, {ADS::QUENBY, ADS::APPLOVIN}));
  Plugins().RequestRewardedVideoAd(0);
  Settle(true);
  ASSERT_EQ(Plugins().LoadedRewardedAd, ADS::APPLOVIN);
  // Entry 0 is Quenby, which has no video. The show must go by the loaded state, not by this
  // index.
  Plugins().RewardedVideoAdIndex = 0;  // where an earlier walk's index may be left
  Plugins().ShowRewardedVideoAd(RewardType_Tessaly::FreeCash);
  Frames(2);
  ASSERT_TRUE(AdNetworks::IsShowing());
  EXPECT_EQ(engine->Find("TestAd/Network")->GetComponent<Text>()->text, "AppLovin");
  EXPECT_EQ(AdsMediationReport()["rewarded"]["lastShow"], "APPLOVIN for FreeCash");
}

TEST_F(Mediation, WithoutAReadyVideoTheButtonTellsThePlayerAndPaysNothing) {
  struct Case {
    const char* name;
    bool online;
    ADS state;
    const char* toast;
  };
  // The offline case has a network marked as loaded, so its toast shows that the connection is
  // checked before the state.
  const Case cases[] = {
      {"offline", false, ADS::APPLOVIN, "Network Not Available"},
      {"still loading", true, ADS::LOADING, "No Ads please try later..."},
      {"nothing loaded", true, ADS::NONE, "No Ads please try later..."},
      {"the walk moving on", true, ADS::NEWREQUEST, "No Ads please try later..."}};
  Networks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin(Config(ADSHOWINGTYPE::NORMAL, {ADS::APPLOVIN}));
    // Drops what the start or the case before has shown, since the check below wants exactly one
    // toast.
    NativeLibrary::ClearToasts();
    const int cash = Profile().GetCoins();
    Plugins().isInternetAvailable = c.online;
    // Set by hand, with no walk, so each state can be tested without timing a network's answer.
    Plugins().LoadedRewardedAd = c.state;
    Plugins().ShowRewardedVideoAd(RewardType_Tessaly::FreeCash);
    Frames(3);
    EXPECT_THAT(NativeLibrary::Toasts(), ElementsAre(c.toast));
    EXPECT_FALSE(AdNetworks::IsShowing());
    EXPECT_EQ(Profile().GetCoins(), cash);
    // A refused tap must leave the state alone, or a walk still under way would lose its place.
    EXPECT_EQ(Plugins().LoadedRewardedAd, c.state);
  }
}

TEST_F(Mediation, NoInterstitialOverAnAdThatIsUp) {
  // Thirty seconds keep the video up well beyond the few frames this test runs.
  Networks(R"({"AppLovin": {"adSeconds": 30}})");
  Begin(Config(ADSHOWINGTYPE::NORMAL, {ADS::APPLOVIN}));
  Plugins().RequestRewardedVideoAd(0);
  // The two kinds keep separate states, so this walk runs beside the rewarded one and neither
  // blocks the other.
  Plugins().RequestInterstitial(0);
  Settle(true);
  Settle(false);
  ASSERT_EQ(Plugins().LoadedAd, ADS::APPLOVIN);
  Plugins().ShowRewardedVideoAd(RewardType_Tessaly::FreeCash);
  Frames(2);
  ASSERT_TRUE(AdNetworks::IsShowing());
  // Unlike a show that finds no ad on screen, this one must not use up the loaded state.
  Plugins().ShowInterstialAd();
  EXPECT_EQ(Plugins().LoadedAd, ADS::APPLOVIN) << "kept for after the video";
  EXPECT_TRUE(AdNetworks::IsReady(AdNetwork::AppLovin, AdFormat::Interstitial, "inter"));
}

// Start-up against the live-ops server with the ad components in the start scene: the house ad's
// picture or the AdMob menu ad is prepared before "BaseScene", and however AdMob answers, or if
// it never does, start-up goes on within its bound.
class MenuAdStartUp : public AdsFixture {
 protected:
  // Wall-clock seconds until start-up left the start scene, or -1 within `bound` s.
  double SecondsToBaseScene(const std::string& menuAds, double bound) {
    liveOps.Write("CommonData.txt", "{}");
    liveOps.Write("BaseData.txt", R"({"MenuAds": )" + menuAds + "}");
    // Each case runs as a first start, with nothing carried over from the start before.
    ForgetSave();
    NewEngine();
    StartOptions start;
    start.liveOps = liveOps.Url("");
    RegisterScenes(*engine, start);
    engine->StartWith(kStartScene);
    const auto began = std::chrono::steady_clock::now();
    const auto seconds = [began] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    // Measured on the wall clock, as the networks and the server answer in real time, whatever
    // number of frames has run.
    while (seconds() < bound) {
      Frames(1);
      if (Scenes::ActiveName() != kStartScene) return seconds();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Every case asks for at least 0 seconds, so a start-up that never leaves the scene fails the
    // lower limit.
    return -1;
  }
  // One server for the whole test; each start writes its documents anew before the engine asks for
  // them.
  LiveOpsFixture liveOps;
};

TEST_F(MenuAdStartUp, AdMobsAnswerOrTheBoundEndsTheWaitForTheMenuAd) {
  struct Case {
    const char* name;
    const char* menuAds;
    const char* admob;
    // The lower limit shows that start-up did wait: 0.3 s for an answer that takes 0.3 s, and 1 s
    // when the answer would take 60. The upper one shows that it went on in time.
    double atLeast, atMost;  // s
    bool menuAdLoaded;
  };
  const Case cases[] = {{"no menu ad", "[]", "{}", 0, 2, false},
                        {"AdMob fills", "[2, 0]", R"({"latencySeconds": 0.3})", 0.3, 2, true},
                        {"AdMob has none", "[2]", R"({"enabled": false})", 0, 2, false},
                        {"AdMob never answers", "[2]", R"({"latencySeconds": 60})", 1,
                         PluginManager::kStartUpBound + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Networks(std::string(R"({"AdMob": )") + c.admob + "}");
    // The limit is one second above the largest time allowed, so a start-up that is slightly late
    // is reported with its real time and not as -1.
    const double took = SecondsToBaseScene(c.menuAds, PluginManager::kStartUpBound + 2);
    EXPECT_GE(took, c.atLeast);
    EXPECT_LE(took, c.atMost);
    // The ad manager's state and the handler's own flag are set apart from each other, so both are
    // compared with the expected result.
    EXPECT_EQ(Plugins().LoadedAd == ADS::ADMOB, c.menuAdLoaded);
    EXPECT_EQ(AdmobHandler_Tessaly::Instance->IsMenuInterstitialLoaded(), c.menuAdLoaded);
  }
}

}  // namespace
}  // namespace Stompvale
