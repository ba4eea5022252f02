// The level scenes' synthesised sound: made once for each theme by an engine, reused by every
// load of that theme's scene, and let go with the engine.

#include <gtest/gtest.h>

#include <memory>

#include "level/level_fixture.h"
#include "menus/sound_manager.h"
#include "platform/audio.h"

namespace Stompvale {
namespace {

class LevelSound : public LevelFixture {
 protected:
  static std::shared_ptr<const AudioClip> Music() {
    return SoundManager::Instance ? SoundManager::Instance->BGSource->clip : nullptr;
  }
};

TEST_F(LevelSound, AThemeIsMadeOnceForAnEngineAndGoesWithIt) {
  Play(4);
  const std::weak_ptr<const AudioClip> first = Music();
  ASSERT_FALSE(first.expired());
  // Another load of the theme, and a load of another theme and back, reuse what was made.
  for (const std::string& scene : {SceneNames::CityLevels, SceneNames::SeaLevels}) {
    ASSERT_TRUE(engine->LoadScene(scene));
    Frames(2);
  }
  const auto seaside = Music();
  ASSERT_TRUE(engine->LoadScene(SceneNames::CityLevels));
  Frames(2);
  EXPECT_EQ(Music(), first.lock());
  EXPECT_NE(Music(), seaside);

  // A new engine makes its own; the old engine's sound went with it.
  Play(4);
  EXPECT_TRUE(first.expired());
  ASSERT_NE(Music(), nullptr);
}

}  // namespace
}  // namespace Stompvale
