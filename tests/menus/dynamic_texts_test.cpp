// The texts the game makes as it runs, in the chosen language: a level's mission lines, its
// survival line, the warning of targets out of the dinosaur's reach, the score pop-up, the cash
// toast and the loading scene's percentage, whose load holds the next scene's labels until done.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes.h"
#include "level/level_fixture.h"
#include "level/mission_panal.h"
#include "menus/language_handler.h"
#include "menus/loading.h"
#include "menus/observers.h"
#include "platform/native.h"
#include "platform/recorder.h"
#include "platform/settings.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"
#include "support/temp_dir.h"

namespace Stompvale {
namespace {

using Kind = LevelManagerHandler::TargetTypes;

// What each language shows; English is the game's text as it has always read.
struct Shown {
  int language;
  const char* soldiers;      // 10 to kill, before any
  const char* soldiersLeft;  // 9 left after a kill
  const char* tanks;         // 3 to destroy
  const char* completed;
  const char* cannotHarm;
  const char* survive;
  const char* cashToast;
  const char* loading;  // before the load starts
  const char* loading55;
};

constexpr Shown kLanguages[] = {
    {0, "Kill 5 Soliders", "Kill 4 Soliders", "Destroy 2 Tanks", "Completed",
     "This dinosaur can't harm: Tanks, Helicopters", "Survive for 120 Secounds",
     "500 Cash Added Successfully...!", "Loading 0%", "Loading 55%"},
    {1, "Mata a 5 soldados", "Mata a 4 soldados", "Destruye 2 tanques", "Completado",
     "Este dinosaurio no puede dañar: Tanques, Helicópteros", "Sobrevive 120 segundos",
     "¡500 de dinero añadidos con éxito!", "Cargando 0%", "Cargando 55%"},
    {2, "Besiege 5 Soldaten", "Besiege 4 Soldaten", "Zerstöre 2 Panzer", "Geschafft",
     "Dieser Dinosaurier kann nichts ausrichten gegen: Panzer, Hubschrauber",
     "Überlebe 120 Sekunden", "500 Geld erfolgreich hinzugefügt!", "Lädt 0%", "Lädt 55%"},
};

class LevelTexts : public LevelFixture {
 protected:
  static constexpr int kHelicopterLevel = 18;  // soldiers, tanks and a helicopter at sea
  static constexpr int kSurvivalLevel = 16;    // 120 s in the city
  static constexpr int kStego = 3;             // no gun: tanks and helicopters out of reach

  static std::string PageText(Kind kind) {
    return MissionPanal::Instance->MissionTextOnPage[std::size_t(kind)]->text;
  }
};

TEST_F(LevelTexts, ALevelsTextsComeInTheChosenLanguage) {
  for (const Shown& c : kLanguages) {
    SCOPED_TRACE(c.language);
    settings->SetInt(LanguageHandler::kLanguageSetting, c.language);
    Play(kHelicopterLevel, true, false, kStego);
    EXPECT_EQ(PageText(Kind::Armys), c.soldiers);
    EXPECT_EQ(PageText(Kind::Tanks), c.tanks);
    EXPECT_EQ(MissionPanal::Instance->CannotHarmTextOnPage->text, c.cannotHarm);

    StartRun();
    Kill(Kind::Armys);
    EXPECT_EQ(PageText(Kind::Armys), c.soldiersLeft);
    EXPECT_EQ(TargetManager::Instance->ScoreTextIngame->text, "+150");
    Kill(Kind::Tanks, 2);
    EXPECT_EQ(PageText(Kind::Tanks), c.completed);

    NativeLibrary::ClearToasts();
    Profile().AddCash(500, false);
    ASSERT_EQ(NativeLibrary::Toasts().size(), 1u);
    EXPECT_EQ(NativeLibrary::Toasts().back(), c.cashToast);

    Play(kSurvivalLevel);
    EXPECT_EQ(MissionPanal::Instance->SurviveTextOnPage->text, c.survive);
    EXPECT_EQ(MissionPanal::Instance->SurviveText->text, c.survive);
  }
}

class LoadingTexts : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    settings = std::make_unique<StoredSettings>(dir / kSettingsFileName);
    Settings::SetCurrent(settings.get());
    engine.RegisterScene(SceneNames::Loading, BuildLoadingScene);
    engine.RegisterScene("Next", [this](Scene&) {
      GameObject& object = CreateObject("Title");
      object.AddComponent<UiRect>();
      title = &object.AddComponent<Text>();
      object.AddComponent<UITextObserver>().key = "pause.title";
    });
  }
  void TearDown() override {
    GlobalVaribales::NextSceneToLoad.clear();
    LanguageHandler::EndSceneLoad();
    engine.Shutdown();
    Settings::SetCurrent(nullptr);
    EngineTest::TearDown();
  }

  TempDir dir;
  std::unique_ptr<StoredSettings> settings;
  Text* title = nullptr;
};

TEST_F(LoadingTexts, TheLoadingTextAndTheLoadedScenesLabelsFollowTheLanguage) {
  constexpr const char* kPaused[] = {"Paused", "En pausa", "Pause"};
  for (const Shown& c : kLanguages) {
    SCOPED_TRACE(c.language);
    LanguageHandler::SetLanguage(c.language);
    GlobalVaribales::NextSceneToLoad = "Next";
    title = nullptr;
    const bool first = &c == &kLanguages[0];
    ASSERT_TRUE(first ? engine.StartWith(SceneNames::Loading)
                      : engine.LoadScene(SceneNames::Loading));
    // A load asked for outside StartWith takes place at the end of the next frame.
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    const Loading* loading = engine.ActiveScene().Find("LoadingCanvas")->GetComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->LoadingText->text, c.loading);
    EXPECT_EQ(Loading::TextFor(0.55f), c.loading55);

    for (int frame = 0; frame < 180 && Scenes::ActiveName() != "Next"; ++frame)
      engine.Frame(kFrame);
    ASSERT_EQ(Scenes::ActiveName(), "Next");
    engine.Frame(kFrame);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, kPaused[c.language]);
    // The wait is over: labels made from now on get their text at once.
    EXPECT_FALSE(LanguageHandler::isSceneLoading);
  }
}

}  // namespace
}  // namespace Stompvale
