// The language service: the tables' fallbacks, the stored choice and its limits, texts with
// values, labels switching at once when the language changes, observers enabled while a scene
// loads, and a real level scene built in another language.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "content/ui_kit.h"
#include "level/help_manager.h"
#include "level/level_fixture.h"
#include "menus/language_handler.h"
#include "menus/language_tables.h"
#include "menus/observers.h"
#include "platform/recorder.h"
#include "platform/settings.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

// Positions in the shipped tables, where English is 0. The test of the shipped languages checks
// each position by name, so reordering the tables fails there first.
constexpr int kSpanish = 1;
constexpr int kGerman = 2;

// Inside its tests the bare name LanguageTables means this fixture, so the class under test has to
// be written Stompvale::LanguageTables.
class LanguageTables : public ::testing::Test {
 protected:
  // The echo is a global switch, so TearDown turns it back on for the tests that follow.
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
};

TEST_F(LanguageTables, MissingTextsFallBackToTheFirstLanguageThenToTheKey) {
  // One full table, one that isn't JSON, one empty and one with gaps. The two bad ones sit in the
  // middle to show that they take up no index: Deutsch comes fourth here but is read as language 1
  // below.
  const std::vector<std::string_view> files = {
      R"({"name": "English", "texts": {"hello": "Hello", "bye": "Bye", "only": "Only here"}})",
      "{not a table", "",
      R"({"name": "Deutsch", "texts": {"hello": "Hallo", "bye": "", "count": 3}})"};
  const auto tables = Stompvale::LanguageTables::Parse(files);
  ASSERT_EQ(tables.Count(), 2) << "unreadable and missing tables are left out";
  EXPECT_EQ(tables.Name(1), "Deutsch");
  // An index past the last table gives an empty name rather than failing.
  EXPECT_EQ(tables.Name(2), "");

  struct Case {
    int language;
    const char* key;
    const char* shown;
  };
  const Case cases[] = {
      {1, "hello", "Hallo"},     // its own text
      {1, "only", "Only here"},  // missing in the language: the first language's
      {1, "bye", "Bye"},         // empty counts as missing, never a blank label
      {1, "count", "count"},     // not a text: missing everywhere, so the key shows
      {5, "hello", "Hello"},     // an index past the languages reads as the first
      {-1, "hello", "Hello"},   {0, "nowhere", "nowhere"},  // in no table: the key itself
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tables.Text(c.language, c.key), c.shown) << c.language << " " << c.key;
  }
  // Has asks whether some table knows the key: "only" counts although Deutsch lacks it.
  EXPECT_TRUE(tables.Has("only"));
  EXPECT_FALSE(tables.Has("nowhere"));
}

// The placeholders of a text, so a translation can be checked to take the same values.
std::multiset<std::string> Placeholders(const std::string& text) {
  // Matches {} and {0}, but not a placeholder with a format spec such as {:.1f}. Static, so the
  // pattern is compiled once.
  static const std::regex placeholder(R"(\{[0-9]*\})");
  // A multiset ignores order but counts repeats: a translation may turn "{0} {1}" into "{1} {0}",
  // but may not drop one of two {}.
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
       it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

TEST_F(LanguageTables, EveryShippedLanguageTranslatesEveryTextWithTheSameValues) {
  const auto& tables = Stompvale::LanguageTables::Shipped();
  ASSERT_EQ(tables.Count(), 3);
  EXPECT_EQ(tables.Name(0), "English");
  EXPECT_EQ(tables.Name(kSpanish), "Español");
  EXPECT_EQ(tables.Name(kGerman), "Deutsch");
  // The raw JSON is read instead of asking the tables for each text, because their fallback to
  // English would hide a missing translation.
  const auto english = nlohmann::json::parse(ContentData("lang_en.json")).at("texts");
  // Guards the loops below, which would pass without checking anything if the English table were
  // empty.
  ASSERT_GT(english.size(), 50u);
  for (const char* file : {"lang_es.json", "lang_de.json"}) {
    const auto texts = nlohmann::json::parse(ContentData(file)).at("texts");
    for (const auto& [key, text] : english.items()) {
      // Stops the test here, since at(key) on the next line throws for a missing key.
      ASSERT_TRUE(texts.contains(key)) << file << " lacks " << key;
      const std::string translated = texts.at(key).get<std::string>();
      EXPECT_FALSE(translated.empty()) << file << " " << key;
      EXPECT_EQ(Placeholders(translated), Placeholders(text.get<std::string>()))
          << file << " " << key;
    }
    // Every English key has been found by now, so equal sizes mean there are no extra ones.
    EXPECT_EQ(texts.size(), english.size()) << file << " has keys English lacks";
  }
}

class LanguageTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    settings = std::make_unique<StoredSettings>(dir / kSettingsFileName);
    Settings::SetCurrent(settings.get());
  }
  // The load state is static and would carry over into the next test. It is ended first, while the
  // labels it gives texts to and the settings that hold the language still exist; the settings
  // stop being current only after the engine is shut down.
  void TearDown() override {
    LanguageHandler::EndSceneLoad();
    engine.Shutdown();
    Settings::SetCurrent(nullptr);
    EngineTest::TearDown();
  }
  void Run(int frames) {
    for (; frames > 0; --frames)
      engine.Frame(kFrame);
  }

  // Declared before the settings so that it is destroyed after them: the folder outlives the
  // object that stores its file there.
  TempDir dir;
  std::unique_ptr<StoredSettings> settings;
};

TEST_F(LanguageTest, TheStoredChoiceIsLimitedToTheLanguagesThereAre) {
  EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 0) << "English when nothing is stored";
  // Pairs of stored and used index. With three languages 0 to 2 are valid; 3, 99 and -1 read as
  // English.
  constexpr std::pair<int, int> kStoredAndUsed[] = {{2, 2}, {1, 1}, {3, 0}, {99, 0}, {-1, 0}};
  for (const auto& [stored, used] : kStoredAndUsed) {
    // Written straight to the settings, as a damaged file would have it, because SetLanguage
    // refuses such values.
    Settings::SetInt("LanguageIndex", stored);
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), used) << stored;
  }

  EXPECT_TRUE(LanguageHandler::SetLanguage(kGerman));
  // A refused index changes nothing: German stays, where a bad stored index would have given
  // English.
  for (int refused : {3, -1}) {
    EXPECT_FALSE(LanguageHandler::SetLanguage(refused));
    EXPECT_EQ(LanguageHandler::currentLanguageIndex(), kGerman);
  }
  // The choice is on disk for the next run.
  EXPECT_EQ(StoredSettings(dir / kSettingsFileName).GetInt("LanguageIndex", -1), kGerman);
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("pause.title"), "Pause");
}

TEST_F(LanguageTest, TextsWithValuesAreFilledInInTheCurrentLanguage) {
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("mission.humans.many", 5), "Kill 5 Humans");
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("hud.score_popup", 100), "+100");
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("toast.cash_added", 1000),
            "1000 Cash Added Successfully...!");
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("loading.progress", 55), "Loading 55%");
  LanguageHandler::SetLanguage(kSpanish);
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("mission.humans.many", 5), "Mata a 5 humanos");
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("mission.survive", "45.5"),
            "Sobrevive 45.5 segundos");
  // A key found in no table comes back as it is, and the value passed with it is dropped.
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("no.such.text", 3), "no.such.text");
}

TEST_F(LanguageTest, AChangeSwitchesEveryLiveLabelAtOnceAndAHiddenOneWhenShown) {
  Text* title = nullptr;
  Button* button = nullptr;
  Text* later = nullptr;
  // The builder fills the local pointers by reference, so they are null until StartWith has built
  // the scene.
  engine.RegisterScene("Menu", [&](Scene&) {
    GameObject& canvas = UiKit::MakeCanvas("Canvas", 0);
    title =
        &UiKit::Label(canvas.Tf(), "Title", UiKit::TextKey("pause.title"), {0, 0}, {300, 60}, 40);
    button = &UiKit::MakeButton(canvas.Tf(), "Play", UiKit::TextKey("menu.play"), {0, -100},
                                {200, 80}, UiKit::kGo, *title, [] {});
    later =
        &UiKit::Label(canvas.Tf(), "Later", UiKit::TextKey("rate.later"), {0, 0}, {300, 60}, 40);
    // Hidden while the scene is built, so the change to German below happens while this label is
    // inactive.
    later->Owner().SetActive(false);
  });
  ASSERT_TRUE(engine.StartWith("Menu"));
  Run(1);
  const Text& caption = *engine.Find("Play/Caption")->GetComponent<Text>();
  EXPECT_EQ(title->text, "Paused");
  EXPECT_EQ(caption.text, "Play");

  LanguageHandler::SetLanguage(kGerman);
  EXPECT_EQ(title->text, "Pause") << "switched in the call, before any frame";
  EXPECT_EQ(caption.text, "Spielen");
  later->Owner().SetActive(true);
  EXPECT_EQ(later->text, "Später") << "a label hidden during the change catches up when shown";

  LanguageHandler::SetLanguage(0);
  EXPECT_EQ(title->text, "Paused");
  EXPECT_EQ(later->text, "Later");
  // A label's observer leaves the list with its object.
  const std::size_t listed = LanguageHandler::observers.size();
  // The count is taken before Destroy, and a frame runs before it is compared. The button has one
  // label, its caption, so exactly one observer goes.
  Destroy(button->Owner());
  Run(1);
  EXPECT_EQ(LanguageHandler::observers.size(), listed - 1);
}

// A bare observer on an empty label, as a scene made without the kit's labels has.
Text& ObservedLabel(const std::string& name, const std::string& key) {
  GameObject& object = CreateObject(name);
  object.AddComponent<UiRect>();
  Text& text = object.AddComponent<Text>();
  // The key is assigned only after AddComponent has returned, so the observer can't use it while
  // being added. The tests here call this during a load, when the text comes later anyway.
  object.AddComponent<UITextObserver>().key = key;
  return text;
}

TEST_F(LanguageTest, AnObserverEnabledDuringALoadWaitsForTheNextChange) {
  Settings::SetInt("LanguageIndex", kSpanish);
  engine.RegisterScene("Menu", [](Scene&) { CreateObject("Root"); });
  ASSERT_TRUE(engine.StartWith("Menu"));
  Run(1);
  // A load announced but not over: what is enabled now waits.
  LanguageHandler::BeginSceneLoad(std::make_shared<SceneLoad>());
  Text& first = ObservedLabel("First", "pause.title");
  EXPECT_EQ(first.text, "");
  LanguageHandler::SetLanguage(kGerman);
  EXPECT_EQ(first.text, "Pause") << "the next change reaches it";
  // Enabled after the change to German, so unlike the first label it has had no change to fill it
  // and stays empty until the load ends.
  Text& second = ObservedLabel("Second", "pause.resume");
  EXPECT_EQ(second.text, "");
  LanguageHandler::EndSceneLoad();
  EXPECT_EQ(second.text, "Weiter") << "the end of the load gives every observer its text";
  EXPECT_FALSE(LanguageHandler::isSceneLoading);
}

TEST_F(LanguageTest, ABackgroundLoadsLabelsGetTheChosenLanguageWhenItEnds) {
  Settings::SetInt("LanguageIndex", kSpanish);
  Text* label = nullptr;
  engine.RegisterScene("Menu", [](Scene&) { CreateObject("Root"); });
  engine.RegisterScene("Next", [&](Scene&) { label = &ObservedLabel("Title", "pause.title"); });
  ASSERT_TRUE(engine.StartWith("Menu"));
  Run(1);
  // Here nobody calls EndSceneLoad before the checks: the handler is given the real load and has
  // to notice its end as frames run.
  LanguageHandler::BeginSceneLoad(Scenes::LoadInBackground("Next"));
  // Limited to ten frames, so a load that never finishes fails the assertion below instead of
  // hanging.
  for (int frame = 0; frame < 10 && Scenes::ActiveName() != "Next"; ++frame)
    Run(1);
  ASSERT_EQ(Scenes::ActiveName(), "Next");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "") << "enabled while the load was still being finished";
  // The scene is already active, but the wait ends one frame later, and that frame fills the
  // label.
  Run(1);
  EXPECT_EQ(label->text, "En pausa");
  EXPECT_FALSE(LanguageHandler::isSceneLoading);
}

class LevelLanguage : public LevelFixture {
 protected:
  // The button is hidden until something is in reach, so it is read through the run.
  static std::string EatCaption() {
    const Ref<GameObject>& eat = GameManagerHandler::Instance->EatButton;
    return eat->Tf().Find("Caption")->Owner().GetComponent<Text>()->text;
  }
  std::string Shown(const std::string& path) {
    GameObject* object = engine->Find(path);
    // A missing object gives a text that names its path, so the comparison fails readably instead
    // of following a null pointer.
    return object ? object->GetComponent<Text>()->text : "<" + path + " missing>";
  }
};

TEST_F(LevelLanguage, ALevelBuiltInSpanishShowsItAndFollowsAChange) {
  // Stored before Play, so the level is built in Spanish rather than switched to it afterwards.
  settings->SetInt("LanguageIndex", kSpanish);
  Play(3);  // a seaside level
  EXPECT_EQ(Shown("PausePage/BG/Title"), "En pausa");
  EXPECT_EQ(EatCaption(), "Comer");
  EXPECT_EQ(Shown("LevelCompletePage/BG/ScoreCaption"), "Puntos");
  ASSERT_NE(HelpManager::Instance, nullptr);
  const HelpManager& help = *HelpManager::Instance;
  // Stops the test before the entries are read by index.
  ASSERT_EQ(help.helpProperties.size(), 5u);
  EXPECT_EQ(help.helpProperties[0].HelpText, "Mueve el joystick para arrasar la costa");
  EXPECT_EQ(help.helpProperties[1].HelpText,
            "Hay un coche al alcance: pulsa Lanzar para arrojarlo");

  LanguageHandler::SetLanguage(0);
  EXPECT_EQ(Shown("PausePage/BG/Title"), "Paused");
  // Showing the button is enough: the caption is right straight after this call, with no frame in
  // between.
  GameManagerHandler::Instance->EatButton->SetActive(true);
  EXPECT_EQ(EatCaption(), "Eat") << "a hidden button catches up when shown";
  EXPECT_EQ(Shown("MissionPage/BG/Title"), "Missions");
}

}  // namespace
}  // namespace Stompvale
