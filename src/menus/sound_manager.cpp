// Which music and ambience each scene plays, and the jingles that end a level.

#include "menus/sound_manager.h"

#include "platform/scene.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"

namespace Stompvale {
namespace {

void Play(const Ref<AudioSource>& source) {
  if (source) source->Play();
}

// With no clip given, the source keeps the clip it has and isn't started.
void PlayOn(const Ref<AudioSource>& source, const std::shared_ptr<const AudioClip>& clip) {
  if (!source || !clip) return;
  source->clip = clip;
  source->Play();
}

}  // namespace

void SoundManager::OnCreate() {
  Instance = this;
  const std::string& scene = Owner().OwnerScene().Name();
  if (scene == SceneNames::Menu) {
    PlayOn(BGSource, MenuBG);
  } else if (scene == SceneNames::DinoSelection) {
    PlayOn(BGSource, SelectionBG);
  } else {
    // Any scene other than the two named above is treated as a level, and its sound depends on the
    // selected theme.
    SelectAmbience();
  }
}

void SoundManager::OnDestroy() {
  // Another manager may have taken Instance since, and its registration must survive this one's
  // destruction.
  if (Instance == this) Instance = nullptr;
}

void SoundManager::SelectAmbience() {
  if (!GlobalVaribales::Instance) return;
  const std::string theme = GlobalVaribales::Instance->ReturnGamePlayScene();
  // The theme is looked for anywhere within the scene name. The first match wins, and a name
  // matching none starts no sound.
  if (theme.find(SceneNames::CityLevels) != std::string::npos) {
    Play(CityThemeAmbience);
  } else if (theme.find(SceneNames::EgyptLevels) != std::string::npos) {
    Play(EgyptThemeAmbience);
    PlayOn(BGSource, DesertThemeMusic);
  } else if (theme.find(SceneNames::SeaLevels) != std::string::npos) {
    Play(SeaThemeAmbience);
  }
}

void SoundManager::SilenceScene() {
  // The jingle and button sources aren't in this list, so a click that is still sounding plays on
  // under the jingle.
  for (const Ref<AudioSource>* source :
       {&BGSource, &CityThemeAmbience, &EgyptThemeAmbience, &SeaThemeAmbience}) {
    if (*source && (*source)->IsPlaying()) (*source)->Stop();
  }
}

void SoundManager::PlayLevelCompleteSound() {
  SilenceScene();
  Play(LevelComplete);
}

void SoundManager::PlayLevelFailSound() {
  SilenceScene();
  Play(LevelFail);
}

void SoundManager::PlayButtonSound() {
  Play(ButtonSource);
}

}  // namespace Stompvale
