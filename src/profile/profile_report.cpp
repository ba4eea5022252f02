/*
 * Turns the live profile and the save record into two separate JSON sections. Both functions only
 * read, through the singletons, and give JSON null when their source isn't there yet.
 */
#include "profile/profile_report.h"

#include "profile/game_data_handler.h"
#include "profile/global_varibales.h"

namespace Stompvale {

nlohmann::ordered_json ProfileReport() {
  const GlobalVaribales* p = GlobalVaribales::Instance;
  if (!p) return nullptr;
  // The ordered form keeps the keys in the order they are added below.
  nlohmann::ordered_json j;
  j["SelectedDino"] = p->SelectedDino;
  j["SelectedLevel"] = p->SelectedLevel;
  j["LevelPrefabIndex"] = p->LevelPrefabIndex;
  j["OpenLevelSelection"] = p->OpenLevelSelection;
  j["CitySceneLevels"] = p->CitySceneLevels;
  j["EgyptSceneLevels"] = p->EgyptSceneLevels;
  j["SeaSceneLevels"] = p->SeaSceneLevels;
  j["ResumeShowdOnce"] = p->ResumeShowdOnce;
  j["DinoPrices"] = p->DinoPrices;
  j["NextSceneToLoad"] = GlobalVaribales::NextSceneToLoad;
  j["HelpCount"] = GlobalVaribales::HelpCount;
  // Unlike the plain fields above, this and the other save-backed properties show their fallbacks,
  // false or 0, while no record is loaded.
  j["SoundState"] = p->SoundState();
  j["Score"] = p->Score();
  j["BestScore"] = p->BestScore();
  j["GetCoins"] = p->GetCoins();
  j["LastSelectedDino"] = p->LastSelectedDino();
  j["IsHelpAvailable"] = p->IsHelpAvailable();
  return j;
}

nlohmann::ordered_json SaveReport() {
  const GameDataHandler* handler = GameDataHandler::Instance;
  // The profile can exist before the record does, so this section may be null while the other is
  // filled.
  if (!handler || !handler->GameData) return nullptr;
  // The record's own JSON text, as an object like the report's other sections.
  return nlohmann::ordered_json::parse(GameDataToJson(*handler->GameData));
}

}  // namespace Stompvale
