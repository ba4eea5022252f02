#pragma once
// The level's count-down clock: started from the mission page, shown as minutes and seconds, and
// deciding what running out means: a won survival level, the revive offer, or a failed level.

#include "platform/engine.h"
#include "platform/ui.h"

namespace Stompvale {

class LevelTimeManager : public Component {
 public:
  static inline LevelTimeManager* Instance = nullptr;

  bool StartTimer = false;
  float TargetTime = 0;  // seconds left
  Ref<Text> TimerText;
  Ref<Text> SurviveTimer;
  Ref<GameObject> TimerObject;

  // Starts the run's clock; the run starts once, so later calls do nothing.
  void StartGameTimer();

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  int minutes = 0;
  int seconds = 0;
  bool surviveTask = false;
  bool started_ = false;
};

}  // namespace Stompvale
