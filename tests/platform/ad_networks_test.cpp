// The six stand-in ad networks on a headless engine with a fresh data dir: fills and failures from
// the settings file, answers that come later and on the main thread, the full-screen test ad
// driven by clicks and frames of real time, the banners, and engines that end mid-load.

#include "platform/ad_networks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

using namespace std::chrono_literals;
using Kind = AdEvent::Kind;

// Long enough to step a countdown's seconds without the engine's cap on a stalled frame.
constexpr double kRealStep = 0.1;

// An event together with the frame and thread it arrived on, noted inside the callback because
// neither can be recovered later.
struct Heard {
  AdEvent event;
  uint64_t frame = 0;
  bool onMainThread = false;
};

// Asks for an ad from inside a frame, as an adapter does from its own callbacks.
class Asker : public Component {
 public:
  std::function<void()> ask;
  uint64_t askedInFrame = 0;
  void OnFrame() override {
    if (!ask) return;
    askedInFrame = Time::FrameCount();
    // The exchange empties `ask` before the call runs, so the request is made in one frame only,
    // and a callable that set `ask` again would not be overwritten.
    std::exchange(ask, nullptr)();
  }
};

class AdNetworksTest : public ::testing::Test {
 protected:
  // The recent lines are cleared so that a test searching the log finds none from the test before.
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearRecent();
  }
  // The engine has to go while `heard` still exists, since the listeners write to it through
  // `this`. Left to the members' own destruction, `heard` would go first, being declared after
  // `engine`.
  void TearDown() override {
    engine.reset();
    Log::SetEcho(true);
  }

  // The stream is a temporary that closes at the end of the statement, so the whole text is on
  // disk before a following NewEngine.
  void WriteAdsFile(const std::string& text) { std::ofstream(dir / "ads.json") << text; }
  // The old engine ends before the next is constructed, so two never overlap, and the data path is
  // set before the constructor runs. Tests write the settings file first and then call this.
  void NewEngine() {
    engine.reset();
    SetPersistentDataPath(dir.Path());
    engine = std::make_unique<Engine>();
  }
  // Listeners don't carry over to a new engine, so tests call this again after each NewEngine. It
  // doesn't clear `heard`; events of all the networks listened to share that one list in order of
  // arrival.
  void Listen(AdNetwork network) {
    AdNetworks::Initialize(network, [this](const AdEvent& event) {
      heard.push_back({event, Time::FrameCount(), std::this_thread::get_id() == mainThread});
    });
  }
  // Frames as the game runs them until `done` or a bound of wall time.
  bool RunUntil(const std::function<bool()>& done) {
    // The condition is tested before each frame, so one that already holds steps no frame. The
    // short sleep lets wall time pass for the networks' latency, and the five-second bound turns
    // an answer that never comes into a failure rather than a hang.
    for (const auto start = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - start < 5s;) {
      if (done()) return true;
      engine->Frame(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }
  // Frames over a moment of wall time, for answers that must not come.
  void Settle() {
    // Thirty sleeps of 10 ms make at least 0.3 seconds, longer than the 0.2 second latency of the
    // test that checks for a doubled answer.
    for (int i = 0; i < 30; ++i) {
      engine->Frame(1.0 / 60);
      std::this_thread::sleep_for(10ms);
    }
  }
  // Waits for at least `count` events since `heard` was last cleared and stops there, so a surplus
  // event may still be on its way. Tests that need an exact list call Settle before comparing.
  bool HeardCount(std::size_t count) {
    return RunUntil([&] { return heard.size() >= count; });
  }
  void RealSeconds(double seconds) {
    // The small margin absorbs rounding: 0.1 added ten times comes to just under 1, and without
    // the margin RealSeconds(1) would step an eleventh frame. Zero seconds steps no frame at all.
    for (double passed = 0; passed < seconds - 1e-9; passed += kRealStep)
      engine->Frame(kRealStep);
  }
  // Reduces what was heard to its order of kinds, so a whole sequence can be compared in one
  // expectation.
  std::vector<Kind> Kinds() const {
    std::vector<Kind> kinds;
    for (const Heard& h : heard)
      kinds.push_back(h.event.kind);
    return kinds;
  }
  // A network started and given one ad of the format, its answers forgotten.
  void Loaded(AdNetwork network, AdFormat format) {
    // Needs an engine already made. A failed assertion in here leaves only this helper, not the
    // test that called it. Clearing `heard` at the end lets callers count events from their own
    // next step.
    Listen(network);
    AdNetworks::Load(network, format);
    ASSERT_TRUE(RunUntil([&] { return AdNetworks::IsReady(network, format); }));
    heard.clear();
  }
  // A missing object and an inactive one both give false, so tests needn't know whether hiding
  // destroys the object or switches it off.
  bool Shown(const std::string& path) const {
    GameObject* object = engine->Find(path);
    return object && object->ActiveInHierarchy();
  }
  // The placeholder makes a comparison fail with readable text when the object is absent, instead
  // of dereferencing null.
  std::string TextAt(const std::string& path) const {
    GameObject* object = engine->Find(path);
    return object ? object->GetComponent<Text>()->text : "<not shown>";
  }
  // Presses the button directly through its component, without a screen position, so it doesn't
  // test what lies on top; the banner test uses Ui::ButtonAt for that.
  void Click(const std::string& path) {
    GameObject* object = engine->Find(path);
    ASSERT_NE(object, nullptr) << path << " is not shown";
    ASSERT_TRUE(object->GetComponent<Button>()->Click()) << path << " can't be clicked";
  }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  std::vector<Heard> heard;
  const std::thread::id mainThread = std::this_thread::get_id();
};

// Each case writes its file, starts a fresh engine and loads three placements, then checks both
// the event and the readiness it should leave behind.
TEST_F(AdNetworksTest, FillsAndFailuresFollowTheSettingsFile) {
  const struct {
    const char* name;
    const char* file;
    AdNetwork network;
    Kind expected;
    int errorCode;
    const char* error;
  } cases[] = {
      {"fill 1", R"({"AdMob": {"fillRate": 1, "latencySeconds": 0}})", AdNetwork::AdMob,
       Kind::Loaded, 0, ""},
      {"fill 0", R"({"AdMob": {"fillRate": 0, "latencySeconds": 0}})", AdNetwork::AdMob,
       Kind::LoadFailed, 3, "No fill."},
      {"switched off", R"({"AdMob": {"enabled": false, "fillRate": 1, "latencySeconds": 0}})",
       AdNetwork::AdMob, Kind::LoadFailed, 3, "No fill."},
      // Each network reads its own entry and answers with its own codes.
      {"own entry",
       R"({"AdMob": {"fillRate": 1}, "Facebook": {"fillRate": 0, "latencySeconds": 0}})",
       AdNetwork::Facebook, Kind::LoadFailed, 1001, "No Fill"},
      {"own entry, other way", R"({"AdMob": {"fillRate": 0}, "IronSource": {"latencySeconds": 0}})",
       AdNetwork::IronSource, Kind::Loaded, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAdsFile(c.file);
    NewEngine();
    heard.clear();
    Listen(c.network);
    // Three placements give three separate loads, as a second load of the same one would be merged
    // with the first while in flight. Readiness is looked up by the placement in each event, so
    // the order of the answers doesn't matter.
    for (const char* placement : {"a", "b", "c"})
      AdNetworks::Load(c.network, AdFormat::Interstitial, placement);
    ASSERT_TRUE(HeardCount(3));
    for (const Heard& h : heard) {
      EXPECT_EQ(h.event.kind, c.expected);
      EXPECT_EQ(h.event.network, c.network);
      EXPECT_EQ(h.event.errorCode, c.errorCode);
      EXPECT_EQ(h.event.error, c.error);
      EXPECT_EQ(AdNetworks::IsReady(c.network, AdFormat::Interstitial, h.event.placement),
                c.expected == Kind::Loaded);
    }
  }
}

// Two engines with the same seed must give the same row of fills and failures.
TEST_F(AdNetworksTest, ASeedGivesTheSameFillsEveryRun) {
  WriteAdsFile(R"({"Vungle": {"fillRate": 0.5, "latencySeconds": 0, "seed": 7}})");
  auto run = [this] {
    NewEngine();
    heard.clear();
    Listen(AdNetwork::Vungle);
    std::string fills;
    for (int i = 0; i < 16; ++i) {
      // One at a time, so the order of the answers is the order of the loads.
      AdNetworks::Load(AdNetwork::Vungle, AdFormat::Rewarded, std::to_string(i));
      // `heard` grows through the loop, so load number i is answered once i + 1 events are in, and
      // the last entry is then its answer.
      EXPECT_TRUE(HeardCount(std::size_t(i) + 1));
      fills += heard.back().event.kind == Kind::Loaded ? '1' : '0';
    }
    return fills;
  };
  const std::string first = run();
  EXPECT_EQ(run(), first);
  // Both outcomes must appear in the row. With a network that always filled or always failed, the
  // two runs would match whatever the seed did.
  EXPECT_NE(first.find('1'), std::string::npos) << first;
  EXPECT_NE(first.find('0'), std::string::npos) << first;
}

// Latency is zero here, so nothing but the deferral itself keeps an answer out of the call or the
// frame that asked.
TEST_F(AdNetworksTest, AnswersComeInALaterFrameOnTheMainThread) {
  WriteAdsFile(
      R"({"AdMob": {"latencySeconds": 0}, "AppLovin": {"fillRate": 0, "latencySeconds": 0}})");
  NewEngine();
  Listen(AdNetwork::AdMob);
  Listen(AdNetwork::AppLovin);
  Asker& asker = CreateObject("Asker").AddComponent<Asker>();
  asker.ask = [] {
    AdNetworks::Load(AdNetwork::AdMob, AdFormat::Rewarded);
    AdNetworks::Load(AdNetwork::AppLovin, AdFormat::Interstitial);
    // Nothing ready: refused, and the refusal comes later too.
    EXPECT_FALSE(AdNetworks::Show(AdNetwork::AdMob, AdFormat::Interstitial));
  };
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(heard.empty()) << "an answer came inside the frame that asked";
  // Three answers are due: AdMob's fill, AppLovin's failure and the refused show.
  ASSERT_TRUE(HeardCount(3));
  for (const Heard& h : heard) {
    EXPECT_GT(h.frame, asker.askedInFrame);
    EXPECT_TRUE(h.onMainThread);
  }

  // A load outside any frame: still not inside the call.
  heard.clear();
  // The rewarded ad loaded by the asker is still ready, so this show succeeds, and its Opened
  // event must wait for a frame as well.
  ASSERT_TRUE(AdNetworks::Show(AdNetwork::AdMob, AdFormat::Rewarded));
  EXPECT_TRUE(heard.empty());
  ASSERT_TRUE(HeardCount(1));
  EXPECT_EQ(heard[0].event.kind, Kind::Opened);
}

TEST_F(AdNetworksTest, ASecondLoadIsAnsweredOnceAndAReadyAdAgain) {
  // The latency keeps the first load in flight while the second one is made.
  WriteAdsFile(R"({"Facebook": {"latencySeconds": 0.2}})");
  NewEngine();
  Listen(AdNetwork::Facebook);
  AdNetworks::Load(AdNetwork::Facebook, AdFormat::Interstitial);
  AdNetworks::Load(AdNetwork::Facebook, AdFormat::Interstitial);
  ASSERT_TRUE(HeardCount(1));
  // HeardCount returns at the first answer, so time is given here for a wrong second one to turn
  // up.
  Settle();
  EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::Loaded});

  // The ad is ready by now, so this load starts from a different state than the two above: it is
  // answered with a Loaded of its own.
  AdNetworks::Load(AdNetwork::Facebook, AdFormat::Interstitial);
  ASSERT_TRUE(HeardCount(2));
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Loaded, Kind::Loaded}));
  EXPECT_TRUE(AdNetworks::IsReady(AdNetwork::Facebook, AdFormat::Interstitial));
}

TEST_F(AdNetworksTest, TheTestAdCountsDownOnRealTimeOverAPausedGameAndAcrossScenes) {
  WriteAdsFile(R"({"AdMob": {"latencySeconds": 0, "adSeconds": 3}})");
  NewEngine();
  engine->RegisterScene("Level", [](Scene&) {});
  Loaded(AdNetwork::AdMob, AdFormat::Rewarded);
  // With the game's scale at zero, a countdown that ran on game time would stay at 3.
  Time::SetScale(0);
  ASSERT_TRUE(AdNetworks::Show(AdNetwork::AdMob, AdFormat::Rewarded));
  EXPECT_TRUE(AdNetworks::IsShowing());
  EXPECT_EQ(TextAt("TestAd/Title"), "Test Ad");
  EXPECT_EQ(TextAt("TestAd/Network"), "AdMob");
  EXPECT_EQ(TextAt("TestAd/Countdown"), "3");
  engine->LoadScene("Level");
  // After 1.2 of 3 seconds 1.8 remain, shown as 2; after 2.2 seconds 0.8 remain, shown as 1. The
  // extra 0.2 keeps each check away from the moment the number changes.
  RealSeconds(1.2);
  EXPECT_EQ(TextAt("TestAd/Countdown"), "2");
  RealSeconds(1);
  EXPECT_EQ(TextAt("TestAd/Countdown"), "1");
  RealSeconds(1);
  EXPECT_EQ(TextAt("TestAd/Countdown"), "Reward earned");
  EXPECT_TRUE(Shown("TestAd/Close"));
  Click("TestAd/Close");
  // The screen is free as soon as the click returns, while the events are still collected over the
  // frames that follow.
  EXPECT_FALSE(AdNetworks::IsShowing());
  EXPECT_FALSE(Shown("TestAd"));
  ASSERT_TRUE(HeardCount(3));
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Opened, Kind::Rewarded, Kind::Closed}));
  EXPECT_EQ(Time::Scale(), 0) << "the ad leaves the game's clock to the game";
}

// The reward depends on the format and on the time watched; each case then checks that the ad
// can't be shown twice.
TEST_F(AdNetworksTest, ClosingDecidesTheRewardAndUsesTheAdUp) {
  const struct {
    const char* name;
    AdFormat format;
    // Stepped in tenths: 1.8 is eighteen frames, two short of the two-second ad.
    double watchedSeconds;
    std::vector<Kind> expected;
  } cases[] = {
      {"rewarded, closed at once", AdFormat::Rewarded, 0, {Kind::Opened, Kind::Closed}},
      {"rewarded, closed a moment early", AdFormat::Rewarded, 1.8, {Kind::Opened, Kind::Closed}},
      {"rewarded, watched to the end",
       AdFormat::Rewarded,
       2,
       {Kind::Opened, Kind::Rewarded, Kind::Closed}},
      {"interstitial, watched to the end", AdFormat::Interstitial, 2, {Kind::Opened, Kind::Closed}},
  };
  WriteAdsFile(R"({"IronSource": {"latencySeconds": 0, "adSeconds": 2}})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case, so no ad, listener or open screen is left from the case
    // before.
    NewEngine();
    heard.clear();
    Loaded(AdNetwork::IronSource, c.format);
    ASSERT_TRUE(AdNetworks::Show(AdNetwork::IronSource, c.format));
    // Readiness ends when the ad is shown, not when it is closed.
    EXPECT_FALSE(AdNetworks::IsReady(AdNetwork::IronSource, c.format));
    RealSeconds(c.watchedSeconds);
    // In the first case no frame has passed since the show, so the close button must work from the
    // start.
    Click("TestAd/Close");
    ASSERT_TRUE(HeardCount(c.expected.size()));
    // Without this wait a Rewarded event sent after Closed would go unnoticed, as HeardCount stops
    // at the expected number.
    Settle();
    EXPECT_EQ(Kinds(), c.expected);
    // Used up: a second show without a new load is refused, and no late reward follows.
    heard.clear();
    // The refusal is reported twice: at once by the return value and later by a ShowFailed event.
    EXPECT_FALSE(AdNetworks::Show(AdNetwork::IronSource, c.format));
    ASSERT_TRUE(HeardCount(1));
    EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::ShowFailed});
  }
}

TEST_F(AdNetworksTest, OneFullScreenAdAtATime) {
  WriteAdsFile(R"({"Quenby": {"latencySeconds": 0}, "Vungle": {"latencySeconds": 0}})");
  NewEngine();
  // Both ads are loaded before either is shown. Each Loaded call clears the list, so the count
  // below starts with the first show.
  Loaded(AdNetwork::Quenby, AdFormat::Interstitial);
  Loaded(AdNetwork::Vungle, AdFormat::Rewarded);
  ASSERT_TRUE(AdNetworks::Show(AdNetwork::Quenby, AdFormat::Interstitial));
  EXPECT_FALSE(AdNetworks::Show(AdNetwork::Vungle, AdFormat::Rewarded));
  // Entry 0 belongs to Quenby's show, and entry 1 is the refusal, which carries the network that
  // asked and not the one on screen.
  ASSERT_TRUE(HeardCount(2));
  EXPECT_EQ(heard[1].event.network, AdNetwork::Vungle);
  EXPECT_EQ(heard[1].event.kind, Kind::ShowFailed);
  EXPECT_EQ(heard[1].event.errorCode, 10002);
  EXPECT_EQ(TextAt("TestAd/Network"), "Quenby");
  // The refused one keeps its ad for when the screen is free.
  EXPECT_TRUE(AdNetworks::IsReady(AdNetwork::Vungle, AdFormat::Rewarded));
  // Closing frees the screen, and Vungle's ad then shows without another load.
  Click("TestAd/Close");
  EXPECT_TRUE(AdNetworks::Show(AdNetwork::Vungle, AdFormat::Rewarded));
  EXPECT_EQ(TextAt("TestAd/Network"), "Vungle");
}

// Checks places in canvas units, which run from -640 to 640 across and -360 to 360 up, and then
// which button gets a click at one point as the layers come and go.
TEST_F(AdNetworksTest, BannersSitAtTheirPlacesOverTheLevelAndUnderTheFullScreenAd) {
  WriteAdsFile(R"({"AdMob": {"latencySeconds": 0}, "AppLovin": {"enabled": false}})");
  NewEngine();
  // A page button of the level exactly where the rectangle goes.
  GameObject& page = CreateObject("Page");
  page.AddComponent<Canvas>().sortingOrder = 100;
  GameObject& under = CreateObject("Under", &page.Tf());
  // Centred at (490, 180) with a size of 300 by 250, the button covers 340 to 640 across and 55 to
  // 305 up, the same area the rectangle banner is expected to take.
  under.Tf().SetLocalPosition({490, 180, 0});
  under.AddComponent<UiRect>().size = {300, 250};
  under.AddComponent<Button>();

  // The interstitial is made ready before the banners go up and is shown over them further down.
  Loaded(AdNetwork::AdMob, AdFormat::Interstitial);
  Listen(AdNetwork::AppLovin);
  // An x of 20000 lies far beyond the canvas, so the rectangle must be held at the right edge,
  // 640. The y of 55 counts down from the top, which puts the upper side at 360 - 55 = 305.
  AdNetworks::ShowBanner(AdNetwork::AdMob, {20000, 55});
  AdNetworks::ShowMiniBanner(AdNetwork::AdMob);
  AdNetworks::ShowBanner(AdNetwork::AppLovin, {0, 0});
  EXPECT_TRUE(AdNetworks::BannerShown(AdNetwork::AdMob));
  EXPECT_TRUE(AdNetworks::MiniBannerShown(AdNetwork::AdMob));
  EXPECT_FALSE(AdNetworks::BannerShown(AdNetwork::AppLovin)) << "ads switched off show none";
  EXPECT_FALSE(Shown("TestAdBanners/AppLovin/Rectangle"));

  const UiBounds rectangle =
      engine->Find("TestAdBanners/AdMob/Rectangle")->GetComponent<UiRect>()->CanvasBounds();
  EXPECT_FLOAT_EQ(rectangle.max.x, 640);
  EXPECT_FLOAT_EQ(rectangle.max.y, 360 - 55);
  EXPECT_EQ(rectangle.Size(), (Vector2{300, 250}));
  const UiBounds mini =
      engine->Find("TestAdBanners/AdMob/Mini")->GetComponent<UiRect>()->CanvasBounds();
  // The small banner sits in the middle of the bottom edge: centre at 0, lower side at -360.
  EXPECT_EQ(mini.Center().x, 0);
  EXPECT_FLOAT_EQ(mini.min.y, -360);
  EXPECT_EQ(mini.Size(), (Vector2{320, 50}));
  EXPECT_EQ(TextAt("TestAdBanners/AdMob/Rectangle/Label"), "Test Ad");
  EXPECT_EQ(TextAt("TestAdBanners/AdMob/Mini/Label"), "Test Ad");
  EXPECT_EQ(Ui::NavigationCanvas(), page.GetComponent<Canvas>()) << "a banner took the keys";

  // Screen pixels: headless keeps the canvas's 1280 by 720.
  const Vector2 overRectangle{1130, 180};
  // The point is the rectangle's centre: 1130 - 640 = 490 across and, with y counted down from the
  // top, 360 - 180 = 180 up. The level's button lies there too, so the banner must win.
  EXPECT_EQ(Ui::ButtonAt(overRectangle),
            engine->Find("TestAdBanners/AdMob/Rectangle")->GetComponent<Button>());
  ASSERT_TRUE(AdNetworks::Show(AdNetwork::AdMob, AdFormat::Interstitial));
  // The full-screen ad's shade takes the same point from the banner, and its canvas takes the
  // keys, which the banners left to the page.
  EXPECT_EQ(Ui::ButtonAt(overRectangle), engine->Find("TestAd/Shade")->GetComponent<Button>());
  EXPECT_EQ(Ui::NavigationCanvas(), engine->Find("TestAd")->GetComponent<Canvas>());
  Click("TestAd/Close");

  AdNetworks::HideBanner(AdNetwork::AdMob);
  AdNetworks::HideMiniBanner(AdNetwork::AdMob);
  EXPECT_FALSE(AdNetworks::BannerShown(AdNetwork::AdMob));
  EXPECT_FALSE(Shown("TestAdBanners/AdMob/Rectangle"));
  EXPECT_FALSE(Shown("TestAdBanners/AdMob/Mini"));
  // With the ad closed and the banners hidden, the click reaches the level's button again, so
  // nothing invisible is left in the way.
  EXPECT_EQ(Ui::ButtonAt(overRectangle), under.GetComponent<Button>());
}

// Broken input must leave the engine running on the values of a default-constructed
// AdNetworkBehaviour, and a file that can't be used as a whole must be mentioned in the log.
TEST_F(AdNetworksTest, AMissingOrDamagedFileKeepsTheDefaults) {
  const AdNetworkBehaviour defaults;
  const struct {
    const char* name;
    const char* file;  // null: no file; "/": a folder in its place
    // Wrong types inside a valid object fall back field by field without this message, so that
    // case expects false, like the missing file.
    bool logged;
  } cases[] = {
      {"missing", nullptr, false},
      {"not JSON", "{\"AdMob\": {\"fillRate\": 0", true},
      {"not an object", "[1, 2, 3]", true},
      {"a folder", "/", true},
      {"wrong types", R"({"AdMob": {"fillRate": "none", "seed": -1, "enabled": 0}})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file or the folder the last case left, and does no harm when there is none.
    std::filesystem::remove_all(dir / "ads.json");
    if (c.file && std::string(c.file) == "/")
      std::filesystem::create_directory(dir / "ads.json");
    else if (c.file)
      WriteAdsFile(c.file);
    // Cleared before the engine starts, so a message from the previous case can't count for this
    // one.
    Log::ClearRecent();
    NewEngine();
    const AdNetworkBehaviour read = AdNetworks::Behaviour(AdNetwork::AdMob);
    EXPECT_EQ(read.enabled, defaults.enabled);
    EXPECT_EQ(read.fillRate, defaults.fillRate);
    EXPECT_EQ(read.latencySeconds, defaults.latencySeconds);
    EXPECT_EQ(read.seed, defaults.seed);
    bool logged = false;
    for (const std::string& line : Log::Recent())
      logged = logged || line.find("keep their defaults") != std::string::npos;
    EXPECT_EQ(logged, c.logged);
  }
  // Values out of their ranges are brought into them.
  WriteAdsFile(R"({"AdMob": {"fillRate": 7, "latencySeconds": -3, "adSeconds": 1e9}})");
  NewEngine();
  EXPECT_EQ(AdNetworks::Behaviour(AdNetwork::AdMob).fillRate, 1);
  EXPECT_EQ(AdNetworks::Behaviour(AdNetwork::AdMob).latencySeconds, 0);
  // Only the upper bound is checked: a billion seconds must come down to 600 or less.
  EXPECT_LE(AdNetworks::Behaviour(AdNetwork::AdMob).adSeconds, 600);
}

// Five networks are still waiting out 30 seconds and one has answered already, so the engine's end
// is tested against both states.
TEST_F(AdNetworksTest, AnEngineEndingWithLoadsInFlightStopsAtOnceAndLeavesNothingBehind) {
  WriteAdsFile(R"({"Quenby": {"latencySeconds": 30}, "AdMob": {"latencySeconds": 30},
    "Vungle": {"latencySeconds": 30}, "IronSource": {"latencySeconds": 0},
    "Facebook": {"latencySeconds": 30}, "AppLovin": {"latencySeconds": 30}})");
  NewEngine();
  // Walks the enum by number, which relies on its values running from 0 up to Count without gaps.
  for (int i = 0; i < int(AdNetwork::Count); ++i) {
    Listen(AdNetwork(i));
    AdNetworks::Load(AdNetwork(i), AdFormat::Rewarded);
  }
  // IronSource's answer is posted and waiting for a frame that never comes.
  std::this_thread::sleep_for(50ms);
  const auto start = std::chrono::steady_clock::now();
  engine.reset();
  // Far below the 30 second latency, so an engine that waited for its loads to finish would fail
  // here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // The answer that was already posted must be dropped too and not delivered during shutdown.
  EXPECT_TRUE(heard.empty());

  // The next engine starts from nothing of the last one's.
  NewEngine();
  // Ten frames give a leftover answer the chance to arrive in the new engine, where nobody has
  // called Listen.
  RealSeconds(1);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(AdNetworks::IsInitialized(AdNetwork::IronSource));
  EXPECT_FALSE(AdNetworks::IsReady(AdNetwork::IronSource, AdFormat::Rewarded));
}

// Brings two networks into different states, leaves the others untouched, and reads everything
// back from one report.
TEST_F(AdNetworksTest, TheReportGivesEachNetworksState) {
  WriteAdsFile(R"({"AdMob": {"latencySeconds": 0, "seed": 9}, "Vungle": {"fillRate": 0,
    "latencySeconds": 0}})");
  NewEngine();
  Loaded(AdNetwork::AdMob, AdFormat::Interstitial);
  Listen(AdNetwork::Vungle);
  AdNetworks::Load(AdNetwork::Vungle, AdFormat::Rewarded, "rewardedVideo");
  // Waiting after each load keeps the counts plain: Loaded has cleared the list, so Vungle's
  // failure is the first event and AdMob's fill the second.
  ASSERT_TRUE(HeardCount(1));
  AdNetworks::Load(AdNetwork::AdMob, AdFormat::Rewarded, "rewardedVideo");
  ASSERT_TRUE(HeardCount(2));
  ASSERT_TRUE(AdNetworks::Show(AdNetwork::AdMob, AdFormat::Interstitial));
  AdNetworks::ShowMiniBanner(AdNetwork::AdMob);

  const nlohmann::ordered_json report = AdNetworks::Report();
  // Networks that were never started have an entry as well, which is why Facebook can be read
  // below.
  ASSERT_EQ(report.size(), std::size_t(AdNetwork::Count));
  const auto& admob = report["AdMob"];
  EXPECT_EQ(admob["initialized"], true);
  EXPECT_EQ(admob["behaviour"]["seed"], 9);
  // The interstitial was used up by the show, so only the rewarded ad is left, written as format,
  // colon and placement.
  EXPECT_EQ(admob["ready"], nlohmann::ordered_json::array({"Rewarded:rewardedVideo"}));
  // One load was made inside Loaded and one with the named placement.
  EXPECT_EQ(admob["loads"], 2);
  EXPECT_EQ(admob["shows"], 1);
  // The ad was never closed, so it still counts as showing.
  EXPECT_EQ(admob["showing"], true);
  EXPECT_EQ(admob["miniBanner"], true);
  EXPECT_EQ(admob["banner"], false);
  EXPECT_EQ(report["Vungle"]["failed"], 1);
  EXPECT_EQ(report["Vungle"]["ready"], nlohmann::ordered_json::array());
  EXPECT_EQ(report["Facebook"]["initialized"], false);
}

}  // namespace
}  // namespace Stompvale
