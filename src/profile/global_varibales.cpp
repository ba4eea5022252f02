/*
 * Keeps the player's cash, sound, best score, level and dinosaurs in the save record itself, with
 * no second copy here. Getters and setters reach it through Record(), so until the record is
 * loaded the getters answer with fallbacks and the setters do nothing. Changes of cash, ownership
 * and level also queue a save, while the sound, best score and last dinosaur setters change memory
 * only and reach the file with a later save. ReturnGamePlayScene turns the selected level into a
 * scene and a position within its theme.
 */
#include "profile/global_varibales.h"

#include <algorithm>
#include <limits>

#include "menus/language_handler.h"
#include "profile/game_data_handler.h"
#include "profile/scene_names.h"
#include "services/plugin_manager.h"

namespace Stompvale {
namespace {

// Looked up again on each call, because the handler may be absent or still without a record. The
// pointer leads into the handler's own optional, so use it within the call and don't store it.
Stompvale::GameData* Record() {
  GameDataHandler* handler = GameDataHandler::Instance;
  return handler && handler->GameData ? &*handler->GameData : nullptr;
}

void Save() {
  if (GameDataHandler::Instance) GameDataHandler::Instance->SaveGameData();
}

constexpr int kDinoCount = 9;

// Cash sums are made in 64 bits and pinned to the 32-bit range the record stores.
int Saturate(long long value) {
  // The callers widen one operand first, so the sum itself can't overflow: 2147483000 plus 1000 is
  // 2147484000 here and is stored as 2147483647.
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The position of `level` in a theme's list, or -1.
int IndexOf(const std::vector<int>& levels, int level) {
  const auto it = std::find(levels.begin(), levels.end(), level);
  return it == levels.end() ? -1 : static_cast<int>(it - levels.begin());
}

}  // namespace

void GlobalVaribales::OnCreate() {
  Instance = this;
  // The statics belong to the app run, which begins with the profile.
  NextSceneToLoad.clear();
  HelpCount = 0;
}

void GlobalVaribales::OnDestroy() {
  // A newer profile may have taken the slot already; clearing it then would leave the app without
  // one.
  if (Instance == this) Instance = nullptr;
}

bool GlobalVaribales::SoundState() const {
  const auto* record = Record();
  return record && record->SoundPref == 1;
}

void GlobalVaribales::SetSoundState(bool on) {
  if (auto* record = Record()) record->SoundPref = on ? 1 : 0;
}

int GlobalVaribales::BestScore() const {
  const auto* record = Record();
  return record ? record->BestScorePref : 0;
}

void GlobalVaribales::SetBestScore(int score) {
  if (auto* record = Record()) record->BestScorePref = score;
}

int GlobalVaribales::GetCoins() const {
  const auto* record = Record();
  return record ? record->CashPref : 0;
}

int GlobalVaribales::LastSelectedDino() const {
  const auto* record = Record();
  return record ? record->LastSelectedDinosaur : 0;
}

void GlobalVaribales::SetLastSelectedDino(int dino) {
  if (auto* record = Record()) record->LastSelectedDinosaur = dino;
}

bool GlobalVaribales::IsHelpAvailable() const {
  const auto* record = Record();
  // Zero means the tutorial is still to be done. Without a record the answer is false, so
  // TutorialRunning() stays false until the load.
  return record && record->HelpValue == 0;
}

int GlobalVaribales::UnlockedLevel() const {
  const auto* record = Record();
  return std::max(record ? record->UnlockedLevel : 1, 1);
}

void GlobalVaribales::LevelWon(int level) {
  auto* record = Record();
  // Replaying an earlier level changes nothing: with level 5 the furthest, winning 3 returns here
  // and winning 5 stores 6. Comparing with UnlockedLevel() rather than the raw field lets a stored
  // 0 count as 1, so winning level 1 still opens level 2.
  if (!record || level != UnlockedLevel()) return;
  record->UnlockedLevel = level + 1;
  Save();
}

bool GlobalVaribales::IsDinoOwned(int dino) const {
  // Tested before the record, so the first dinosaur is owned even while nothing is loaded.
  if (dino == 1) return true;
  const auto* record = Record();
  if (!record || dino < 1 || dino > kDinoCount) return false;
  const auto& owned = record->DinoUnlockSystem;
  // A list shorter than the herd is legal here; a dinosaur past its end counts as not owned.
  return std::size_t(dino - 1) < owned.size() && owned[std::size_t(dino - 1)] == 1;
}

void GlobalVaribales::SetDinoOwned(int dino) {
  auto* record = Record();
  if (!record || dino < 1 || dino > kDinoCount) return;
  auto& owned = record->DinoUnlockSystem;
  // A short list from an old or damaged save grows to the whole herd, the first one owned.
  if (owned.size() < std::size_t(kDinoCount)) owned.resize(std::size_t(kDinoCount), 0);
  owned[0] = 1;
  // Numbers start at 1 and the list at 0, so dinosaur 4 sets entry 3. The range check and the
  // resize above keep the index inside the list.
  owned[std::size_t(dino - 1)] = 1;
  Save();
}

// With the default lists, level 8 is third in the Egypt list, so LevelPrefabIndex becomes 2 and
// Egypt_Theme is returned. A level in no list, such as 23, gives the menu and leaves
// LevelPrefabIndex as it was.
std::string GlobalVaribales::ReturnGamePlayScene() {
  // Desert first, then city, then seaside: the first list holding the level wins.
  const std::pair<const std::vector<int>*, const std::string*> themes[] = {
      {&EgyptSceneLevels, &SceneNames::EgyptLevels},
      {&CitySceneLevels, &SceneNames::CityLevels},
      {&SeaSceneLevels, &SceneNames::SeaLevels}};
  for (const auto& [levels, scene] : themes) {
    if (const int index = IndexOf(*levels, SelectedLevel); index >= 0) {
      LevelPrefabIndex = index;
      return *scene;
    }
  }
  return SceneNames::Menu;
}

void GlobalVaribales::AddCash(int cash, bool noNeedOfToast) {
  auto* record = Record();
  if (!record) return;
  record->CashPref = Saturate(static_cast<long long>(GetCoins()) + cash);
  Save();
  if (!noNeedOfToast && PluginManager::Instance) {
    PluginManager::Instance->ShowToast(
        LanguageHandler::GetCurrentLanguageText("toast.cash_added", cash));
  }
  // Raised after the record has changed, so a subscriber that calls GetCoins() reads the new
  // total.
  if (cashUpdate.HasSubscribers()) cashUpdate.Raise();
}

void GlobalVaribales::DeductCash(int cash) {
  auto* record = Record();
  if (!record) return;
  record->CashPref = Saturate(static_cast<long long>(GetCoins()) - cash);
  Save();
  cashUpdate.Raise();
}

// Changes no cash; it only makes the subscribers read the balance again.
void GlobalVaribales::UpdateCash() {
  cashUpdate.Raise();
}

}  // namespace Stompvale
