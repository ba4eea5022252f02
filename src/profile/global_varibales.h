#pragma once
// The player profile: the one in-memory profile of the app run (chosen dinosaur and level, the
// running score, one-shot flags) and the properties over the save record, cash above all.

#include <array>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/event.h"

namespace Stompvale {

using CashUpdate = std::function<void()>;

class GlobalVaribales : public Component {
 public:
  static inline GlobalVaribales* Instance = nullptr;
  static inline std::string NextSceneToLoad;  // what the loading scene loads next
  static inline int HelpCount = 0;            // the tutorial's current step
  // Raised whenever the cash changes; cash texts subscribe while enabled.
  static inline Event<> cashUpdate;

  int SelectedDino = 6;
  int SelectedLevel = 3;
  int LevelPrefabIndex = 0;
  bool OpenLevelSelection = false;
  std::vector<int> CitySceneLevels{1, 4, 7, 10, 13, 16, 19, 22};
  std::vector<int> EgyptSceneLevels{2, 5, 8, 11, 14, 17, 20};
  std::vector<int> SeaSceneLevels{3, 6, 9, 12, 15, 18, 21};
  bool ResumeShowdOnce = false;
  std::array<int, 10> DinoPrices{0,     8000,   10000,  25000,  50000,
                                 75000, 100000, 150000, 200000, 250000};

  // Properties: all but the score live in the save record, so a change is in it at once.
  bool SoundState() const;
  void SetSoundState(bool on);
  int Score() const { return scoreValue; }
  void SetScore(int score) { scoreValue = score; }
  int BestScore() const;
  void SetBestScore(int score);
  int GetCoins() const;
  int LastSelectedDino() const;
  void SetLastSelectedDino(int dino);
  // The theme scene of SelectedLevel; also sets LevelPrefabIndex to its place in that theme.
  std::string ReturnGamePlayScene();
  bool IsHelpAvailable() const;
  // The tutorial is running in this app run: there is a profile and its tutorial isn't done.
  static bool TutorialRunning() { return Instance && Instance->IsHelpAvailable(); }

  // The furthest level the player may play: at least 1, whatever the save holds.
  int UnlockedLevel() const;
  // Winning the furthest level opens the next one, and the save is written at once.
  void LevelWon(int level);
  // Dinosaur n (1 to 9) is owned; the first always is, whatever the save holds.
  bool IsDinoOwned(int dino) const;
  // Marks dinosaur n owned and writes the save at once.
  void SetDinoOwned(int dino);

  // Cash sums saturate at the ends of the 32-bit range instead of wrapping. Every change of the
  // cash is saved at once, so a crash never takes back what the player won or paid.
  void AddCash(int cash, bool noNeedOfToast);
  // Doesn't check the balance: callers check GetCoins first.
  void DeductCash(int cash);
  void UpdateCash();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  int scoreValue = 0;
};

}  // namespace Stompvale
