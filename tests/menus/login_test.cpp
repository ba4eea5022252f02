// The login page of the menu: a guest always goes on, offline too, to the menu through the loading
// scene; an account needs the network, asks the player on its network's consent dialog, and is
// remembered with its name once it has logged in, across runs, until signed out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "menus/menu_page_handler.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/settings.h"
#include "services/login_handler.h"
#include "services/social_fixture.h"

namespace Stompvale {
namespace {

// Plays the login page as clicks and checks the result in the scene, the toasts, the chip's name,
// LoginHandler and the networks' own reports. OpenLoginPage brings a new player to the open page,
// and the two table tests run it again for each case. A test that scripts a network writes the
// script before that call. A login that goes on passes through the loading scene, so the tests
// look for that scene first and allow the menu a few seconds more.
class LoginPage : public SocialFixture {
 protected:
  // The record is filled in before the menu loads, so the menu opens for a player past the
  // tutorial. The welcome bonus lies over the menu and has to be claimed before the login button
  // is clicked. The network flag and the toasts are set last, so a toast found later comes from
  // the case itself. ASSERT_TRUE needs a function returning void, and a failure leaves this helper
  // only.
  void OpenLoginPage(bool online) {
    ForgetSave();  // a new player each time
    Start();
    Record().UnlockedLevel = 3;
    Record().HelpValue = 1;
    ASSERT_TRUE(engine->LoadScene(SceneNames::Menu));
    Seconds(3);
    Click("WelcomeBonusPage/Claim");
    Seconds(1);
    EXPECT_EQ(ChipName(), "Player");
    Click("MenuCanvas/Login");
    Seconds(1.5);
    ASSERT_TRUE(IsOpen(MenuPageHandler::Instance->LoginPage));
    PluginManager::Instance->isInternetAvailable = online;
    NativeLibrary::ClearToasts();
  }
  std::string ChipName() const {
    return engine->Find("MenuCanvas/Login")->GetComponentInChildren<Text>()->text;
  }
  // Either key alone counts as remembered, so a false result means that neither the type nor the
  // name is stored.
  static bool Remembered() {
    return Settings::HasKey(LoginHandler::kTypeSetting) ||
           Settings::HasKey(LoginHandler::kNameSetting);
  }
  static LoginHandler& Login() { return *LoginHandler::Instance; }
};

TEST_F(LoginPage, AGuestAlwaysGoesOnAndOfflineAnAccountAsksNothing) {
  struct Case {
    const char* button;
    bool online;
    bool goesOn;
    const char* toast;
  };
  const Case cases[] = {{"Guest", false, true, ""},
                        {"Guest", true, true, ""},
                        {"Facebook", false, false, "Internet Not Available"},
                        {"Twitter", false, false, "Internet Not Available"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.online ? " online" : " offline"));
    OpenLoginPage(c.online);
    Click(std::string("LoginPage/") + c.button);
    Settle();
    // A guest is still in the loading scene when Settle returns; the three seconds further down
    // carry them on to the menu.
    EXPECT_EQ(Scenes::ActiveName(), c.goesOn ? SceneNames::Loading : SceneNames::Menu);
    EXPECT_EQ(LastToast(), c.toast);
    EXPECT_FALSE(DialogOpen("SocialConsent") || DialogOpen("TwitterConsent"));
    // A count of zero on both networks shows that the offline click stopped at the toast and never
    // reached the network behind the button.
    EXPECT_EQ(Report("Facebook")["logins"]["asked"], 0);
    EXPECT_EQ(Report("Twitter")["logins"]["asked"], 0);
    // Neither a guest nor an account that never asked is remembered.
    EXPECT_FALSE(Remembered());
    EXPECT_EQ(Login().GetName(), "Player");
    if (c.goesOn) {
      Seconds(3);
      EXPECT_EQ(Scenes::ActiveName(), SceneNames::Menu);
      EXPECT_EQ(ChipName(), "Player");
    }
  }
}

TEST_F(LoginPage, AnAccountLogsInOnItsConsentDialogAndIsRememberedWithItsName) {
  struct Case {
    const char* button;
    const char* script;  // social.json
    const char* answer;  // the consent dialog's button, or none when the script answers
    bool goesOn;
    LoginHandler::LoginType type;
    const char* name;
  };
  const Case cases[] = {
      {"Facebook", "{}", "Accept", true, LoginHandler::FACEBOOK, "Test User"},
      {"Facebook", "{}", "Refuse", false, LoginHandler::GUEST, "Player"},
      {"Twitter", "{}", "Accept", true, LoginHandler::TWITTER, "TestUser"},
      {"Twitter", "{}", "Refuse", false, LoginHandler::GUEST, "Player"},
      {"Facebook", R"({"Facebook": {"login": "accept", "name": "Rex Rider"}})", nullptr, true,
       LoginHandler::FACEBOOK, "Rex Rider"},
      {"Facebook", R"({"Facebook": {"login": "fail"}})", nullptr, false, LoginHandler::GUEST,
       "Player"},
      {"Twitter", R"({"Twitter": {"login": "refuse"}})", nullptr, false, LoginHandler::GUEST,
       "Player"},
      {"Twitter", R"({"Twitter": {"login": "fail", "loginError": "Rate limit exceeded"}})", nullptr,
       false, LoginHandler::GUEST, "Player"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.script + " " + (c.answer ? c.answer : ""));
    // A session file left by an earlier pass would let the network log in without asking, and the
    // dialog expected below would not open. It goes before the engine starts again.
    std::filesystem::remove(dir / "social_session.json");
    Script(c.script);
    OpenLoginPage(true);
    Click(std::string("LoginPage/") + c.button);
    // One side must be a std::string: comparing two const char pointers would compare addresses,
    // not letters.
    const std::string root =
        c.button == std::string("Facebook") ? "SocialConsent" : "TwitterConsent";
    // The dialog is up as soon as the click returns. A null answer means that the script decides,
    // as with "login": "fail", and then no dialog may show.
    ASSERT_EQ(DialogOpen(root), c.answer != nullptr);
    if (c.answer) {
      Settle();  // the player takes their time
      EXPECT_EQ(Scenes::ActiveName(), SceneNames::Menu);
      Click(root + "/" + c.answer);
      EXPECT_FALSE(DialogOpen(root));
    }
    if (c.goesOn) {
      // A login that succeeds can be waited for by its scene change. A refused one changes nothing
      // that could be awaited, so the other branch lets time pass and checks that the page is
      // still there.
      ASSERT_TRUE(WaitFor([] { return Scenes::ActiveName() == SceneNames::Loading; }));
    } else {
      Settle();
      EXPECT_EQ(Scenes::ActiveName(), SceneNames::Menu);
      EXPECT_TRUE(IsOpen(MenuPageHandler::Instance->LoginPage));
    }
    EXPECT_EQ(Login().isAuthenticated(), c.goesOn);
    EXPECT_EQ(Login().getAuthenticatedType(), c.type);
    EXPECT_EQ(Login().GetName(), c.name);
    EXPECT_EQ(LastToast(), "");  // the login page's own refusal needs no toast
    if (c.goesOn) {
      Seconds(3);
      EXPECT_EQ(ChipName(), c.name);
      // The next pass expects the chip to read "Player" again, so an account that got in is signed
      // out here.
      Login().SignOut();
    }
  }
}

TEST_F(LoginPage, TheFailedLoginsErrorIsLogged) {
  Script(R"({"Twitter": {"login": "fail", "loginError": "Rate limit exceeded"}})");
  OpenLoginPage(true);
  Click("LoginPage/Twitter");
  Settle();
  bool logged = false;
  // The text is searched for inside each line because other text may stand around it.
  for (const std::string& line : Log::Recent())
    logged = logged || line.find("Twitter login failed: Rate limit exceeded") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(LoginPage, ASocialLoginLastsAcrossRunsUntilSignedOut) {
  OpenLoginPage(true);
  Click("LoginPage/Facebook");
  Click("SocialConsent/Accept");
  ASSERT_TRUE(WaitFor([] { return Scenes::ActiveName() == SceneNames::Loading; }));
  EXPECT_TRUE(Login().getProfilePicture().starts_with("https://"));

  // The next run keeps the network's token: a login from the page asks nothing and goes on.
  Restart();
  // Set again for the new run, because an account login needs the network.
  PluginManager::Instance->isInternetAvailable = true;
  // The login and the name are already back before any login call, so both come from what the last
  // run stored.
  EXPECT_TRUE(SocialNetwork::IsLoggedIn());
  EXPECT_EQ(Login().GetName(), "Test User");
  Login().Login(LoginHandler::FACEBOOK);
  EXPECT_FALSE(DialogOpen("SocialConsent"));
  ASSERT_TRUE(WaitFor([] { return Scenes::ActiveName() == SceneNames::Loading; }));
  // The network's own count confirms what the missing dialog shows: the kept token was enough.
  EXPECT_EQ(Report("Facebook")["logins"]["asked"], 0);
  EXPECT_EQ(Settings::GetString(LoginHandler::kNameSetting), "Test User");

  // Signing out has to clear the handler's name and picture, the network's login and the session
  // file. If the file stayed, the next run would log in again without asking.
  Login().SignOut();
  EXPECT_FALSE(Login().isAuthenticated());
  EXPECT_EQ(Login().GetName(), "Player");
  EXPECT_EQ(Login().getProfilePicture(), "");
  EXPECT_FALSE(SocialNetwork::IsLoggedIn());
  EXPECT_FALSE(std::filesystem::exists(dir / "social_session.json"));
  // Forgotten in the next run too: the network asks again.
  Restart();
  PluginManager::Instance->isInternetAvailable = true;
  EXPECT_FALSE(SocialNetwork::IsLoggedIn());
  Login().Login(LoginHandler::FACEBOOK);
  EXPECT_TRUE(DialogOpen("SocialConsent"));
}

}  // namespace
}  // namespace Stompvale
