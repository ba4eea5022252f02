/*
 * Turns target definitions into spawned enemies, and kill reports into score, mission progress and
 * the end of the level. Adding a target can start delayed spawn coroutines, which take an enemy
 * from a pool or build one, place it and wake it. An accepted kill adds points, recounts the
 * living from the pools, may start replacement spawns and, once the targets are met, schedules
 * what follows and sets isLevelFinished, which turns away later kills and spawns still waiting.
 * AllAIPrefabs and pendingSpawns_ are both indexed by kind value and together tell how many places
 * are taken.
 */
#include "level/target_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "dinosaur/player_controller.h"
#include "hostiles/hostile_fire.h"
#include "level/game_manager_handler.h"
#include "level/harm_rules.h"
#include "level/level_time_manager.h"
#include "level/mission_panal.h"
#include "level/ui_handler.h"
#include "menus/language_handler.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "profile/global_varibales.h"
#include "profile/scene_names.h"

namespace Stompvale {

namespace {
using Kind = LevelManagerHandler::TargetTypes;

constexpr float kSpawnDelay = 3;
// Limits the replacement spawns of TargetCalculations, over all kinds together; the first wave
// from AddTargetDetails goes by each target's maxActiveCount instead.
constexpr int kMostSpawnedAlive = 5;

bool IsSpawnedHere(Kind kind) {
  return kind == LevelManagerHandler::Armys || kind == LevelManagerHandler::Tanks ||
         kind == LevelManagerHandler::Jeeps || kind == LevelManagerHandler::Drone ||
         kind == LevelManagerHandler::Helicopter;
}

// The survival texts' seconds: "90" when whole, "45.5" otherwise.
std::string WholeOrDecimal(float seconds) {
  const long whole = long(seconds);
  if (float(whole) == seconds) return std::to_string(whole);
  // to_string gives six decimals, so 45.5 arrives as "45.500000" and loses its zeros. Whole values
  // have returned already, since trimming "90.000000" would leave "90.".
  std::string text = std::to_string(seconds);
  text.erase(text.find_last_not_of('0') + 1);
  return text;
}

// The mission line's key for a kind, by the target's count: "mission.tanks.one" for a single
// tank. The survival task has no line of this sort.
std::string MissionLineKey(int kind, int targetCount) {
  static constexpr const char* kKinds[] = {"humans", "vehicles", "soldiers",    "tanks",
                                           "jeeps",  "drones",   "helicopters", "kong"};
  // The table is indexed by kind value, so its order must follow the enum. An empty key makes the
  // caller leave the line's text as it is.
  if (kind < 0 || kind >= int(std::size(kKinds))) return "";
  return fmt::format("mission.{}.{}", kKinds[kind], targetCount <= 1 ? "one" : "many");
}
}  // namespace

int TargetManager::PointsFor(Kind kind) {
  switch (kind) {
    case LevelManagerHandler::Humans:
      return 100;
    case LevelManagerHandler::Vehicles:
      return 50;
    case LevelManagerHandler::Armys:
      return 150;
    case LevelManagerHandler::Tanks:
      return 250;
    case LevelManagerHandler::Jeeps:
      return 200;
    case LevelManagerHandler::Drone:
      return 350;
    case LevelManagerHandler::Helicopter:
      return 500;
    case LevelManagerHandler::Kong:
      return 1000;
    default:
      return 0;
  }
}

void TargetManager::OnCreate() {
  Instance = this;
  // InstantiateAIPrefabs repeats this when templates were added after creation.
  AllAIPrefabs.resize(AIVehicles.size());
}

void TargetManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

MissionPanal* TargetManager::Panel() {
  // Looked up on first use and again while still null, so the panel may be created after this
  // component.
  if (!missionPanal) missionPanal = MissionPanal::Instance;
  return missionPanal.Get();
}

TargetDetails* TargetManager::FindTarget(Kind kind) {
  // AddTargetDetails keeps one entry per kind, so the first match is the only one. The pointer
  // leads into allTargets and may dangle once another target is added.
  for (TargetDetails& target : allTargets) {
    if (target.targetType == kind) return &target;
  }
  return nullptr;
}

bool TargetManager::IsTargetFinished() const {
  for (const TargetDetails& target : allTargets) {
    if (target.collectedCount < target.targetCount) return false;
  }
  // An empty list counts as finished; DeathObject returns before asking when the killed kind has
  // no target.
  return true;
}

void TargetManager::AddTargetDetails(TargetDetails target) {
  const Kind kind = target.targetType;
  // A second target of the same kind is dropped, not merged: the first one's counts stand.
  if (FindTarget(kind)) return;
  allTargets.push_back(target);
  UpdateCannotHarmLine();
  if (kind == LevelManagerHandler::Humans || kind == LevelManagerHandler::Vehicles ||
      kind == LevelManagerHandler::Kong) {
    UpdateTargetOnMissionPanal(target);
    return;
  }
  if (kind != LevelManagerHandler::SurvivalTask) {
    // The first wave is the smaller of the two counts: a maximum of 3 with a target of 2 starts
    // two spawns.
    for (int i = 0; i < target.maxActiveCount; ++i) {
      if (i < target.targetCount) StartRoutine(SpawnAI(kind, kSpawnDelay));
    }
    UpdateTargetOnMissionPanal(target);
    return;
  }

  const std::vector<int>* pool = nullptr;
  const int level = GlobalVaribales::Instance ? GlobalVaribales::Instance->SelectedLevel : 0;
  // A survival target spawns enemies just on these three levels. Each pick is drawn anew from the
  // whole pool, so a kind may come up more than once.
  if (level == 12) pool = &Easy;
  if (level == 16) pool = &Medium;
  if (level == 20) pool = &Hard;
  if (pool && !pool->empty()) {
    for (int i = 0; i < target.maxActiveCount; ++i) {
      const int pick = (*pool)[std::size_t(Random::Range(0, int(pool->size())))];
      StartRoutine(SpawnAI(pick, kSpawnDelay));
    }
  }
  // From here kills still score, but DeathObject returns before its completion check, so they
  // cannot end the level.
  IsSurviveTask = true;
  if (MissionPanal* panel = Panel()) {
    // The text takes TargetTime as it stands now, so the clock must be given its time before this
    // target is added.
    const std::string text = LanguageHandler::GetCurrentLanguageText(
        "mission.survive",
        WholeOrDecimal(LevelTimeManager::Instance ? LevelTimeManager::Instance->TargetTime : 0));
    SetShown(panel->MissionTargetText, false);
    SetShown(panel->SurviveText, true);
    SetText(panel->SurviveText, text);
    SetShown(panel->SurviveTextOnPage, true);
    SetText(panel->SurviveTextOnPage, text);
    SetShown(panel->MissionPanalOnPage, false);
  }
  if (UIHandler::Instance) UIHandler::Instance->MissionPage(true);
}

// The spawn counts as pending just during its delay. The kind must be 0 or above, because it
// indexes pendingSpawns_ before InstantiateAIPrefabs checks it.
Routine TargetManager::SpawnAI(int kind, float delay) {
  if (pendingSpawns_.size() <= std::size_t(kind)) pendingSpawns_.resize(std::size_t(kind) + 1);
  ++pendingSpawns_[std::size_t(kind)];
  co_await WaitSeconds(delay);
  // Done ahead of the early exits, so a spawn that comes to nothing does not hold its place for
  // good.
  --pendingSpawns_[std::size_t(kind)];
  if (isLevelFinished) co_return;
  // No wait may come between this and SetActive(true): the enemy is still inactive, and another
  // spawn of the kind would be handed the same one.
  GameObject* enemy = InstantiateAIPrefabs(kind);
  if (!enemy) co_return;
  // Placed before it wakes: its agent joins the mesh where it stands when enabled, and would
  // hold it at its last place if it were moved afterwards.
  if (SpawnPoints && !SpawnPoints->empty()) {
    spwanIndex = Random::Range(0, int(SpawnPoints->size()));
    if (GameObject* point = (*SpawnPoints)[std::size_t(spwanIndex)].Get())
      enemy->Tf().SetPosition(point->Tf().Position());
  }
  enemy->SetActive(true);
  // A survival pick may be of a kind that has no target, and then there is no count to refresh.
  if (TargetDetails* target = FindTarget(Kind(kind))) target->activeCount = LiveAICount(kind);
}

GameObject* TargetManager::InstantiateAIPrefabs(int kind) {
  if (kind < 0 || std::size_t(kind) >= AIVehicles.size() || !AIVehicles[std::size_t(kind)].build) {
    Log::Warn("No enemy template for {}; nothing spawned",
              LevelManagerHandler::TargetTypeName(Kind(kind)));
    return nullptr;
  }
  if (AllAIPrefabs.size() < AIVehicles.size()) AllAIPrefabs.resize(AIVehicles.size());
  std::vector<Ref<GameObject>>& pool = AllAIPrefabs[std::size_t(kind)];
  for (const Ref<GameObject>& enemy : pool) {
    // Being inactive is what makes an enemy free; a dead one whose object is still active is
    // passed over.
    if (enemy && !enemy->ActiveSelf()) return enemy.Get();
  }
  GameObject& enemy = Instantiate(AIVehicles[std::size_t(kind)], &Tf());
  pool.push_back(enemy);
  enemy.SetActive(false);
  return &enemy;
}

int TargetManager::LiveAICount(int kind) const {
  if (kind < 0 || std::size_t(kind) >= AllAIPrefabs.size()) return 0;
  // The dead and the wrecks still in the scene hold no place of the living.
  return int(std::count_if(
      AllAIPrefabs[std::size_t(kind)].begin(), AllAIPrefabs[std::size_t(kind)].end(),
      [](const Ref<GameObject>& enemy) { return enemy && Hostiles::IsLive(*enemy); }));
}

int TargetManager::ActiveAICount() {
  int count = 0;
  for (int kind = 0; kind < int(AllAIPrefabs.size()); ++kind)
    count += LiveAICount(kind);
  ActiveCount = count;
  return count;
}

void TargetManager::DeathObject(Kind kind) {
  if (isLevelFinished) return;
  // Kills count only while the run is on: not before Start, nor once its end is on its way.
  if (GameManagerHandler::Instance && !GameManagerHandler::Instance->IsRunLive()) return;
  // Points come before the target lookup, so a kill of a kind with no target scores too but
  // advances no mission.
  addedScore = PointsFor(kind);
  if (GlobalVaribales* profile = GlobalVaribales::Instance)
    profile->SetScore(profile->Score() + addedScore);
  if (ScoreTextIngame && !GlobalVaribales::TutorialRunning()) {
    ScoreTextIngame->text = LanguageHandler::GetCurrentLanguageText("hud.score_popup", addedScore);
    SetShown(ScoreTextObject, true);
    // Each "+points" shows for its full time: an earlier kill's hide must not cut it short.
    CancelInvoke("DisableScoreObject");
    Invoke("DisableScoreObject", 1.75);
  }
  TargetDetails* target = FindTarget(kind);
  if (!target) return;
  // Counted from the pool, not by the report: an officer reports as a soldier but was never
  // spawned here, and the victim reporting has already left the living.
  target->activeCount = LiveAICount(kind);
  ++target->collectedCount;
  // Both counts must be up to date by now, as the decision to spawn adds them together.
  TargetCalculations(*target);
  // A place among the living came free: spawns refused for want of one get it now.
  for (TargetDetails& other : allTargets)
    if (&other != target && IsSpawnedHere(other.targetType)) TargetCalculations(other);
  if (!IsSurviveTask) UpdateTargetOnMissionPanal(*target);
  if (IsSurviveTask || !IsTargetFinished()) return;

  GameManagerHandler* manager = GameManagerHandler::Instance;
  if (!GlobalVaribales::TutorialRunning()) {
    if (manager) manager->Invoke("ShowLevelComplete", 2);
  } else if (GlobalVaribales::Instance->SelectedLevel == 1) {
    // The first tutorial level leads on to the second: the selection changes at once, and the
    // loading scene follows after 2.5 seconds.
    GlobalVaribales::Instance->SelectedLevel = 2;
    Invoke("LoadHelpLevel", 2.5);
  } else if (manager) {
    manager->Invoke("ShowTutorialComplete", 2);
  }
  // Set on the kill that meets the last target, so another kill during the delay above cannot
  // schedule the ending twice.
  isLevelFinished = true;
  if (LevelTimeManager::Instance) LevelTimeManager::Instance->StartTimer = false;
}

// Starts at most one replacement, if the target still needs it and there is room. With a target of
// 5 and a maximum of 2, one living, none coming and one collected make 2, below 5, and 1 is below
// 2, so a spawn starts. With three collected, one living and one coming the sum is 5, and nothing
// more is sent.
void TargetManager::TargetCalculations(TargetDetails& target) {
  const Kind kind = target.targetType;
  // Spawns on their way count as alive already, so two kills in their delay don't send extra.
  const int coming = PendingSpawns(kind);
  if (target.activeCount + coming + target.collectedCount >= target.targetCount) return;
  if (kind == LevelManagerHandler::Humans || kind == LevelManagerHandler::Vehicles ||
      kind == LevelManagerHandler::Kong)
    return;
  // Four living and one on its way already fill the five places, whatever their kinds.
  if (ActiveAICount() + PendingSpawns() >= kMostSpawnedAlive) return;
  if (target.activeCount + coming >= target.maxActiveCount) return;
  StartRoutine(SpawnAI(kind, kSpawnDelay));
}

int TargetManager::PendingSpawns(Kind kind) const {
  // The list grows when a kind is first spawned, so a kind beyond its end has none waiting.
  return std::size_t(kind) < pendingSpawns_.size() ? pendingSpawns_[std::size_t(kind)] : 0;
}

int TargetManager::PendingSpawns() const {
  int total = 0;
  for (const int pending : pendingSpawns_)
    total += pending;
  return total;
}

void TargetManager::LoadHelpLevel() {
  if (!GlobalVaribales::Instance) return;
  // The loading scene is opened with its destination already set.
  GlobalVaribales::NextSceneToLoad = GlobalVaribales::Instance->ReturnGamePlayScene();
  Scenes::Load(SceneNames::Loading);
}

void TargetManager::DisableScoreObject() {
  SetShown(ScoreTextObject, false);
}

// With 2 of 5 collected, the HUD and the page show "2/5" and the page line takes the plural key
// with 3 left. At 5 the line turns to completed, the page count empties and the check mark
// appears.
void TargetManager::UpdateTargetOnMissionPanal(const TargetDetails& target) {
  MissionPanal* panel = Panel();
  if (!panel) return;
  const int c = target.collectedCount;
  const int t = target.targetCount;
  const int k = target.targetType;
  SetShown(Ref<GameObject>(At(panel->MissionTargets, k)), true);
  SetShown(Ref<GameObject>(At(panel->MissionTargetsOnPage, k)), true);
  const std::string count = std::to_string(c) + "/" + std::to_string(t);
  // A kill beyond the target leaves the HUD at "5/5" instead of showing "6/5".
  if (c <= t) SetText(At(panel->MissionTexts, k), count);
  if (c >= t) {
    SetText(At(panel->MissionTextOnPage, k),
            LanguageHandler::GetCurrentLanguageText("mission.completed"));
    SetText(At(panel->MissionCountTextsOnPage, k), "");
    SetShown(Ref<GameObject>(At(panel->TickMarks, k)), true);
    return;
  }
  SetText(At(panel->MissionCountTextsOnPage, k), count);
  // The singular goes by the target, not by what is left: "Destroy 1 Vehicles" of two.
  const std::string key = MissionLineKey(k, t);
  if (!key.empty())
    SetText(At(panel->MissionTextOnPage, k), LanguageHandler::GetCurrentLanguageText(key, t - c));
}

// Rebuilt from the whole list, and just when a target is added, so the player must exist by the
// last addition for the line to be right. Without a player the line is empty and hidden.
void TargetManager::UpdateCannotHarmLine() {
  MissionPanal* panel = Panel();
  if (!panel) return;
  std::vector<Kind> kinds;
  for (const TargetDetails& target : allTargets)
    kinds.push_back(target.targetType);
  const PlayerController* dino = PlayerController::Instance;
  const std::string line = dino ? CannotHarmLine(AbilitiesOf(*dino), kinds) : std::string();
  SetText(panel->CannotHarmTextOnPage, line);
  SetShown(panel->CannotHarmTextOnPage, !line.empty());
}

}  // namespace Stompvale
