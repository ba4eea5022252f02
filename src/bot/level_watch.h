#pragma once
// Watches the levels of a run as they fall: which level, with which dinosaur, won or lost (the
// dinosaur dead or the clock out, as the failed page says), how much of the clock it took, the
// health left and the cash once the player has left the level.

#include <optional>
#include <string>
#include <vector>

namespace Stompvale {

class Engine;

namespace Bot {

struct LevelOutcome {
  int level = 0;
  std::string scene;
  int dino = 0;
  std::string dinosaur;
  bool won = false;
  double secondsPlayed = 0;  // game time from the clock's start to the outcome
  double secondsLeft = 0;    // on the level's clock
  double timeLimit = 0;      // the level's clock at its start
  double health = 0, fullHealth = 0;
  int revives = 0;
  std::optional<int> cashAfter;  // once the level is left, with its reward
};

class LevelWatch {
 public:
  // Called once a frame; true in the frame a level's outcome fell.
  bool Frame(Engine& engine);
  const std::vector<LevelOutcome>& Outcomes() const { return outcomes_; }
  std::string Describe() const;

 private:
  std::vector<LevelOutcome> outcomes_;
  std::string scene_;
  std::optional<double> started_;
  bool decided_ = false, dead_ = false;
  int revives_ = 0;
  std::optional<int> level_;
};

}  // namespace Bot
}  // namespace Stompvale
