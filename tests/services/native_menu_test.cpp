// The phone's back key on the main menu, as the window's Escape gives it: offline it asks whether
// to exit, and going back again cancels the question.

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui.h"
#include "profile/save_fixture.h"
#include "profile/scene_names.h"
#include "services/tessaly_lib_handler.h"

namespace Stompvale {
namespace {

class MenuBackKey : public SaveFixture {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine->Frame(1.0 / 60);
  }
  void Escape() {
    Input::SetKey(Key::Escape, true);
    Frames(1);
    Input::SetKey(Key::Escape, false);
    Frames(1);
  }
};

TEST_F(MenuBackKey, OfflineEscapeAsksWhetherToExitAndEscapeAgainCancels) {
  Start();
  engine->LoadScene(SceneNames::Menu);
  Frames(240);
  // A new player's welcome bonus comes first.
  if (GameObject* close = engine->Find("WelcomeBonusPage/Close"))
    close->GetComponent<Button>()->Click();
  Frames(120);
  TessalyLibHandler_Tessaly& lib = *TessalyLibHandler_Tessaly::Instance;

  Escape();
  EXPECT_TRUE(lib.IsDialogShown());
  EXPECT_EQ(lib.DialogType(), NativeDialogType::EXITPAGE);

  Escape();
  EXPECT_FALSE(lib.IsDialogShown());
  EXPECT_EQ(lib.DialogType(), NativeDialogType::NONE);
  EXPECT_FALSE(engine->QuitRequested());
  ASSERT_EQ(NativeLibrary::Dialogs().size(), 1u);
  EXPECT_EQ(NativeLibrary::Dialogs()[0].answer, "no");
}

}  // namespace
}  // namespace Stompvale
