#pragma once
// The bot's hands: the keys it holds, the stick's push, the finger that drags to turn and aim,
// and its taps, each change written down as the script step a player's input would be.

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Stompvale::Bot {

class Hands {
 public:
  // How far one frame's drag turns at most, in degrees, and the pixels a degree takes.
  static constexpr double kTurnPerFrame = 6;
  static constexpr double kPixelsPerDegree = 10;

  // The steps of this frame, taken away: the next frame starts with none.
  std::vector<nlohmann::json> Take() { return std::exchange(steps_, {}); }

  void Hold(const std::string& key, bool down);
  // Pushes the stick forward (1) or back (-1); 0 lets it go.
  void Push(double forward);
  // Drags the finger sideways to turn by `degrees` (clockwise positive), at most a frame's swipe,
  // and up (negative) or down by `aimPixels`; it lands afresh when it nears the area's edge.
  void Drag(double degrees, double aimPixels = 0);
  void Lift();
  void Tap(const std::string& button);
  // Taps a key: down now, up in the next frame ("Space" leaps, "B" smashes).
  void TapKey(const std::string& key);
  // Before anything else of a frame: a key tapped in the last one comes up.
  void EndTaps();
  void LetGo();

 private:
  struct Finger {
    double x, y;
  };
  void Step(nlohmann::json step) { steps_.push_back(std::move(step)); }

  std::vector<nlohmann::json> steps_;
  std::set<std::string> held_, tapped_;
  double push_ = 0;
  std::optional<Finger> finger_;
};

}  // namespace Stompvale::Bot
