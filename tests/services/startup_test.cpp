// The app's start-up against a real live-ops server on loopback: the connectivity check, the two
// remote documents with their packed copies, the server time, the version check and its dialog,
// and a server that misbehaves in every way it can, which must never keep the player from the
// menu for longer than its bound nor hold a frame.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "content/scenes.h"
#include "level/level_fixture.h"
#include "platform/files.h"
#include "platform/native.h"
#include "platform/settings.h"
#include "profile/server_data_handler.h"
#include "services/plugin_manager.h"
#include "services/tessaly_lib_handler.h"
#include "support/liveops_fixture.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

using Origin = ServerDataHandler::Origin;
using Clock = std::chrono::steady_clock;

constexpr const char* kCommonData = R"({"MoreGames": "com.tessaly.dinoland",
  "ExitPage": {"Landscape_Link": "https://liveops.stompvale.example/exit.html"}})";
constexpr const char* kBaseData = R"({"RatePopUp": {"isEnabled": true, "levelNumbers": [3]},
  "AdsDelay": {"AdToAdDelay": 12}})";

class StartUp : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    liveOps.Write("CommonData.txt", kCommonData);
    liveOps.Write("BaseData.txt", kBaseData);
    // No network fills, so no start-up menu ad waits for the player: these tests are about the
    // way to the menu, the menu ad's own are elsewhere.
    std::ofstream(dir / "ads.json")
        << R"({"Quenby": {"enabled": false}, "AdMob": {"enabled": false},
      "Vungle": {"enabled": false}, "IronSource": {"enabled": false},
      "Facebook": {"enabled": false}, "AppLovin": {"enabled": false}})";
  }

  // The app started against the server (or `server`), heading for the menu as a player's start
  // does; nothing has run yet.
  void Launch(const std::string& server = {}) {
    NewEngine();
    StartOptions start;
    start.liveOps = server.empty() ? liveOps.Url("") : server;
    RegisterScenes(*engine, start);
    engine->StartWith(kStartScene);
    PluginManager::Instance->NextScene = SceneNames::Menu;
  }
  // Frames as a window would run them, until the menu is up or `bound` has passed; the time it
  // took, and the longest frame while start-up waited.
  struct Reached {
    bool menu = false;
    Clock::duration took{};
    Clock::duration longestFrame{};
  };
  Reached RunToMenu(std::chrono::milliseconds bound = std::chrono::milliseconds(8000)) {
    Reached reached;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < bound) {
      // Only the frames spent waiting on the network count; the one that enters the game builds
      // the menu, which is the menu's own time.
      const auto waiting = [] {
        return PluginManager::Instance &&
               PluginManager::Instance->Stage() != PluginManager::StartUpStage::Entered;
      };
      const bool waitedBefore = waiting();
      const Clock::time_point before = Clock::now();
      engine->Frame(kFrame);
      if (waitedBefore && waiting())
        reached.longestFrame = std::max(reached.longestFrame, Clock::now() - before);
      if (Scenes::ActiveName() == SceneNames::Menu) {
        reached.menu = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    reached.took = Clock::now() - start;
    return reached;
  }
  void LaunchToMenu() {
    Launch();
    const Reached reached = RunToMenu();
    ASSERT_TRUE(reached.menu) << Scenes::ActiveName();
  }
  static PluginManager& Plugins() { return *PluginManager::Instance; }
  static ServerDataHandler& Loader() { return *ServerDataHandler::Instance; }
  static bool Logged(std::string_view part) {
    for (const std::string& line : Log::Recent())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  LiveOpsFixture liveOps;
};

TEST_F(StartUp, EachDocumentComesFromTheServerElseFromItsPackedCopy) {
  struct Case {
    const char* name;
    const char* commonFault;
    const char* baseFault;
    Origin common, base;
  };
  const Case cases[] = {
      {"both reachable", nullptr, nullptr, Origin::Server, Origin::Server},
      {"per-app 500", nullptr, "status:500", Origin::Server, Origin::Packed},
      {"maker-wide a portal's page", "malformed", nullptr, Origin::Packed, Origin::Server},
      {"both down", "status:503", "status:404", Origin::Packed, Origin::Packed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    liveOps.Server().ClearFaults();
    if (c.commonFault)
      liveOps.Server().SetFault("/CommonData.txt", *LiveOps::ParseFault(c.commonFault));
    if (c.baseFault) liveOps.Server().SetFault("/BaseData.txt", *LiveOps::ParseFault(c.baseFault));
    LaunchToMenu();
    EXPECT_TRUE(Plugins().isInternetAvailable);
    EXPECT_EQ(Loader().CommonDataOrigin, c.common);
    EXPECT_EQ(Loader().BaseDataOrigin, c.base);
    ASSERT_TRUE(Loader().CommonData && Loader().BaseData);
    EXPECT_TRUE(Loader().isInitilized);
    // The served per-app document says 12 s between ads; the packed one says otherwise.
    EXPECT_EQ(Loader().BaseData->AdsDelay.AdToAdDelay == 12, c.base == Origin::Server);
    EXPECT_EQ(Loader().CommonData->MoreGames == "com.tessaly.dinoland", c.common == Origin::Server);
    EXPECT_TRUE(GameDataHandler::Instance->GameData.has_value()) << "the save is loaded";
  }
}

TEST_F(StartUp, WithoutAServerOrWithoutTheProbesAnswerTheRunIsOfflineAtOnce) {
  struct Case {
    const char* name;
    std::string server;
    const char* probeFault;
  };
  const Case cases[] = {{"no server set", "", nullptr},
                        {"nothing listens", "http://127.0.0.1:9", nullptr},
                        {"a captive portal", "", "malformed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    liveOps.Server().ClearFaults();
    if (c.probeFault) liveOps.Server().SetFault("/probe", *LiveOps::ParseFault(c.probeFault));
    if (std::string(c.name) == "no server set") {
      NewEngine();
      RegisterScenes(*engine);  // neither the command line nor a setting names one
      engine->StartWith(kStartScene);
      PluginManager::Instance->NextScene = SceneNames::Menu;
    } else {
      Launch(c.server);
    }
    const Reached reached = RunToMenu();
    ASSERT_TRUE(reached.menu);
    EXPECT_LT(reached.took, std::chrono::seconds(1));
    EXPECT_FALSE(Plugins().isInternetAvailable);
    EXPECT_FALSE(Loader().CommonData || Loader().BaseData) << "offline, no configuration";
    EXPECT_NE(Plugins().currentDateTime, PluginManager::DateTime{}) << "the device's time";
  }
}

TEST_F(StartUp, TheServerTimeIsReadAndABadTextFallsBackToTheDevicesTime) {
  using namespace std::chrono;
  liveOps.Write("time.txt", "05-03-2019#14:07:09");
  LaunchToMenu();
  Frames(2);
  EXPECT_EQ(Plugins().currentDateTime, sys_days(2019y / March / 5) + 14h + 7min + 9s);

  liveOps.Write("time.txt", "<html>sign in to the hotel wifi</html>");
  LaunchToMenu();
  Frames(2);
  EXPECT_GT(Plugins().currentDateTime, sys_days(2026y / January / 1));
  EXPECT_TRUE(Logged("Server time not used"));
}

// The command line's server for one run: a headless run keeps to the clock while start-up waits
// on the network, so it is online and in the menu by its end.
TEST_F(StartUp, AHeadlessRunGivenTheServerTakesTheOnlinePath) {
  TempDir data;
  const std::string reportFile = (data / "report.json").string();
  const Outcome run = RunGame("--headless --data-dir " + data.Path().string() + " --liveops " +
                              liveOps.Url("") + " --seconds 2 --report " + reportFile);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string text, error;
  ASSERT_TRUE(ReadTextFile(reportFile, text, &error)) << error;
  const nlohmann::json report = nlohmann::json::parse(text);
  EXPECT_EQ(report["scene"], SceneNames::Menu);
  EXPECT_EQ(report["services"]["isInternetAvailable"], true);
  EXPECT_EQ(report["services"]["BaseData"], "server");
  EXPECT_EQ(report["services"]["startUp"], "entered");
}

TEST(ServerTime, OnlyTheEndpointsFormReadsAsATime) {
  using namespace std::chrono;
  struct Case {
    const char* text;
    bool reads;
  };
  const Case cases[] = {{"05-03-2019#14:07:09", true},
                        {"5-3-2019#4:7:9\n", true},
                        {"31-02-2019#14:07:09", false},
                        {"05-03-2019 14:07:09", false},
                        {"05-03-2019#24:00:00", false},
                        {"05-03-2019#14:07", false},
                        {"", false},
                        {"05-03-2019#14:07:09x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PluginManager::StringToDateTime(c.text).has_value(), c.reads);
  }
  EXPECT_EQ(*PluginManager::StringToDateTime("5-3-2019#4:7:9"),
            sys_days(2019y / March / 5) + 4h + 7min + 9s);
}

// The store's version for this device's kind against the app's own, exactly as the texts stand.
TEST_F(StartUp, TheVersionCheckOffersTheUpdateAndBothAnswersGoOn) {
  struct Case {
    const char* name;
    std::string x86;
    const char* architecture;  // the device's, as the bridge reports it
    bool dialog;
    const char* answer;
  };
  const std::string own = PluginManager::AppVersion();
  const Case cases[] = {{"same version", own, "x86_64", false, nullptr},
                        {"one part short", own.substr(0, own.rfind('.')), "x86_64", true, "no"},
                        {"older app, update", "9.9.9", "x86_64", true, "yes"},
                        {"64-bit ARM is not checked", "9.9.9", "aarch64", false, nullptr},
                        {"no version on the server", "", "x86_64", false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    liveOps.Write("BaseData.txt", R"({"version": {"x86": ")" + c.x86 + R"("}})");
    Settings::SetString(TessalyLibHandler_Tessaly::kDeviceArchitecture, c.architecture);
    Launch();
    NativeLibrary::ClearToasts();
    if (!c.dialog) {
      ASSERT_TRUE(RunToMenu().menu);
      continue;
    }
    EXPECT_FALSE(RunToMenu(std::chrono::milliseconds(1500)).menu) << "it waits for the player";
    ASSERT_EQ(Plugins().Stage(), PluginManager::StartUpStage::UpdateDialog);
    ASSERT_FALSE(NativeLibrary::Dialogs().empty());
    EXPECT_EQ(NativeLibrary::Dialogs().back().message,
              "Please Update The Game To Latest Version!!!");
    TessalyLibHandler_Tessaly::Instance->AlertCallback(c.answer);
    ASSERT_TRUE(RunToMenu().menu);
    const auto& opened = NativeLibrary::OpenedUrls();
    EXPECT_EQ(!opened.empty() && opened.back().starts_with("market://details?id="),
              std::string(c.answer) == "yes");
    // A later return to the foreground does nothing more.
    engine->SetAppPaused(true);
    engine->SetAppPaused(false);
    Frames(3);
    EXPECT_EQ(Scenes::ActiveName(), SceneNames::Menu);
  }
  Settings::DeleteKey(TessalyLibHandler_Tessaly::kDeviceArchitecture);
}

// The per-app document's prompts: the rate prompt after its levels while the player hasn't rated
// and while it is switched on, the share prompt after its own levels.
TEST_F(StartUp, TheConfiguredPromptsFollowTheirLevelsAndTheRating) {
  liveOps.Write("BaseData.txt", R"({"RatePopUp": {"isEnabled": true, "levelNumbers": [3, 7]},
    "SharePopUp": {"levelNumbers": [5], "message": "Stomp with me!&#10;Share?"}})");
  LaunchToMenu();
  const auto shown = [] { return NativeLibrary::Dialogs().size(); };
  struct Case {
    const char* name;
    std::function<void()> ask;
    bool dialog;
  };
  const Case cases[] = {
      {"rate after level 3", [] { PluginManager::Instance->ShowRatePopUp(3); }, true},
      {"rate after level 4", [] { PluginManager::Instance->ShowRatePopUp(4); }, false},
      {"share after level 5", [] { PluginManager::Instance->ShowSharePopUp(5); }, true},
      {"share after level 7", [] { PluginManager::Instance->ShowSharePopUp(7); }, false},
      {"rate once rated",
       [this] {
         Record().isRated = true;
         PluginManager::Instance->ShowRatePopUp(7);
       },
       false},
      {"rate switched off",
       [this] {
         Record().isRated = false;
         ServerDataHandler::Instance->BaseData->RatePopUp.isEnabled = false;
         PluginManager::Instance->ShowRatePopUp(3);
       },
       false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = shown();
    c.ask();
    EXPECT_EQ(shown(), before + (c.dialog ? 1 : 0));
    if (c.dialog) TessalyLibHandler_Tessaly::Instance->AlertCallback("no");
  }
  EXPECT_EQ(NativeLibrary::Dialogs()[1].message, "Stomp with me!\nShare?");
}

TEST_F(StartUp, AnInstallIsCountedOnceWhateverTheStartsAfterIt) {
  liveOps.Server().SetFault("/gdgbk/installcount.php", *LiveOps::ParseFault("status:500"));
  LaunchToMenu();
  Frames(30);
  EXPECT_FALSE(Settings::HasKey("CountIncreasedOnInstall")) << "a failed count is tried again";
  liveOps.Server().ClearFaults();
  for (int start = 0; start < 2; ++start) {
    LaunchToMenu();
    for (int i = 0; i < 200 && !Settings::HasKey("CountIncreasedOnInstall"); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  EXPECT_EQ(Settings::GetString("CountIncreasedOnInstall"), "Increased");
  EXPECT_EQ(liveOps.Server().InstallCount(PluginManager::PackageName()), 1);
}

TEST_F(StartUp, MoreGamesOpensAPackagesPageOrThePublishersSearch) {
  struct Case {
    const char* moreGames;
    const char* opened;
  };
  const Case cases[] = {{"com.tessaly.dinoland", "market://details?id=com.tessaly.dinoland"},
                        {"Tessaly Games", "market://search?q=pub:Tessaly%20Games"},
                        {"com.evil&x=1", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moreGames);
    liveOps.Write("CommonData.txt", std::string(R"({"MoreGames": ")") + c.moreGames + R"("})");
    LaunchToMenu();
    const std::size_t before = NativeLibrary::OpenedUrls().size();
    Plugins().MoreGames();
    if (c.opened) {
      ASSERT_EQ(NativeLibrary::OpenedUrls().size(), before + 1);
      EXPECT_EQ(NativeLibrary::OpenedUrls().back(), c.opened);
    } else {
      EXPECT_EQ(NativeLibrary::OpenedUrls().size(), before);
    }
  }
}

// Every way the server can misbehave, at the connectivity check and at the documents and time:
// the player reaches the menu within the bound, no frame waits on the network, and the log says
// what went wrong.
struct FaultCase {
  const char* fault;
  bool atProbe;  // else at the documents and the time, the probe answering well
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.fault << (c.atProbe ? " at the probe" : " at the documents");
}

class StartUpFaults : public StartUp, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(StartUpFaults, TheMenuIsReachedInTimeWithoutAHeldFrame) {
  const FaultCase& c = GetParam();
  const LiveOps::Fault fault = *LiveOps::ParseFault(c.fault);
  if (c.atProbe) {
    liveOps.Server().SetFault("/probe", fault);
  } else {
    for (const char* path : {"/CommonData.txt", "/BaseData.txt", "/time"})
      liveOps.Server().SetFault(path, fault);
  }
  Launch();
  const Reached reached = RunToMenu();
  ASSERT_TRUE(reached.menu) << Scenes::ActiveName();
  EXPECT_LT(reached.took, std::chrono::seconds(6));
  EXPECT_LT(reached.longestFrame, std::chrono::milliseconds(100));
  EXPECT_TRUE(GameDataHandler::Instance->GameData.has_value());
  if (fault.kind == LiveOps::FaultKind::Delay) {
    EXPECT_TRUE(Plugins().isInternetAvailable) << "a slow answer is still an answer";
  } else if (c.atProbe) {
    EXPECT_FALSE(Plugins().isInternetAvailable);
    EXPECT_TRUE(Logged("Connectivity") || Logged("Start-up: no connectivity answer"));
  } else {
    EXPECT_TRUE(Logged("packed copy") || Logged("packed copies"));
    ASSERT_TRUE(Loader().BaseData) << "the packed copy stands in";
  }
}

constexpr const char* kFaults[] = {"delay:300", "stall",         "trickle",      "status:500",
                                   "malformed", "empty",         "huge",         "huge-unsized",
                                   "deep",      "redirect-file", "redirect-host"};

std::vector<FaultCase> AllFaults() {
  std::vector<FaultCase> all;
  for (const char* fault : kFaults)
    for (const bool atProbe : {true, false})
      all.push_back({fault, atProbe});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Server, StartUpFaults, ::testing::ValuesIn(AllFaults()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           std::string name = std::string(info.param.atProbe ? "Probe" : "Docs");
                           for (const char ch : std::string(info.param.fault))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

}  // namespace
}  // namespace Stompvale
