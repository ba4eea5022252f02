#pragma once
// A level run in a real theme scene: the app's start scene with its services and a fresh save,
// then the theme scene of the chosen level, driven frame by frame like a player would.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "level/game_manager_handler.h"
#include "level/level_time_manager.h"
#include "level/target_manager.h"
#include "level/ui_handler.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "profile/save_fixture.h"
#include "profile/scene_names.h"
#include "services/plugin_manager.h"

namespace Stompvale {

class LevelFixture : public SaveFixture {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  // Starts the app on a fresh save, then opens `level` with dinosaur `dino` straight in its theme
  // scene. With `tutorialDone` the save says the tutorial is over, as it is for every level after
  // it. The run saves as it ends, so each Play forgets what an earlier one wrote.
  void Play(int level, bool tutorialDone = true, bool online = false, int dino = 1) {
    ForgetSave();
    Start();
    if (tutorialDone) {
      Record().HelpValue = 1;
      Record().UnlockedLevel = std::max(Record().UnlockedLevel, level);
    }
    PluginManager::Instance->isInternetAvailable = online;
    GlobalVaribales::Instance->SelectedLevel = level;
    GlobalVaribales::Instance->SelectedDino = dino;
    ASSERT_TRUE(engine->LoadScene(GlobalVaribales::Instance->ReturnGamePlayScene()));
    Frames(2);
  }
  // Removes the save file with its backup and every copy kept beside it.
  void ForgetSave() {
    engine.reset();
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().starts_with("GameData.dat"))
        std::filesystem::remove(entry.path());
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine->Frame(kFrame);
  }
  void Seconds(double seconds) { Frames(int(seconds * 60 + 0.5)); }

  // A tap on a button by its object path; fails the test when it isn't there to tap.
  void Click(const std::string& path) {
    GameObject* object = engine->Find(path);
    ASSERT_NE(object, nullptr) << path << " is not shown";
    Button* button = object->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << path << " is not a button";
    ASSERT_TRUE(button->Click()) << path << " can't be clicked";
  }
  // Leaves the mission page with its start button once its buttons have been revealed.
  void StartRun() {
    Seconds(1);
    Click("MissionPage/Start");
    Frames(1);
  }
  void Kill(LevelManagerHandler::TargetTypes kind, int count = 1) {
    for (int i = 0; i < count; ++i)
      TargetManager::Instance->DeathObject(kind);
  }

  static bool IsOpen(const Ref<PageAnimation>& page) { return page && page->IsActive; }
  static UIHandler& Pages() { return *UIHandler::Instance; }
  static GameManagerHandler& Run() { return *GameManagerHandler::Instance; }
  static LevelTimeManager& Clock() { return *LevelTimeManager::Instance; }
  static GlobalVaribales& Profile() { return *GlobalVaribales::Instance; }
  static bool HudShown() { return Pages().GameplayCanvas->Enabled(); }
};

}  // namespace Stompvale
