#pragma once
// The names of the game's scenes, as every scene change spells them.

#include <string>

namespace Stompvale {

struct SceneNames {
  // Where an online start-up ends, the start-up menu ad's place.
  static inline const std::string Base = "BaseScene";
  static inline const std::string Menu = "MenuScene";
  static inline const std::string Loading = "LoadingScene";
  static inline const std::string DinoSelection = "DinoSelection_Scene";
  static inline const std::string EgyptLevels = "Egypt_Theme";
  static inline const std::string CityLevels = "City_Theme";
  static inline const std::string SeaLevels = "Sea_Theme";
};

}  // namespace Stompvale
