// The image observers' pick of a sprite by language, the pulsing button's resting size, and the
// two diagnostics: the repeated-letter filter and the largest-value search.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ui_kit.h"
#include "menus/animate_button.h"
#include "menus/array_sort.h"
#include "menus/language_handler.h"
#include "menus/observers.h"
#include "menus/string_filter.h"
#include "platform/recorder.h"
#include "platform/settings.h"
#include "platform/tween.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

// Puts single menu components into a bare engine with one canvas and checks what they show, log or
// animate. SetUp installs a settings store and clears the log before the scene starts, Add builds
// one object around a component, and Run steps the engine by whole frames. The image cases go
// through one table for both observer types. The letter filter and the search are also called
// directly, with no frame run.
class ObserversTest : public EngineTest {
 protected:
  // The store is made current before the engine starts, so components find the language setting
  // from the first moment. The log is cleared because one test compares all of it.
  void SetUp() override {
    EngineTest::SetUp();
    Log::ClearRecent();
    settings = std::make_unique<StoredSettings>(dir / kSettingsFileName);
    Settings::SetCurrent(settings.get());
    engine.RegisterScene("Menu", [](Scene&) { UiKit::MakeCanvas("Canvas", 0); });
    ASSERT_TRUE(engine.StartWith("Menu"));
  }
  // The engine shuts down while the settings are still in place. The current store is then set to
  // null, because the object it points to dies with the fixture.
  void TearDown() override {
    engine.Shutdown();
    Settings::SetCurrent(nullptr);
    EngineTest::TearDown();
  }
  // Adding 0.5 rounds to the nearest frame: 0.3 seconds gives int(18.5), 18 frames. Plain
  // truncation could lose a frame when the product falls just below a whole number.
  void Run(double seconds) {
    for (int frames = int(seconds * 60 + 0.5); frames > 0; --frames)
      engine.Frame(kFrame);
  }
  // The builder runs before Instantiate returns, which is why the pointer can be used straight
  // after. The setup runs inside the builder, so the fields it fills are in place before the
  // component starts.
  template <class T>
  T& Add(const std::string& name, std::function<void(GameObject&, T&)> setup = {}) {
    T* added = nullptr;
    Instantiate({name, [&](GameObject& root) {
                   root.AddComponent<UiRect>();
                   added = &root.AddComponent<T>();
                   if (setup) setup(root, *added);
                 }});
    return *added;
  }
  static std::vector<std::string> Logged() {
    std::vector<std::string> lines;
    for (const std::string& line : Log::Recent()) {
      // Keeps what follows the last "] ", so a line ending in "] c 21" becomes "c 21". A line
      // without that mark stays whole, and a message containing it would lose its own beginning.
      const auto cut = line.rfind("] ");
      lines.push_back(cut == std::string::npos ? line : line.substr(cut + 2));
    }
    return lines;
  }

  TempDir dir;
  std::unique_ptr<StoredSettings> settings;
};

// The language is an index into the sprites, and "untouched" is the name Make gives the image
// before the observer picks.
struct SpriteCase {
  std::vector<std::string> sprites;
  int language;
  std::string shown;
};

const SpriteCase kSpriteCases[] = {
    {{"flag_en", "flag_es", "flag_de"}, 2, "flag_de"},  // its own entry
    {{"flag_en", "flag_es", "flag_de"}, 0, "flag_en"},
    {{"flag_en", "flag_es"}, 2, "flag_en"},  // a list too short shows entry 0
    {{}, 2, "untouched"},                    // nothing to show leaves the image as it was
};

class ImageObservers : public ObserversTest {
 protected:
  template <class Observed>
  Observed& Make(const std::vector<std::string>& sprites) {
    return Add<Observed>("Image", [&](GameObject& root, Observed& observer) {
      Image& target = root.AddComponent<Image>();
      target.sprite.name = "untouched";
      observer.targetImg = target;
      observer.key = "hud.eat";  // a text key: its text plays no part
      for (const std::string& name : sprites)
        observer.sourceSprites.push_back({name});
    });
  }
  template <class Observed>
  void CheckCases() {
    for (const SpriteCase& c : kSpriteCases) {
      // Written before Make, because the observer picks its sprite as it comes up and no frame is
      // run before the check.
      Settings::SetInt("LanguageIndex", c.language);
      Observed& observer = Make<Observed>(c.sprites);
      EXPECT_EQ(observer.targetImg->sprite.name, c.shown) << c.sprites.size() << " " << c.language;
      Destroy(observer.Owner());
    }
  }
};

TEST_F(ImageObservers, ShowTheLanguagesEntryWhateverTheTextIs) {
  CheckCases<ImageObserver>();
  CheckCases<SpriteeObserver>();

  // The table's last case leaves the language at 2, which would show flag_de here.
  Settings::SetInt("LanguageIndex", 0);
  ImageObserver& flag = Make<ImageObserver>({"flag_en", "flag_es", "flag_de"});
  EXPECT_EQ(flag.targetImg->sprite.name, "flag_en");
  // This observer already exists, so the change goes through the handler, and the new sprite is
  // expected without a frame in between.
  LanguageHandler::SetLanguage(1);
  EXPECT_EQ(flag.targetImg->sprite.name, "flag_es") << "a change repaints it at once";
}

TEST(StringFilter, KeepsEachCharacterWhereItFirstOccurs) {
  struct Case {
    const char* text;
    const char* kept;
  };
  // In "character" the second a, c and r are dropped and the rest keep their order, giving
  // "charte".
  const Case cases[] = {
      {"character", "charte"},
      {"", ""},
      {"aaaa", "a"},
      {"abc", "abc"},
      {"äöäöü", "äöü"},  // letters of two bytes sharing their first byte
                         // stay whole
      {"Straße", "Straße"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StringFilter::FirstOccurrences(c.text), c.kept) << c.text;
}

TEST_F(ObserversTest, TheFilterAndTheSearchRunAtStartAndLog) {
  StringFilter& filter = Add<StringFilter>("Filter");
  ArraySort& sort = Add<ArraySort>("Sort", [](GameObject&, ArraySort& s) { s.b = 7; });
  // One frame is enough for both components to start and do their work.
  Run(1.0 / 60);
  EXPECT_EQ(filter.value1, "charte");
  EXPECT_EQ(sort.a, (std::vector<int>{21, 32, 54, 64, 73, 7})) << "82 gives way to b";
  EXPECT_EQ(sort.c, 82);
  // The filter was added first and logs first. Then c climbs from 0 through each larger element up
  // to 82, and d is the index where 82 stood.
  const std::vector<std::string> expected = {"charte", "c 0",  "c 21", "c 32", "c 54",
                                             "c 64",   "c 73", "c 82", "d 5"};
  EXPECT_EQ(Logged(), expected);
}

TEST_F(ObserversTest, TheSearchWritesAtTheFirstLargestAndNowhereWhenNoneIsFound) {
  struct Case {
    std::vector<int> a;
    int index;
    std::vector<int> after;
  };
  // Since c begins at 0, the 0 in {-3, 0, -1} is found at index 1, while {-5, -2} holds nothing
  // that reaches 0 and gives -1.
  const Case cases[] = {
      {{5, 9, 9}, 1, {5, -1, 9}},  // an equal value takes c, the first index gets b
      {{-3, 0, -1}, 1, {-3, -1, -1}},
      {{}, -1, {}},  // nothing holds c: no write at -1
      {{-5, -2}, -1, {-5, -2}},
  };
  for (const Case& c : cases) {
    ArraySort sort;
    sort.a = c.a;
    sort.b = -1;
    EXPECT_EQ(sort.Run(), c.index);
    EXPECT_EQ(sort.a, c.after);
  }
}

TEST_F(ObserversTest, APulsingButtonKeepsItsRestingSizeWhenFirstShownAtZeroWidth) {
  // As a page's reveal first shows a button: its width at 0, growing back.
  AnimateButton& pulse =
      Add<AnimateButton>("Button", [](GameObject& root, AnimateButton&) { root.SetActive(false); });
  GameObject& button = pulse.Owner();
  // The tween is set while the button is still hidden, so the button first wakes with a width of
  // 0. Taking that as its resting size would leave it flat for good.
  Tweens::ScaleFrom(button, {0, 1, 1}, 0.25f);
  button.SetActive(true);
  EXPECT_EQ(pulse.RestingScale(), Vector3::one);
  // No frame has run yet, so the tolerance is tight. The later checks allow 0.02 because a frame
  // need not land exactly on the end of a leg.
  EXPECT_NEAR(button.Tf().LocalScale().x, 1.15f, 1e-4) << "the pulse starts large";

  Run(AnimateButton::kLegSeconds);
  EXPECT_NEAR(button.Tf().LocalScale().x, 1, 0.02);
  Run(AnimateButton::kLegSeconds);
  EXPECT_NEAR(button.Tf().LocalScale().x, 1.15f, 0.02) << "and back: it never ends";

  // Hidden mid-pulse and shown again, it still pulses about the size it was first given.
  Run(0.3);
  // Hiding at this point leaves the scale somewhere between 1 and 1.15. If the button took that as
  // its new rest, its size would drift with each showing.
  button.SetActive(false);
  EXPECT_FALSE(Tweens::IsTweening(button));
  button.SetActive(true);
  Run(AnimateButton::kLegSeconds);
  EXPECT_NEAR(button.Tf().LocalScale().x, 1, 0.02);
  EXPECT_NEAR(button.Tf().LocalScale().y, 1, 0.02);
}

TEST_F(ObserversTest, APulsingButtonOnARevealedPageIsSeen) {
  PageAnimation* page = nullptr;
  Button* button = nullptr;
  Instantiate({"Builder", [&](GameObject&) {
                 page = &UiKit::MakePage("Page", {400, 300}, "Title");
                 button = &UiKit::AddPageButton(*page, "Go", "Go", {0, 0}, UiKit::kGo, *page, [] {},
                                                {200, 80});
                 button->Owner().AddComponent<AnimateButton>();
               }});
  ASSERT_FALSE(button->IsClickable()) << "hidden until the page opens";
  Run(0.1);
  page->Open(false);
  Run(2);
  EXPECT_TRUE(button->IsClickable());
  const Vector3 scale = button->Owner().Tf().LocalScale();
  // The pulse's phase is not fixed at this moment, so the bounds only enclose its range of 1 to
  // 1.15 with some room.
  EXPECT_GT(scale.x, 0.9f);
  EXPECT_LT(scale.x, 1.25f);
  EXPECT_FLOAT_EQ(scale.x, scale.y) << "pulsing evenly, not stuck flat";
}

}  // namespace
}  // namespace Stompvale
