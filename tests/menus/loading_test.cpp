// The loading scene: the bar and text before the wait, the wait at full speed whatever the level
// left the clock at, the background load replacing the scene, the percentage shown, and names
// that lead nowhere taking the player to the menu.

#include <algorithm>
#include <string>

#include "content/scenes.h"
#include "menus/loading.h"
#include "platform/recorder.h"
#include "platform/scene.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"

namespace Stompvale {
namespace {

// Runs a real loading scene frame by frame and reads back its bar, its text, the active scene's
// name and the log. SetUp registers that scene beside a tiny Target scene whose builder counts its
// runs, so a test can tell a load that never began from one that took over. StartLoading has to
// come before Shown or Fill, because it sets the pointer they read. That pointer belongs to the
// loading scene, so tests use it only while that scene is up.
class LoadingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Log::ClearRecent();
    engine.RegisterScene(SceneNames::Loading, BuildLoadingScene);
    engine.RegisterScene("Target", [this](Scene&) {
      ++targetBuilds;
      CreateObject("TargetRoot");
    });
  }
  void TearDown() override {
    // The name is static and outlives the engine, so one left here would reach the next test.
    GlobalVaribales::NextSceneToLoad.clear();
    EngineTest::TearDown();
  }

  void StartLoading(const std::string& next) {
    GlobalVaribales::NextSceneToLoad = next;
    ASSERT_TRUE(engine.StartWith(SceneNames::Loading));
    engine.Frame(kFrame);
    loading = engine.ActiveScene().Find("LoadingCanvas")->GetComponent<Loading>();
    ASSERT_NE(loading, nullptr);
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.9 s gives 54 frames.
    for (int frames = int(seconds * 60 + 0.5); frames > 0; --frames)
      engine.Frame(kFrame);
  }
  const std::string& Shown() const { return loading->LoadingText->text; }
  float Fill() const { return loading->LoadingBar->fillAmount; }
  static bool Logged(const std::string& part) {
    const auto lines = Log::Recent();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  Loading* loading = nullptr;
  int targetBuilds = 0;
};

TEST_F(LoadingTest, WaitsASecondThenLoadsTheNextScene) {
  StartLoading("Target");
  EXPECT_EQ(Shown(), "Loading 0%");
  EXPECT_FLOAT_EQ(Fill(), 0);
  Run(0.9);
  EXPECT_EQ(Shown(), "Loading 0%");
  EXPECT_EQ(targetBuilds, 0) << "nothing is loaded during the wait";
  EXPECT_EQ(Scenes::ActiveName(), SceneNames::Loading);

  // Watch the bar from a component of the loading scene, visited after Loading each frame.
  std::string lastText;
  // A value the final check can't accept, so a watcher that never ran fails the test.
  float lastFill = -1;
  Make("watch").onFrame = [&](Recorder&) {
    lastText = Shown();
    lastFill = Fill();
  };
  Run(0.3);
  EXPECT_EQ(Scenes::ActiveName(), "Target");
  EXPECT_EQ(targetBuilds, 1);
  EXPECT_NE(engine.ActiveScene().Find("TargetRoot"), nullptr);
  EXPECT_EQ(lastText, "Loading 100%") << "a staged scene reads as done";
  EXPECT_FLOAT_EQ(lastFill, 1);
}

// Left from a paused or slowed level, it runs at full speed, and so does the next scene.
TEST_F(LoadingTest, LeftFromAPausedOrSlowedLevelItLoadsOnTime) {
  for (const float scale : {0.0f, 0.25f}) {
    SCOPED_TRACE(scale);
    Time::SetScale(scale);
    StartLoading("Target");
    EXPECT_EQ(Time::Scale(), 1);
    Run(1.2);
    EXPECT_EQ(Scenes::ActiveName(), "Target");
  }
}

TEST_F(LoadingTest, FillRunsATenthAheadOfTheProgressAndReadsInWholePercent) {
  EXPECT_FLOAT_EQ(Loading::FillFor(0.45f), 0.55f);
  EXPECT_EQ(Loading::TextFor(Loading::FillFor(0.45f)), "Loading 55%");
  // Progress 0.9 already fills the bar, and 1 would give 1.1, so the sum is capped at 1.
  EXPECT_FLOAT_EQ(Loading::FillFor(0.9f), 1);
  EXPECT_FLOAT_EQ(Loading::FillFor(1), 1);
  EXPECT_EQ(Loading::TextFor(0), "Loading 0%");
  EXPECT_EQ(Loading::TextFor(0.559f), "Loading 55%") << "the whole part, not rounded";
  // Every whole progress percent, where float sums like 0.39 + 0.1 fall just short.
  for (int percent = 0; percent <= 90; ++percent) {
    const float progress = static_cast<float>(percent) / 100;
    // Progress 0.39 must read 49%, not 48%. The loop ends at 90, where the text reaches 100%.
    EXPECT_EQ(Loading::TextFor(Loading::FillFor(progress)),
              "Loading " + std::to_string(percent + 10) + "%")
        << "progress " << progress;
  }
}

TEST_F(LoadingTest, NoSceneOrAnUnknownOneLoadsTheMenuInstead) {
  engine.RegisterScene(SceneNames::Menu, [](Scene&) { CreateObject("MenuRoot"); });
  struct Case {
    std::string next, logged;
  };
  for (const Case& c : {Case{"", "no scene to load next"},
                        Case{"NoSuchScene", "no scene \"NoSuchScene\" to load next"}}) {
    SCOPED_TRACE("'" + c.next + "'");
    StartLoading(c.next);
    Run(1.2);
    EXPECT_EQ(Scenes::ActiveName(), SceneNames::Menu);
    EXPECT_TRUE(Logged(c.logged));
  }
}

}  // namespace
}  // namespace Stompvale
