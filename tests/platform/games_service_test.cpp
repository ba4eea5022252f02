// The stand-in games service on a headless engine with a fresh data dir: the sign-in dialog and
// its remembered account, answers that come in a later frame, the screens drawn from what was
// reported, and the saved games in the "cloud" folder with their names, conflicts and failures.

#include "platform/games_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "platform/sdk/games/games_views.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

using namespace std::chrono_literals;

// Holds the engine by pointer so that a test can drop it and start another on the same folder,
// which plays an app restart. Tests call NewEngine before they use the service, and the helpers
// run frames until an answer comes.
class GamesServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    WriteSettings(R"({"latencySeconds": 0})");
  }
  void TearDown() override {
    // The engine goes while the echo is still off and the data folder still exists.
    engine.reset();
    Log::SetEcho(true);
  }

  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a test starts its engine. It replaces the earlier settings entirely.
  void WriteSettings(const std::string& text) {
    std::ofstream(dir / GamesService::kSettingsFileName) << text;
  }
  void NewEngine() {
    // The old engine is destroyed first, so two are never alive together, and the new one is built
    // only once the data path is set.
    engine.reset();
    SetPersistentDataPath(dir.Path());
    engine = std::make_unique<Engine>();
    engine->Frame(1.0 / 60);
  }
  // Tests the condition before each frame, so one that already holds runs no frame. The limit is 5
  // seconds of real time, with a last check once it is over.
  bool RunUntil(const std::function<bool()>& done) {
    for (const auto start = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - start < 5s;) {
      if (done()) return true;
      engine->Frame(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }
  void Click(const std::string& path) {
    GameObject* object = engine->Find(path);
    ASSERT_NE(object, nullptr) << path << " is not shown";
    ASSERT_TRUE(object->GetComponent<Button>()->Click()) << path << " can't be clicked";
  }
  // An object can exist and still be hidden, so finding it is not enough.
  bool Shown(const std::string& path) {
    GameObject* object = engine->Find(path);
    return object && object->ActiveInHierarchy();
  }

  // The sign-in's answer, with the frame it was asked in and the frame it came in.
  struct SignInAnswer {
    std::optional<bool> success;
    uint64_t askedIn = 0, cameIn = 0;
  };
  // Without an answer in time success stays empty, which fails the caller's comparison with either
  // true or false.
  SignInAnswer Authenticate(bool silent, const std::optional<std::string>& click = {}) {
    SignInAnswer answer;
    answer.askedIn = Time::FrameCount();
    GamesService::Authenticate(silent, [&answer](bool success, const std::string&) {
      answer.success = success;
      answer.cameIn = Time::FrameCount();
    });
    EXPECT_FALSE(answer.success.has_value()) << "answered inside the call";
    // No frame runs between the request and the click, so the dialog must already be up when the
    // request returns.
    if (click) Click(*click);
    RunUntil([&] { return answer.success.has_value(); });
    return answer;
  }
  // Accepts the dialog when it asks; a remembered account does not ask.
  void SignIn() {
    std::optional<bool> ok;
    GamesService::Authenticate(false, [&ok](bool success, const std::string&) { ok = success; });
    if (Shown("GamesSignIn/Accept")) Click("GamesSignIn/Accept");
    RunUntil([&] { return ok.has_value(); });
    ASSERT_EQ(ok, true);
  }

  // Waits for the answer and compares it with expectOk, so a test for a refusal passes false. The
  // handle returned is whatever the callback was given.
  SavedGame Open(const std::string& name, bool expectOk = true) {
    std::optional<bool> ok;
    SavedGame opened;
    GamesService::OpenSavedGame(name, SavedGameSource::CacheOrNetwork,
                                SavedGameConflicts::MostRecentlySaved,
                                [&](bool answer, const SavedGame& game) {
                                  ok = answer;
                                  opened = game;
                                });
    EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
    EXPECT_EQ(ok, expectOk) << name;
    return opened;
  }
  // A failed read gives nullopt, which keeps it apart from the empty text of a saved game that
  // holds nothing yet.
  std::optional<std::string> Read(const SavedGame& game) {
    std::optional<bool> ok;
    std::string text;
    GamesService::ReadSavedGame(game, [&](bool answer, const std::vector<uint8_t>& bytes) {
      ok = answer;
      text.assign(bytes.begin(), bytes.end());
    });
    EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
    return ok == true ? std::optional(text) : std::nullopt;
  }
  // False means that the service answered no; an answer that never comes fails the check on
  // RunUntil as well.
  bool Commit(const SavedGame& game, const std::string& text) {
    std::optional<bool> ok;
    GamesService::CommitSavedGame(game, {text.begin(), text.end()}, {},
                                  [&](bool answer) { ok = answer; });
    EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
    return ok == true;
  }

  // Declared before engine and so destroyed after it: the folder outlives the engine that uses it.
  TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(GamesServiceTest, TheDialogAsksOnceAndTheAccountIsRememberedUntilSignOut) {
  NewEngine();
  EXPECT_EQ(Authenticate(true).success, false) << "a silent sign-in never asks";
  EXPECT_FALSE(Shown("GamesSignIn"));

  // A refusal must not be remembered either, as the next request has to show the dialog again for
  // its click to work.
  EXPECT_EQ(Authenticate(false, "GamesSignIn/Refuse").success, false);
  EXPECT_FALSE(GamesService::IsAuthenticated());

  const SignInAnswer accepted = Authenticate(false, "GamesSignIn/Accept");
  EXPECT_EQ(accepted.success, true);
  EXPECT_GT(accepted.cameIn, accepted.askedIn);
  EXPECT_TRUE(GamesService::IsAuthenticated());

  NewEngine();  // the app starts again on the same machine
  EXPECT_EQ(Authenticate(true).success, true) << "the remembered account signs in silently";
  GamesService::SignOut();
  EXPECT_FALSE(GamesService::IsAuthenticated());
  // A fresh engine proves that the account was forgotten on disk and not just in memory.
  NewEngine();
  EXPECT_EQ(Authenticate(true).success, false) << "a sign-out forgets the account";
}

TEST_F(GamesServiceTest, TheSettingsFileScriptsARefusalOrAFailure) {
  struct Case {
    const char* settings;
    bool dialogShown;
  };
  // Both scripted outcomes answer without putting up the dialog, even though the sign-in is not a
  // silent one.
  for (const Case c : {Case{R"({"signIn": "refuse", "latencySeconds": 0})", false},
                       Case{R"({"signIn": "fail", "latencySeconds": 0})", false}}) {
    SCOPED_TRACE(c.settings);
    WriteSettings(c.settings);
    NewEngine();
    EXPECT_EQ(Authenticate(false).success, false);
    EXPECT_EQ(Shown("GamesSignIn"), c.dialogShown);
    EXPECT_FALSE(GamesService::IsAuthenticated());
  }
}

TEST_F(GamesServiceTest, TheScreensListWhatWasReportedAndCloseWithTheirButton) {
  NewEngine();
  GamesService::ReportScore("board", 500);  // before a sign-in: dropped
  SignIn();
  // The screen shows the best score and the latest three, newest first: 900, 3000, 800. The 1200
  // drops off that line but still counts in the report.
  for (const int64_t score : {1200, 800, 3000, 900})
    GamesService::ReportScore("board", score);
  GamesService::ReportProgress("first", 100);
  GamesService::ReportProgress("half", 50);
  GamesService::ReportProgress("half", 20);  // progress never goes back
  GamesService::IncrementAchievement("steps", 2);
  // Increments add up, 2 + 3 = 5 steps, whereas reported progress keeps its highest value.
  GamesService::IncrementAchievement("steps", 3);

  GamesService::ShowLeaderboards();
  ASSERT_TRUE(Shown(GamesService::kLeaderboardsRoot));
  const auto& boards = *engine->Find(GamesService::kLeaderboardsRoot)->GetComponent<GamesScreen>();
  EXPECT_EQ(boards.Lines(), std::vector<std::string>{"Board: best 3000 (latest 900, 3000, 800)"});
  Click(std::string(GamesService::kLeaderboardsRoot) + "/Close");
  EXPECT_FALSE(Shown(GamesService::kLeaderboardsRoot));

  GamesService::ShowAchievements();
  const auto& list = *engine->Find(GamesService::kAchievementsRoot)->GetComponent<GamesScreen>();
  EXPECT_EQ(list.Lines(),
            (std::vector<std::string>{"First: unlocked", "Half: 50%", "Steps: 5 steps"}));

  NewEngine();  // the service keeps them with the account
  // Read before anyone signs in again: the scores and achievements are there although signedIn is
  // false.
  const nlohmann::ordered_json report = GamesService::Report();
  EXPECT_EQ(report["leaderboards"]["board"]["best"], 3000);
  // Four, not five: the 500 reported before the sign-in was not kept for later.
  EXPECT_EQ(report["leaderboards"]["board"]["scores"].size(), 4u);
  EXPECT_EQ(report["achievements"]["first"]["unlocked"], true);
  EXPECT_EQ(report["signedIn"], false);
}

TEST_F(GamesServiceTest, ASavedGameKeepsItsBytesInTheCloudFolder) {
  NewEngine();
  SignIn();
  const SavedGame game = Open("GameName");
  EXPECT_EQ(Read(game), "") << "a new saved game holds nothing";
  EXPECT_TRUE(Commit(game, R"({"CashPref":5})"));
  EXPECT_EQ(Read(game), R"({"CashPref":5})");
  EXPECT_TRUE(std::filesystem::exists(dir / "cloud" / "GameName"));
  // A commit must leave no temporary file in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(dir / "cloud"))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
  EXPECT_EQ(GamesService::Report()["savedGames"]["GameName"]["text"], R"({"CashPref":5})");

  GamesService::SignOut();
  // The file is still in the folder, but the handle stops working once the account has signed out.
  EXPECT_EQ(Read(game), std::nullopt) << "a handle from before the sign-out";
  EXPECT_FALSE(Commit(game, "{}"));
}

TEST_F(GamesServiceTest, NamesThatLeaveTheFolderAreRefused) {
  NewEngine();
  // The name itself is fine and opens in other tests, so the refusal here comes from the missing
  // sign-in.
  Open("GameName", false);  // nobody signed in
  SignIn();
  for (const char* name : {"", "../GameData.dat", "a/b", ".hidden", "..", "sp ace"})
    Open(name, false);
  // Taken from the cloud folder, "../GameData.dat" would land exactly here.
  EXPECT_FALSE(std::filesystem::exists(dir / "GameData.dat"));
}

TEST_F(GamesServiceTest, TheVersionSavedLastWinsAConflict) {
  NewEngine();
  SignIn();
  // Nothing has been opened yet, so the test makes the folder itself before it plants files there.
  std::filesystem::create_directories(dir / "cloud");
  const auto write = [&](const std::string& file, const std::string& text,
                         std::chrono::seconds age) {
    std::ofstream(dir / "cloud" / file) << text;
    // Set after the stream has closed, as writing would move the time to now again.
    std::filesystem::last_write_time(dir / "cloud" / file,
                                     std::filesystem::file_time_type::clock::now() - age);
  };
  write("GameName", "here", 20s);
  write("GameName.conflict-phone", "phone", 5s);
  write("GameName.conflict-tablet", "tablet", 60s);
  // The phone's copy is 5 seconds old, the local file 20 and the tablet's 60, so the phone's text
  // wins and is read under the plain name.
  EXPECT_EQ(Read(Open("GameName")), "phone");
  // Winner or loser, a conflict copy is gone once the conflict is settled, so the next open finds
  // a single version.
  EXPECT_FALSE(std::filesystem::exists(dir / "cloud" / "GameName.conflict-tablet"));
  EXPECT_FALSE(std::filesystem::exists(dir / "cloud" / "GameName.conflict-phone"));
}

TEST_F(GamesServiceTest, ScriptedFailuresOfOpenReadAndCommit) {
  struct Case {
    const char* settings;
    bool opens, reads, commits;
  };
  // Each flag breaks its own operation: a failing read leaves the commit working, and the other
  // way round. A failed open leaves no handle to try the other two with.
  for (const Case c : {Case{R"({"openFails": true})", false, false, false},
                       Case{R"({"readFails": true})", true, false, true},
                       Case{R"({"commitFails": true})", true, true, false}}) {
    SCOPED_TRACE(c.settings);
    WriteSettings(c.settings);
    NewEngine();
    // The rounds share one data folder, so the account may be remembered from the round before;
    // SignIn copes with the dialog showing or not.
    SignIn();
    const SavedGame game = Open("GameName", c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(Read(game).has_value(), c.reads);
    EXPECT_EQ(Commit(game, "{}"), c.commits);
  }
}

}  // namespace
}  // namespace Stompvale
