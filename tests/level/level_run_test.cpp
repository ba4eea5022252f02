// Level runs in the real theme scenes, from the mission page to each of their ends.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "dinosaur/player_controller.h"
#include "level/help_manager.h"
#include "level/level_complete.h"
#include "level/level_fixture.h"
#include "level/level_manager_handler.h"
#include "level/mission_panal.h"
#include "platform/audio.h"
#include "platform/joystick.h"
#include "platform/native.h"
#include "platform/settings.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

// Each test opens a level with Play, leaves the mission page with StartRun, then forces an ending
// with the helpers here and reads the result through Outcome or the save file. The endings come
// with a delay: after a win or a death the page opens about 2 s later, which is why so many tests
// wait 2.1 s.
class LevelRun : public LevelFixture {
 protected:
  // Level 4: five humans and two vehicles in the city, 60 s.
  void WinLevelFour() {
    // Call it after StartRun, because kills made on the mission page don't count. It fulfils both
    // missions at once and scores 600 points, 100 for each human and 50 for each vehicle.
    Kill(Kind::Humans, 5);
    Kill(Kind::Vehicles, 2);
  }
  LevelManagerHandler::LevelDetails& Entry() {
    // The reference is into the live level table, so a test can change the running level's limit
    // through it, as the revive test does with LevelTime.
    return LevelManagerHandler::instance->LevelDetail[std::size_t(Profile().LevelPrefabIndex)];
  }
  // 1000 is far beyond a full health bar, so one hit kills whatever health is left. Only the death
  // happens here; the page that follows it needs about 2 s more.
  static void Die() { Run().CurrentPlayer->DecreasePlayerHealth(1000); }
  // A tap that may land on nothing: whether the button took it.
  bool Tap(const std::string& path) {
    // Unlike Click, a missing object, one without a Button or a refused click gives false and
    // doesn't fail the test, so a second tap can be tried on a page that may already be gone.
    GameObject* object = engine->Find(path);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    return button && button->Click();
  }
  // The end pages open now, or how the clock stands when none is.
  static std::string Outcome() {
    // The list points at the page references and is built anew on each call, so it shows the pages
    // as they are now. Its order is also the order of the names in the result.
    const std::pair<const Ref<PageAnimation>*, const char*> ends[] = {
        {&Pages().ResumePageCanvas, "revive"},
        {&Pages().LevelFailCanvas, "failed"},
        {&Pages().BeforeLevelCompleteCanvas, "free cash"},
        {&Pages().LevelCompleteCanvas, "complete"},
        {&Pages().TutorialCompletedCanvas, "tutorial complete"}};
    std::string open;
    for (const auto& [page, name] : ends) {
      // Two open pages are joined, for example "revive + failed". That matches no single expected
      // name, so comparing with one name also proves that no other listed page is open.
      if (IsOpen(*page)) open += open.empty() ? name : std::string(" + ") + name;
    }
    if (!open.empty()) return open;
    // Between a win or a death and its page the answer is "stopped", since the clock halts before
    // the page opens.
    return Clock().StartTimer ? "running" : "stopped";
  }
  // The save record as the file on disk holds it now.
  nlohmann::json SavedRecord() {
    // An empty text becomes a null JSON value instead of a parse error, so callers check
    // is_object() before they read a field.
    const std::string text = GameDataHandler::Instance->getLocalGameData(SavePath());
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
  }
};

TEST_F(LevelRun, OpensOnTheMissionPageAndStartsTheClockFromIt) {
  Play(4);
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::CityLevels);
  ASSERT_TRUE(IsOpen(Pages().MissionTargetCanvas));
  const MissionPanal& panel = *MissionPanal::Instance;
  EXPECT_EQ(panel.MissionTextOnPage[Kind::Humans]->text, "Kill 5 Humans");
  EXPECT_EQ(panel.MissionTextOnPage[Kind::Vehicles]->text, "Destroy 2 Vehicles");
  EXPECT_EQ(panel.MissionTexts[Kind::Humans]->text, "0/5");
  EXPECT_FALSE(panel.MissionTargets[Kind::Armys]->ActiveSelf());
  EXPECT_FALSE(Run().isGameStarted);
  EXPECT_FALSE(Clock().TimerObject->ActiveSelf());
  // The limit is already on the clock while the page is open; it only starts counting with the
  // run.
  EXPECT_EQ(Clock().TargetTime, 60);
  // The dinosaur stands on the level's start marker; the level's own objects are switched on.
  EXPECT_TRUE(Entry().LevelObjects->ActiveSelf());
  // Exact equality holds because the dinosaur doesn't move before Start, even after the two frames
  // that Play runs.
  EXPECT_EQ(Run().CurrentPlayer->Tf().Position(), Entry().PlayerPosition->Tf().Position());

  StartRun();
  EXPECT_TRUE(Run().isGameStarted);
  EXPECT_FALSE(Pages().MissionTargetCanvas->IsActive);
  EXPECT_TRUE(Clock().TimerObject->ActiveSelf());
  // StartRun runs one frame after the tap, so a little under 60 s is left, and the display drops
  // the fraction.
  EXPECT_EQ(Clock().TimerText->text, "0:59");
}

TEST_F(LevelRun, AWinPaysTheScoreAndTheLevelBonusAndTheDoubleRewardOnce) {
  Play(3);  // the seaside's first level: five humans (500 points) and two vehicles (100)
  // 1050 + 500 + 100 gives the 1650 shown as the score, and this level's bonus of 1000 makes the
  // reward 2650.
  Profile().SetScore(1050);  // points of earlier runs since the app started count too
  StartRun();
  Kill(Kind::Humans, 5);
  Kill(Kind::Vehicles, 2);
  EXPECT_FALSE(Clock().StartTimer);  // the clock can't run out in the 2 s before the page
  // 1.9 s and then 0.2 s more put the opening of the page between 114 and 126 frames after the
  // last kill, around the 2 s delay.
  Seconds(1.9);
  EXPECT_FALSE(IsOpen(Pages().LevelCompleteCanvas));
  Seconds(0.2);
  ASSERT_TRUE(IsOpen(Pages().LevelCompleteCanvas));
  EXPECT_FALSE(HudShown());
  EXPECT_EQ(LevelComplete::Instance->ScoreText->text, "1650");
  EXPECT_EQ(LevelComplete::Instance->RewardText->text, "2650");
  EXPECT_EQ(Profile().GetCoins(), 2650);
  EXPECT_TRUE(NativeLibrary::Toasts().empty());
  // Play had unlocked levels up to 3, so winning level 3 opens level 4.
  EXPECT_EQ(Record().UnlockedLevel, 4);
  EXPECT_TRUE(Run().CoinsPanal->ActiveSelf());

  LevelComplete::Instance->RewardSuccess();  // the double-reward video was watched
  // The video pays the same 2650 a second time. The button is dead afterwards, so the reward can't
  // be doubled again.
  EXPECT_EQ(Profile().GetCoins(), 5300);
  EXPECT_EQ(NativeLibrary::Toasts().size(), 1u);
  EXPECT_FALSE(LevelComplete::Instance->RewardButton->IsClickable());
}

TEST_F(LevelRun, ReplayingAnOlderLevelUnlocksNothing) {
  Play(4);
  // Set after Play, which only raises the value to the level played. Winning level 4 would unlock
  // 5, and the higher 9 must survive that.
  Record().UnlockedLevel = 9;
  StartRun();
  WinLevelFour();
  Seconds(2.1);
  ASSERT_TRUE(IsOpen(Pages().LevelCompleteCanvas));
  EXPECT_EQ(Record().UnlockedLevel, 9);
}

TEST_F(LevelRun, OnlineTheFirstWinShowsTheFreeCashPageBeforeTheLevelCompletePage) {
  Play(4, true, true);
  StartRun();
  WinLevelFour();
  Seconds(2.1);
  ASSERT_TRUE(IsOpen(Pages().BeforeLevelCompleteCanvas));
  EXPECT_FALSE(IsOpen(Pages().LevelCompleteCanvas));
  EXPECT_TRUE(Run().CoinsPanal->ActiveSelf());
  Seconds(1);
  Click("FreeCashPage/Continue");
  // IsActive falls as soon as the page is told to close, although the page may still be sliding
  // out and can take taps for a moment.
  EXPECT_FALSE(Pages().BeforeLevelCompleteCanvas->IsActive);
  EXPECT_TRUE(IsOpen(Pages().LevelCompleteCanvas));
  // Once per scene: a second win in it goes straight on.
  Run().ShowLevelComplete();
  EXPECT_FALSE(Pages().BeforeLevelCompleteCanvas->IsActive);
}

TEST_F(LevelRun, AReviveLeavesAtLeastHalfTheLevelsTime) {
  struct Case {
    int limit;
    float left, expected;
  };
  // The revive takes the larger of the time left and half the limit. With 120 s, 10 becomes 60 but
  // 80 stays 80. With 75 s the half is a whole-number division, so 10 becomes 37 and not 37.5.
  for (const Case c : {Case{120, 10, 60}, Case{120, 0, 60}, Case{120, 80, 80}, Case{75, 10, 37}}) {
    Play(4);
    StartRun();
    // Changed after StartRun, when the clock has already taken the level's own 60 s, so the
    // expected times show that the revive reads the limit afresh from the table.
    Entry().LevelTime = c.limit;
    Clock().TargetTime = c.left;
    // Called directly, so neither a death nor a connection is needed. No frame runs before the
    // time is compared, which allows an exact match.
    Run().ShowResumePage();
    EXPECT_TRUE(Run().pauseGame);
    EXPECT_FALSE(Clock().StartTimer);
    Run().OnResumeSuccess();
    EXPECT_EQ(Clock().TargetTime, c.expected) << c.limit << " s limit, " << c.left << " s left";
    EXPECT_TRUE(Clock().StartTimer);
    EXPECT_FALSE(Run().pauseGame);
    EXPECT_TRUE(HudShown());
  }
}

TEST_F(LevelRun, AReviveForCashNeedsTheWhole500) {
  Play(4, true, true);
  StartRun();
  Profile().AddCash(499, true);
  Run().CurrentPlayer->DecreasePlayerHealth(1000);
  Seconds(2.1);
  ASSERT_TRUE(IsOpen(Pages().ResumePageCanvas));
  Seconds(1);
  // One coin short of the price, the tap still lands, but it takes nothing and leaves the page
  // open for another try.
  Click("RevivePage/ReviveCash");
  EXPECT_EQ(Profile().GetCoins(), 499);
  EXPECT_TRUE(Pages().ResumePageCanvas->IsActive);

  Profile().AddCash(1, true);
  Click("RevivePage/ReviveCash");
  EXPECT_EQ(Profile().GetCoins(), 0);
  EXPECT_FALSE(Pages().ResumePageCanvas->IsActive);
  EXPECT_FALSE(Run().CurrentPlayer->isDead);
  // A revive gives back half of the full health of 100, and the bar is refilled to match.
  EXPECT_EQ(Run().CurrentPlayer->Health, 50);
  EXPECT_EQ(Run().HealthBar->fillAmount, 0.5f);
}

TEST_F(LevelRun, DeathOffersOneReviveOnlineAndFailsOffline) {
  Play(4, true, false);
  StartRun();
  // Two hits of 60 add up to more than the full 100, and health stops at 0 instead of going to
  // -20.
  Run().CurrentPlayer->DecreasePlayerHealth(60);
  Run().CurrentPlayer->DecreasePlayerHealth(60);
  Run().CurrentPlayer->DecreasePlayerHealth(60);  // already dead: nothing more happens
  EXPECT_EQ(Run().CurrentPlayer->Health, 0);
  EXPECT_FALSE(HudShown());
  Seconds(2.1);
  EXPECT_TRUE(IsOpen(Pages().LevelFailCanvas));
  EXPECT_FALSE(IsOpen(Pages().ResumePageCanvas));

  Play(4, true, true);
  StartRun();
  Run().CurrentPlayer->DecreasePlayerHealth(100);
  Seconds(2.1);
  ASSERT_TRUE(IsOpen(Pages().ResumePageCanvas));
  Run().OnResumeSuccess();
  // The one offer of this run is used up, so the second death goes to the failed page although the
  // game is online.
  Run().CurrentPlayer->DecreasePlayerHealth(100);
  Seconds(2.1);
  EXPECT_TRUE(IsOpen(Pages().LevelFailCanvas));
  EXPECT_FALSE(Profile().ResumeShowdOnce);  // the failed page clears it for the next run
}

TEST_F(LevelRun, RunningOutOfTimeFailsOfflineAndOffersTheReviveOnceOnline) {
  Play(4, true, false);
  StartRun();
  // Less than one frame of 1/60 s, so the next frame runs the clock out. The page opens in that
  // same frame, without the 2 s that follow a death.
  Clock().TargetTime = 0.01f;
  Frames(1);
  EXPECT_TRUE(IsOpen(Pages().LevelFailCanvas));
  EXPECT_FALSE(IsOpen(Pages().ResumePageCanvas));

  Play(4, true, true);
  StartRun();
  Clock().TargetTime = 0.01f;
  Frames(1);
  ASSERT_TRUE(IsOpen(Pages().ResumePageCanvas));
  // The page's buttons are revealed one after another, and Click fails the test on a button that
  // can't be tapped yet.
  Seconds(1);
  Click("RevivePage/NoThanks");
  EXPECT_TRUE(IsOpen(Pages().LevelFailCanvas));
  EXPECT_FALSE(Pages().ResumePageCanvas->IsActive);
}

TEST_F(LevelRun, PauseFreezesTheRunAndRetryRestoresTheTimeScaleBeforeLeaving) {
  Play(4);
  StartRun();
  const float left = Clock().TargetTime;
  Click("Canvas/PauseButton");
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_TRUE(Run().pauseGame);
  EXPECT_TRUE(AudioListener::Paused());
  EXPECT_FALSE(HudShown());
  Frames(1);  // a pause page shows its buttons at once, time scale 0 or not
  Click("PausePage/Resume");
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_FALSE(Run().pauseGame);
  EXPECT_TRUE(HudShown());
  EXPECT_FALSE(AudioListener::Paused());
  // The frame spent on the pause page ran at time scale 0, so not even a fraction of a second is
  // lost.
  EXPECT_EQ(Clock().TargetTime, left);

  Click("Canvas/PauseButton");
  Seconds(3);
  EXPECT_EQ(Clock().TargetTime, left);
  Click("PausePage/Retry");
  // Checked before another frame runs, while the level is still loaded. The time scale is global,
  // so a 0 left behind would go on into the next scene.
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(GlobalVaribales::NextSceneToLoad, SceneNames::CityLevels);
  // Retry only names the scene to come. The next frame enters the loading scene, which opens the
  // named scene about a second later.
  Frames(1);
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::Loading);
  Seconds(1.2);
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::CityLevels);
  EXPECT_EQ(Profile().SelectedLevel, 4);
}

TEST_F(LevelRun, TheSoundSwitchPausesEverySoundAndIsSaved) {
  Play(4);
  // A fresh save has the sound on. The switch toggles, so the checks below hold only from that
  // state.
  ASSERT_TRUE(Profile().SoundState());
  EXPECT_EQ(Run().SoundImage->sprite, Run().SoundOnImage);
  Run().SoundButton();
  EXPECT_FALSE(Profile().SoundState());
  EXPECT_EQ(Record().SoundPref, 0);
  EXPECT_TRUE(AudioListener::Paused());
  EXPECT_EQ(Run().SoundImage->sprite, Run().SoundOffImage);
  Run().SoundButton();
  EXPECT_FALSE(AudioListener::Paused());
}

TEST_F(LevelRun, TheGunControlsAreThereOnlyForADinosaurWithAGun) {
  Play(4, true, false, 1);
  StartRun();
  EXPECT_FALSE(Run().ShootButton->ActiveSelf());
  EXPECT_FALSE(Run().WeaponTarget->ActiveSelf());
  // Play restarts the app, so the gun dinosaur meets controls that the first run hasn't touched.
  Play(4, true, false, 8);
  EXPECT_TRUE(Run().CurrentPlayer->WithGun);
  EXPECT_FALSE(Run().ShootButton->ActiveSelf());  // not before Start
  StartRun();
  EXPECT_TRUE(Run().ShootButton->ActiveSelf());
  EXPECT_TRUE(Run().WeaponTarget->ActiveSelf());
}

TEST_F(LevelRun, TheTutorialRunsItsTwoLevelsToItsCompletePage) {
  Play(1, false);
  ASSERT_TRUE(Profile().IsHelpAvailable());
  EXPECT_FALSE(Run().PauseButton->ActiveSelf());
  EXPECT_TRUE(HelpManager::Instance->Owner().ActiveInHierarchy());
  StartRun();
  Kill(Kind::Vehicles, 2);
  EXPECT_FALSE(TargetManager::Instance->ScoreTextObject->ActiveSelf());  // no "+" in the tutorial
  // The win moves the selection to level 2 at once, while the first level's scene stays for about
  // 2.5 s more.
  EXPECT_EQ(Profile().SelectedLevel, 2);
  // 2.4 s and then 0.2 s more enclose the move to the loading scene. No complete page opens on the
  // way, unlike in a level after the tutorial.
  Seconds(2.4);
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::CityLevels);
  EXPECT_FALSE(IsOpen(Pages().LevelCompleteCanvas));
  Seconds(0.2);
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::Loading);
  EXPECT_EQ(GlobalVaribales::NextSceneToLoad, SceneNames::EgyptLevels);

  Seconds(1.2);
  ASSERT_EQ(Scenes::ActiveName(), SceneNames::EgyptLevels);
  // The second level starts its lessons at step 3, whatever the first level's counter had reached.
  EXPECT_EQ(GlobalVaribales::HelpCount, 3);
  StartRun();
  Kill(Kind::Humans, 3);
  Seconds(2.1);
  ASSERT_TRUE(IsOpen(Pages().TutorialCompletedCanvas));
  // Fulfilling the second level ends the tutorial in the record, which turns the help off and
  // opens level 3.
  EXPECT_EQ(Record().HelpValue, 1);
  EXPECT_EQ(Record().UnlockedLevel, 3);
  EXPECT_FALSE(Profile().IsHelpAvailable());
  Seconds(1);
  Click("TutorialCompletePage/Continue");
  EXPECT_EQ(GlobalVaribales::NextSceneToLoad, SceneNames::Menu);
}

TEST_F(LevelRun, NextOffersTheRatePromptAfterTheLevelsThatAskForIt) {
  struct Case {
    // The level here is the stored setting, apart from the selected level, which stays 4 in all
    // cases. 2 and 5 ask for a rating unless one was given, and 7 doesn't ask at all.
    int listed, rateGiven;
    bool prompt;
  };
  // A player who has rated is never asked again, after the second level either.
  for (const Case c : {Case{2, 0, true}, Case{2, 1, false}, Case{5, 0, true}, Case{5, 1, false},
                       Case{7, 0, false}}) {
    Play(4);
    // Both settings are written in each case, so no case depends on what an earlier one stored.
    Settings::SetInt("SelectedLevel", c.listed);
    Settings::SetInt("RateGiven", c.rateGiven);
    Run().ShowLevelComplete();
    LevelComplete::Instance->Next();
    const std::string label =
        "stored level " + std::to_string(c.listed) + ", rated " + std::to_string(c.rateGiven);
    EXPECT_EQ(IsOpen(Pages().RatePopup), c.prompt) << label;
    if (c.prompt) {
      EXPECT_FALSE(Pages().LevelCompleteCanvas->IsActive) << label;
    }
    // Without a prompt, Next goes straight on to the menu's level selection. With one, the prompt
    // holds that step back until the player has answered.
    EXPECT_EQ(Profile().OpenLevelSelection, !c.prompt) << label;
    EXPECT_EQ(GlobalVaribales::NextSceneToLoad == SceneNames::Menu, !c.prompt) << label;
    EXPECT_FALSE(Run().CoinsPanal->ActiveSelf()) << label;
  }
}

TEST_F(LevelRun, RatingFromThePromptReturnsToTheLevelSelection) {
  Play(4);
  Pages().RatePage(true);
  Run().RateUs();
  // 1.3 s and then 0.2 s more place the departure between 78 and 90 frames after the rating. The
  // popup stays active until then.
  Seconds(1.3);
  EXPECT_TRUE(Pages().RatePopup->IsActive);
  Seconds(0.2);
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::Loading);
  EXPECT_TRUE(Profile().OpenLevelSelection);
  EXPECT_EQ(GlobalVaribales::NextSceneToLoad, SceneNames::Menu);
}

TEST_F(LevelRun, TheFreeCashPageBringsTheSharePromptAfterLevelFour) {
  Play(4);
  Settings::SetInt("SelectedLevel", 2);
  Pages().BeforeLevelComplete(true);
  EXPECT_TRUE(IsOpen(Pages().SharePopup));
  // Closed by hand first, so that the next check sees the popup brought by closing the free-cash
  // page and not the one left from opening it.
  Pages().SharePage(false);
  Pages().BeforeLevelComplete(false);
  EXPECT_TRUE(IsOpen(Pages().SharePopup));
  EXPECT_FALSE(Pages().BeforeLevelCompleteCanvas->IsActive);
}

// ---- the run's edges ----

TEST_F(LevelRun, NothingOfTheLevelRunsUntilStartAndStartWorksOnce) {
  Play(4);
  PlayerController& dino = *Run().CurrentPlayer;
  const Vector3 start = dino.Tf().Position();
  // The stick is held forward through the whole wait, so a dinosaur that stands still shows that
  // input is ignored before Start.
  VirtualInput::SetAxis("Vertical", 1);
  Seconds(1.5);
  EXPECT_EQ(dino.Tf().Position(), start);
  EXPECT_FALSE(Run().JoyStick->ActiveSelf());
  GameObject* car = GameObject::FindWithTag("CarObject");
  ASSERT_NE(car, nullptr);
  dino._ObjectCrash->Object = car;  // as if it had walked up to it
  // With a car in reach both actions have something to work on, so their refusal comes from the
  // run not having started and not from a lack of targets.
  Run().Crash();
  Run().Throw();
  EXPECT_FALSE(dino.DinoCrashing || dino.DinoThrowing);
  // Taken away again so that the run below doesn't start with a car in reach that was never walked
  // up to.
  dino._ObjectCrash->Object = nullptr;
  WinLevelFour();
  EXPECT_EQ(Profile().Score(), 0);
  EXPECT_EQ(MissionPanal::Instance->MissionTexts[Kind::Humans]->text, "0/5");
  EXPECT_FALSE(Run().IsInvoking("ShowLevelComplete"));
  EXPECT_EQ(Clock().TargetTime, 60);

  // The buttons were revealed during the 1.5 s above, so StartRun with its extra second isn't
  // needed. Everything up to the second tap must stay short, or the mission page will have slid
  // out.
  Click("MissionPage/Start");
  EXPECT_TRUE(Run().JoyStick->ActiveSelf());
  Seconds(0.3);
  EXPECT_GT(Vector3::Distance(dino.Tf().Position(), start), 0.5f);
  VirtualInput::SetAxis("Vertical", 0);
  WinLevelFour();
  EXPECT_EQ(Profile().Score(), 600);
  // The mission page is still sliding out: a second tap on Start must not set the stopped clock
  // going again, or it would fail the won level when it ran out.
  EXPECT_TRUE(Tap("MissionPage/Start"));
  EXPECT_FALSE(Clock().StartTimer);
  Seconds(2.1);
  EXPECT_EQ(Outcome(), "complete");
}

TEST_F(LevelRun, EveryPayingButtonPaysOncePerOpeningOfItsPage) {
  struct Case {
    const char* button;
    std::function<void()> open;  // opens the button's page, with the cash before at 1000
    bool secondTapLands;         // the page is still there, sliding out
    int paid;
  };
  const Case cases[] = {
      {"FreeCashPage/Continue",
       [this] {
         WinLevelFour();
         Seconds(2.1);
       },
       true, 2600},  // the level's reward, 600 points and the 2000 bonus
      {"FreeCashPage/Claim",
       [this] {
         WinLevelFour();
         Seconds(2.1);
       },
       false, 500},
      {"RevivePage/ReviveCash",
       [this] {
         Die();
         Seconds(2.1);
       },
       true, -500},
  };
  for (const Case& c : cases) {
    Play(4, true, true);
    StartRun();
    // Enough for the 500 of the revive. The amounts below are differences, so this sum doesn't
    // enter them.
    Profile().AddCash(1000, true);
    c.open();
    Seconds(1);  // the page's buttons are revealed
    // Read with the page already open, so the difference is what the button itself pays or takes.
    const int before = Profile().GetCoins();
    Click(c.button);
    // Five frames are too short for a page to slide out, so the second tap can still reach a
    // button on a closing page. Claim's button is out of reach by then.
    Frames(5);
    EXPECT_EQ(Tap(c.button), c.secondTapLands) << c.button;
    // Leaves time for a late second payment to show up. Continue paying twice, for example, would
    // give 5200 instead of 2600.
    Seconds(1);
    EXPECT_EQ(Profile().GetCoins() - before, c.paid) << c.button;
  }
  // After the paid revive the run goes on.
  EXPECT_EQ(Outcome(), "running");
  EXPECT_FALSE(Run().CurrentPlayer->isDead);
}

TEST_F(LevelRun, ARunEndsInExactlyOneOutcome) {
  struct Case {
    const char* name;
    int level;
    bool online;
    std::function<void()> play;
    const char* outcome;
  };
  const Case cases[] = {
      {"a death in the 2 s before the complete page", 4, false,
       [this] {
         WinLevelFour();
         Seconds(1);
         Die();
       },
       "complete"},
      {"a death in the 2 s before the free-cash page", 4, true,
       [this] {
         WinLevelFour();
         Seconds(1);
         Die();
       },
       "free cash"},
      {"the clock runs out in the 2 s before the free-cash page", 4, true,
       [this] {
         // One second is less than the 2 s wait for the page, so a clock that went on after the
         // win would run out in between and bring a second ending.
         Clock().TargetTime = 1;
         WinLevelFour();
       },
       "free cash"},
      {"a death, then a kill that fulfils the missions", 4, false,
       [this] {
         // Five humans and one vehicle leave a single vehicle missing. The kill after the death
         // would complete the missions, but the death has already decided the run.
         Kill(Kind::Humans, 5);
         Kill(Kind::Vehicles);
         Die();
         Kill(Kind::Vehicles);
       },
       "failed"},
      {"a death with 1 s on the clock, offline", 4, false,
       [this] {
         // The clock would run out 1 s into the 2 s wait after the death, so it must stop with the
         // death or the run would end twice.
         Clock().TargetTime = 1;
         Die();
       },
       "failed"},
      {"a death with 1 s on the clock, online", 4, true,
       [this] {
         Clock().TargetTime = 1;
         Die();
       },
       "revive"},
      {"a death with 1 s on the clock, online, then the revive", 4, true,
       [this] {
         // The revive lifts the clock from about 1 s to 30 s, half of the 60 s limit, so the run
         // is still going when the last check comes 6 s later.
         Clock().TargetTime = 1;
         Die();
         Seconds(2.1);
         Run().OnResumeSuccess();
       },
       "running"},
      {"a death on the revive page of a time-out, then the revive", 4, true,
       [this] {
         Clock().TargetTime = 0.01f;
         Frames(1);
         // This death happens behind an open revive page. The revive comes after 1 s, before the
         // death's own 2 s are over, so it must also cancel the page that the death would still
         // open.
         Die();
         Seconds(1);
         Run().OnResumeSuccess();
       },
       "running"},
      {"the revive video ends after No Thanks", 4, true,
       [this] {
         Clock().TargetTime = 0.01f;
         // This second does two things: its first frame runs out the clock, and the rest reveals
         // the page's buttons for the tap.
         Seconds(1);
         Click("RevivePage/NoThanks");
         // A reward that arrives after the refusal must not bring back a run that has already
         // failed.
         Run().OnResumeSuccess();
       },
       "failed"},
      {"a death with 1 s left of a survival level", 16, true,
       [this] {
         // In a survival level running out of time is a win, so a clock that went on after the
         // death would turn the loss into a completed level.
         Clock().TargetTime = 1;
         Die();
       },
       "revive"},
  };
  for (const Case& c : cases) {
    Play(c.level, true, c.online);
    StartRun();
    c.play();
    // 3 s is longer than the 2 s delay of a win or a death, so its page is open by now. The second
    // look finds a slower event that would add or replace a page.
    Seconds(3);
    EXPECT_EQ(Outcome(), c.outcome) << c.name;
    Seconds(3);
    EXPECT_EQ(Outcome(), c.outcome) << c.name << ", 3 s later";
  }
}

TEST_F(LevelRun, TheNextLevelAfterARevivedWinOffersItsOwnRevive) {
  Play(4, true, true);
  StartRun();
  Clock().TargetTime = 0.01f;
  Frames(1);
  ASSERT_EQ(Outcome(), "revive");
  Run().OnResumeSuccess();
  // The revived run ends in a win, so it never passes the failed page, which is what clears the
  // used offer after a loss.
  WinLevelFour();
  Seconds(2.1);
  ASSERT_EQ(Outcome(), "free cash");

  // The scene is loaded in the running app and not with Play, which would restart it with a fresh
  // save and so hide an offer still marked as used.
  Profile().SelectedLevel = 5;
  ASSERT_TRUE(engine->LoadScene(Profile().ReturnGamePlayScene()));
  Frames(2);
  EXPECT_FALSE(Profile().ResumeShowdOnce);
  StartRun();
  Clock().TargetTime = 0.01f;
  Frames(1);
  EXPECT_EQ(Outcome(), "revive");
}

TEST_F(LevelRun, TheEndOfARunIsInTheSaveFileAtOnce) {
  struct Case {
    const char* name;
    int level;
    std::function<void()> end;
    const char* field;
    int saved;
  };
  const Case cases[] = {
      {"a win", 4,
       [this] {
         WinLevelFour();
         Seconds(2.1);
       },
       "UnlockedLevel", 5},
      {"a win's cash", 4,
       [this] {
         // The fresh save starts without cash, so the file must hold the whole reward: 600 points
         // and the bonus of 2000.
         WinLevelFour();
         Seconds(2.1);
       },
       "CashPref", 2600},
      {"a failure", 4,
       [this] {
         Record().UnlockedLevel = 7;  // changed in memory during the run
         Die();
         Seconds(2.1);
       },
       "UnlockedLevel", 7},
      {"the tutorial's end", 2,
       [this] {
         Kill(Kind::Humans, 3);
         Seconds(2.1);
       },
       "HelpValue", 1},
  };
  for (const Case& c : cases) {
    // Level 2 is played with the tutorial still on, since its win is what ends it; the others
    // count as played after it.
    Play(c.level, c.level > 2);
    StartRun();
    c.end();
    ASSERT_NE(Outcome(), "running") << c.name;
    // Read from disk while the app is still running, so a save made only on leaving the scene or
    // closing the app wouldn't be enough.
    const nlohmann::json saved = SavedRecord();
    ASSERT_TRUE(saved.is_object()) << c.name;
    EXPECT_EQ(saved[c.field], c.saved) << c.name;
  }
}

TEST_F(LevelRun, ATutorialLevelWonAgainPaysItsPointsAndNeverCostsCash) {
  struct Case {
    int level, score, reward;
  };
  // The reward is the score plus the level's bonus. Level 3 has 1000 and level 4 has 2000; the
  // same steps carried down would give level 1 a bonus of -1000, but the two tutorial levels add
  // 0.
  for (const Case c : {Case{1, 0, 0}, Case{2, 250, 250}, Case{3, 0, 1000}}) {
    Play(c.level);
    StartRun();
    Profile().SetScore(c.score);
    // Skips the missions, so the score is exactly the one set above. The tutorial counts as done
    // here, which is why levels 1 and 2 end on the ordinary complete page.
    Run().ShowLevelComplete();
    const std::string label = "level " + std::to_string(c.level);
    ASSERT_EQ(Outcome(), "complete") << label;
    EXPECT_EQ(LevelComplete::Instance->RewardText->text, std::to_string(c.reward)) << label;
    EXPECT_EQ(Profile().GetCoins(), c.reward) << label;
  }
}

}  // namespace
}  // namespace Stompvale
