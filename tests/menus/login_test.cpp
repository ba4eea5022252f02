// The login page of the menu: a guest always goes on, offline too, to the menu through the loading
// scene; an account needs the network and is remembered once it has logged in.

#include <gtest/gtest.h>

#include <string>

#include "level/level_fixture.h"
#include "menus/menu_page_handler.h"
#include "platform/native.h"
#include "platform/settings.h"
#include "services/login_handler.h"

namespace Stompvale {
namespace {

class LoginPage : public LevelFixture {
 protected:
  void OpenLoginPage() {
    ForgetSave();  // a new player each time
    Start();
    Record().UnlockedLevel = 3;
    Record().HelpValue = 1;
    ASSERT_TRUE(engine->LoadScene(SceneNames::Menu));
    Seconds(3);
    Click("WelcomeBonusPage/Claim");
    Seconds(1);
    EXPECT_EQ(engine->Find("MenuCanvas/Login")->GetComponentInChildren<Text>()->text, "Player");
    Click("MenuCanvas/Login");
    Seconds(1.5);
    ASSERT_TRUE(IsOpen(MenuPageHandler::Instance->LoginPage));
  }
};

TEST_F(LoginPage, AGuestAlwaysGoesOnAndAnAccountNeedsTheNetwork) {
  struct Case {
    const char* button;
    bool online;
    bool goesOn;
    const char* toast;
  };
  const Case cases[] = {{"Guest", false, true, nullptr},
                        {"Guest", true, true, nullptr},
                        {"Facebook", false, false, "Internet Not Available"},
                        {"Twitter", false, false, "Internet Not Available"},
                        {"Twitter", true, false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.online ? " online" : " offline"));
    OpenLoginPage();
    PluginManager::Instance->isInternetAvailable = c.online;
    NativeLibrary::ClearToasts();
    Click(std::string("LoginPage/") + c.button);
    Frames(2);
    EXPECT_EQ(Scenes::ActiveName(), c.goesOn ? SceneNames::Loading : SceneNames::Menu);
    if (c.toast) {
      ASSERT_FALSE(NativeLibrary::Toasts().empty());
      EXPECT_EQ(NativeLibrary::Toasts().back(), c.toast);
    }
    // Neither a guest nor a refused account is remembered as logged in.
    EXPECT_FALSE(LoginHandler::Instance->isAuthenticated());
    if (c.goesOn) {
      Seconds(3);
      EXPECT_EQ(Scenes::ActiveName(), SceneNames::Menu);
    }
  }
}

TEST_F(LoginPage, AnAccountThatLoggedInIsRememberedWithItsNameUntilSignedOut) {
  OpenLoginPage();
  Settings::SetString(LoginHandler::kNameSetting, "Rex");
  LoginHandler::Instance->Login(LoginHandler::TWITTER);  // offline: refused, stays
  LoginHandler::Instance->OnAuthenticationFinished(true);
  EXPECT_TRUE(LoginHandler::Instance->isAuthenticated());
  EXPECT_EQ(LoginHandler::Instance->getAuthenticatedType(), LoginHandler::TWITTER);
  EXPECT_EQ(LoginHandler::Instance->GetName(), "Rex");
  Seconds(3);
  EXPECT_EQ(engine->Find("MenuCanvas/Login")->GetComponentInChildren<Text>()->text, "Rex");
  LoginHandler::Instance->SignOut();
  EXPECT_EQ(LoginHandler::Instance->GetName(), "Player");
}

}  // namespace
}  // namespace Stompvale
