// Popup pages: the slide in and out, the one-by-one reveal on game time, pages opened while the
// game is paused, and pages opened or closed again halfway, for each way a page can be hidden.

#include <string>
#include <vector>

#include "menus/page_animation.h"
#include "platform/recorder.h"
#include "platform/tween.h"

namespace Stompvale {
namespace {

// Takes a small page, a background holding three buttons, through opening, closing and
// interruptions of both, and checks after chosen numbers of frames where the background is and
// which buttons are on. Each test runs once for every Kind, so the same timing and end state must
// hold however the page is hidden. Build makes the page from a template and keeps raw pointers to
// its parts, which are good only until that page is destroyed. Time is counted in frames at 60 a
// second, either from a marked moment or afresh for each run.
enum class Kind {
  OwnCanvas,      // hidden by disabling its canvas
  NoCanvas,       // hidden by deactivating its object
  BuiltInactive,  // a page the scene left inactive: created only when first opened
};

// Three different values, so a reset to plain 1 shows up, and so does growth along an axis other
// than x.
const Vector3 kButtonScale{2, 1.5f, 1};

class PageAnimationTest : public EngineTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Build({0, 0, 0});
  }

  void Build(Vector3 bgRest) {
    const Kind kind = GetParam();
    Template tmpl{"Page", [&](GameObject& root) {
                    if (kind == Kind::OwnCanvas) root.AddComponent<Canvas>();
                    GameObject& bg = CreateObject("BG", &root.Tf());
                    bg.Tf().SetLocalPosition(bgRest);
                    PageAnimation& p = root.AddComponent<PageAnimation>();
                    p.BG = bg;
                    for (int i = 0; i < 3; ++i) {
                      GameObject& button = CreateObject("Button" + std::to_string(i), &bg.Tf());
                      button.Tf().SetLocalScale(kButtonScale);
                      p.Buttons.push_back(button);
                    }
                    // Switched off while it is being built, so the first Open is also the first
                    // time the page is active.
                    if (kind == Kind::BuiltInactive) root.SetActive(false);
                  }};
    GameObject& root = Instantiate(tmpl);
    page = root.GetComponent<PageAnimation>();
    bg = &root.Tf().Find("BG")->Owner();
    buttons.clear();
    for (const Ref<GameObject>& b : page->Buttons)
      buttons.push_back(b.Get());
    engine.Frame(kFrame);
  }

  // Both parts are needed: a closed page with its own canvas stays active and only its canvas is
  // off, while a page without one has no canvas to ask.
  bool Shown() const {
    return page->Owner().ActiveInHierarchy() && (!page->canvas || page->canvas->Enabled());
  }
  // Buttons switched on, whether or not the page around them is shown.
  int ButtonsOn() const {
    int on = 0;
    for (const GameObject* b : buttons)
      on += b->ActiveSelf() ? 1 : 0;
    return on;
  }
  int ButtonsShown() const { return Shown() ? ButtonsOn() : 0; }
  float BgY() const { return bg->Tf().LocalPosition().y; }

  // Runs frames until `seconds` have passed since the last Mark().
  void Mark() { frames = 0; }
  // The target counts from the mark, not from the last call: RunTo(0.38) stops at frame 23, and
  // RunTo(0.42) then adds two frames to reach 25. Rounding errors therefore don't add up over a
  // list of checkpoints.
  void RunTo(double seconds) {
    for (const int until = int(seconds * 60 + 0.5); frames < until; ++frames)
      engine.Frame(kFrame);
  }
  void Run(double seconds) {
    Mark();
    RunTo(seconds);
  }

  static void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
  }
  void ExpectClosed(Vector3 bgRest = {0, 0, 0}) {
    EXPECT_FALSE(page->IsActive);
    EXPECT_FALSE(Shown());
    // Counts buttons switched on rather than visible ones, since on a hidden page the visible
    // count is zero whatever state they were left in.
    EXPECT_EQ(ButtonsOn(), 0);
    ExpectNear(bg->Tf().LocalPosition(), bgRest, "background at rest");
  }

  PageAnimation* page = nullptr;
  GameObject* bg = nullptr;
  std::vector<GameObject*> buttons;
  int frames = 0;
};

TEST_P(PageAnimationTest, StartsClosedTheWayThePageIsHidden) {
  EXPECT_FALSE(page->IsActive);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(ButtonsShown(), 0);
  if (GetParam() == Kind::OwnCanvas) {
    EXPECT_TRUE(page->Owner().ActiveSelf()) << "a page with a canvas only turns the canvas off";
    EXPECT_EQ(ButtonsOn(), 0);
  }
}

TEST_P(PageAnimationTest, OpenSlidesInThenRevealsTheButtonsOneByOne) {
  page->Open(false);
  Mark();
  EXPECT_TRUE(page->IsActive);
  EXPECT_TRUE(Shown());
  // Read before any frame has run, so Open itself must put the background at its starting point.
  EXPECT_FLOAT_EQ(BgY(), -700);
  EXPECT_EQ(ButtonsShown(), 0);

  // The buttons are due at 0.4, 0.5 and 0.6 s, and each is checked 0.02 s before and after, about
  // one frame either way.
  const std::vector<std::pair<double, int>> checkpoints = {{0.38, 0}, {0.42, 1}, {0.48, 1},
                                                           {0.52, 2}, {0.58, 2}, {0.62, 3}};
  for (const auto& [at, shown] : checkpoints) {
    RunTo(at);
    EXPECT_EQ(ButtonsShown(), shown) << "at " << at << " s";
    // The button revealed last has just started to grow to its own width.
    if (shown > 0) {
      const Vector3 s = buttons[static_cast<std::size_t>(shown - 1)]->Tf().LocalScale();
      EXPECT_LT(s.x, kButtonScale.x) << "at " << at << " s";
      EXPECT_FLOAT_EQ(s.y, kButtonScale.y);
      EXPECT_FLOAT_EQ(s.z, kButtonScale.z);
    }
  }
  RunTo(1.2);
  for (const GameObject* b : buttons)
    ExpectNear(b->Tf().LocalScale(), kButtonScale, b->Name());
  ExpectNear(bg->Tf().LocalPosition(), {0, 0, 0}, "background at rest");
  EXPECT_TRUE(page->IsActive);
}

TEST_P(PageAnimationTest, PausedGameSlidesOnRealTimeAndRevealsOnlyAPausePage) {
  struct Case {
    bool isPausePage;
    int buttons;
  };
  // Both cases use the same page, so the first must end fully closed for the second to mean
  // anything.
  for (const Case c : {Case{false, 0}, Case{true, 3}}) {
    SCOPED_TRACE(c.isPausePage ? "Open(true)" : "Open(false)");
    Time::SetScale(0);
    page->Open(c.isPausePage);
    EXPECT_FLOAT_EQ(BgY(), -700);
    EXPECT_EQ(ButtonsShown(), c.buttons) << "at once";
    Run(0.6);
    ExpectNear(bg->Tf().LocalPosition(), {0, 0, 0}, "slid in while paused");
    Run(3);
    EXPECT_EQ(ButtonsShown(), c.buttons) << "a reveal that waits on game time never comes";
    for (const GameObject* b : buttons)
      ExpectNear(b->Tf().LocalScale(), kButtonScale, b->Name());

    Time::SetScale(1);
    page->Close();
    Run(0.6);
    ExpectClosed();
  }
}

TEST_P(PageAnimationTest, CloseSlidesOutThenResets) {
  // Zero closes the page before a single frame has passed, with the whole reveal still to come;
  // 1.2 s closes it after all the buttons have grown.
  for (const double openFor : {0.0, 1.2}) {
    SCOPED_TRACE("closed after " + std::to_string(openFor) + " s");
    page->Open(false);
    Run(openFor);
    page->Close();
    EXPECT_FALSE(page->IsActive) << "from the moment Close is called";
    EXPECT_TRUE(Shown());
    Run(0.45);
    EXPECT_FALSE(page->IsActive);
    EXPECT_TRUE(Shown()) << "still sliding out";
    // Closed at once, the background was still at its starting point of -700, so being strictly
    // between there and rest is asked only of a page that had time to slide in.
    if (openFor == 0) {
      EXPECT_EQ(ButtonsOn(), 0) << "no button pops up on a page sliding out";
    } else {
      EXPECT_LT(BgY(), 0);
      EXPECT_GT(BgY(), -700);
    }
    // Long past the reveal's end, so a reveal left running on a closed page would show here.
    Run(2);
    ExpectClosed();
  }
}

TEST_P(PageAnimationTest, ClosingAClosedOrClosingPageChangesNothing) {
  page->Close();
  EXPECT_FALSE(Tweens::IsTweening(*bg));
  EXPECT_FALSE(page->IsActive);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(ButtonsShown(), 0);
  EXPECT_EQ(bg->Tf().LocalPosition(), Vector3(0, 0, 0));

  page->Open(true);
  Run(1);
  page->Close();
  Run(0.3);
  page->Close();  // must not start the slide over
  // This makes 0.55 s since the first Close, enough for one slide out. Had the second Close
  // restarted it, only 0.25 s would have passed and the page would still be showing.
  Run(0.25);
  ExpectClosed();
}

TEST_P(PageAnimationTest, ReopeningMidRevealStartsOver) {
  page->Open(false);
  // Between the first button at 0.4 s and the second at 0.5 s.
  Run(0.45);
  ASSERT_EQ(ButtonsShown(), 1);
  page->Open(false);
  EXPECT_EQ(ButtonsShown(), 0);
  EXPECT_FLOAT_EQ(BgY(), -700);
  // By now 0.83 s have passed since the first Open, so its reveal would have shown all three
  // buttons had it kept running.
  Run(0.38);
  EXPECT_EQ(ButtonsShown(), 0) << "the first reveal was cancelled";
  Run(1.5);
  EXPECT_EQ(ButtonsShown(), 3);
  for (const GameObject* b : buttons)
    ExpectNear(b->Tf().LocalScale(), kButtonScale, b->Name());
  ExpectNear(bg->Tf().LocalPosition(), {0, 0, 0}, "background at rest");
}

TEST_P(PageAnimationTest, ReopeningWhileClosingKeepsThePageOpen) {
  page->Open(true);
  Run(1);
  page->Close();
  Run(0.2);
  page->Open(true);
  Run(1.5);  // the cancelled close must not reset the page when its slide would have ended
  EXPECT_TRUE(page->IsActive);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(ButtonsShown(), 3);
  ExpectNear(bg->Tf().LocalPosition(), {0, 0, 0}, "background at rest");
}

TEST_P(PageAnimationTest, ABackgroundPlacedOffCentreComesBackToItsPlace) {
  // The page from SetUp goes first, with a frame for its removal, and Build then replaces the
  // pointers to its parts.
  Destroy(page->Owner());
  engine.Frame(kFrame);
  // Away from zero, so a page that slid back to the origin instead of to where its background was
  // placed would fail.
  const Vector3 rest{0, 40, 0};
  Build(rest);
  page->Open(false);
  Run(1);
  page->Close();
  page->Open(false);  // caught on its way out
  Run(1);
  ExpectNear(bg->Tf().LocalPosition(), rest, "after reopening");
  page->Close();
  Run(1);
  ExpectClosed(rest);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageAnimationTest,
                         ::testing::Values(Kind::OwnCanvas, Kind::NoCanvas, Kind::BuiltInactive),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           // The returned text becomes the last part of each test's name, so it
                           // has to be unique and made of letters, digits or underscores.
                           switch (info.param) {
                             case Kind::OwnCanvas:
                               return "OwnCanvas";
                             case Kind::NoCanvas:
                               return "NoCanvas";
                             case Kind::BuiltInactive:
                               return "BuiltInactive";
                           }
                           // The three listed kinds all return above; this gives the lambda a
                           // value on its remaining path.
                           return "?";
                         });

}  // namespace
}  // namespace Stompvale
