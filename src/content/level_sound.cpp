// The scenes' sound, made from numbers: each theme's tune and ambience are described in its levels
// file and the menus' tunes in menu_sound.json, so a designer can retune them without code.

#include "content/level_sound.h"

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data.h"
#include "menus/sound_manager.h"
#include "platform/audio.h"
#include "platform/runtime.h"

namespace Stompvale {
namespace {
using Json = nlohmann::json;
using Clip = std::shared_ptr<const AudioClip>;

constexpr float kMusicVolume = 0.45f;
constexpr float kAmbienceVolume = 0.6f;

struct ThemeSound {
  Clip music;                // on the music source from the start
  Clip desertThemeMusic;     // the desert's, which the sound manager starts itself
  Clip menuBG, selectionBG;  // the menu's and the dinosaur selection's, started by the manager
  Clip ambience;
  const char* ambienceSource = nullptr;  // which of the three theme ambiences it is
};

Clip Tune(const std::string& name, const Json& tune) {
  TuneScore score;
  score.beatsPerMinute = tune.value("bpm", score.beatsPerMinute);
  score.rootHz = tune.value("root", score.rootHz);
  score.melody = tune.value("melody", std::vector<int>{});
  score.bass = tune.value("bass", std::vector<int>{});
  score.drums = tune.value("drums", true);
  score.volume = tune.value("volume", score.volume);
  return Synth::Tune(name, score);
}

ThemeSound MakeThemeSound(std::string_view levelsFile) {
  const Json data = Json::parse(ContentData(levelsFile));
  const Json sound = data.value("sound", Json::object());
  ThemeSound made;
  if (sound.contains("music")) made.music = Tune("Music", sound["music"]);
  const std::pair<Clip*, const char*> tunes[] = {{&made.desertThemeMusic, "desertThemeMusic"},
                                                 {&made.menuBG, "MenuBG"},
                                                 {&made.selectionBG, "SelectionBG"}};
  for (const auto& [clip, key] : tunes)
    if (sound.contains(key)) *clip = Tune(key, sound[key]);
  for (const char* key : {"CityThemeAmbience", "EgyptThemeAmbience", "SeaThemeAmbience"}) {
    if (!sound.contains(key)) continue;
    const Json& a = sound[key];
    made.ambience = Synth::Ambience(key, a.value("seconds", 24.0f), a.value("swell", 6.0f),
                                    a.value("brightness", 0.3f), a.value("volume", 1.0f));
    made.ambienceSource = key;
  }
  return made;
}

// Made once a theme and shared by every load of its scene: a tune takes milliseconds to make.
// The engine owns the cache, so a second engine makes its own and its end frees them.
class LevelSoundCache : public EngineSystem {
 public:
  const ThemeSound& Of(std::string_view levelsFile) {
    auto found = made_.find(levelsFile);
    if (found == made_.end())
      found = made_.emplace(std::string(levelsFile), MakeThemeSound(levelsFile)).first;
    return found->second;
  }

 private:
  std::map<std::string, ThemeSound, std::less<>> made_;
};

}  // namespace

void BuildSceneSound(std::string_view soundFile) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  const ThemeSound& theme = engine->System<LevelSoundCache>().Of(soundFile);
  // Built switched off: the sound manager picks the scene's music when it is created.
  GameObject& owner = CreateObject("Sound");
  owner.SetActive(false);
  auto source = [&owner](Clip clip, float volume = 1, bool loop = false) {
    AudioSource& s = owner.AddComponent<AudioSource>();
    s.clip = std::move(clip);
    s.volume = volume;
    s.loop = loop;
    return Ref<AudioSource>(s);
  };
  const auto ambience = [&](const char* key) {
    const bool ours = theme.ambienceSource && std::string_view(theme.ambienceSource) == key;
    return source(ours ? theme.ambience : nullptr, kAmbienceVolume, true);
  };
  // The sources come first, so they are on when the manager starts them.
  const Ref<AudioSource> music = source(theme.music, kMusicVolume, true);
  music->playOnAwake = theme.music != nullptr;
  music->music = true;
  const Ref<AudioSource> city = ambience("CityThemeAmbience");
  const Ref<AudioSource> egypt = ambience("EgyptThemeAmbience");
  const Ref<AudioSource> sea = ambience("SeaThemeAmbience");
  const Ref<AudioSource> complete = source(Synth::Sweep("LevelComplete", 440, 880, 2.5f));
  const Ref<AudioSource> fail = source(Synth::Sweep("LevelFail", 440, 110, 2.0f));
  const Ref<AudioSource> button = source(Synth::Tone("ButtonClick", 880, 0.12f, 0.5f));

  SoundManager& sounds = owner.AddComponent<SoundManager>();
  sounds.BGSource = music;
  sounds.DesertThemeMusic = theme.desertThemeMusic;
  sounds.MenuBG = theme.menuBG;
  sounds.SelectionBG = theme.selectionBG;
  sounds.CityThemeAmbience = city;
  sounds.EgyptThemeAmbience = egypt;
  sounds.SeaThemeAmbience = sea;
  sounds.LevelComplete = complete;
  sounds.LevelFail = fail;
  sounds.ButtonSource = button;
  owner.SetActive(true);
}

}  // namespace Stompvale
