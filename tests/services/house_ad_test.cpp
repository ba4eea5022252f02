// The house ad against a real live-ops server on loopback: the picture fetched once a day per
// advertised app and checked before it replaces the stored one, and the start-up's menu ad in
// "BaseScene" that shows it (or AdMob's, or none) once a process before entering the game.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "content/scenes.h"
#include "level/level_fixture.h"
#include "platform/ad_networks.h"
#include "platform/files.h"
#include "platform/native.h"
#include "platform/picture.h"
#include "platform/settings.h"
#include "platform/test_pictures.h"
#include "profile/scene_names.h"
#include "profile/server_data_handler.h"
#include "services/admob_handler.h"
#include "services/house_ad_report.h"
#include "services/menu_ad_handler.h"
#include "services/plugin_manager.h"
#include "services/store_links.h"
#include "services/tessaly_ad_handler.h"
#include "services/tessaly_lib_handler.h"
#include "support/liveops_fixture.h"

namespace Stompvale {
namespace {

using Clock = std::chrono::steady_clock;
using PictureState = TessalyAdHandler_Tessaly::PictureState;
using namespace std::chrono_literals;

// The package id the served document advertises and the default owner of a stored picture. Tests
// name another package when the advertised app must differ from the stored one.
constexpr const char* kAdvertised = "com.tessaly.rooftoprunner";

// Joins the engine, settings and data directory of LevelFixture with a live-ops server. A test
// first serves documents and stores a picture, then calls Launch and RunStartUp, and may add
// RunHouseAdStep to run the download step by itself. Whatever start-up is to read has to be in
// place before Launch.
class HouseAd : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // These two are static, so they outlive an engine. Without the reset, an ad shown by one test
    // would count as this process's one menu ad in the next.
    MenuAdHandler_Tessaly::isAdLoaded = false;
    MenuAdHandler_Tessaly::shownAd = ADS::NONE;
    liveOps.Write("land.jpg", TestPictures::Jpeg(600, 372));
    liveOps.Write("port.jpg", TestPictures::Jpeg(338, 600));
    // In the list, 2 stands for AdMob and 0 for the house ad. With AdMob not filling, the default
    // set-up passes over 2 and comes to 0.
    ServeDocuments({2, 0});
    AdmobFills(false);
  }
  void TearDown() override {
    MenuAdHandler_Tessaly::isAdLoaded = false;
    MenuAdHandler_Tessaly::shownAd = ADS::NONE;
    LevelFixture::TearDown();
  }

  // Writes both documents the start-up reads. The default excluded package is neither this app nor
  // the advertised one, so no exclusion applies unless a test asks for it. It can be called again
  // before another Launch to change the answer.
  void ServeDocuments(const std::vector<int>& menuAds, const std::string& package = kAdvertised,
                      const std::string& excluded = "com.tessaly.pixelkart") {
    // In nlohmann's brace lists, pairs that begin with a string become object members, while the
    // lone {excluded} becomes an array of one string.
    nlohmann::json common = {{"MenuAd",
                              {{"excludeMenuAds", {excluded}},
                               {"TessalyAd",
                                {{"Landscape_Link", liveOps.Url("/land.jpg")},
                                 {"Portrait_Link", liveOps.Url("/port.jpg")},
                                 {"PackageName", package}}}}}};
    liveOps.Write("CommonData.txt", common.dump());
    liveOps.Write("BaseData.txt", nlohmann::json{{"MenuAds", menuAds}}.dump());
  }

  // The AdMob stand-in's fill from the next start on.
  void AdmobFills(bool fills) const {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a later Launch can read it.
    std::ofstream(dir / "ads.json")
        << nlohmann::json{{"AdMob", {{"enabled", fills}, {"latencySeconds", 0.05}}}}.dump();
  }

  // The app started against the server, with the house-ad and AdMob components among its
  // services.
  void Launch(bool portrait = false) {
    // Tests call Launch several times in a loop, so it begins with a new engine. Statics, settings
    // and files in the data directory carry over from the previous round unless the test resets
    // them.
    NewEngine();
    StartOptions start;
    start.liveOps = liveOps.Url("");
    RegisterScenes(*engine, start);
    engine->StartWith(kStartScene);
    // The instance is dereferenced here, so the start scene must have been started first. The
    // orientation is set before Launch returns, and so before RunUntil runs a frame.
    PluginManager::Instance->NextScene = SceneNames::Menu;
    PluginManager::Instance->isPotraitGame = portrait;
    GameObject& services = *engine->Find("PluginManager");
    // The guards keep a handler that already exists from being added a second time.
    if (!TessalyAdHandler_Tessaly::Instance) services.AddComponent<TessalyAdHandler_Tessaly>();
    if (!AdmobHandler_Tessaly::Instance) services.AddComponent<AdmobHandler_Tessaly>();
  }
  // Frames as a window runs them until `done` holds; false past the bound.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = 8000ms) {
    // The bound is real time, because the server answers in real time, while the engine advances
    // by kFrame per pass. With at least 2 ms of sleep per pass, the default 8000 ms allows at most
    // about 4000 frames. A condition that already holds runs no frame.
    const Clock::time_point start = Clock::now();
    while (!done()) {
      if (Clock::now() - start > bound) return false;
      engine->Frame(kFrame);
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  // Start-up until it has settled: in the menu, or showing a menu ad in "BaseScene".
  void RunStartUp() {
    // Waiting for the menu alone would time out whenever an ad is up, since an ad holds the
    // start-up in "BaseScene" until it is closed. A failed ASSERT leaves this helper but not the
    // calling test, which goes on to its own checks.
    ASSERT_TRUE(RunUntil([] {
      return Scenes::ActiveName() == SceneNames::Menu || HouseAdShown() || AdNetworks::IsShowing();
    })) << Scenes::ActiveName();
  }
  // The house-ad step on its own, once start-up has the maker-wide document.
  void RunHouseAdStep() {
    TessalyAdHandler_Tessaly& house = *TessalyAdHandler_Tessaly::Instance;
    // Cleared before the routine starts, so that the wait below sees this run finish and not an
    // earlier one.
    house.isIntialized = false;
    house.StartRoutine(house.Initialize());
    ASSERT_TRUE(RunUntil([&house] { return house.isIntialized; }));
  }
  static bool HouseAdShown() {
    // The handler or its ad object may be absent in the current scene, so both are tested before
    // the object is asked whether it is active.
    const MenuAdHandler_Tessaly* menu = MenuAdHandler_Tessaly::Instance;
    return menu && menu->MenuAd && menu->MenuAd->ActiveSelf();
  }
  std::filesystem::path PictureFile() const { return dir / TessalyAdHandler_Tessaly::kPictureName; }
  std::string Picture() const {
    std::string bytes;
    ReadTextFile(PictureFile().string(), bytes, nullptr);
    return bytes;
  }
  // A picture stored by an earlier run, before this one starts.
  void StorePicture(const std::string& bytes, const std::string& day,
                    const std::string& package = kAdvertised) {
    // Binary mode keeps the JPEG bytes untranslated, and opening the file replaces what an earlier
    // case left. The day and package go with it because the handler decides from both whether the
    // picture is still good.
    std::ofstream(PictureFile(), std::ios::binary) << bytes;
    settings->SetString(TessalyAdHandler_Tessaly::kLastDownloadTime, day);
    settings->SetString(TessalyAdHandler_Tessaly::kPreviousPkg, package);
  }
  static std::string Day(int daysFromToday) {
    // Uses the handler's own Today and DayText, so test and handler share one idea of the date and
    // its spelling. Day(0) is today and Day(-1) yesterday.
    return TessalyAdHandler_Tessaly::DayText(TessalyAdHandler_Tessaly::Today() +
                                             std::chrono::days(daysFromToday));
  }
  // The older stored form of a day: month/day/year and midnight.
  static std::string OldText(int daysFromToday) {
    // Going through year_month_day splits the day count into calendar fields, which are printed
    // without leading zeros: 2 January 2027 gives "1/2/2027 12:00:00 AM".
    const std::chrono::year_month_day date(TessalyAdHandler_Tessaly::Today() +
                                           std::chrono::days(daysFromToday));
    return fmt::format("{}/{}/{} 12:00:00 AM", unsigned(date.month()), unsigned(date.day()),
                       int(date.year()));
  }
  // Counts requests for the landscape picture since the server began. The count runs on across the
  // cases of a test, so loops compare it with an earlier reading.
  int Downloads() { return liveOps.Server().Requests("/land.jpg"); }

  // A member of the fixture, so each test gets its own server, with request counts and faults
  // starting afresh.
  LiveOpsFixture liveOps;
};

TEST_F(HouseAd, ThePictureIsFetchedOnceADayPerAdvertisedApp) {
  // 30 by 20, unlike the 600 by 372 picture on the server, so comparing bytes tells whether the
  // file was replaced.
  const std::string old = TestPictures::Jpeg(30, 20);
  struct Case {
    const char* name;
    // Held as a std::string because Day and OldText return temporaries, which a plain pointer
    // would outlive.
    std::string storedDay;  // empty: nothing stored
    const char* storedPackage;
    bool downloads;
  };
  // The picture is kept only when the stored day is today and the stored package is the advertised
  // one. The day is compared for equality, not age, so a date in the future also downloads. A text
  // that can't be read as a day counts as no day.
  const Case cases[] = {{"first start", "", kAdvertised, true},
                        {"same app, same day", Day(0), kAdvertised, false},
                        {"same app, yesterday", Day(-1), kAdvertised, true},
                        {"same app, a day ahead (clock set back)", Day(1), kAdvertised, true},
                        {"another app, same day", Day(0), "com.tessaly.harborrescue", true},
                        {"the older text, same day", OldText(0), kAdvertised, false},
                        {"the older text, yesterday", OldText(-1), kAdvertised, true},
                        {"a text in another language", "02.01.2027 00:00:00", kAdvertised, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A downloading case leaves today's date, the package and a new picture behind, which would
    // make the next case look already served.
    settings->DeleteKey(TessalyAdHandler_Tessaly::kLastDownloadTime);
    settings->DeleteKey(TessalyAdHandler_Tessaly::kPreviousPkg);
    std::filesystem::remove(PictureFile());
    if (!c.storedDay.empty()) StorePicture(old, c.storedDay, c.storedPackage);
    Launch();
    RunStartUp();
    // Read after start-up, so the difference below holds just the requests made by the separate
    // step.
    const int before = Downloads();
    RunHouseAdStep();
    const TessalyAdHandler_Tessaly& house = *TessalyAdHandler_Tessaly::Instance;
    EXPECT_EQ(Downloads() - before, c.downloads ? 1 : 0);
    EXPECT_EQ(house.State(), c.downloads ? PictureState::Downloaded : PictureState::Kept);
    EXPECT_EQ(Picture() == old, !c.downloads) << "a download replaces the picture";
    EXPECT_TRUE(ReadJpegFile(PictureFile()));
    if (c.downloads) {
      // A download rewrites both keys in the current form. After the case with yesterday's older
      // text, for example, the setting holds today as year-month-day.
      EXPECT_EQ(Settings::GetString(TessalyAdHandler_Tessaly::kLastDownloadTime), Day(0));
      EXPECT_EQ(Settings::GetString(TessalyAdHandler_Tessaly::kPreviousPkg), kAdvertised);
    }
  }
}

// Whatever goes wrong, the stored picture and its day stay, start-up goes on, and no menu ad
// shows in this run.
TEST_F(HouseAd, AFailedOrRefusedDownloadKeepsTheOldPictureAndGoesOn) {
  const std::string old = TestPictures::Jpeg(30, 20);
  struct Case {
    const char* name;
    std::string served;  // empty: the server fails it
    PictureState state;
    const char* refusal;
  };
  // The refusals come from different stages. The first 300 bytes of a JPEG still begin like one,
  // so that case gets past the type check and fails in the header. One side of kPictureMaxSide + 1
  // is too long even at a height of 4. Exceeding the byte limit ends as a failed download, not as
  // a refused picture.
  const Case cases[] = {{"a server error", "", PictureState::Failed, "download failed"},
                        {"a PNG", TestPictures::Png(60, 40), PictureState::Refused, "not a JPEG"},
                        {"cut off in its header", TestPictures::Jpeg(600, 372).substr(0, 300),
                         PictureState::Refused, "unreadable header"},
                        {"too many pixels", TestPictures::Jpeg(kPictureMaxSide + 1, 4),
                         PictureState::Refused, "too many pixels"},
                        {"too big in bytes", std::string(kPictureMaxBytes + 10, '\xFF'),
                         PictureState::Failed, "download failed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuAdHandler_Tessaly::isAdLoaded = false;
    // The fault set by the first case would otherwise answer the later ones too, and their
    // pictures would never be served.
    liveOps.Server().ClearFaults();
    if (c.served.empty()) {
      liveOps.Server().SetFault("/land.jpg", *LiveOps::ParseFault("status:500"));
    } else {
      liveOps.Write("land.jpg", c.served);
    }
    // Yesterday's date makes the step try a download. With today's it would keep the picture and
    // never meet the failure.
    StorePicture(old, Day(-1));
    Launch();
    RunStartUp();
    RunHouseAdStep();
    const TessalyAdHandler_Tessaly& house = *TessalyAdHandler_Tessaly::Instance;
    EXPECT_EQ(house.State(), c.state);
    EXPECT_TRUE(house.Refusal().starts_with(c.refusal)) << house.Refusal();
    EXPECT_TRUE(Picture() == old) << "the old picture stays";
    // The day must not move on after a failure: with yesterday still stored, the next start tries
    // again.
    EXPECT_EQ(Settings::GetString(TessalyAdHandler_Tessaly::kLastDownloadTime), Day(-1));
    // The ".download" file beside the picture must be gone as well, whether the transfer failed or
    // its content was refused.
    EXPECT_FALSE(std::filesystem::exists(PictureFile().string() + ".download"));
    EXPECT_EQ(HouseAdReport()["picture"],
              c.state == PictureState::Failed ? "download failed" : "refused");
    // Back in "BaseScene" the refused picture is not shown, and the game is entered.
    MenuAdHandler_Tessaly::isAdLoaded = false;
    // The flag was cleared just above, so the once-a-process rule can't be the reason that no ad
    // appears here. What is left is the state of the download.
    ASSERT_TRUE(Scenes::Load(SceneNames::Base));
    ASSERT_TRUE(RunUntil([] { return Scenes::ActiveName() == SceneNames::Base; }));
    Frames(3);
    EXPECT_FALSE(HouseAdShown());
  }
}

// The whole way: the house ad first in the list, nothing stored yet; start-up fetches the
// picture, waits for it, and "BaseScene" shows it.
TEST_F(HouseAd, AFirstStartFetchesThePictureAndShowsIt) {
  // With 0 at the head of the list the start-up itself needs the picture, so this test calls no
  // separate house-ad step.
  ServeDocuments({0});
  Launch();
  RunStartUp();
  EXPECT_EQ(Downloads(), 1);
  ASSERT_TRUE(HouseAdShown());
  // MenuAd is the object that is switched on, menuAd the Image holding the decoded picture. A
  // height of 372 shows that it is the landscape file from the server.
  EXPECT_EQ(MenuAdHandler_Tessaly::Instance->menuAd->picture->height, 372);
  const nlohmann::ordered_json report = HouseAdReport();
  EXPECT_EQ(report["picture"], "downloaded today");
  EXPECT_EQ(report["package"], kAdvertised);
  EXPECT_EQ(report["menuAdShown"], true);
}

TEST_F(HouseAd, ThePortraitAppFetchesThePortraitPicture) {
  Launch(true);
  RunStartUp();
  RunHouseAdStep();
  // Both counters are checked, since fetching the two pictures and using one would still leave the
  // right file on disk.
  EXPECT_EQ(liveOps.Server().Requests("/port.jpg"), 1);
  EXPECT_EQ(Downloads(), 0);
  EXPECT_TRUE(Picture() == TestPictures::Jpeg(338, 600));
}

// The menu ad list's first source that can show, with a stored picture of the advertised app.
TEST_F(HouseAd, TheMenuAdIsTheFirstSourceThatCanShow) {
  struct Case {
    const char* name;
    std::vector<int> menuAds;
    bool admobFills;
    std::string excluded;
    const char* installed;  // the device's apps
    const char* shown;      // as the report names it
  };
  // The list is walked from the front. AdMob without a fill passes the turn on, so {2, 0} ends at
  // the house ad. The number 1 stops the walk, so {1, 0} shows nothing although 0 could have. The
  // house ad also drops out when this app is excluded or the advertised one is installed.
  const Case cases[] = {
      {"AdMob without an ad, then the house ad", {2, 0}, false, "com.other.app", "", "house ad"},
      {"AdMob with an ad", {2, 0}, true, "com.other.app", "", "admob"},
      {"AdMob only, without an ad", {2}, false, "com.other.app", "", "none"},
      {"the house ad first", {0, 2}, true, "com.other.app", "", "house ad"},
      {"an empty list", {}, true, "com.other.app", "", "none"},
      {"another network's number ends the list", {1, 0}, true, "com.other.app", "", "none"},
      {"this app excluded", {0}, true, kAppPackageId, "", "none"},
      {"the advertised app installed", {0}, true, "com.other.app", kAdvertised, "none"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuAdHandler_Tessaly::isAdLoaded = false;
    MenuAdHandler_Tessaly::shownAd = ADS::NONE;
    ServeDocuments(c.menuAds, kAdvertised, c.excluded);
    // Dated today and owned by the advertised app, the picture is ready without a download, so the
    // outcome depends on the list and its conditions alone.
    StorePicture(TestPictures::Jpeg(600, 372), Day(0));
    settings->SetString(TessalyLibHandler_Tessaly::kInstalledApps, c.installed);
    AdmobFills(c.admobFills);
    Launch();
    RunStartUp();
    const std::string shown = c.shown;
    // The report, the ad object and the ad network are asked separately and must agree. The scene
    // follows from them: a shown ad holds "BaseScene", and no ad leads on to the menu.
    EXPECT_EQ(HouseAdReport()["menuAd"], shown);
    EXPECT_EQ(HouseAdShown(), shown == "house ad");
    EXPECT_EQ(AdNetworks::IsShowing(), shown == "admob");
    EXPECT_EQ(Scenes::ActiveName(), shown == "none" ? SceneNames::Menu : SceneNames::Base);
    if (HouseAdShown()) {
      const Image& picture = *MenuAdHandler_Tessaly::Instance->menuAd;
      ASSERT_TRUE(picture.picture);
      EXPECT_EQ(picture.picture->width, 600);
    }
  }
}

TEST_F(HouseAd, ClosingTheAdOrTappingItAndComingBackEntersTheGameOnce) {
  struct Case {
    const char* name;
    bool tap;
  };
  for (const Case c : {Case{"close", false}, Case{"tap, then back from the store", true}}) {
    SCOPED_TRACE(c.name);
    MenuAdHandler_Tessaly::isAdLoaded = false;
    StorePicture(TestPictures::Jpeg(600, 372), Day(0));
    Launch();
    RunStartUp();
    ASSERT_TRUE(HouseAdShown());
    EXPECT_FALSE(GameDataHandler::Instance->GameData.has_value()) << "loaded when it closes";
    if (c.tap) {
      // The number of opened links is taken before the tap, so links from earlier in the process
      // don't matter.
      const std::size_t opened = NativeLibrary::OpenedUrls().size();
      Click("MenuAd/Picture");
      ASSERT_EQ(NativeLibrary::OpenedUrls().size(), opened + 1);
      EXPECT_EQ(NativeLibrary::OpenedUrls().back(),
                std::string("market://details?id=") + kAdvertised);
      Frames(2);
      EXPECT_TRUE(HouseAdShown()) << "it waits for the player to come back";
      // Pausing and resuming stands for the trip to the store. Coming back is what closes the ad,
      // not the tap itself.
      engine->SetAppPaused(true);
      engine->SetAppPaused(false);
    } else {
      Click("MenuAd/Close");
    }
    ASSERT_TRUE(RunUntil([] { return Scenes::ActiveName() == SceneNames::Menu; }));
    EXPECT_TRUE(GameDataHandler::Instance->GameData.has_value());
    EXPECT_EQ(PluginManager::Instance->Stage(), PluginManager::StartUpStage::Entered);
    EXPECT_EQ(HouseAdReport()["menuAd"], "house ad");
    // A later visit of the scene in this process shows none and enters the game at once.
    ASSERT_TRUE(Scenes::Load(SceneNames::Base));
    ASSERT_TRUE(RunUntil([] { return Scenes::ActiveName() == SceneNames::Base; }));
    Frames(3);
    EXPECT_FALSE(HouseAdShown());
  }
}

TEST_F(HouseAd, ThePortraitLayoutIs338By600) {
  // One portrait picture, dated today, serves both rounds. The landscape round still expects a 600
  // by 372 frame, so the size comes from the app's orientation and not from the picture.
  StorePicture(TestPictures::Jpeg(338, 600), Day(0));
  for (const bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    MenuAdHandler_Tessaly::isAdLoaded = false;
    Launch(portrait);
    RunStartUp();
    ASSERT_TRUE(HouseAdShown());
    const GameObject* picture = engine->Find("MenuAd/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent<UiRect>()->size,
              portrait ? Vector2(338, 600) : Vector2(600, 372));
  }
}

TEST(HouseAdDay, TheStoredDayReadsInBothFormsAndNothingElse) {
  using namespace std::chrono;
  struct Case {
    const char* text;
    std::optional<sys_days> day;
  };
  // The slashed form puts the month first, so "1/2/2027" is 2 January, and its time may be
  // missing. A text must match to its end, which rules out the trailing "x", and must name a real
  // day, which rules out 30 February.
  const Case cases[] = {{"2027-01-02", sys_days(2027y / January / 2)},
                        {"1/2/2027 12:00:00 AM", sys_days(2027y / January / 2)},
                        {"12/31/2026", sys_days(2026y / December / 31)},
                        {"02.01.2027 00:00:00", std::nullopt},
                        {"2027-02-30", std::nullopt},
                        {"2027-01-02x", std::nullopt},
                        {"", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TessalyAdHandler_Tessaly::ReadStoredDay(c.text), c.day);
  }
  // Writing has one form, with zero-padded month and day, even though two are read.
  EXPECT_EQ(TessalyAdHandler_Tessaly::DayText(sys_days(2027y / January / 2)), "2027-01-02");
}

}  // namespace
}  // namespace Stompvale
