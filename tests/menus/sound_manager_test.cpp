// Each scene's music: the menus' tunes, each theme's music and ambience, and the jingles that
// silence them, in real scenes.

#include <gtest/gtest.h>

#include "dinosaur/player_controller.h"
#include "level/level_fixture.h"
#include "menus/sound_manager.h"
#include "platform/audio.h"

namespace Stompvale {
namespace {

using SourceField = Ref<AudioSource> SoundManager::*;

struct ThemeCase {
  const char* name;
  int level;
  SourceField ambience;  // the theme's own, the one that plays
  bool desertMusic;      // the music is the desert's, which the sound manager starts
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its theme's
// name instead of the raw bytes of the struct.
void PrintTo(const ThemeCase& c, std::ostream* os) {
  *os << c.name;
}

// The check for a foreign ambience covers just the sources listed here, so a new theme's source
// has to join them.
constexpr SourceField kAmbiences[] = {&SoundManager::CityThemeAmbience,
                                      &SoundManager::EgyptThemeAmbience,
                                      &SoundManager::SeaThemeAmbience};

class SceneSound : public LevelFixture, public ::testing::WithParamInterface<ThemeCase> {
 protected:
  static SoundManager& Sound() { return *SoundManager::Instance; }
  // The member pointer is applied to the current Instance at each call, so one test table works
  // for whichever scene is loaded. A null source counts as not playing, so a false result alone
  // doesn't prove that the source exists.
  static bool Playing(SourceField field) {
    const Ref<AudioSource>& source = Sound().*field;
    return source && source->IsPlaying();
  }
};

TEST_P(SceneSound, AThemePlaysItsMusicAndOnlyItsOwnAmbience) {
  const ThemeCase& c = GetParam();
  Play(c.level);
  ASSERT_NE(SoundManager::Instance, nullptr);
  // For City this expects true from CityThemeAmbience and false from the Egypt and sea ones.
  for (SourceField ambience : kAmbiences)
    EXPECT_EQ(Playing(ambience), ambience == c.ambience);
  // An assertion rather than an expectation, because the next lines dereference BGSource.
  ASSERT_TRUE(Playing(&SoundManager::BGSource));
  EXPECT_TRUE(Sound().BGSource->loop);
  EXPECT_EQ(Sound().BGSource->clip == Sound().DesertThemeMusic, c.desertMusic);
  EXPECT_GT(Sound().BGSource->clip->length, 5) << "a tune, not a blip";
}

TEST_P(SceneSound, WinningOrFailingSilencesTheSceneForItsJingle) {
  const ThemeCase& c = GetParam();
  Play(c.level, true, false);
  StartRun();
  Run().CurrentPlayer->DecreasePlayerHealth(1000);
  Seconds(2.1);
  // Waiting for the fail page first proves that the run did end, so the silence below isn't that
  // of a scene still on its way to failing.
  ASSERT_TRUE(IsOpen(Pages().LevelFailCanvas));
  EXPECT_FALSE(Playing(&SoundManager::BGSource));
  EXPECT_FALSE(Playing(c.ambience));
  EXPECT_TRUE(Playing(&SoundManager::LevelFail));
  EXPECT_FALSE(Playing(&SoundManager::LevelComplete));

  // The failure has already silenced both sources. They are started again so that the
  // level-complete sound has something to stop, or the next two checks would pass without it.
  Sound().BGSource->Play();
  (Sound().*c.ambience)->Play();
  Sound().PlayLevelCompleteSound();
  EXPECT_FALSE(Playing(&SoundManager::BGSource));
  EXPECT_FALSE(Playing(c.ambience));
  EXPECT_TRUE(Playing(&SoundManager::LevelComplete));
}

// The lambda's text ends each test's name, as in AThemePlaysItsMusicAndOnlyItsOwnAmbience/City, so
// names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Themes, SceneSound,
    ::testing::Values(ThemeCase{"City", 4, &SoundManager::CityThemeAmbience, false},
                      ThemeCase{"Desert", 5, &SoundManager::EgyptThemeAmbience, true},
                      ThemeCase{"Seaside", 6, &SoundManager::SeaThemeAmbience, false}),
    [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

using MenuSound = LevelFixture;

// The menu and the dinosaur selection each loop a tune of their own, on the music channel.
TEST_F(MenuSound, TheMenuAndTheSelectionPlayTheirOwnMusic) {
  Start();
  ASSERT_TRUE(engine->LoadScene(SceneNames::Menu));
  Frames(2);
  ASSERT_NE(SoundManager::Instance, nullptr);
  const Ref<AudioSource> menu = SoundManager::Instance->BGSource;
  ASSERT_TRUE(menu && menu->IsPlaying());
  EXPECT_EQ(menu->clip, SoundManager::Instance->MenuBG);
  EXPECT_TRUE(menu->loop && menu->music);
  // Kept from before the scene change, to compare with the selection's clip below.
  const auto menuTune = menu->clip;
  ASSERT_TRUE(engine->LoadScene(SceneNames::DinoSelection));
  Frames(2);
  // Instance is read afresh, since the scene change may have put another manager there.
  const Ref<AudioSource> selection = SoundManager::Instance->BGSource;
  ASSERT_TRUE(selection && selection->IsPlaying());
  EXPECT_EQ(selection->clip, SoundManager::Instance->SelectionBG);
  EXPECT_NE(selection->clip, menuTune);
  EXPECT_GT(selection->clip->length, 5) << "a tune, not a blip";
}

using SoundSwitch = LevelFixture;

TEST_F(SoundSwitch, HoldsTheMusicToo) {
  Play(4);
  ASSERT_TRUE(SoundManager::Instance->BGSource->IsPlaying());
  const float before = SoundManager::Instance->BGSource->PlayedSeconds();
  AudioListener::SetPaused(true);
  Seconds(1);
  EXPECT_FLOAT_EQ(SoundManager::Instance->BGSource->PlayedSeconds(), before);
  AudioListener::SetPaused(false);
  Seconds(1);
  // The 0.9 leaves a tenth of a second of slack on the one second played since the switch was
  // released.
  EXPECT_GT(SoundManager::Instance->BGSource->PlayedSeconds(), before + 0.9f);
}

}  // namespace
}  // namespace Stompvale
