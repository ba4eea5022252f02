// The social network's share from the level's pages, logging in first when needed, and the social
// stand-ins themselves: answers in a later frame, the logged-in user's graph, the login kept in
// the data dir across runs, and the report.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "level/level_manager_handler.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/time.h"
#include "profile/server_data_handler.h"
#include "services/facebook_handler.h"
#include "services/login_handler.h"
#include "services/social_fixture.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

// GoOnline puts this link into the per-app document, and the tests then look for the same text in
// the share dialog and the report, which shows it got through unchanged.
constexpr const char* kLink = "https://share.stompvale.example/level";
// Lives in the fixture's data dir, so a login written here by one engine is found by the next one
// in the same test.
constexpr const char* kSessionFile = "social_session.json";

class SocialShare : public SocialFixture {
 protected:
  // Level 4 won offline, its level-complete page up with its buttons shown, and then the network
  // back: the page's share goes out with the configured link.
  void WinLevelFour() {
    // A failed ASSERT below returns from this helper only; the calling test goes on to its own
    // checks.
    Play(4);
    StartRun();
    Kill(Kind::Humans, 5);
    Kill(Kind::Vehicles, 2);
    Seconds(2.1);
    ASSERT_TRUE(IsOpen(Pages().LevelCompleteCanvas));
    Seconds(1.5);
    GoOnline();
  }
  void OpenSharePrompt() {
    Play(4);
    Pages().SharePage(true);
    Seconds(1.5);
    GoOnline();
  }
  // Sets the connectivity flag directly instead of going through start-up. A run that started
  // offline has no per-app document, so an empty one is made before the link is stored in it.
  void GoOnline() {
    PluginManager::Instance->isInternetAvailable = true;
    ServerDataHandler& documents = *ServerDataHandler::Instance;
    if (!documents.BaseData) documents.BaseData.emplace();
    documents.BaseData->Share.FacebookShare = kLink;
    // From here on LastToast can only return what the share itself caused, and "" means that it
    // said nothing.
    NativeLibrary::ClearToasts();
  }
  // Has to run before the engine that should find the login is started. The temporary stream
  // closes at the end of the statement, so the file is complete by then.
  void KeepLogin(const std::string& text) const { std::ofstream(dir / kSessionFile) << text; }
  // Gives "" while no share is reported. That matches no expected result, so a WaitFor on it keeps
  // running frames.
  static std::string LastShareResult() {
    const auto shares = Report("Facebook")["shares"];
    return shares.empty() ? "" : shares.back()["result"].get<std::string>();
  }
};

// Each case wins the level afresh and shares while logged out. An accepted login must lead on to
// the share dialog by itself; a refused or failed one must end in a toast with nothing sent.
TEST_F(SocialShare, ALoggedOutShareLogsInFirstAndAFailedLoginLeavesThePageAsItWas) {
  struct Case {
    const char* script;   // social.json
    const char* consent;  // the consent dialog's button, or none when the script answers
    bool shares;
    const char* toast;
  };
  // In the first two cases the script leaves the login open, so the consent dialog asks the
  // player. In the third the script fails the login itself, so no dialog may appear.
  const Case cases[] = {{"{}", "Accept", true, ""},
                        {"{}", "Refuse", false, "Login Cancelled"},
                        {R"({"Facebook": {"login": "fail"}})", nullptr, false, "Login Failed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + (c.consent ? c.consent : ""));
    // The accepted login of the first case is kept on disk. Left there, it would start the
    // "Refuse" case logged in, and no consent dialog would open.
    std::filesystem::remove(dir / kSessionFile);
    Script(c.script);
    WinLevelFour();
    const int paid = Profile().GetCoins();
    // With no coins paid, the later comparison with `paid` would hold even if the reward had been
    // lost.
    ASSERT_GT(paid, 0);
    Click("LevelCompletePage/Share");
    // No frame is run between the click and this check, so the dialog has to open within the click
    // itself.
    ASSERT_EQ(DialogOpen("SocialConsent"), c.consent != nullptr);
    if (c.consent) Click(std::string("SocialConsent/") + c.consent);
    if (c.shares) {
      // The login's answer takes at least one more frame, and only then can the share dialog open,
      // hence a wait instead of a direct check.
      ASSERT_TRUE(WaitFor([this] { return DialogOpen("SocialShare"); }));
      EXPECT_EQ(DialogText("SocialShare", "Message"), kLink);
      // No network app on a desktop: the share goes through the web page.
      EXPECT_EQ(DialogText("SocialShare", "Title"), "Share on Facebook (web page)");
      Click("SocialShare/Accept");
      EXPECT_TRUE(WaitFor([] { return LastShareResult() == "posted"; }));
    } else {
      // That something does not happen can only be checked after giving a late answer time to
      // arrive.
      Settle();
      EXPECT_FALSE(DialogOpen("SocialShare"));
      EXPECT_EQ(Report("Facebook")["sharesSent"], 0);
    }
    EXPECT_EQ(LastToast(), c.toast);
    // The page stays with the reward paid, and goes on as it always does.
    EXPECT_EQ(Scenes::ActiveName(), SceneNames::CityLevels);
    EXPECT_TRUE(IsOpen(Pages().LevelCompleteCanvas));
    EXPECT_EQ(Profile().GetCoins(), paid);
    // Holds in the accepted case too: logging in to the network for a share must not make the
    // player count as authenticated in LoginHandler.
    EXPECT_FALSE(LoginHandler::Instance->isAuthenticated());
    Click("LevelCompletePage/Next");
    Frames(1);
    EXPECT_EQ(Scenes::ActiveName(), SceneNames::Loading);
    EXPECT_EQ(GlobalVaribales::NextSceneToLoad, SceneNames::Menu);
  }
}

TEST_F(SocialShare, OfflineAShareOnlySaysSo) {
  // Both ways to share are tried, the button on the level-complete page and the one in the share
  // prompt.
  for (const char* button : {"LevelCompletePage/Share", "SharePopup/ShareUs"}) {
    SCOPED_TRACE(button);
    // Making one side a std::string compares the characters; two plain char pointers would compare
    // addresses.
    if (button == std::string("SharePopup/ShareUs"))
      OpenSharePrompt();
    else
      WinLevelFour();
    // Both helpers end by going online, so the connection is taken away only now, just before the
    // click.
    PluginManager::Instance->isInternetAvailable = false;
    Click(button);
    Settle();
    EXPECT_EQ(LastToast(), "Internet Not Available");
    EXPECT_FALSE(DialogOpen("SocialConsent") || DialogOpen("SocialShare"));
    // Zero logins asked shows that the share stops at the connectivity check, before it tries to
    // log in.
    EXPECT_EQ(Report("Facebook")["logins"]["asked"], 0);
    EXPECT_EQ(Report("Facebook")["sharesSent"], 0);
    EXPECT_EQ(Scenes::ActiveName(), SceneNames::CityLevels);
  }
}

// The kept login replaces the consent step, so each case tests only how the share ends: posted,
// cancelled by the player, or failed by the network.
TEST_F(SocialShare, LoggedInTheSharePromptSharesAtOnceAndEndsAsTheDialogSays) {
  struct Case {
    const char* script;
    const char* button;  // the share dialog's, or none when the script answers
    const char* toast;
    const char* result;
  };
  // Only a failure speaks to the player. Its scripted text reaches the toast unchanged, while the
  // report puts "failed: " in front of it; a refusal is recorded as "cancelled" without a toast.
  const Case cases[] = {{"{}", "Accept", "", "posted"},
                        {"{}", "Refuse", "", "cancelled"},
                        {R"({"Facebook": {"share": "fail", "shareError": "Posting is blocked"}})",
                         nullptr, "Posting is blocked", "failed: Posting is blocked"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + (c.button ? c.button : ""));
    Script(c.script);
    // Written after the script and before the prompt's level is started, since the login is read
    // when an engine starts.
    KeepLogin(R"({"userId": "42", "name": "Rex", "token": "kept"})");
    OpenSharePrompt();
    Click("SharePopup/ShareUs");
    EXPECT_FALSE(DialogOpen("SocialConsent"));
    if (c.button) {
      ASSERT_TRUE(WaitFor([this] { return DialogOpen("SocialShare"); }));
      Click(std::string("SocialShare/") + c.button);
    }
    EXPECT_TRUE(WaitFor([&c] { return LastShareResult() == c.result; }));
    EXPECT_EQ(LastToast(), c.toast);
    // The share found the kept login and did not ask for a new one, not even one that was answered
    // without a dialog.
    EXPECT_EQ(Report("Facebook")["logins"]["asked"], 0);
    // The prompt closes by itself and the player stays on the page below it.
    Seconds(1.5);
    EXPECT_FALSE(Pages().SharePopup->IsActive);
    EXPECT_EQ(Scenes::ActiveName(), SceneNames::CityLevels);
  }
}

class SocialStandIn : public SocialFixture {
 protected:
  // The name and id are pasted into the JSON as they are, so they must not hold quotes or
  // backslashes. The order matters: the script is read by the engine started after it, and a login
  // before Initialize fails.
  void StartLoggedInAs(const char* name, const char* id) {
    Script(std::string(R"({"Facebook": {"login": "accept", "name": ")") + name + R"(", "id": ")" +
           id + R"("}, "Twitter": {"login": "accept"}})");
    Start();
    SocialNetwork::Initialize();
    bool done = false;
    SocialNetwork::LogInWithReadPermissions({"public_profile"},
                                            [&done](const SocialLoginAnswer&) { done = true; });
    ASSERT_TRUE(WaitFor([&done] { return done; }));
    ASSERT_TRUE(SocialNetwork::IsLoggedIn());
  }
  // Turns the callback into a return value by running frames until it has been called. The wait
  // uses EXPECT because a fatal assertion cannot be used in a function that returns a value.
  SocialGraphAnswer Ask(const std::string& query) {
    SocialGraphAnswer got;
    bool done = false;
    SocialNetwork::Query(query, [&](const SocialGraphAnswer& answer) {
      got = answer;
      done = true;
    });
    EXPECT_TRUE(WaitFor([&done] { return done; })) << query;
    return got;
  }
};

// Asked inside a frame, as game code asks: a later frame, with no latency (the next one) and with
// one (from the stand-ins' own thread).
TEST_F(SocialStandIn, EveryAnswerComesInALaterFrameThanTheAsk) {
  using Done = std::function<void()>;
  struct Case {
    const char* name;
    std::function<void(Done)> ask;
  };
  // The login comes first, so the query and the share after it run with a user logged in on the
  // same engine.
  const Case cases[] = {
      {"login",
       [](Done done) {
         SocialNetwork::LogInWithReadPermissions({"email"},
                                                 [done](const SocialLoginAnswer&) { done(); });
       }},
      {"graph",
       [](Done done) {
         SocialNetwork::Query("me?fields=name", [done](const SocialGraphAnswer&) { done(); });
       }},
      {"share",
       [](Done done) {
         SocialNetwork::ShareLink(kLink, "", "", [done](const SocialShareAnswer&) { done(); });
       }},
      {"kit login", [](Done done) {
         ShortMessageNetwork::LogIn([done](const ShortMessageLoginAnswer&) { done(); });
       }}};
  // The latencies are strings because they are pasted into the script as JSON numbers. Logins and
  // shares are scripted to succeed, so no dialog needs a click.
  for (const char* latency : {"0", "0.05"}) {
    Script(std::string(R"({"Facebook": {"login": "accept", "share": "post", "latencySeconds": )") +
           latency + R"(}, "Twitter": {"login": "accept", "latencySeconds": )" + latency + "}}");
    Start();
    SocialNetwork::Initialize();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " after " + latency + " s");
      uint64_t askedIn = 0, answeredIn = 0;
      bool answered = false;
      // Runs the ask as part of a frame, so that the frame it was asked in can be compared with
      // the frame of its answer.
      MainThread::Call([&] {
        askedIn = Time::FrameCount();
        c.ask([&] {
          answered = true;
          answeredIn = Time::FrameCount();
        });
        // The callback must not run inside the asking call, or game code would be re-entered
        // before its own call had returned.
        EXPECT_FALSE(answered);
      });
      Frames(1);
      // Still 0 would mean the ask never ran, and the check that nothing was answered yet would
      // prove nothing.
      ASSERT_NE(askedIn, 0u);
      EXPECT_FALSE(answered);
      ASSERT_TRUE(WaitFor([&answered] { return answered; }));
      // Compares frame counts instead of times, so the rule is tested the same way for both
      // latencies: asked in frame 10, the answer may come in frame 11 at the earliest.
      EXPECT_GT(answeredIn, askedIn);
    }
  }
}

// With nothing scripted for the login, the player's click decides it. The click only settles the
// outcome; the callback still waits for a later frame.
TEST_F(SocialStandIn, AnAnswerGivenOnTheDialogComesInALaterFrameToo) {
  Start();
  SocialNetwork::Initialize();
  bool answered = false;
  SocialLoginAnswer got;
  SocialNetwork::LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                                          [&](const SocialLoginAnswer& answer) {
                                            got = answer;
                                            answered = true;
                                          });
  ASSERT_TRUE(DialogOpen("SocialConsent"));
  // The message names each requested permission in plain words, in the order they were asked for.
  EXPECT_EQ(DialogText("SocialConsent", "Message"),
            "This game asks for your public profile, your email address and your friend list.");
  Click("SocialConsent/Refuse");
  EXPECT_FALSE(answered);
  ASSERT_TRUE(WaitFor([&answered] { return answered; }));
  // A refusal is told apart from a failure, which is what lets the share flow show different
  // toasts for the two.
  EXPECT_EQ(got.outcome, SocialLoginAnswer::Outcome::Cancelled);
  EXPECT_FALSE(SocialNetwork::IsLoggedIn());
}

TEST_F(SocialStandIn, TheSdkAnswersNothingBeforeItStartsAndTheGraphOnlyForTheLoggedIn) {
  Start();
  SocialLoginAnswer login;
  bool done = false;
  SocialNetwork::LogInWithReadPermissions({"email"}, [&](const SocialLoginAnswer& answer) {
    login = answer;
    done = true;
  });
  // Even before the SDK has started the callback is called, with a failure, so a caller waiting
  // for its answer is not left hanging.
  ASSERT_TRUE(WaitFor([&done] { return done; }));
  EXPECT_EQ(login.outcome, SocialLoginAnswer::Outcome::Failed);
  EXPECT_FALSE(DialogOpen("SocialConsent"));
  SocialNetwork::Initialize();
  // Started but logged out: the query must come back with an error.
  EXPECT_NE(Ask("me?fields=name").error, "");
  // Ends the logged-out engine before StartLoggedInAs writes a new script and starts another one.
  engine.reset();

  StartLoggedInAs("Ada", "77");
  struct Case {
    const char* query;
    const char* pointer;
    const char* text;  // "" for an error
  };
  const Case cases[] = {{FacebookHandler_Tessaly::kNameQuery, "/name", "Ada"},
                        {FacebookHandler_Tessaly::kNameQuery, "/id", "77"},
                        {FacebookHandler_Tessaly::kPictureQuery, "/data/url",
                         "https://graph.social.example/77/picture?width=128&height=128"},
                        {"me/friends", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const SocialGraphAnswer answer = Ask(c.query);
    if (*c.text == 0) {
      EXPECT_NE(answer.error, "");
      continue;
    }
    EXPECT_EQ(answer.error, "");
    // A missing field reads as "" and so fails the comparison with the wanted text instead of
    // throwing.
    EXPECT_EQ(answer.result.value(nlohmann::json::json_pointer(c.pointer), ""), c.text);
  }
}

TEST_F(SocialStandIn, AKeptLoginIsReadBackAndADamagedOneCountsAsLoggedOut) {
  struct Case {
    const char* file;
    bool loggedIn;
  };
  // The damaged files are, in order: JSON cut short, no token, a number where the id should be
  // text, an array instead of an object, and an empty file.
  const Case cases[] = {{R"({"userId": "42", "name": "Rex", "token": "kept"})", true},
                        {"{", false},
                        {R"({"userId": "42", "name": "Rex"})", false},
                        {R"({"userId": 42, "token": "kept"})", false},
                        {"[1, 2]", false},
                        {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(dir / kSessionFile) << c.file;
    // Without this, the warning from one damaged file could be counted for the next case.
    Log::ClearRecent();
    Start();
    // Checked without calling Initialize, so the kept login has to be read as the engine starts.
    EXPECT_EQ(SocialNetwork::IsLoggedIn(), c.loggedIn);
    const auto user = Report("Facebook")["user"];
    EXPECT_EQ(user.is_null(), !c.loggedIn);
    if (c.loggedIn) {
      EXPECT_EQ(user["name"], "Rex");
    }
    bool warned = false;
    for (const std::string& line : Log::Recent())
      warned = warned || line.find("The social login is not kept") != std::string::npos;
    // The warning must appear for each damaged file and must stay away for the good one.
    EXPECT_EQ(warned, !c.loggedIn);
  }
}

// Follows one login, one refused share and one login at the second network, then checks that the
// report tells exactly that story.
TEST_F(SocialStandIn, TheReportShowsEachNetworksStateAndTheShares) {
  Start();
  PluginManager::Instance->isInternetAvailable = true;
  FacebookHandler_Tessaly::Instance->Initialize();
  EXPECT_EQ(Report("Facebook")["initialized"], true);
  EXPECT_EQ(Report("Facebook")["activated"], true);
  EXPECT_EQ(Report("Twitter")["initialized"], true);
  EXPECT_EQ(Report("Facebook")["loggedIn"], false);

  ServerDataHandler& documents = *ServerDataHandler::Instance;
  if (!documents.BaseData) documents.BaseData.emplace();
  documents.BaseData->Share.FacebookShare = kLink;
  // SHARE makes the login carry on to the share dialog once it is accepted, so the test asks for
  // no share of its own.
  FacebookHandler_Tessaly::Instance->Login(FacebookHandler_Tessaly::SHARE);
  Click("SocialConsent/Accept");
  ASSERT_TRUE(WaitFor([this] { return DialogOpen("SocialShare"); }));
  Click("SocialShare/Refuse");
  // Report builds its JSON anew on each call, so polling it sees the result change; until the
  // dialog's answer has come, the entry may have no result yet.
  ASSERT_TRUE(WaitFor([] {
    return !Report("Facebook")["shares"][0]["result"].is_null() &&
           Report("Facebook")["shares"][0]["result"] == "cancelled";
  }));
  // The callback is left empty because the wait below watches the login state instead.
  ShortMessageNetwork::LogIn([](const ShortMessageLoginAnswer&) {});
  Click("TwitterConsent/Accept");
  ASSERT_TRUE(WaitFor([] { return ShortMessageNetwork::IsLoggedIn(); }));

  const nlohmann::ordered_json social = Report("Facebook");
  EXPECT_EQ(social["loggedIn"], true);
  EXPECT_EQ(social["user"]["name"], "Test User");
  EXPECT_EQ(social["logins"]["asked"], 1);
  EXPECT_EQ(social["logins"]["loggedIn"], 1);
  EXPECT_EQ(social["shareDialog"], "web");
  // The refused share is counted as well: the number covers shares handed to the network, not
  // those that were posted.
  EXPECT_EQ(social["sharesSent"], 1);
  EXPECT_EQ(social["shares"][0]["link"], kLink);
  EXPECT_EQ(social["shares"][0]["dialog"], "web");
  const nlohmann::ordered_json kit = Report("Twitter");
  EXPECT_EQ(kit["loggedIn"], true);
  EXPECT_EQ(kit["user"]["name"], "TestUser");
  EXPECT_EQ(kit["logins"]["loggedIn"], 1);
}

// The social network's app events start with its SDK; one with a number carries it as a parameter
// named by the event.
TEST_F(SocialStandIn, AppEventsGoOutOnceTheSdkHasStarted) {
  Start();
  FacebookHandler_Tessaly& social = *FacebookHandler_Tessaly::Instance;
  social.LogEvent("Menu_Page");
  // The event logged before the start is dropped, not held back: three are logged in all, yet the
  // count below is 2, not 3.
  EXPECT_EQ(Analytics::Report()["SocialAppEvents"]["sent"], 0);
  social.Initialize();
  social.LogEvent("Menu_Page");
  social.LogEvent("Level_Completed", 7);
  const auto events = Analytics::Report()["SocialAppEvents"];
  EXPECT_EQ(events["sent"], 2);
  // Fatal, because the lines below index both entries; they are listed in the order they were
  // logged.
  ASSERT_EQ(events["last"].size(), 2u);
  EXPECT_EQ(events["last"][0]["name"], "Menu_Page");
  EXPECT_EQ(events["last"][1]["name"], "Level_Completed");
  EXPECT_EQ(events["last"][1]["parameters"]["Level_Completed"], 7);
}

}  // namespace
}  // namespace Stompvale
