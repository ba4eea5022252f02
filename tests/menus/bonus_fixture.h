#pragma once
// The menu's bonus, shop and rating pages on a scene of their own, after a real start-up on a
// fresh save: entered as the menu is entered, clicked by path, and the save read back from the
// file as a crash would leave it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/bonus_pages.h"
#include "content/ui_kit.h"
#include "level/level_fixture.h"
#include "platform/log.h"
#include "platform/native.h"

namespace Stompvale {

class BonusFixture : public LevelFixture {
 protected:
  static inline const std::string kScene = "BonusPagesScene";

  // The app started on the save in the data dir, with the pages' scene to enter.
  void Boot() {
    Start();
    // Under a canvas of their own, as the menu will hold them.
    engine->RegisterScene(kScene, [](Scene&) {
      Transform& menu = UiKit::MakeCanvas("MenuCanvas", 0).Tf();
      BuildBonusPages(&menu);
      BuildShopPage(&menu);
      BuildRatePopUp1(&menu);
      BuildRateUsPopup(&menu);
    });
  }
  // The scene started again, as each return to the menu starts it.
  void Enter() {
    ASSERT_TRUE(engine->LoadScene(kScene));
    Frames(1);
  }
  // Entered, and given the time to open whatever is due and reveal its buttons.
  void EnterAndWait() {
    Enter();
    Seconds(3);
  }
  bool Clickable(const std::string& path) const {
    GameObject* object = engine->Find(path);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    return button && button->IsClickable();
  }
  bool IsOpen(const std::string& page) const {
    GameObject* object = engine->Find(page);
    PageAnimation* animation = object ? object->GetComponent<PageAnimation>() : nullptr;
    return animation && animation->IsActive;
  }
  void OpenPage(const std::string& page) {
    engine->Find(page)->GetComponent<PageAnimation>()->Open(false);
    Seconds(1);
  }

  // The app killed without its exit save and started again: only what was written at once stays.
  void CrashAndRestart() {
    const std::vector<uint8_t> written = Bytes(SavePath());
    engine.reset();
    Put(SavePath(), written);
    Boot();
  }

  static bool Logged(std::string_view part) {
    for (const std::string& line : Log::Recent())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  static int Cash() { return GlobalVaribales::Instance->GetCoins(); }
};

}  // namespace Stompvale
