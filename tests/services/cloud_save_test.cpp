// The cloud copy of the save: the merge with the local file as a table, cloud texts that are old,
// out of range or damaged, and the start-up's cloud step against a real live-ops server, which
// ends in the first scene exactly once with the record loaded, whatever fails on the way.

#include "services/cloud_save.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "content/scenes.h"
#include "level/level_fixture.h"
#include "platform/files.h"
#include "platform/games_service.h"
#include "platform/native.h"
#include "platform/sdk/games/games_views.h"
#include "platform/settings.h"
#include "services/google_play_games_handler.h"
#include "services/plugin_manager.h"
#include "support/liveops_fixture.h"

namespace Stompvale {
namespace {

using Clock = std::chrono::steady_clock;
using Take = CloudMerge::Take;

// Gives the text in the form DecodeCloudText takes. No terminator is added, so an empty text
// becomes an empty list, which the merge treats as no cloud copy.
std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Sets the first dinos entries to 1 and leaves the others at their defaults, so 3 unlocks entries
// 0 to 2. The count must not exceed the size of DinoUnlockSystem, which is nine in a default
// record.
GameData Progress(int level, int dinos, int help, int cash) {
  GameData data;
  data.UnlockedLevel = level;
  for (int i = 0; i < dinos; ++i)
    data.DinoUnlockSystem[std::size_t(i)] = 1;
  data.HelpValue = help;
  data.CashPref = cash;
  return data;
}

TEST(CloudSaveMerge, TheRecordWithMoreProgressStaysAndNothingLessGoesUpOverMore) {
  const std::string fresh = GameDataToJson(GameData{});
  const std::string played = GameDataToJson(Progress(9, 3, 1, 4000));
  struct Case {
    const char* name;
    std::string cloud, local;
    Take take;
    bool commit;
  };
  // The rows also fix the order in which progress counts. One more dinosaur wins over 4000 cash,
  // and the finished tutorial wins over 9000 cash, so cash decides only between records that are
  // otherwise level. On a tie the local record stays, and it goes up only if the two differ, as in
  // the sound setting row.
  const Case cases[] = {
      {"first install", "", "", Take::Local, true},
      {"a local file, no cloud copy", "", played, Take::Local, true},
      {"reinstall", played, "", Take::Cloud, false},
      {"local ahead", fresh, played, Take::Local, true},
      {"fresh local after an offline reinstall", played, fresh, Take::Cloud, false},
      {"cloud ahead by a dinosaur", GameDataToJson(Progress(9, 4, 1, 0)), played, Take::Cloud,
       false},
      {"local ahead by the tutorial", GameDataToJson(Progress(3, 1, 0, 9000)),
       GameDataToJson(Progress(3, 1, 1, 0)), Take::Local, true},
      {"local ahead by cash", GameDataToJson(Progress(9, 3, 1, 3999)), played, Take::Local, true},
      {"the same", played, played, Take::Local, false},
      {"the same progress, another sound setting", R"({"SoundPref":0})", fresh, Take::Local, true},
      {"not an object: no cloud save", "[1,2]", played, Take::Local, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The local side is passed as text, and an empty one stands for a missing file.
    const CloudMerge merge = MergeCloudSave(DecodeCloudText(Bytes(c.cloud)), c.local);
    EXPECT_EQ(merge.take, c.take) << merge.decision;
    EXPECT_EQ(merge.commit, c.commit) << merge.decision;
    // This holds for the last row too: a JSON array is well formed but no record, so it counts as
    // no cloud save and not as a damaged one.
    EXPECT_FALSE(merge.keepCloudAside);
  }
}

// The texts are cut-off JSON, bytes that are not valid UTF-8, and plain words. All three fail to
// parse, which is what sets them apart from the array in the table above.
TEST(CloudSaveMerge, ADamagedCloudTextIsKeptAsideAndTheLocalFileWins) {
  for (const char* text : {"{\"UnlockedLevel\":", "\xff\xfe{}", "not json"}) {
    SCOPED_TRACE(text);
    const CloudText cloud = DecodeCloudText(Bytes(text));
    EXPECT_EQ(cloud.kind, CloudText::Kind::Damaged);
    const CloudMerge merge = MergeCloudSave(cloud, "");
    EXPECT_EQ(merge.take, Take::Local);
    // Nothing goes up even though there is no local file, so the damaged text in the cloud is not
    // replaced by a default record.
    EXPECT_FALSE(merge.commit);
    EXPECT_TRUE(merge.keepCloudAside);
  }
}

TEST(CloudSaveMerge, ACloudTextIsReadOntoTheDefaultsAndBroughtIntoRange) {
  struct Case {
    const char* text;
    GameData expected;
  };
  GameData older;  // an older version's text lacks the later members
  older.UnlockedLevel = 5;
  older.CashPref = 300;
  // This is what the second text must become. Level 99 drops to the highest, the list of three is
  // filled up to nine with its first entry forced to 1, the negative cash returns to the default
  // and SoundPref 7 becomes 1. Dinosaur 4 is not unlocked, so the selection falls back to the
  // default.
  GameData clamped;
  clamped.UnlockedLevel = kHighestUnlockedLevel;
  clamped.DinoUnlockSystem = {1, 0, 1, 0, 0, 0, 0, 0, 0};
  clamped.SoundPref = 1;
  // Level -3 rises to 1 and the eleven list entries are cut to nine. Selection 3 is kept because
  // the third entry is 1: the selection counts from 1, the list from 0.
  GameData chosen = clamped;
  chosen.UnlockedLevel = 1;
  chosen.LastSelectedDinosaur = 3;
  // The last row shows that members of the wrong type and unknown members are passed over one by
  // one, without making the whole text damaged.
  const Case cases[] = {
      {R"({"UnlockedLevel":5,"CashPref":300})", older},
      {R"({"UnlockedLevel":99,"LastSelectedDinosaur":4,"DinoUnlockSystem":[0,0,1],"CashPref":-5,
          "SoundPref":7})",
       clamped},
      {R"({"UnlockedLevel":-3,"LastSelectedDinosaur":3,"DinoUnlockSystem":[1,0,1,0,0,0,0,0,0,1,1]})",
       chosen},
      {R"({"UnlockedLevel":"nine","DinoUnlockSystem":null,"Unknown":1})", GameData{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CloudText cloud = DecodeCloudText(Bytes(c.text));
    ASSERT_EQ(cloud.kind, CloudText::Kind::Record);
    EXPECT_EQ(GameDataToJson(cloud.record), GameDataToJson(c.expected));
  }
}

TEST(CloudSaveMerge, ACommitNeverPutsLessProgressOverMore) {
  const GameData played = Progress(9, 3, 1, 4000);
  // An empty optional means the cloud holds no record, and then even a default record may go up.
  EXPECT_TRUE(MayCommitOver(GameData{}, std::nullopt));
  // Equal progress may be committed, so the check refuses a loss and does not demand a gain. One
  // coin less, as in the last line, is already a loss.
  EXPECT_TRUE(MayCommitOver(played, played));
  EXPECT_TRUE(MayCommitOver(played, GameData{}));
  EXPECT_FALSE(MayCommitOver(GameData{}, played));
  EXPECT_FALSE(MayCommitOver(Progress(9, 3, 1, 3999), played));
}

// ---- the start-up's cloud step ----

class CloudStep : public LevelFixture {
 protected:
  void SetUp() override {
    // The base comes first, because the files below are written into the directory it sets up.
    LevelFixture::SetUp();
    liveOps.Write("CommonData.txt", "{}");
    liveOps.Write("BaseData.txt", "{}");
    // With every listed ad network switched off, no ad takes part in the start-up measured here.
    std::ofstream(dir / "ads.json")
        << R"({"Quenby": {"enabled": false}, "AdMob": {"enabled": false},
      "Vungle": {"enabled": false}, "IronSource": {"enabled": false},
      "Facebook": {"enabled": false}, "AppLovin": {"enabled": false}})";
    // A small delay makes the service's answers arrive some frames later, so the start-up really
    // has to wait for them.
    Service(R"({"latencySeconds": 0.05})");
  }

  // Replaces the whole file, so a setting missing from the new text does not survive from an
  // earlier call.
  void Service(const std::string& settings) {
    std::ofstream(dir / GamesService::kSettingsFileName) << settings;
  }
  // The player signed in on this machine in an earlier run.
  void SignedInBefore() {
    // Both halves are needed: without the setting the cloud step is not run, and without the
    // remembered account the silent sign-in fails.
    settings->SetInt(GooglePlayGamesHandler::kSignedInKey, 1);
    std::ofstream(dir / GamesService::kStateFileName) << R"({"remembered": true})";
  }
  std::filesystem::path CloudFile() const { return dir / "cloud" / "GameName"; }
  void PutCloud(const std::string& text) {
    std::filesystem::create_directories(dir / "cloud");
    // Binary mode keeps the text byte for byte, as the later comparisons with CloudText need.
    std::ofstream(CloudFile(), std::ios::binary) << text;
  }
  // An empty optional means there is no readable file, which is different from an empty text.
  // Inside this class the name hides the CloudText type that the merge tests use.
  std::optional<std::string> CloudText() const {
    std::string text;
    if (!ReadTextFile(CloudFile(), text, nullptr)) return std::nullopt;
    return text;
  }
  void PutLocal(const GameData& data) { Put(SavePath(), GameDataToFile(data)); }
  // Reads the save back from disk, so a test can tell that the record was written and not just
  // held in memory. A file that cannot be decoded gives a blank record.
  GameData LocalFile() {
    std::string error;
    return GameDataFromFile(Bytes(SavePath()), error).value_or(GameData::Blank());
  }

  // The app started against the server, or offline; the first scene is counted, and must find
  // the record loaded.
  void Launch(bool online = true, double cloudStepSeconds = 5) {
    NewEngine();
    StartOptions start;
    start.liveOps = online ? liveOps.Url("") : "http://127.0.0.1:9/";
    RegisterScenes(*engine, start);
    // Loading the start scene creates the two handlers, so their Instance pointers are used only
    // after this line. The values below are set before the fixture runs its first frame.
    engine->StartWith(kStartScene);
    PluginManager::Instance->NextScene = SceneNames::Menu;
    GooglePlayGamesHandler::Instance->cloudStepSeconds = cloudStepSeconds;
    // Some tests launch more than once, and the count belongs to the latest start.
    firstScenes = 0;
    // Takes the place of the normal opening to count it, so it has to load the menu itself;
    // otherwise LaunchToMenu would wait for its whole bound and fail.
    PluginManager::Instance->openFirstScene = [this] {
      ++firstScenes;
      EXPECT_TRUE(GameDataHandler::Instance->GameData.has_value()) << "no record for the scene";
      Scenes::Load(SceneNames::Menu);
    };
  }
  // Frames with the wall clock running, as a window has them.
  void RunFor(std::chrono::milliseconds bound, const std::function<bool()>& done = {}) {
    // The answers of the server and the service take real time, which frames alone do not let
    // pass; the short sleep does. The condition is tested after each frame, and without one the
    // loop runs for the full bound.
    for (const Clock::time_point start = Clock::now(); Clock::now() - start < bound;) {
      engine->Frame(kFrame);
      if (done && done()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void LaunchToMenu(bool online = true, double cloudStepSeconds = 5) {
    Launch(online, cloudStepSeconds);
    RunFor(std::chrono::milliseconds(9000),
           [] { return Scenes::ActiveName() == SceneNames::Menu; });
    // A failed assertion here leaves this helper only. The calling test goes on, and its own
    // checks then report what is wrong.
    ASSERT_EQ(Scenes::ActiveName(), SceneNames::Menu);
    Frames(2);
  }
  static GooglePlayGamesHandler& Games() { return *GooglePlayGamesHandler::Instance; }

  LiveOpsFixture liveOps;
  int firstScenes = 0;
};

TEST_F(CloudStep, TheMergeTableAtStartUp) {
  const GameData played = Progress(9, 3, 1, 4000);
  struct Case {
    const char* name;
    std::optional<GameData> cloud, local;
    GameData expected;
    bool uploaded;
  };
  const Case cases[] = {
      {"first install uploads its defaults", std::nullopt, std::nullopt, GameData{}, true},
      {"reinstall takes the cloud record", played, std::nullopt, played, false},
      {"both: the local record ahead is uploaded", GameData{}, played, played, true},
      {"both: the cloud ahead stays and is taken", played, Progress(2, 1, 0, 50), played, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one directory, so save and cloud are emptied before each, and an absent side
    // stays truly absent.
    ForgetSave();
    std::filesystem::remove_all(dir / "cloud");
    SignedInBefore();
    if (c.cloud) PutCloud(GameDataToJson(*c.cloud));
    if (c.local) PutLocal(*c.local);
    // Taken before the launch, so an unchanged cloud can be proved, including one that has no file
    // at all.
    const std::optional<std::string> before = CloudText();
    LaunchToMenu();
    EXPECT_EQ(firstScenes, 1);
    EXPECT_EQ(Games().CloudStep(), "merged");
    EXPECT_TRUE(Games().isSignIn && Games().isInitialized);
    EXPECT_EQ(GameDataToJson(Record()), GameDataToJson(c.expected));
    // The record must match in memory and on disk, so a cloud record that was taken has also been
    // saved locally.
    EXPECT_EQ(GameDataToJson(LocalFile()), GameDataToJson(c.expected));
    if (c.uploaded) {
      EXPECT_EQ(CloudText(), GameDataToJson(c.expected));
    } else {
      EXPECT_EQ(CloudText(), before) << "nothing uploaded";
    }
    // Comparing texts would miss an upload of the same text; the number of commits does not.
    EXPECT_EQ(GamesService::Report()["commits"], c.uploaded ? 1 : 0);
  }
}

TEST_F(CloudStep, ADamagedLocalFileIsKeptAsideAndTheCloudRecordTakesItsPlace) {
  const GameData played = Progress(9, 3, 1, 4000);
  SignedInBefore();
  PutCloud(GameDataToJson(played));
  // The file exists but is no save, so this start must treat it like a missing one and still keep
  // its contents.
  Put(SavePath(), Bytes("not a save"));
  LaunchToMenu();
  EXPECT_EQ(GameDataToJson(Record()), GameDataToJson(played));
  EXPECT_EQ(GameDataToJson(LocalFile()), GameDataToJson(played));
  EXPECT_EQ(GameDataHandler::KeptCopies(SavePath(), GameDataHandler::kUnreadableSuffix).size(), 1u);
  EXPECT_EQ(CloudText(), GameDataToJson(played)) << "nothing uploaded";
}

TEST_F(CloudStep, AnOlderCloudTextLoadsItsMissingMembersAtTheirDefaults) {
  SignedInBefore();
  PutCloud(R"({"UnlockedLevel":6,"CashPref":900,"DinoUnlockSystem":[1,1]})");
  LaunchToMenu();
  EXPECT_EQ(Record().UnlockedLevel, 6);
  EXPECT_EQ(Record().CashPref, 900);
  EXPECT_EQ(Record().SoundPref, 1);
  EXPECT_EQ(Record().LastSelectedDinosaur, 1);
  // The text lists two dinosaurs, and the other seven entries are filled with 0.
  EXPECT_EQ(Record().DinoUnlockSystem, (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CloudStep, EveryFailureLoadsTheLocalFileAndGoesOnOnce) {
  const GameData local = Progress(7, 2, 1, 777);
  // The cloud is ahead of the local record, so a failed step that used it after all would show in
  // the record below.
  const GameData cloud = Progress(12, 5, 1, 99999);
  struct Case {
    const char* name;
    const char* service;
    bool signedInBefore, accountRemembered, online;
    const char* cloudText;  // null: a record with more progress than the local one
    const char* outcome;
  };
  const Case cases[] = {
      {"never signed in", R"({"latencySeconds": 0})", false, true, true, nullptr, "not run"},
      {"offline", R"({"latencySeconds": 0})", true, true, false, nullptr, "not run"},
      {"the account forgotten", R"({"latencySeconds": 0})", true, false, true, nullptr,
       "the silent sign-in failed"},
      {"the service fails", R"({"signIn": "fail", "latencySeconds": 0})", true, true, true, nullptr,
       "the silent sign-in failed"},
      {"open fails", R"({"openFails": true, "latencySeconds": 0})", true, true, true, nullptr,
       "the saved game could not be opened"},
      {"read fails", R"({"readFails": true, "latencySeconds": 0})", true, true, true, nullptr,
       "the saved game could not be read"},
      {"no answer in time", R"({"latencySeconds": 1.5})", true, true, true, nullptr,
       "no answer within"},
      {"damaged cloud text", R"({"latencySeconds": 0})", true, true, true, "{\"Unlocked", "merged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetSave();
    std::filesystem::remove_all(dir / "cloud");
    // An earlier row may have left the account remembered, and the row with the forgotten account
    // depends on this file being gone.
    std::filesystem::remove(dir / GamesService::kStateFileName);
    settings->SetInt(GooglePlayGamesHandler::kSignedInKey, c.signedInBefore ? 1 : 0);
    if (c.accountRemembered)
      std::ofstream(dir / GamesService::kStateFileName) << R"({"remembered": true})";
    Service(c.service);
    const std::string cloudText = c.cloudText ? c.cloudText : GameDataToJson(cloud);
    PutCloud(cloudText);
    PutLocal(local);
    // The step may take 0.4 s. The service with a latency of 1.5 s misses that, while those with
    // none answer in time.
    LaunchToMenu(c.online, 0.4);
    // Late answers change nothing: the slow service's sign-in comes after 1.5 s.
    RunFor(std::chrono::milliseconds(std::string_view(c.name) == "no answer in time" ? 1800 : 300));
    EXPECT_EQ(firstScenes, 1);
    EXPECT_EQ(Scenes::ActiveName(), SceneNames::Menu);
    // Compared by its beginning, since the outcome of a late service goes on after the words given
    // in the table.
    EXPECT_TRUE(Games().CloudStep().starts_with(c.outcome)) << Games().CloudStep();
    EXPECT_EQ(GameDataToJson(Record()), GameDataToJson(local));
    EXPECT_EQ(CloudText(), cloudText) << "the cloud is not written";
  }
  // The damaged text was kept beside the save, as a damaged save file is.
  EXPECT_EQ(GameDataHandler::KeptCopies(SavePath(), ".cloud-unreadable-").size(), 1u);
}

TEST_F(CloudStep, GoingToTheBackgroundNeverPutsLessProgressOverTheCloud) {
  const std::string ahead = GameDataToJson(Progress(12, 5, 1, 99999));
  PutCloud(ahead);  // another phone's progress; this one starts afresh and signs in later
  // Only the account is remembered, not the sign-in setting, so the start skips the cloud step and
  // the record begins afresh.
  std::ofstream(dir / GamesService::kStateFileName) << R"({"remembered": true})";
  Service(R"({"latencySeconds": 0})");
  LaunchToMenu();
  // The remembered account lets this succeed without the Accept click that a first sign-in needs.
  PluginManager::Instance->GoogleSignIn();
  RunFor(std::chrono::milliseconds(2000),
         [] { return GooglePlayGamesHandler::Instance->isSignIn; });
  ASSERT_TRUE(Games().isSignIn);
  Frames(3);
  // Going to the background saves, and now the player is signed in. The fresh record has less
  // progress than the cloud, so it must not be uploaded.
  engine->SetAppPaused(true);
  EXPECT_EQ(CloudText(), ahead);

  engine->SetAppPaused(false);
  // Level 13 against 12 wins although this record has one dinosaur against five and no cash, since
  // the level counts before both.
  Record() = Progress(13, 1, 1, 0);
  engine->SetAppPaused(true);
  EXPECT_EQ(CloudText(), GameDataToJson(Record())) << "a level further is more progress";
}

TEST_F(CloudStep, TheFacadeSignsOutWhenSignedInAndOfflineReportsNothing) {
  SignedInBefore();
  LaunchToMenu();
  ASSERT_TRUE(Games().isSignIn);
  // Set by hand in place of a lost connection. The player is still signed in, so the flag alone is
  // what holds the two reports back.
  PluginManager::Instance->isInternetAvailable = false;
  PluginManager::Instance->PushScoreToLeaderboard("board", 10);
  PluginManager::Instance->UnlockAchievment("first");
  EXPECT_TRUE(GamesService::Report()["leaderboards"].empty());
  EXPECT_TRUE(GamesService::Report()["achievements"].empty());
  PluginManager::Instance->isInternetAvailable = true;
  // The same call as before, now recorded, which shows that the empty report above came from being
  // offline and not from a wrong call.
  PluginManager::Instance->PushScoreToLeaderboard("board", 10);
  EXPECT_EQ(GamesService::Report()["leaderboards"]["board"]["best"], 10);

  // The same entry point works as a switch: with a player signed in it signs out, and it also
  // clears the setting that would start the cloud step.
  PluginManager::Instance->GoogleSignIn();
  EXPECT_FALSE(Games().isSignIn);
  EXPECT_FALSE(GamesService::IsAuthenticated());
  EXPECT_FALSE(GooglePlayGamesHandler::SignedInBefore()) << "the next start has no cloud step";
}

// A player's whole way, by clicking: signs in from the menu, wins a level, looks at the
// leaderboard, quits; the save is lost, and the next start brings it back from the cloud.
TEST_F(CloudStep, SignInWinSeeTheScoreQuitLoseTheSaveAndGetItBack) {
  Service(R"({"latencySeconds": 0})");
  LaunchToMenu();
  EXPECT_EQ(Games().CloudStep(), "not run");
  Seconds(3);  // the menu's buttons fly in
  Click("MenuCanvas/MainMenu/SignIn");
  Frames(1);
  // No account is remembered on this machine, so the sign-in shows its own screen and waits for
  // this click.
  Click("GamesSignIn/Accept");
  RunFor(std::chrono::milliseconds(2000),
         [] { return GooglePlayGamesHandler::Instance->isSignIn; });
  ASSERT_TRUE(Games().isSignIn);
  Frames(3);

  // Set by hand to have level 4 open and ready to play; winning it must then move UnlockedLevel
  // from 4 to 5.
  Record().HelpValue = 1;
  Record().UnlockedLevel = 4;
  Profile().SelectedLevel = 4;
  Profile().SelectedDino = 1;
  ASSERT_TRUE(engine->LoadScene(Profile().ReturnGamePlayScene()));
  Frames(2);
  StartRun();
  Kill(LevelManagerHandler::TargetTypes::Humans, 5);
  Kill(LevelManagerHandler::TargetTypes::Vehicles, 2);
  Seconds(2.1);
  Seconds(1);
  Click("FreeCashPage/Continue");
  Frames(2);
  EXPECT_EQ(Record().UnlockedLevel, 5);
  const nlohmann::ordered_json scores =
      GamesService::Report()["leaderboards"][GooglePlayGamesHandler::kLeaderboard];
  ASSERT_EQ(scores["scores"].size(), 1u);
  EXPECT_EQ(scores["best"], Profile().Score());
  EXPECT_EQ(GamesService::Report()["achievements"][GooglePlayGamesHandler::kFirstWin]["unlocked"],
            true);

  ASSERT_TRUE(engine->LoadScene(SceneNames::Menu));
  Seconds(3);
  Click("MenuCanvas/MainMenu/Leaderboard");
  RunFor(std::chrono::milliseconds(2000), [this] {
    // The screen may not exist yet in the first frames, so the pointer is checked before it is
    // asked whether it is active.
    GameObject* screen = engine->Find(GamesService::kLeaderboardsRoot);
    return screen && screen->ActiveSelf();
  });
  // Held as a reference and read again after Close, so the screen object has to outlive being
  // closed.
  const GamesScreen& board =
      *engine->Find(GamesService::kLeaderboardsRoot)->GetComponent<GamesScreen>();
  ASSERT_TRUE(board.IsUp());
  ASSERT_FALSE(board.Lines().empty());
  EXPECT_TRUE(
      board.Lines().front().starts_with(fmt::format("Best run: best {}", Profile().Score())))
      << board.Lines().front();
  Click(std::string(GamesService::kLeaderboardsRoot) + "/Close");
  EXPECT_FALSE(board.IsUp());
  // Taken before the shutdown, while the app that holds the record is still running.
  const std::string played = GameDataToJson(Record());

  engine->Shutdown();  // quitting saves, here and in the cloud
  EXPECT_EQ(CloudText(), played);
  ForgetSave();
  // With the local file proved gone, the cloud is the one place the next start can get the level
  // from.
  ASSERT_FALSE(std::filesystem::exists(SavePath()));
  LaunchToMenu();
  EXPECT_EQ(Games().CloudStep(), "merged");
  EXPECT_EQ(GameDataToJson(Record()), played);
  EXPECT_EQ(Record().UnlockedLevel, 5);
  EXPECT_EQ(GameDataToJson(LocalFile()), played);
  const nlohmann::ordered_json report = GooglePlayGamesHandler::Report();
  EXPECT_EQ(report["signedIn"], true);
  // The wording tells this case from a merge in which a local file existed and lost.
  EXPECT_EQ(report["mergeDecision"], "no local file: the cloud record taken");
  EXPECT_EQ(report["service"]["savedGames"]["GameName"]["text"], played);
}

}  // namespace
}  // namespace Stompvale
