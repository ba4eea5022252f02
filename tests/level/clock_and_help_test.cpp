// The level's clock (display, running out, pausing, its slide-in) and the tutorial's help panel,
// in the real theme scenes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dinosaur/player_controller.h"
#include "level/help_manager.h"
#include "level/level_fixture.h"
#include "level/mission_panal.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

// ---- the clock ----

class ClockLevel : public LevelFixture {};

// Follows the display through a whole countdown and then checks the format with chosen values. The
// text is whole seconds with the fraction dropped, so the full starting time is never seen.
TEST_F(ClockLevel, ShowsWholeSecondsLeftFromTheFirstFrameToTheLast) {
  Play(4);
  Clock().TargetTime = 90;
  StartRun();
  // Some time has already passed by the first frame drawn, so a little under 90 s is left and 1:29
  // is shown, not 1:30.
  EXPECT_EQ(Clock().TimerText->text, "1:29");
  std::string before = Clock().TimerText->text;
  // The limit of 5400 frames, 90 s at 60 frames a second, ends the loop even if the clock should
  // stand still.
  for (int frame = 0; frame < 90 * 60 && Clock().TargetTime >= 1; ++frame) {
    // Saved before the frame runs, so when the loop ends it holds the text from just before the
    // last change.
    before = Clock().TimerText->text;
    Frames(1);
  }
  EXPECT_EQ(before, "0:01");
  EXPECT_EQ(Clock().TimerText->text, "0:00");
  // At 0:00 up to a second is still left, so the clock keeps running. Running out is decided by
  // the time itself and not by the text.
  EXPECT_TRUE(Clock().StartTimer);

  struct Case {
    float left;
    const char* shown;
  };
  // For 125.5 s the result is 2 minutes and 5 seconds, padded to 2:05. Minutes are not turned into
  // hours, so 3600.5 s reads 60:00. The fractions leave room for the one frame that passes before
  // the text is read.
  const Case cases[] = {{125.5f, "2:05"},  {59.9f, "0:59"}, {60.5f, "1:00"},
                        {600.5f, "10:00"}, {0.5f, "0:00"},  {3600.5f, "60:00"}};
  for (const Case c : cases) {
    Clock().TargetTime = c.left;
    Frames(1);
    EXPECT_EQ(Clock().TimerText->text, c.shown) << c.left << " s left";
  }
}

TEST_F(ClockLevel, StandsStillAtTimeScaleZero) {
  Play(4);
  StartRun();
  const float left = Clock().TargetTime;
  Time::SetScale(0);
  Seconds(5);
  EXPECT_EQ(Clock().TargetTime, left);
  EXPECT_EQ(Clock().TimerText->text, "0:59");
  Time::SetScale(1);
  Seconds(1);
  EXPECT_EQ(Clock().TimerText->text, "0:58");
}

TEST_F(ClockLevel, ItsPanelSlidesInFromTheLeftWhenTheRunStarts) {
  Play(4);
  // Read before the run starts, because the slide moves the panel away from this position and must
  // bring it back there.
  const Vector3 laidOut = Clock().TimerObject->Tf().LocalPosition();
  Seconds(1);
  Click("MissionPage/Start");
  ASSERT_TRUE(Clock().TimerObject->ActiveSelf());
  EXPECT_EQ(Clock().TimerObject->Tf().LocalPosition().x, -200);
  Frames(15);  // halfway through its half second
  // The start is -200 and the whole distance is laidOut.x + 200. The easing curve is applied to
  // that distance because half the time does not mean half the way.
  const float halfway = -200 + (laidOut.x + 200) * Evaluate(Ease::BackOut, 0.5f);
  EXPECT_NEAR(Clock().TimerObject->Tf().LocalPosition().x, halfway, 1);
  Frames(15);
  EXPECT_EQ(Clock().TimerObject->Tf().LocalPosition(), laidOut);
}

TEST_F(ClockLevel, RunningOutFailsOfflineOrAfterTheOneReviveOfferOnline) {
  struct Case {
    bool online, offeredBefore;
    bool revive;
  };
  for (const Case c :
       {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
    Play(4, true, c.online);
    StartRun();
    Profile().ResumeShowdOnce = c.offeredBefore;  // a death earlier in this run had the offer
    Clock().TargetTime = 0.01f;
    Frames(1);
    const std::string label =
        std::string(c.online ? "online" : "offline") + (c.offeredBefore ? ", offered before" : "");
    EXPECT_FALSE(Clock().StartTimer) << label;
    EXPECT_EQ(Clock().TimerText->text, "0:59") << label;  // not redrawn in the last frame
    EXPECT_EQ(IsOpen(Pages().ResumePageCanvas), c.revive) << label;
    EXPECT_EQ(IsOpen(Pages().LevelFailCanvas), !c.revive) << label;
    EXPECT_FALSE(IsOpen(Pages().LevelCompleteCanvas)) << label;
  }

  // After the revive, a second run-out fails the level without a second offer.
  Play(4, true, true);
  StartRun();
  Clock().TargetTime = 0.01f;
  Frames(1);
  ASSERT_TRUE(IsOpen(Pages().ResumePageCanvas));
  EXPECT_TRUE(Profile().ResumeShowdOnce);
  Run().OnResumeSuccess();
  EXPECT_TRUE(Clock().StartTimer);
  Seconds(1.5);
  EXPECT_EQ(Clock().TimerText->text, "0:28");  // half of the 60 s limit, a moment later
  Clock().TargetTime = 0.01f;
  Frames(1);
  EXPECT_TRUE(IsOpen(Pages().LevelFailCanvas));
  EXPECT_FALSE(IsOpen(Pages().ResumePageCanvas));
}

// Running out of time, a failure in other levels, is the goal here. The remaining time also goes
// to a different text.
TEST_F(ClockLevel, ASurvivalLevelShowsItsTimeInTheSurvivalTextAndIsWonByRunningOut) {
  Play(16);  // the city's survival level: 120 s
  const MissionPanal& panel = *MissionPanal::Instance;
  ASSERT_TRUE(IsOpen(Pages().MissionTargetCanvas));
  EXPECT_EQ(panel.SurviveTextOnPage->text, "Survive for 120 Secounds");
  EXPECT_TRUE(panel.SurviveTextOnPage->Owner().ActiveInHierarchy());
  // The survival line takes the place of the list of missions, so that list has to be hidden on
  // the page.
  EXPECT_FALSE(panel.MissionPanalOnPage->ActiveSelf());
  EXPECT_EQ(panel.SurviveText->text, "Survive for 120 Secounds");
  StartRun();
  EXPECT_FALSE(Clock().TimerObject->ActiveSelf());
  // The time goes to the survival text, 1:59 after the first frame of 120 s. The usual timer text
  // is left at 0:00 and its panel stays hidden.
  EXPECT_EQ(Clock().SurviveTimer->text, "1:59");
  EXPECT_EQ(Clock().TimerText->text, "0:00");
  EXPECT_TRUE(panel.SurviveText->Owner().ActiveInHierarchy());

  Kill(Kind::Armys, 3);  // kills only score here
  // Completing a level is scheduled as a delayed call, so asking whether that call is pending
  // shows at once that the kills have not won it.
  EXPECT_FALSE(Run().IsInvoking("ShowLevelComplete"));
  Clock().TargetTime = 0.01f;
  Frames(1);
  EXPECT_TRUE(IsOpen(Pages().LevelCompleteCanvas));
  EXPECT_FALSE(IsOpen(Pages().LevelFailCanvas));
}

// ---- the help panel ----

class HelpPanel : public LevelFixture {
 protected:
  static HelpManager& Help() { return *HelpManager::Instance; }
  static GameObject& Arrow() { return *Help().Arrow; }
  static Vector3 ArrowAt() { return Arrow().Tf().LocalPosition(); }
  static void ExpectNear(Vector3 actual, Vector3 expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 0.1f) << label;
    EXPECT_NEAR(actual.y, expected.y, 0.1f) << label;
    EXPECT_NEAR(actual.z, expected.z, 0.1f) << label;
  }
  static bool Shown(const GameObject& object) { return object.ActiveInHierarchy(); }
  // Where an element of the 1280 by 720 layout lies, from its rectangle.
  static UiBounds Bounds(const GameObject& object) {
    return object.GetComponent<UiRect>()->CanvasBounds();
  }
  static bool Overlap(const UiBounds& a, const UiBounds& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }
  // The parked car `index` put on the ground in front of the dinosaur, in its reach.
  void ParkedCarInReach(int index) {
    GameObject* car = engine->Find("ParkedCars/Car" + std::to_string(index));
    ASSERT_NE(car, nullptr) << "parked car " << index;
    const Vector3 zone = PlayerController::Instance->_ObjectCrash->Tf().Position();
    car->Tf().SetPosition({zone.x, 0.05f, zone.z});
  }
  // The first level's lessons as a player follows them, up to the crush lesson: a car comes
  // into reach and is thrown, then another comes into reach.
  void ThrowAndReachTheSecondCar() {
    ASSERT_EQ(GlobalVaribales::HelpCount, 0);
    ParkedCarInReach(0);
    Frames(6);
    ASSERT_EQ(GlobalVaribales::HelpCount, 1);
    EXPECT_EQ(Help().HelpText->text, Help().helpProperties.at(1).HelpText);
    Click("Canvas/ThrowButton");
    Seconds(2.5);
    ASSERT_EQ(GlobalVaribales::HelpCount, 2);
    ParkedCarInReach(1);
    Frames(6);
    ASSERT_EQ(GlobalVaribales::HelpCount, 3);
    EXPECT_EQ(Help().HelpText->text, Help().helpProperties.at(2).HelpText);
  }
};

TEST_F(HelpPanel, LevelOneShowsTheWalkStepWithItsArrowSwingingInRealTime) {
  Play(1, false);
  ASSERT_TRUE(Help().Owner().ActiveInHierarchy());
  const HelpProperties& step = Help().helpProperties.at(0);
  EXPECT_EQ(Help().HelpText->text, step.HelpText);
  EXPECT_FALSE(Help().ArrowAnim->ActiveSelf());
  EXPECT_TRUE(Arrow().ActiveSelf());
  EXPECT_TRUE(Tweens::IsTweening(Arrow()));

  const Vector3 from = step.IntialArrowPosition, to = step.EndingArrowPosition;
  // The same positions are expected at both scales. If the swing used game time, the arrow would
  // stay at its start in the second pass.
  for (const float scale : {1.0f, 0.0f}) {
    Time::SetScale(scale);
    Help().SetHelpArrowAndText(0);  // from the start of a swing
    const std::string label = "time scale " + std::to_string(scale);
    ExpectNear(ArrowAt(), from, label);
    // Frames of 1/60 s, and how far along from the start to the end the arrow then is.
    const struct {
      int frames;
      float along;
    } swing[] = {{15, 1 / 3.0f}, {30, 1}, {15, 2 / 3.0f}, {30, 0}, {45, 1}};
    int frames = 0;
    // One way takes 45 frames. The running totals are 15, 45, 60, 90 and 135, so the arrow is a
    // third along, at the end, a third of the way back, at the start and at the end again.
    for (const auto& s : swing) {
      Frames(s.frames);
      frames += s.frames;
      ExpectNear(ArrowAt(), Vector3::Lerp(from, to, s.along),
                 label + ", frame " + std::to_string(frames));
    }
  }
}

TEST_F(HelpPanel, LevelTwoShowsTheLookStepAndTenGameSecondsLaterTheEatStep) {
  struct Case {
    int counterMovedTo;  // -1: left alone
    int counterAfter;
  };
  // The counter moves from 3 to 4 if nobody touched it. If it was moved to 2 in the meantime it
  // keeps that value, although the eat step is shown in both cases.
  for (const Case c : {Case{-1, 4}, Case{2, 2}}) {
    Play(2, false);
    ASSERT_TRUE(Help().Owner().ActiveInHierarchy());
    EXPECT_EQ(GlobalVaribales::HelpCount, 3);
    EXPECT_EQ(Help().HelpText->text, Help().helpProperties.at(3).HelpText);
    EXPECT_TRUE(Help().ArrowAnim->ActiveSelf());
    EXPECT_FALSE(Arrow().ActiveSelf());  // the look step has no arrow
    if (c.counterMovedTo >= 0) GlobalVaribales::HelpCount = c.counterMovedTo;

    // Twelve seconds with time stopped are longer than the ten of the delay, yet the step must not
    // change: the wait counts game time, unlike the arrow's swing.
    Time::SetScale(0);
    Seconds(12);
    EXPECT_EQ(Help().HelpText->text, Help().helpProperties.at(3).HelpText);
    Time::SetScale(1);
    // After 9.8 game seconds the look step is still there, and the remaining 0.2 completes the
    // ten.
    Seconds(9.8);
    EXPECT_EQ(Help().HelpText->text, Help().helpProperties.at(3).HelpText);
    Seconds(0.2);
    EXPECT_EQ(Help().HelpText->text, Help().helpProperties.at(4).HelpText);
    EXPECT_FALSE(Help().ArrowAnim->ActiveSelf());
    EXPECT_EQ(GlobalVaribales::HelpCount, c.counterAfter);
  }
}

TEST_F(HelpPanel, EachStepShowsItsTextAndOnlyTheArrowItAsksFor) {
  Play(1, false);
  // A reference into the panel's own list, so the change made here is what the next call for step
  // 1 reads.
  HelpProperties& textOnly = Help().helpProperties.at(1);
  textOnly.IsArrowRequired = false;
  Help().SetHelpArrowAndText(1);
  EXPECT_EQ(Help().HelpText->text, textOnly.HelpText);
  EXPECT_FALSE(Arrow().ActiveSelf());
  EXPECT_FALSE(Tweens::IsTweening(Arrow()));  // the last step's swing stopped with it
  EXPECT_FALSE(Help().ArrowAnim->ActiveSelf());

  HelpProperties& turned = Help().helpProperties.at(2);
  turned.ArrowRotation = 90;
  Help().SetHelpArrowAndText(2);
  EXPECT_EQ(Help().HelpText->text, turned.HelpText);
  EXPECT_TRUE(Arrow().ActiveSelf());
  // The angle is read back from the stored rotation, which can bring small rounding, so it is
  // compared with a tolerance.
  EXPECT_NEAR(Arrow().Tf().LocalEulerAngles().z, 90, 0.01f);
  ExpectNear(ArrowAt(), turned.IntialArrowPosition, "the crush step");

  Help().DeactivateHelpProperties();
  EXPECT_EQ(Help().HelpText->text, "");
  EXPECT_FALSE(Arrow().ActiveSelf());
  EXPECT_TRUE(Help().Owner().ActiveInHierarchy());  // the panel itself stays
}

// Failed in the middle of its crush lesson, the first level is entered again by each way off
// the failed page (the pause button stays hidden while the tutorial runs): a counter left at
// that lesson would show neither the throw nor the crush button.
TEST_F(HelpPanel, ComingBackToLevelOneStartsItsLessonsFromTheFirst) {
  struct Case {
    const char* way;
    bool throughMenu;  // it leads to a menu whose Play opens the level
  };
  for (const Case c : {Case{"LevelFailPage/Home", true}, Case{"LevelFailPage/Upgrade", true},
                       Case{"LevelFailPage/Retry", false}}) {
    SCOPED_TRACE(c.way);
    Play(1, false);
    StartRun();
    ASSERT_NO_FATAL_FAILURE(ThrowAndReachTheSecondCar());
    ASSERT_EQ(TargetManager::Instance->allTargets.at(0).collectedCount, 1);
    Clock().TargetTime = 0.01f;  // offline: running out fails the level
    Seconds(1);
    Click(c.way);
    Seconds(1.2);
    if (c.throughMenu) {
      ASSERT_NE(Scenes::ActiveName(), SceneNames::CityLevels);
      if (Scenes::ActiveName() == SceneNames::Menu) {
        Seconds(2);  // the main menu's buttons fly in
        Click("MenuCanvas/MainMenu/Play");
        Seconds(1.2);
      }
      Click("SelectionCanvas/Board/Select");  // the dinosaur selection's
      Seconds(1.2);
    }
    ASSERT_EQ(Scenes::ActiveName(), SceneNames::CityLevels);
    ASSERT_EQ(Profile().SelectedLevel, 1);
    EXPECT_EQ(GlobalVaribales::HelpCount, 0);
    EXPECT_EQ(Help().HelpText->text, Help().helpProperties.at(0).HelpText);
    EXPECT_TRUE(Arrow().ActiveSelf());

    // And the level can be won by following its lessons again.
    StartRun();
    ASSERT_NO_FATAL_FAILURE(ThrowAndReachTheSecondCar());
    Click("Canvas/CrashButton");
    Seconds(1);
    EXPECT_EQ(TargetManager::Instance->allTargets.at(0).collectedCount, 2);
    EXPECT_TRUE(TargetManager::Instance->isLevelFinished);
  }
}

TEST_F(HelpPanel, ItsTextAndArrowsStayClearOfThePageAndTheControls) {
  Play(1, false);
  ASSERT_TRUE(IsOpen(Pages().MissionTargetCanvas));
  const Vector2 pageSize = Pages().MissionTargetCanvas->BG->GetComponent<UiRect>()->size;
  const UiBounds page{pageSize * -0.5f, pageSize * 0.5f};
  const UiBounds text = Bounds(Help().HelpText->Owner());
  EXPECT_TRUE(Shown(Help().HelpText->Owner()));
  EXPECT_FALSE(Overlap(text, page)) << "the first screen shows the mission page over the HUD";
  const UiBounds screen{{-640, -360}, {640, 360}};
  for (GameObject* control : {&*Run().JoyStick, &*Run().CrashButton, &*Run().ThrowButton,
                              &*Run().EatButton, &*Run().ShootButton}) {
    EXPECT_FALSE(Overlap(text, Bounds(*control))) << control->Name();
  }

  // The arrow of each lesson stays on screen and never lies on the button it points at.
  const Vector2 arrowSize = Arrow().GetComponent<UiRect>()->size;
  const struct {
    int step;
    GameObject* button;
  } lessons[] = {{0, nullptr}, {1, &*Run().ThrowButton}, {2, &*Run().CrashButton}};
  for (const auto& lesson : lessons) {
    const HelpProperties& p = Help().helpProperties.at(std::size_t(lesson.step));
    ASSERT_TRUE(p.IsArrowRequired);
    const bool across = std::abs(std::abs(p.ArrowRotation) - 90) < 1;
    const Vector2 half = (across ? Vector2{arrowSize.y, arrowSize.x} : arrowSize) * 0.5f;
    for (const Vector3 at : {p.IntialArrowPosition, p.EndingArrowPosition}) {
      const UiBounds arrow{Vector2{at.x, at.y} - half, Vector2{at.x, at.y} + half};
      const std::string label = "step " + std::to_string(lesson.step);
      EXPECT_TRUE(screen.Contains(arrow.min) && screen.Contains(arrow.max)) << label;
      if (lesson.button) {
        EXPECT_FALSE(Overlap(arrow, Bounds(*lesson.button))) << label;
      }
    }
  }
  const Color arrow = Arrow().GetComponent<Image>()->color;
  const Color crush = Run().CrashButton->GetComponent<Image>()->color;
  EXPECT_GT(std::abs(arrow.r - crush.r) + std::abs(arrow.g - crush.g) + std::abs(arrow.b - crush.b),
            0.5f)
      << "the crush lesson's arrow must stand out from the button";
}

TEST_F(HelpPanel, EachThemeWalksTheDinosaurIntoItsOwnPlace) {
  const struct {
    int level;
    const char* place;
  } themes[] = {{1, "city"}, {2, "desert"}, {3, "seaside"}};
  for (const auto& theme : themes) {
    Play(theme.level, false);
    const std::string& walk = Help().helpProperties.at(0).HelpText;
    EXPECT_NE(walk.find(theme.place), std::string::npos) << walk;
    for (const auto& other : themes) {
      if (other.level != theme.level) {
        EXPECT_EQ(walk.find(other.place), std::string::npos) << walk;
      }
    }
  }
}

TEST_F(HelpPanel, AfterTheTutorialNoLevelShowsIt) {
  // Levels 1 and 2 are the ones that show the panel during the tutorial, so they are the real test
  // here. The others must not show it either.
  for (const int level : {1, 2, 3, 4, 16}) {
    Play(level, true);
    // The manager exists even when its panel is hidden, so other code can still reach it through
    // the static instance.
    ASSERT_NE(HelpManager::Instance, nullptr) << "level " << level;
    EXPECT_FALSE(Help().Owner().ActiveInHierarchy()) << "level " << level;
    EXPECT_NE(GlobalVaribales::HelpCount, 3) << "level " << level;
    // Waits past the ten seconds after which level 2 would move on to the eat step, in case that
    // delayed step brought the panel up.
    Seconds(10.5);
    EXPECT_FALSE(Help().Owner().ActiveInHierarchy()) << "level " << level;
  }
}

}  // namespace
}  // namespace Stompvale
